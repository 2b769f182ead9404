// The six Gaussian deviates of one diffusion move, 72 draws, as six
// successive gauss calls give them. six_gauss draws them side by side in
// SSE2 lanes on x86-64; six_gauss_in_order is the one chain it falls back
// to, kept callable so that tests can set the two against each other.
#pragma once

#include <cstdint>
#include <span>

// state: the generator state before the draws; returns the state after.
std::uint64_t six_gauss(std::uint64_t state, std::span<float, 6> out);
std::uint64_t six_gauss_in_order(std::uint64_t state, std::span<float, 6> out);
