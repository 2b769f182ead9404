/*
 * Holds the process's one choice of vector path in an atomic. It is set during static
 * initialisation, from H2QMC_VECTOR_PATH or else from what the processor supports; vector_path
 * reads it and use_vector_path replaces it. A path named by the variable or by a caller is checked
 * with supported before it is stored.
 */
#include "simd/vector_path.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

VectorPath widest_supported() {
  if (supported(VectorPath::avx512))
    return VectorPath::avx512;
  return supported(VectorPath::avx2) ? VectorPath::avx2 : VectorPath::sse2;
}

VectorPath chosen_at_start() {
  const char* forced = std::getenv("H2QMC_VECTOR_PATH");
  // An empty variable counts as unset.
  if (!forced || !*forced)
    return widest_supported();
  const std::optional<VectorPath> path = path_named(forced);
  if (!path) {
    std::fprintf(stderr, "H2QMC_VECTOR_PATH=%s: not a vector path (sse2, avx2 or avx512)\n",
                 forced);
    std::exit(2);
  }
  if (!supported(*path)) {
    std::fprintf(stderr, "H2QMC_VECTOR_PATH=%s: this processor does not run that path\n", forced);
    std::exit(2);
  }
  return *path;
}

std::atomic<VectorPath>& taken() {
  // A static inside the function is initialised at the first call, so static initialisers
  // elsewhere can already use it.
  static std::atomic<VectorPath> path{chosen_at_start()};
  return path;
}

// Chosen before main, so that a forced path the processor lacks stops the
// program before it starts any work.
[[maybe_unused]] const VectorPath at_start = taken().load();

} // namespace

const char* path_name(VectorPath path) {
  switch (path) {
  case VectorPath::sse2:
    return "sse2";
  case VectorPath::avx2:
    return "avx2";
  case VectorPath::avx512:
    return "avx512";
  }
  return "?";
}

std::optional<VectorPath> path_named(std::string_view name) {
  for (VectorPath path : vector_paths)
    if (name == path_name(path))
      return path;
  return std::nullopt;
}

bool supported(VectorPath path) {
#if defined(__x86_64__) && defined(__GNUC__)
  // Needed because this can run during static initialisation, before the processor data is
  // otherwise sure to be filled in.
  __builtin_cpu_init();
  switch (path) {
  case VectorPath::sse2:
    return true;
  case VectorPath::avx2:
    return __builtin_cpu_supports("x86-64-v3");
  case VectorPath::avx512:
    return __builtin_cpu_supports("x86-64-v4");
  }
  return false;
#else
  // Elsewhere the three copies are one generic build.
  (void)path;
  return true;
#endif
}

VectorPath vector_path() {
  // Relaxed order suffices: the path is a lone value and no other data is published through it.
  return taken().load(std::memory_order_relaxed);
}

void use_vector_path(VectorPath path) {
  if (!supported(path)) {
    std::fprintf(stderr, "vector path %s: this processor does not run it\n", path_name(path));
    std::abort();
  }
  taken().store(path, std::memory_order_relaxed);
}
