// The cubic splines with not-a-knot ends through m knots k_0 < ... <
// k_(m-1), written as m B-splines on the knots k_2 ... k_(m-3) (the ends
// fourfold), so that a weighted least-squares fit of values y_i at n points
// x_i (from k_0 to k_(m-1); the knots may be some of them or all) under the
// bending penalty lambda * integral of S''^2 has banded normal equations,
//   (B' W B + lambda Omega) c = B' W y,
// with B the B-splines at the points, W the weights and Omega their
// bending's Gram matrix, each of half-bandwidth 3. For each lambda the
// fitted values and the trace of the matrix that takes y to them (the fit's
// degrees of freedom, for the choice of lambda) then take O(n + m): the
// trace from the band of the inverse, by the recursion of M. F. Hutchinson
// and F. R. de Hoog, Numer. Math. 47, 99 (1985).
#pragma once

#include <array>
#include <vector>

class PenalizedSpline {
public:
  // At least four knots, strictly increasing; points within them, with
  // weights above 0; throws std::invalid_argument otherwise.
  PenalizedSpline(const std::vector<double>& knots, std::vector<double> x,
                  std::vector<double> weights);

  // The points themselves as knots.
  PenalizedSpline(std::vector<double> x, std::vector<double> weights);

  struct Fit {
    std::vector<double> values;   //!< the spline at the points
    std::vector<double> at_knots; //!< and at the knots
    double chi_squared = 0;       //!< sum w_i (values_i - y_i)^2
    double trace = 0;             //!< of the matrix taking y to values
  };

  // The fit of y under the penalty weight lambda (at least 0).
  Fit fit(const std::vector<double>& y, double lambda) const;

  // The traces of B' W B and of Omega, the scales of points and bending.
  double points_scale() const { return points_scale_; }
  double bending_scale() const { return bending_scale_; }

private:
  using Band = std::vector<std::array<double, 4>>; //!< row j: (j, j), (j, j+1), ... (j, j+3)

  std::vector<double> x_, weights_;
  std::size_t splines_ = 0;                     //!< m
  std::vector<std::size_t> first_;              //!< the first B-spline nonzero at each point
  std::vector<std::array<double, 4>> at_point_; //!< the four B-splines' values there
  std::vector<std::size_t> knot_first_;         //!< the same at each knot
  std::vector<std::array<double, 4>> at_knot_;
  Band normal_, bending_; //!< B' W B and Omega
  double points_scale_ = 0, bending_scale_ = 0;
};
