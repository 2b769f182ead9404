// Particles with masses and charges, and the nuclei of hydrogen's isotopes:
// masses in electron masses (CODATA 2018), charges in elementary charges.
// A Hamiltonian of such particles gives each its own kinetic energy,
// -hbm / (2 m) grad^2, and every pair its Coulomb energy e2 q q' / r.
#pragma once

struct Particle {
  double mass;   //!< [electron masses]
  double charge; //!< [elementary charges]
};

inline constexpr double proton_mass = 1836.15267343;   //!< [electron masses]
inline constexpr double deuteron_mass = 3670.48296788; //!< [electron masses]
inline constexpr double triton_mass = 5496.92153573;   //!< [electron masses]

inline constexpr Particle electron{1.0, -1.0};

// A hydrogen nucleus of a mass [electron masses].
constexpr Particle hydrogen_nucleus(double mass) {
  return {mass, 1.0};
}

// The reduced mass of two particles [electron masses].
constexpr double reduced_mass(double m1, double m2) {
  return m1 * m2 / (m1 + m2);
}
