// The molecule the walks sample: two nuclei on the z axis at -distance/2
// and +distance/2, and the constants of its Hamiltonian. Geometry lives
// here, not among a trial function's parameters, so that one family of
// trial functions serves every distance.
//
// A walker is a set of particles, each with its mass and charge
// (particles.h): the two electrons, and the nuclei where they move. Fixed
// nuclei are of infinite mass, never moved and not in a walker; a nucleus
// of finite mass moves as the electrons do, with its diffusion variance
// and drift scaled by 1/mass (walker_batch.h).
#pragma once

#include <array>
#include <cmath>
#include <limits>

#include "model/particles.h"
#include "wavefn/constants.h"

struct Molecule {
  double distance = 0;         //!< proton distance [Angstrom]
  double hbm = constants::hbm; //!< hbar^2 / m of the electron [eV Angstrom^2]
  double e2 = constants::e2;   //!< squared elementary charge [eV Angstrom]
  //! The nuclei's masses [electron masses]; infinite: held still, and
  //! distance is where they stand, else where they start.
  std::array<double, 2> nuclear_masses{std::numeric_limits<double>::infinity(),
                                       std::numeric_limits<double>::infinity()};

  double half_distance() const { return 0.5 * distance; }    //!< [Angstrom]
  double bohr() const { return hbm / e2; }                   //!< a0 [Angstrom]
  double hartree() const { return e2 * e2 / hbm; }           //!< Eh [eV]
  double nuclear_repulsion() const { return e2 / distance; } //!< [eV]
  bool nuclei_move() const { return std::isfinite(nuclear_masses[0]); }

  // The variance per coordinate of a diffusion move over imaginary time
  // time_step [1/eV] of a particle of the given mass [electron masses]:
  // hbm tau / mass [Angstrom^2], named once for every walk.
  double diffusion_variance(double time_step, double mass = 1.0) const {
    return hbm * time_step / mass;
  }
};
