// A smooth curve through points with errors, in atomic units: a cubic
// spline in g(R) = R (E - E_limit) exp(a R), fitted by weighted least
// squares with a penalty on its bending, and beyond the last point the
// long-range form of reference/long_range.h, joined to it in value and
// slope.
//
// Why g: the factor R removes the nuclear repulsion's pole, and exp(a R)
// most of the well's exponential approach to two atoms; g varies slowly,
// so a spline through points 0.2 Angstrom apart follows it closely. On the
// exact curve at the default 14 distances a = 1.5/bohr puts D_e within
// 0.3 cm^-1 of the literature; a = 1 (as reference/ uses across a table
// twice as dense) errs by 6, a = 1.45 to 1.6 by under 2.
//
// Why the penalty: noisy points would make an interpolating spline wiggle.
// The penalty's weight is the one that minimises the expected prediction
// error for points with known errors (Mallows's C_p, the unbiased risk
// estimate of Craven and Wahba, Numer. Math. 31, 377 (1979)); for points
// whose errors are far below the curve's own scale it is nil and the
// spline interpolates.
#pragma once

#include <optional>
#include <span>

#include "curve/potential_curve.h"
#include "reference/long_range.h"
#include "reference/spline.h"

struct CurveSample {
  double distance; //!< [bohr]
  double energy;   //!< [hartree]
  double error;    //!< standard error of energy [hartree], above 0
};

class FittedCurve final : public PotentialCurve {
public:
  // At least four samples, distance strictly increasing; throws
  // std::invalid_argument otherwise.
  explicit FittedCurve(std::span<const CurveSample> samples);

  double energy(double distance) const override; //!< [hartree] at [bohr]

  double first() const override { return spline_.front(); } //!< [bohr]
  double last() const override { return spline_.back(); }   //!< [bohr]
  // The penalty's weight chosen, relative to the points' (0: interpolation).
  double smoothing() const { return smoothing_; }

private:
  double inner(double distance) const; //!< the spline's energy, continued

  CubicSpline spline_;
  double smoothing_ = 0;
  long_range::Tail tail_;
};

// Whether the fit can weigh a sample: its distance above 0, its energy,
// error and their weight 1/error^2 in g finite and above 0.
bool weighable(const CurveSample& sample);

// A point whose error is this many times the median of its neighbours'
// (two on each side, where there are) is fitted with its weight but is no
// knot of the spline (see fitted_curve.cpp). Its neighbours, not all the
// points: a run's errors fall by a hundred from the well to two atoms.
inline constexpr double dwarfing_ratio = 10;

// How many times the median of its neighbours' errors point i's error is.
double error_over_neighbours(std::span<const CurveSample> samples, std::size_t i);

// The exponent a of g(R) [1/bohr].
inline constexpr double spline_exponent = 1.5;
