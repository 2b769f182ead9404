#include "sampling/six_gauss.h"

#include <array>
#include <cstring>

#include "sampling/lehmer.h"

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

std::uint64_t six_gauss_in_order(std::uint64_t state, std::span<float, 6> out) {
  for (float& g : out) {
    const lehmer::Gauss next = lehmer::gauss_from(state);
    g = next.value;
    state = next.state;
  }
  return state;
}

#if defined(__x86_64__)

namespace {

// Deviate j of the six starts 12 j draws on: its chain is reached in one
// jump, and the six chains then run two to a register. Each lane folds,
// converts, divides and rounds as the scalar draw does (pmuludq takes the
// low 32 bits, where a state below 2^31 + 2^15 lies whole; cvtdq2pd its
// low half, exact below 2^31) and sums its own twelve deviates in order, so
// every float is the one chain's.
constexpr std::array<std::uint64_t, 6> chain_jumps = {
    1,
    lehmer::jump_multiplier(12),
    lehmer::jump_multiplier(24),
    lehmer::jump_multiplier(36),
    lehmer::jump_multiplier(48),
    lehmer::jump_multiplier(60),
};

} // namespace

std::uint64_t six_gauss(std::uint64_t state, std::span<float, 6> out) {
  auto start = [state](int j) {
    return std::int64_t(j == 0 ? state : lehmer::jumped(state, chain_jumps[j]));
  };
  __m128i chain[3];
  for (int v = 0; v < 3; ++v)
    chain[v] = _mm_set_epi64x(start(2 * v + 1), start(2 * v));
  const __m128i multiplier = _mm_set1_epi64x(std::int64_t(lehmer::multiplier));
  const __m128i low31 = _mm_set1_epi64x(std::int64_t(lehmer::m));
  const __m128d divisor = _mm_set1_pd(lehmer::d2p31);
  __m128 sum[3] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
  __m128i seen = _mm_setzero_si128();
  for (int i = 0; i < 12; ++i) {
    for (int v = 0; v < 3; ++v) {
      const __m128i p = _mm_mul_epu32(chain[v], multiplier);
      chain[v] = _mm_add_epi64(_mm_and_si128(p, low31), _mm_srli_epi64(p, 31));
      seen = _mm_or_si128(seen, chain[v]);
      const __m128d s = _mm_cvtepi32_pd(_mm_shuffle_epi32(chain[v], _MM_SHUFFLE(3, 1, 2, 0)));
      sum[v] = _mm_add_ps(_mm_cvtpd_ps(_mm_div_pd(s, divisor)), sum[v]);
    }
  }
  // Bit 31 of a lane: some fold of its chain was not yet the state (rare,
  // as in gauss_from), and its deviates are not the stream's.
  if (_mm_movemask_ps(_mm_castsi128_ps(seen)) & 0b0101) [[unlikely]]
    return six_gauss_in_order(state, out);
  const __m128 six = _mm_set1_ps(6.0f);
  for (int v = 0; v < 3; ++v) {
    const __m128 g = _mm_sub_ps(sum[v], six);
    std::memcpy(&out[2 * v], &g, 2 * sizeof(float)); // the two low lanes
  }
  // The last chain ends where the 72 draws end.
  return std::uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(chain[2], chain[2])));
}

#else

std::uint64_t six_gauss(std::uint64_t state, std::span<float, 6> out) {
  return six_gauss_in_order(state, out);
}

#endif
