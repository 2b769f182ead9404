#include "scan/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "reference/literature_units.h"

namespace {

// An error in the walks' eV, the program's, as the user reads it.
double shown(double error) {
  return eV_of_hartree(hartree_of_program_eV(error));
}

constexpr int bar_width = 24;
constexpr const char* erase_line = "\r\x1b[2K";
constexpr const char* line_up = "\x1b[A";

std::string bar(double done) {
  const int filled = int(std::lround(std::clamp(done, 0.0, 1.0) * bar_width));
  // Appended piece by piece: "[" + std::string(...) trips GCC 12's -Wrestrict.
  std::string text(1, '[');
  text.append(std::size_t(filled), '#');
  text.append(std::size_t(bar_width - filled), '.');
  text.push_back(']');
  return text;
}

const char* stage_text(DistanceStage stage) {
  switch (stage) {
  case DistanceStage::waiting:
    return "waiting";
  case DistanceStage::optimising:
    return "optimising";
  case DistanceStage::vmc:
    return "VMC";
  case DistanceStage::dmc:
    return "DMC";
  case DistanceStage::finished:
    return "done";
  }
  return "";
}

} // namespace

std::int64_t expected_walker_steps(const DistanceProgress& p, std::optional<double> target) {
  if (!target || !std::isfinite(p.energy_error) || p.walker_steps_done == 0)
    return p.walker_steps_planned;
  const double ratio = p.energy_error / *target;
  const double needed = double(p.walker_steps_done) * ratio * ratio;
  return std::clamp(std::int64_t(needed), p.walker_steps_done, p.walker_steps_planned);
}

double share_done(const DistanceProgress& p, std::optional<double> target) {
  if (p.finished)
    return 1.0;
  const std::int64_t expected = expected_walker_steps(p, target);
  return expected > 0 ? std::clamp(double(p.walker_steps_done) / double(expected), 0.0, 1.0) : 0.0;
}

std::string progress_line(const DistanceProgress& p, double share, std::optional<double> target,
                          std::optional<double> seconds_left) {
  std::string text = fmt::format("{:5.2f} \u00c5 {:<10} {} {:3.0f}%", literature_length(p.distance),
                                 stage_text(p.stage), bar(share), 100 * share);
  if (std::isfinite(p.energy_error))
    text += fmt::format("  \u03c3 {:.4f} eV", shown(p.energy_error));
  if (target)
    text += fmt::format(" \u2192 {:.4f}", shown(*target));
  if (seconds_left)
    text += fmt::format("  {:.0f} s left", *seconds_left);
  return text;
}

std::optional<double> seconds_left(const DistanceProgress& p, std::optional<double> target,
                                   double elapsed, std::optional<double> max_seconds) {
  const std::int64_t expected = expected_walker_steps(p, target);
  // With a target, the length is known once DMC's error is.
  const bool known = !target || (p.stage == DistanceStage::dmc && std::isfinite(p.energy_error));
  if (!known || p.walker_steps_done <= 0 || p.walker_steps_done >= expected)
    return std::nullopt;
  const double at_pace =
      elapsed * double(expected - p.walker_steps_done) / double(p.walker_steps_done);
  if (!max_seconds)
    return at_pace;
  return std::clamp(*max_seconds - elapsed, 0.0, at_pace);
}

ProgressDisplay::ProgressDisplay(std::FILE* terminal, std::optional<double> target,
                                 std::optional<double> max_seconds)
    : terminal_(terminal), max_seconds_(max_seconds) {
  if (target)
    target_ = program_eV_of_hartree(hartree_of_eV(*target));
}

void ProgressDisplay::show(std::span<const DistanceProgress> progress) {
  const auto now = std::chrono::steady_clock::now();
  first_step_.resize(progress.size(), {});
  shown_.resize(progress.size(), 0.0);
  std::string text;
  for (int i = 0; i < lines_; ++i)
    text += line_up;
  for (std::size_t i = 0; i < progress.size(); ++i) {
    const DistanceProgress& p = progress[i];
    if (p.walker_steps_done > 0 && first_step_[i] == std::chrono::steady_clock::time_point{})
      first_step_[i] = now;
    const double elapsed = std::chrono::duration<double>(now - first_step_[i]).count();
    // A share that fell with a new estimate stays where it was shown.
    shown_[i] = std::max(shown_[i], share_done(p, target_));
    text += erase_line +
            progress_line(p, shown_[i], target_, seconds_left(p, target_, elapsed, max_seconds_)) +
            "\n";
  }
  std::fputs(text.c_str(), terminal_);
  std::fflush(terminal_);
  lines_ = int(progress.size());
}

void ProgressDisplay::clear() {
  std::string text;
  for (int i = 0; i < lines_; ++i)
    text += std::string(line_up) + erase_line;
  std::fputs(text.c_str(), terminal_);
  std::fflush(terminal_);
  lines_ = 0;
}

bool progress_wanted(bool quiet) {
  return !quiet && isatty(STDERR_FILENO) == 1;
}
