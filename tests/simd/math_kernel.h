// exp and log of simd/portable_math.h over a column, built for every vector path.
#pragma once

#include <cstddef>

#include "simd/vector_path.h"

using MathKernel = void (*)(const double* x, std::size_t n, double* exp, double* log);
void exp_and_log_sse2(const double*, std::size_t, double*, double*);
void exp_and_log_avx2(const double*, std::size_t, double*, double*);
void exp_and_log_avx512(const double*, std::size_t, double*, double*);
inline constexpr OnEveryPath<MathKernel> exp_and_log{exp_and_log_sse2, exp_and_log_avx2,
                                                     exp_and_log_avx512};
