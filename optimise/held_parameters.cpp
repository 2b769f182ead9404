#include "optimise/held_parameters.h"

#include <algorithm>
#include <stdexcept>

HeldParameters::HeldParameters(const TrialWaveFunction& trial, std::vector<std::size_t> held)
    : HeldParameters(trial.with_parameters(trial.parameters()), std::move(held)) {}

HeldParameters::HeldParameters(std::unique_ptr<TrialWaveFunction> trial,
                               std::vector<std::size_t> held)
    : trial_(std::move(trial)), held_(std::move(held)) {
  const std::span<const TrialParameter> all = trial_->parameter_names();
  for (std::size_t k : held_)
    if (k >= all.size())
      throw std::invalid_argument("a held parameter beyond the trial function's");
  for (std::size_t k = 0; k < all.size(); ++k)
    if (!is_held(k))
      names_.push_back(all[k]);
}

bool HeldParameters::is_held(std::size_t k) const {
  return std::find(held_.begin(), held_.end(), k) != held_.end();
}

std::vector<double> HeldParameters::parameters() const {
  const std::vector<double> all = trial_->parameters();
  std::vector<double> free;
  for (std::size_t k = 0; k < all.size(); ++k)
    if (!is_held(k))
      free.push_back(all[k]);
  return free;
}

std::vector<double> HeldParameters::all_parameters(std::span<const double> p) const {
  std::vector<double> all = trial_->parameters();
  if (p.size() != names_.size())
    throw InvalidTrialParameters("the function takes " + std::to_string(names_.size()) +
                                 " free parameters");
  auto next = p.begin();
  for (std::size_t k = 0; k < all.size(); ++k)
    if (!is_held(k))
      all[k] = *next++;
  return all;
}

std::unique_ptr<TrialWaveFunction>
HeldParameters::with_parameters(std::span<const double> p) const {
  return std::unique_ptr<TrialWaveFunction>(
      new HeldParameters(trial_->with_parameters(all_parameters(p)), held_));
}

void HeldParameters::evaluate(const WalkerBatch& positions, TrialValues& values,
                              Columns* log_derivatives) const {
  if (!log_derivatives) {
    trial_->evaluate(positions, values, nullptr);
    return;
  }
  Columns all;
  trial_->evaluate(positions, values, &all);
  log_derivatives->reshape(names_.size(), positions.size());
  std::size_t free = 0;
  for (std::size_t k = 0; k < all.columns(); ++k)
    if (!is_held(k)) {
      std::copy(all[k], all[k] + all.stride(), (*log_derivatives)[free]);
      ++free;
    }
}
