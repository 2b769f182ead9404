// An estimator of a walk: an accumulator that a walk holds a list of
// (walk_estimators.h). It is given every production step, saves what it
// has gathered for a checkpoint (its fields in one list, as byte_archive.h
// has them), and puts its named estimates into the walk's result. A new
// observable is one new estimator and one line in that list.
#pragma once

#include <cstddef>
#include <span>

#include "io/byte_archive.h"
#include "walk/move.h"
#include "walk/population.h"
#include "walk/walk_result.h"

// One production step as the estimators see it: the walkers after their
// move, before any comb, what the moves were and add up to, and each
// walker's weight in the step (1 in VMC, the weight factor in DMC).
struct WalkStep {
  const Population& population;
  const MoveOutcomes& moves;
  const MoveSums& move_sums;
  std::span<const double> weights;
};

class Estimator {
public:
  virtual ~Estimator() = default;
  virtual void add(const WalkStep& step) = 0;
  virtual void put_estimates(WalkResult& result) const = 0;
  virtual void serialise(ByteWriter& archive) = 0;
  virtual void serialise(ByteReader& archive) = 0;
};

// An estimator whose fields `Derived::fields(archive)` lists once.
template <class Derived> class ListedEstimator : public Estimator {
public:
  void serialise(ByteWriter& archive) override { static_cast<Derived*>(this)->fields(archive); }
  void serialise(ByteReader& archive) override { static_cast<Derived*>(this)->fields(archive); }
};
