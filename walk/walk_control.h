// What a walk is told from outside while it runs, and tells back: a flag
// that cancels it, a deadline, and where to leave its progress for a
// display to read. None of it changes the numbers of a walk that runs to
// its end.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

struct WalkProgress {
  std::atomic<std::int64_t> walker_steps{0};
  std::atomic<double> energy_error{std::numeric_limits<double>::quiet_NaN()};
  std::atomic<bool> in_dmc{false}; //!< a task's DMC walk has begun
};

struct WalkControl {
  const std::atomic<bool>* cancel = nullptr;
  std::optional<std::chrono::steady_clock::time_point> deadline;
  WalkProgress* progress = nullptr;
  //! Where a study of the error bars takes each production step's energy
  //! [eV] and weight, as the series gets them; none in a scan.
  std::vector<std::pair<double, double>>* series = nullptr;

  bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
  bool past_deadline() const { return deadline && std::chrono::steady_clock::now() >= *deadline; }
};
