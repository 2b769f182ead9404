#include "optimise/linear_method.h"

#include <Eigen/Dense>
#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

struct Evaluation {
  std::vector<double> log_psi;
  std::vector<double> energy; //!< [eV]
};

Evaluation evaluate(const TrialWaveFunction& trial, const WalkerBatch& sample) {
  TrialValues values;
  trial.evaluate(sample, values, nullptr);
  const std::size_t n = sample.size();
  return {{values.log_psi(), values.log_psi() + n},
          {values.local_energy(), values.local_energy() + n}};
}

// The sample reweighted to psi^2 of evaluation: weights of mean 1, and the
// estimates they give.
struct Reweighted {
  std::vector<double> weights;
  SampleEstimate estimate;
  double effective_fraction = 0; //!< (sum w)^2 / (n sum w^2)
};

Reweighted reweight(const Evaluation& e, const std::vector<double>& sample_log_psi) {
  const std::size_t n = e.energy.size();
  Reweighted r;
  r.weights.resize(n);
  // Relative to the largest, so that no weight overflows.
  double largest = -std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < n; ++i)
    largest = std::max(largest, 2.0 * (e.log_psi[i] - sample_log_psi[i]));
  double sum = 0, sum_squares = 0;
  for (std::size_t i = 0; i < n; ++i) {
    r.weights[i] = std::exp(2.0 * (e.log_psi[i] - sample_log_psi[i]) - largest);
    sum += r.weights[i];
    sum_squares += r.weights[i] * r.weights[i];
  }
  r.effective_fraction = sum * sum / (double(n) * sum_squares);
  double mean = 0;
  for (std::size_t i = 0; i < n; ++i) {
    r.weights[i] *= double(n) / sum;
    mean += r.weights[i] * e.energy[i];
  }
  mean /= double(n);
  double variance = 0;
  for (std::size_t i = 0; i < n; ++i)
    variance += r.weights[i] * (e.energy[i] - mean) * (e.energy[i] - mean);
  variance /= double(n);
  double fourth = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double d = (e.energy[i] - mean) * (e.energy[i] - mean);
    fourth += r.weights[i] * d * d;
  }
  fourth /= double(n);
  r.estimate = {mean, variance, std::sqrt(std::max(fourth - variance * variance, 0.0) / double(n))};
  return r;
}

std::unique_ptr<TrialWaveFunction> try_parameters(const TrialWaveFunction& trial,
                                                  const std::vector<double>& p) {
  try {
    return trial.with_parameters(p);
  } catch (const InvalidTrialParameters&) {
    return nullptr;
  }
}

// dE_L/dp_k at each position by central differences, or one-sided where
// the member refuses a side (a parameter at the edge of its range).
Eigen::MatrixXd energy_derivatives(const TrialWaveFunction& trial, const WalkerBatch& sample,
                                   const std::vector<double>& energy, double relative_step) {
  const std::vector<double> p = trial.parameters();
  Eigen::MatrixXd d(sample.size(), p.size());
  for (std::size_t k = 0; k < p.size(); ++k) {
    const double h = relative_step * std::max(std::fabs(p[k]), 0.1);
    std::vector<double> up = p, down = p;
    up[k] += h;
    down[k] -= h;
    const auto plus = try_parameters(trial, up);
    const auto minus = try_parameters(trial, down);
    const std::vector<double> at_plus = plus ? evaluate(*plus, sample).energy : energy;
    const std::vector<double> at_minus = minus ? evaluate(*minus, sample).energy : energy;
    for (std::size_t i = 0; i < sample.size(); ++i) {
      const double e_plus = at_plus[i];
      const double e_minus = at_minus[i];
      d(i, k) = (e_plus - e_minus) / ((plus ? h : 0.0) + (minus ? h : 0.0));
    }
  }
  return d;
}

// The Hamiltonian and overlap in the basis psi, dpsi/dp_k - <O_k> psi,
// O_k = d ln psi / dp_k, as weighted sample means (Toulouse and Umrigar,
// Eqs. (18) and (19) with the derivatives made orthogonal to psi).
struct LinearProblem {
  Eigen::MatrixXd hamiltonian;
  Eigen::MatrixXd overlap;
};

LinearProblem linear_problem(const TrialWaveFunction& trial, const WalkerBatch& sample,
                             const Evaluation& now, const std::vector<double>& weights,
                             double relative_step) {
  const Eigen::Index n = Eigen::Index(sample.size());
  const Eigen::Index m = Eigen::Index(trial.parameters().size());
  TrialValues values;
  Columns derivatives;
  trial.evaluate(sample, values, &derivatives);
  Eigen::MatrixXd o(n, m);
  for (Eigen::Index i = 0; i < n; ++i)
    for (Eigen::Index k = 0; k < m; ++k)
      o(i, k) = derivatives[std::size_t(k)][std::size_t(i)];
  const Eigen::MatrixXd de = energy_derivatives(trial, sample, now.energy, relative_step);
  const Eigen::Map<const Eigen::VectorXd> w(weights.data(), n);
  const Eigen::Map<const Eigen::VectorXd> e(now.energy.data(), n);

  const double mean_energy = w.dot(e) / double(n);
  const Eigen::RowVectorXd mean_o = w.transpose() * o / double(n);
  const Eigen::MatrixXd centred = o.rowwise() - mean_o;
  const Eigen::MatrixXd weighted = w.asDiagonal() * centred;
  const Eigen::VectorXd fluctuation = e.array() - mean_energy;

  LinearProblem problem{Eigen::MatrixXd::Zero(m + 1, m + 1), Eigen::MatrixXd::Zero(m + 1, m + 1)};
  auto& h = problem.hamiltonian;
  auto& s = problem.overlap;
  s(0, 0) = 1.0;
  s.bottomRightCorner(m, m) = weighted.transpose() * centred / double(n);
  h(0, 0) = mean_energy;
  const Eigen::VectorXd coupling = weighted.transpose() * fluctuation / double(n);
  h.bottomLeftCorner(m, 1) = coupling;
  h.topRightCorner(1, m) = (coupling + de.transpose() * w / double(n)).transpose();
  h.bottomRightCorner(m, m) =
      (weighted.transpose() * e.asDiagonal() * centred + weighted.transpose() * de) / double(n);
  return problem;
}

// The parameter change of the lowest root whose wave function stays
// within its own norm of psi (a larger one is a root of the noise), with
// the derivatives normalised at xi = 1/2 (Toulouse and Umrigar, Sec. II C).
std::optional<Eigen::VectorXd> linear_step(const LinearProblem& problem, double shift) {
  const Eigen::Index m = problem.overlap.rows() - 1;
  Eigen::MatrixXd h = problem.hamiltonian;
  for (Eigen::Index k = 1; k <= m; ++k)
    h(k, k) += shift * problem.overlap(k, k);
  const Eigen::MatrixXd sp = problem.overlap.bottomRightCorner(m, m);
  Eigen::GeneralizedEigenSolver<Eigen::MatrixXd> solver(h, problem.overlap);
  if (solver.info() != Eigen::Success)
    return std::nullopt;
  const auto values = solver.eigenvalues();
  const auto vectors = solver.eigenvectors();
  std::optional<Eigen::VectorXd> best;
  double lowest = std::numeric_limits<double>::infinity();
  for (Eigen::Index j = 0; j <= m; ++j) {
    const std::complex<double> value = values(j);
    if (!std::isfinite(value.real()) || std::fabs(value.imag()) > 1e-9 * std::fabs(value.real()))
      continue;
    const Eigen::VectorXd c = vectors.col(j).real();
    if (c(0) == 0)
      continue;
    const Eigen::VectorXd change = c.tail(m) / c(0);
    const double size = change.dot(sp * change);
    if (!std::isfinite(size) || size >= 1.0 || value.real() >= lowest)
      continue;
    lowest = value.real();
    const double d = std::sqrt(1.0 + size);
    best = change / (1.0 + d * size / (d + 1.0 + size));
  }
  return best;
}

// The change of energy and of variance from a to b on the one sample, and
// their standard errors, from the linearised differences of the weighted
// means: far smaller than either estimate's error, since the same
// positions enter both.
struct Change {
  double energy, energy_error;     //!< [eV]
  double variance, variance_error; //!< [eV^2]
};

Change change(const Evaluation& a, const Reweighted& wa, const Evaluation& b,
              const Reweighted& wb) {
  const std::size_t n = a.energy.size();
  double e_sum = 0, e_squares = 0, v_sum = 0, v_squares = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double da = a.energy[i] - wa.estimate.energy, db = b.energy[i] - wb.estimate.energy;
    const double e = wb.weights[i] * db - wa.weights[i] * da;
    const double v = wb.weights[i] * db * db - wa.weights[i] * da * da;
    e_sum += e;
    e_squares += e * e;
    v_sum += v;
    v_squares += v * v;
  }
  const auto error = [n](double sum, double squares) {
    const double mean = sum / double(n);
    return std::sqrt(std::max(squares / double(n) - mean * mean, 0.0) / double(n));
  };
  return {wb.estimate.energy - wa.estimate.energy, error(e_sum, e_squares),
          wb.estimate.variance - wa.estimate.variance, error(v_sum, v_squares)};
}

// Better beyond its error in energy or in variance, and in the other not
// worse beyond twice its error. Less is the sample's noise, and taking it
// would let the flat directions of the parameters drift; the variance
// counts because where the energy is flat (a stretched bond's ionic
// terms) it still sets the cost of a walk. Twice: at one error, a point a
// little off the energy's minimum kept its variance 60 % above reach.
bool significant(const Change& c) {
  constexpr double allowed = 2.0; //!< errors the other may worsen by
  const bool lower_energy = c.energy < -c.energy_error;
  const bool lower_variance = c.variance < -c.variance_error;
  return (lower_energy && c.variance <= allowed * c.variance_error) ||
         (lower_variance && c.energy <= allowed * c.energy_error);
}

struct Candidate {
  std::unique_ptr<TrialWaveFunction> trial;
  Evaluation evaluation;
  Reweighted reweighted;
};

// The shifted steps from the current point, each judged on the sample: of
// those the sample still represents and that improve significantly on the
// current point, the one of lowest energy.
struct StepChoice {
  std::optional<Candidate> best;
  bool judged = false;            //!< some step was left for significance to judge
  bool lower_energy_only = false; //!< one lowered the energy but raised the variance
};

StepChoice best_step(const TrialWaveFunction& trial, const WalkerBatch& sample,
                     const LinearProblem& problem, const Candidate& current,
                     const std::vector<double>& sample_log_psi,
                     const LinearMethodSettings& settings) {
  StepChoice choice;
  const std::vector<double> p = trial.parameters();
  for (double shift : settings.shifts) {
    const auto step = linear_step(problem, shift);
    if (!step)
      continue;
    std::vector<double> moved = p;
    for (std::size_t k = 0; k < p.size(); ++k)
      moved[k] += (*step)(Eigen::Index(k));
    auto candidate = try_parameters(trial, moved);
    if (!candidate)
      continue;
    Evaluation e = evaluate(*candidate, sample);
    Reweighted r = reweight(e, sample_log_psi);
    if (!std::isfinite(r.estimate.energy) ||
        r.effective_fraction < settings.least_effective_fraction)
      continue;
    choice.judged = true;
    const Change c = change(current.evaluation, current.reweighted, e, r);
    if (!significant(c)) {
      choice.lower_energy_only |= c.energy < -c.energy_error && c.variance > 0;
      continue;
    }
    if (!choice.best || r.estimate.energy < choice.best->reweighted.estimate.energy)
      choice.best = Candidate{std::move(candidate), std::move(e), std::move(r)};
  }
  return choice;
}

bool finite(const LinearProblem& problem) {
  return problem.hamiltonian.allFinite() && problem.overlap.allFinite();
}

} // namespace

OptimisationResult optimise_linear_method(const TrialWaveFunction& trial, const WalkerBatch& sample,
                                          const LinearMethodSettings& settings) {
  if (sample.size() < 2)
    throw std::invalid_argument("the linear method needs a sample of at least two positions");
  const Evaluation start = evaluate(trial, sample);
  for (double e : start.energy)
    if (!std::isfinite(e))
      throw std::invalid_argument("a position of the sample has no finite local energy");

  OptimisationResult result;
  result.parameters = trial.parameters();
  result.before = reweight(start, start.log_psi).estimate;
  result.after = result.before;

  Candidate current{trial.with_parameters(trial.parameters()), start,
                    reweight(start, start.log_psi)};
  result.end = LinearMethodEnd::out_of_steps;
  for (int step = 0; step < settings.steps; ++step) {
    const LinearProblem problem =
        linear_problem(*current.trial, sample, current.evaluation, current.reweighted.weights,
                       settings.derivative_step);
    if (!finite(problem)) {
      result.end = LinearMethodEnd::not_finite;
      break;
    }
    StepChoice choice =
        best_step(*current.trial, sample, problem, current, start.log_psi, settings);
    if (!choice.best) {
      result.end = choice.judged ? LinearMethodEnd::converged : LinearMethodEnd::no_step;
      result.variance_rose = result.variance_rose || choice.lower_energy_only;
      break;
    }
    ++result.steps_taken;
    current = std::move(*choice.best);
    // Each step improves on the last, so the latest whose variance stays
    // within the start's is the best seen.
    const SampleEstimate& reached = current.reweighted.estimate;
    if (reached.variance > result.before.variance + result.before.variance_error) {
      result.variance_rose = true;
    } else {
      result.parameters = current.trial->parameters();
      result.after = reached;
      result.improved = true;
    }
  }
  return result;
}
