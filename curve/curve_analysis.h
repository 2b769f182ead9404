// What a bond curve says about the molecule: where its minimum lies and how
// deep it is, the J = 0 vibrational levels it holds for two nuclei of a
// reduced mass (any isotopologue's: the curve is the same), the
// zero-point energy and the energy to break the molecule from its lowest
// level, with omega_e and omega_e x_e from the three lowest levels
// (G(v) = omega_e (v + 1/2) - omega_e x_e (v + 1/2)^2 through them).
// Energies against two atoms at rest, exactly -1 hartree.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "curve/fitted_curve.h"
#include "curve/molecular_constants.h"
#include "curve/potential_curve.h"

struct VibrationalLevel {
  double energy;        //!< [hartree]
  double inner_turning; //!< classical turning points [bohr]
  double outer_turning;
};

// A minimum of the curve other than its lowest, with the highest energy
// between the two.
struct OtherMinimum {
  double distance; //!< [bohr]
  double energy;   //!< [hartree]
  double barrier;  //!< [hartree]
};

struct CurveConstants {
  double r_e = 0;         //!< [bohr]
  double e_min = 0;       //!< [hartree]
  double d_e = 0;         //!< [1/cm]
  double omega_e = 0;     //!< [1/cm]; NaN with fewer than three levels
  double omega_e_x_e = 0; //!< [1/cm]
  double zpe = 0;         //!< G(0) above the minimum [1/cm]
  double d_0 = 0;         //!< D_e - ZPE [1/cm]
  std::vector<double> g;  //!< G(v) - G(0), v = 1, 2, ... [1/cm]
  std::vector<VibrationalLevel> levels;
  std::vector<OtherMinimum> other_minima; //!< between the first and the last point
};

// The analysis of a curve whose minimum lies inside its points, for nuclei
// of this reduced mass [electron masses]; empty when it does not, or when
// it holds no level.
std::optional<CurveConstants> analyse_curve(const PotentialCurve& curve,
                                            double reduced_mass = h2_reduced_mass);

// The samples' lowest point and the ones around it: the analysis needs it
// to have a sample on each side and four in all.
bool spans_minimum(std::span<const CurveSample> samples);

// The analysis of the curve fitted to samples; empty where their minimum
// is not inside them or where the fit overflows (a bootstrap resample of
// points whose errors do).
std::optional<CurveConstants> analyse_samples(std::span<const CurveSample> samples,
                                              double reduced_mass);
