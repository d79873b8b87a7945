#ifndef KVMATERIALS_SRC_DETAIL_KVTRIANGLE_H
#define KVMATERIALS_SRC_DETAIL_KVTRIANGLE_H

// The symmetric material matrices of the anisotropic records, held as their lower triangles.
// Internal to the library.

#include <array>
#include <cstddef>
#include <tuple>

#include "space/kvSpace.h"

namespace Nelvar::Kivo::Materials::detail {

// Writes the symmetric N x N matrix whose lower triangle, by rows (d11, d21, d22, d31, ...),
// is the first N (N + 1) / 2 values of fields, a tuple of named doubles as kvFields.h lists
// them: element (r, c) and (c, r), 0-based, both receive d(r+1)(c+1) for c <= r.
template <std::size_t N, class... F>
void FullFromTriangle(const std::tuple<F...>& fields, Space::matrix2d<N, N, double>& full) {
  static_assert(sizeof...(F) >= N * (N + 1) / 2, "the fields hold the triangle first");
  const std::array<double, sizeof...(F)> values = std::apply(
      [](const F&... f) { return std::array<double, sizeof...(F)>{{f.value...}}; }, fields);
  std::size_t k = 0;
  for (std::size_t r = 0; r < N; ++r) {
    for (std::size_t c = 0; c <= r; ++c, ++k) full(r, c) = full(c, r) = values[k];
  }
}

}  // namespace Nelvar::Kivo::Materials::detail

#endif  // KVMATERIALS_SRC_DETAIL_KVTRIANGLE_H
