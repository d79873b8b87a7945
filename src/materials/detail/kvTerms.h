#ifndef KVMATERIALS_SRC_DETAIL_KVTERMS_H
#define KVMATERIALS_SRC_DETAIL_KVTERMS_H

// The fixed term arrays of the discrete kinds. Internal to the library.

#include <algorithm>
#include <cstddef>

namespace Nelvar::Kivo::Materials::detail {

// Copies the N terms a host hands over into an object's array. A null source leaves the
// array as it is.
template <std::size_t N>
void CopyTerms(double (&terms)[N], const double* source) {
  if (source != nullptr) std::copy_n(source, N, terms);
}

}  // namespace Nelvar::Kivo::Materials::detail

#endif  // KVMATERIALS_SRC_DETAIL_KVTERMS_H
