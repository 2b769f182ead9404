// The vector paths of h2qmc-scan's kernels: the same source built for
// x86-64 (SSE2), x86-64-v3 (AVX2) and x86-64-v4 (AVX-512), each in
// translation units of its own (h2qmc_vector_paths in CMakeLists.txt), so
// that one binary runs on any x86-64 processor and uses the widest vectors
// it finds. Every path gives the same bits: the kernels use IEEE
// arithmetic alone (+ - * / sqrt, no fused multiply-add), the project's own
// exp and log (portable_math.h), and the same order of operations in every
// lane, whatever the vector width.
//
// The path is chosen once, at start-up: H2QMC_VECTOR_PATH=sse2, avx2 or
// avx512 forces one (for tests and benchmarks), else the processor's
// widest. A forced path the processor lacks ends the program with a message.
#pragma once

#include <array>
#include <optional>
#include <string_view>

enum class VectorPath { sse2, avx2, avx512 };

inline constexpr std::array<VectorPath, 3> vector_paths{VectorPath::sse2, VectorPath::avx2,
                                                        VectorPath::avx512};

const char* path_name(VectorPath path);
std::optional<VectorPath> path_named(std::string_view name);

// Whether this processor runs the path's instructions.
bool supported(VectorPath path);

// The path the kernels take.
VectorPath vector_path();
// Takes another path from now on (tests and benchmarks, between walks);
// the processor must support it.
void use_vector_path(VectorPath path);

// A kernel's three copies, and the one of the path taken.
template <class Kernel> struct OnEveryPath {
  Kernel sse2, avx2, avx512;

  const Kernel& operator()() const { return on(vector_path()); }
  const Kernel& on(VectorPath path) const {
    return path == VectorPath::avx512 ? avx512 : path == VectorPath::avx2 ? avx2 : sse2;
  }
};

// In a translation unit built for one path (H2QMC_VECTOR_PATH defined by
// h2qmc_vector_paths): a kernel's name with the path's pasted on, the
// copy this unit defines.
#define H2QMC_PASTE_PATH(name, path) name##_##path
#define H2QMC_WITH_PATH(name, path) H2QMC_PASTE_PATH(name, path)
#define H2QMC_ON_THIS_PATH(name) H2QMC_WITH_PATH(name, H2QMC_VECTOR_PATH)
