// What the moves of a walk add up to: the mean acceptance probability, and
// the effective time step tau <p dR^2> / <dR^2> that the accepted moves
// actually diffuse by (dR^2 each particle's mass times its |r' - r|^2, the
// electrons' alone while the nuclei stand still).
#pragma once

#include <cstdint>

#include "stats/estimate.h"
#include "walk/estimator.h"
#include "walk/move.h"

class MoveStatistics {
public:
  void add(const MoveSums& m) {
    acceptance_ += m.acceptance;
    proposed_ += m.proposed;
    accepted_ += m.accepted;
    moves_ += m.moves;
  }

  std::int64_t moves() const { return moves_; }
  double acceptance() const { return moves_ > 0 ? acceptance_ / double(moves_) : Estimate::nan; }
  // [1/eV], for moves of the given time step [1/eV]; NaN before the first move.
  double effective_time_step(double time_step) const {
    return proposed_ > 0 ? time_step * accepted_ / proposed_ : Estimate::nan;
  }

  template <class Archive> void serialise(Archive& archive) {
    archive(acceptance_, proposed_, accepted_, moves_);
  }

private:
  double acceptance_ = 0;
  double proposed_ = 0; //!< sum of |R' - R|^2 proposed [Angstrom^2]
  double accepted_ = 0; //!< the same, each weighted by its acceptance
  std::int64_t moves_ = 0;
};

// The production moves' acceptance and effective time step.
class MoveEstimator final : public ListedEstimator<MoveEstimator> {
public:
  explicit MoveEstimator(double time_step) : time_step_(time_step) {}

  void add(const WalkStep& step) override { moves_.add(step.move_sums); }
  void put_estimates(WalkResult& result) const override {
    result.put("acceptance", moves_.acceptance());
    result.put("effective_time_step", moves_.effective_time_step(time_step_));
  }
  template <class Archive> void fields(Archive& archive) { archive(moves_); }

private:
  double time_step_; //!< [1/eV]
  MoveStatistics moves_;
};
