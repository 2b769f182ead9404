// Error bars of the mean of a serially correlated, weighted series by the
// blocking transformation of H. Flyvbjerg and H. G. Petersen, J. Chem. Phys.
// 91, 461 (1989): neighbouring blocks are paired again and again, and the
// standard error of the block means grows with the block size until the
// blocks are longer than the correlation, where it stays. The whole table
// of levels is kept for printing, as CASINO's reblock or pyblock show it.
//
// Weights. A block's mean is the weighted mean of its values and its weight
// the sum of theirs. A step's weight is its total walker weight, so the
// variance of the mean of a block of weight W goes as 1/W; under that model
//   error^2 = sum W_b (m_b - m)^2 / ((n_b - 1) sum W_b)
// is unbiased with n_b - 1 degrees of freedom, so the error of the error is
// error / sqrt(2 (n_b - 1)) with the plain number of blocks. Kish's
// effective number (sum W)^2 / sum W^2, as pyblock takes it, belongs to
// weights that do not change a value's variance; for steps of nearly equal
// weight the two differ by the square of the weights' relative spread.
//
// Block size. The level is chosen by the criterion of R. M. Lee, G. J.
// Conduit, N. Nemec, P. Lopez Rios and N. D. Drummond, Phys. Rev. E 83,
// 066706 (2011), Eq. (14), as pyblock applies it: the smallest block size B
// with B^3 > 2 N (error_B^2 / error_1^2)^2, N the number of values and
// error_B the standard error at block size B. It balances the error bar's
// bias at short blocks (~ tau/B) against its statistical error at long ones
// (~ sqrt(B/N)) and reads the correlation from the table itself, and a
// table printed here so reads against pyblock's output. The automatic
// blocking of M. Jonsson, Phys. Rev. E 98, 043304 (2018), a hypothesis
// test, would add a significance level to choose.
//
// The error at the chosen level. The criterion leaves the blocks only a
// few times longer than the correlation, and the error of B-step blocks
// falls short of the true one by about c / B in the variance, c a
// correlation time (for an AR(1) series c = 2 phi / (1 - phi^2); DMC's
// energies have a longer tail, c near tau). At the 16 to 64 blocks a
// target error stops a walk at, that is 10 to 20 % of the variance. The
// error is therefore the flat-top combination of the chosen level and the
// one below, whose c / B terms cancel,
//   error^2 = 2 error_B^2 - error_(B/2)^2,
// the lugsail batch means of D. Vats and J. M. Flegal, Biometrika 109, 735
// (2022), with r = 2, c = 1/2; never below the level's own error (a table
// that falls from B/2 to B is noise, and the level is then its own
// estimate). It is noisier than the level alone: for uncorrelated block
// means the relative variance of error^2 is
//   2 (m - 1) (2/(m - 1) - 1/(2m - 1))^2 + 2m/(2m - 1)^2,
// m the blocks at B, some 2.5 times the level's own 2/(m - 1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "stats/estimate.h"
#include "stats/running_moments.h"

// The notes of a series that cannot be analysed at all.
inline constexpr const char* nonfinite_value_note = "a value is not finite";
inline constexpr const char* bad_weight_note = "a weight is not positive and finite";

// Fewer blocks leave the error bar uncertain by more than a fifth
// (1/sqrt(2 * 15) = 0.18), too coarse to quote two digits of it.
inline constexpr std::int64_t minimum_blocks = 16;

struct BlockingLevel {
  std::int64_t block_size; //!< values per block, 2^level
  std::int64_t blocks;     //!< whole blocks; the trailing values that fill none are left out
  double mean;             //!< weighted mean of the blocks
  double error;            //!< standard error of the mean from the scatter of the block means
  double error_of_error;   //!< error / sqrt(2 (blocks - 1))
};

// Every level with at least two blocks, block size 1 first. weights empty:
// unit weights. Throws std::invalid_argument when the sizes differ or a
// weight is not positive.
std::vector<BlockingLevel> reblock(std::span<const double> values,
                                   std::span<const double> weights = {});

// A level from the moments of its block means, in order.
BlockingLevel blocking_level(std::int64_t block_size, const RunningMoments& blocks);

// The first level that meets the criterion above, with N the blocks of
// level 0; none when no level does.
std::optional<std::size_t> optimal_level(std::span<const BlockingLevel> levels);

struct BlockingAnalysis {
  std::vector<BlockingLevel> levels;
  std::optional<std::size_t> chosen; //!< the level the estimate's error is taken from
  Estimate estimate;
};

// The flat-top error at levels[level] with its error of error (level 0, or
// a level with no level below it: the level's own).
struct LevelError {
  double error;
  double error_of_error;
};
LevelError flat_top_error(std::span<const BlockingLevel> levels, std::size_t level);

// The table and the estimate from it. Throws std::invalid_argument only
// when the sizes differ; for bad data it says so instead: a series
// with a non-finite value or a weight that is not positive, fewer than
// minimum_blocks values, no level meeting the criterion, fewer than
// minimum_blocks blocks at the chosen level or no fluctuation at all gives
// reliable = false and a note. The error is then the best the table offers
// (the chosen level; the largest error of the levels with minimum_blocks
// blocks when none is chosen), a lower bound at best.
BlockingAnalysis blocking_analysis(std::span<const double> values,
                                   std::span<const double> weights = {});

// The same from what the series adds up to, however it was gathered (whole
// here, or value by value in RunningBlocking): all, the moments of every
// value; table, reblock's levels of the same values. The checks for
// non-finite values and weights are the caller's. least_block_size: blocks
// at least this long, for a series whose slow part the table's criterion
// cannot see (an energy tied to the nuclei's motion); where they leave
// fewer than minimum_blocks blocks, the estimate says so.
BlockingAnalysis blocking_analysis_of(const RunningMoments& all, std::vector<BlockingLevel> table,
                                      std::int64_t least_block_size = 1);

inline Estimate estimate(std::span<const double> values, std::span<const double> weights = {}) {
  return blocking_analysis(values, weights).estimate;
}
