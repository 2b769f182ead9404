// The positions of a batch of walkers, structure of arrays (simd/columns.h):
// coordinate k (x, y, z) of particle p of every walker in column 3 p + k
// [Angstrom], in double. The particles are those a trial function names
// (TrialWaveFunction::particles): the two electrons first, then any nuclei
// that move, each with its mass, so that a move scales each particle's
// diffusion and drift by its inverse mass and a batch of moving nuclei is
// the same layout with more columns. A single walker is a batch of one.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "simd/columns.h"

class WalkerBatch {
public:
  WalkerBatch() = default;
  WalkerBatch(std::size_t particles, std::size_t walkers) : columns_(3 * particles, walkers) {}

  std::size_t particles() const { return columns_.columns() / 3; }
  std::size_t size() const { return columns_.rows(); } //!< walkers

  double* coordinate(std::size_t particle, std::size_t axis) {
    return columns_[3 * particle + axis];
  }
  const double* coordinate(std::size_t particle, std::size_t axis) const {
    return columns_[3 * particle + axis];
  }

  // One walker's coordinates, particle by particle: x0 y0 z0 x1 ...
  std::vector<double> position(std::size_t walker) const {
    std::vector<double> p(columns_.columns());
    for (std::size_t c = 0; c < p.size(); ++c)
      p[c] = columns_[c][walker];
    return p;
  }
  // position: 3 particles() coordinates; call fill_padding() after the last.
  void set_position(std::size_t walker, std::span<const double> position) {
    for (std::size_t c = 0; c < position.size(); ++c)
      columns_[c][walker] = position[c];
  }
  void fill_padding() { columns_.fill_padding(); }

  Columns& columns() { return columns_; }
  const Columns& columns() const { return columns_; }

  template <class Archive> void serialise(Archive& archive) { archive(columns_); }

private:
  Columns columns_;
};
