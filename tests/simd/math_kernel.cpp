// Built once for each vector path.
#include "math_kernel.h"

#include "simd/portable_math.h"

void H2QMC_ON_THIS_PATH(exp_and_log)(const double* x, std::size_t n, double* exp, double* log) {
#pragma GCC ivdep
  for (std::size_t i = 0; i < n; ++i) {
    exp[i] = portable::exp(x[i]);
    log[i] = portable::log(x[i]);
  }
}
