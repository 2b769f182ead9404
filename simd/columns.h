// Columns of doubles over a batch of walkers, structure of arrays: each
// column one array, aligned to 64 bytes and padded to a multiple of
// lane_rows rows, so that a kernel's loop over the rows runs in whole
// vectors of any width up to AVX-512's, with no remainder loop. The
// padding rows repeat the last row: a kernel computes on them as on a real
// walker (no denormal or special values to slow it) and nothing reads them.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <span>
#include <vector>

namespace simd {

inline constexpr std::size_t lane_rows = 8;         //!< doubles in AVX-512's vector
inline constexpr std::size_t column_alignment = 64; //!< bytes, a cache line

inline constexpr std::size_t padded_rows(std::size_t rows) {
  return (rows + lane_rows - 1) / lane_rows * lane_rows;
}

template <class T> struct AlignedAllocator {
  using value_type = T;
  AlignedAllocator() = default;
  template <class U> AlignedAllocator(const AlignedAllocator<U>&) {}
  T* allocate(std::size_t n) {
    return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(column_alignment)));
  }
  void deallocate(T* p, std::size_t) { ::operator delete(p, std::align_val_t(column_alignment)); }
  template <class U> bool operator==(const AlignedAllocator<U>&) const { return true; }
};

} // namespace simd

class Columns {
public:
  Columns() = default;
  Columns(std::size_t columns, std::size_t rows) { reshape(columns, rows); }

  std::size_t columns() const { return columns_; }
  std::size_t rows() const { return rows_; }
  std::size_t stride() const { return stride_; } //!< rows with the padding

  double* operator[](std::size_t column) { return data_.data() + column * stride_; }
  const double* operator[](std::size_t column) const { return data_.data() + column * stride_; }
  double& at(std::size_t column, std::size_t row) { return (*this)[column][row]; }
  double at(std::size_t column, std::size_t row) const { return (*this)[column][row]; }

  // Every value 0; the contents are lost.
  void reshape(std::size_t columns, std::size_t rows) {
    columns_ = columns;
    rows_ = rows;
    stride_ = simd::padded_rows(rows);
    data_.assign(columns_ * stride_, 0.0);
  }

  // The padding rows made copies of the last row (or 0 with no rows).
  void fill_padding() {
    for (std::size_t c = 0; c < columns_; ++c) {
      double* column = (*this)[c];
      const double last = rows_ > 0 ? column[rows_ - 1] : 0.0;
      for (std::size_t r = rows_; r < stride_; ++r)
        column[r] = last;
    }
  }

  // Row `to` of this the copy of row `from` of source (the same columns).
  void copy_row(std::size_t to, const Columns& source, std::size_t from) {
    for (std::size_t c = 0; c < columns_; ++c)
      (*this)[c][to] = source[c][from];
  }

  // The real rows of a column, without the padding.
  std::span<double> column(std::size_t c) { return {(*this)[c], rows_}; }
  std::span<const double> column(std::size_t c) const { return {(*this)[c], rows_}; }

  // Column by column, the real rows only.
  template <class Archive> void serialise(Archive& archive) {
    archive(columns_, rows_);
    archive.require(columns_ < (std::size_t(1) << 16) && rows_ < (std::size_t(1) << 32),
                    "a batch's columns or rows are beyond any walk's");
    if constexpr (Archive::reading) {
      const std::size_t columns = columns_, rows = rows_;
      reshape(columns, rows);
    }
    std::vector<double> values(rows_);
    for (std::size_t c = 0; c < columns_; ++c) {
      if constexpr (!Archive::reading)
        std::memcpy(values.data(), (*this)[c], rows_ * sizeof(double));
      archive(values);
      archive.require(values.size() == rows_, "a batch's column is not one value a row");
      if constexpr (Archive::reading)
        std::memcpy((*this)[c], values.data(), rows_ * sizeof(double));
    }
    if constexpr (Archive::reading)
      fill_padding();
  }

private:
  std::size_t columns_ = 0, rows_ = 0, stride_ = 0;
  std::vector<double, simd::AlignedAllocator<double>> data_;
};
