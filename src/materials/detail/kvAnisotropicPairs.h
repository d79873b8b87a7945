#ifndef KVMATERIALS_SRC_DETAIL_KVANISOTROPICPAIRS_H
#define KVMATERIALS_SRC_DETAIL_KVANISOTROPICPAIRS_H

// The role of the two pairs of an anisotropic attribute record, shared by both orders and by
// the conversion that writes them. Internal to the library.

namespace Nelvar::Kivo::Materials::detail {

// The alpha coefficient an anisotropic material takes from its record: the mean of pair A.
template <class Record>
double AlphaOfPairs(const Record& r) {
  return (r.pairA1 + r.pairA2) * 0.5;
}

// The damping an anisotropic material takes from its record: the mean of pair B.
template <class Record>
double DampOfPairs(const Record& r) {
  return (r.pairB1 + r.pairB2) * 0.5;
}

}  // namespace Nelvar::Kivo::Materials::detail

#endif  // KVMATERIALS_SRC_DETAIL_KVANISOTROPICPAIRS_H
