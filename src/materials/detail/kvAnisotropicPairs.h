#ifndef KVMATERIALS_SRC_DETAIL_KVANISOTROPICPAIRS_H
#define KVMATERIALS_SRC_DETAIL_KVANISOTROPICPAIRS_H

// The role of the two pairs of an anisotropic attribute record, shared by both orders and by
// the conversion that writes them. Internal to the library.

#include <cmath>
#include <limits>

namespace Nelvar::Kivo::Materials::detail {

// The mean of two doubles, overflowing only where the true mean does. Where both lie within
// DBL_MAX / 2 it is (a + b) * 0.5, bit for bit; beyond, each is halved first, the one too
// small to halve exactly (below twice DBL_MIN) added whole, which rounds the same way. Where
// either is NaN it is that NaN, a's when both are, sign and payload kept (quieted): the NaN
// that a + b gives on processors that keep the first operand's NaN, x86-64 among them. It is
// written out, since a compiler may evaluate a + b as b + a.
inline double MeanOf(double a, double b) {
  constexpr double kLow = std::numeric_limits<double>::min() * 2;
  constexpr double kHigh = std::numeric_limits<double>::max() / 2;
  if (std::isnan(a)) return a * 0.5;
  if (std::isnan(b)) return b * 0.5;
  const double absA = a < 0 ? -a : a;
  const double absB = b < 0 ? -b : b;
  if (absA <= kHigh && absB <= kHigh) return (a + b) * 0.5;
  if (absA < kLow) return a + b / 2;
  if (absB < kLow) return a / 2 + b;
  return a / 2 + b / 2;
}

// The alpha coefficient an anisotropic material takes from its record: the mean of pair A.
template <class Record>
double AlphaOfPairs(const Record& r) {
  return MeanOf(r.pairA1, r.pairA2);
}

// The damping an anisotropic material takes from its record: the mean of pair B.
template <class Record>
double DampOfPairs(const Record& r) {
  return MeanOf(r.pairB1, r.pairB2);
}

}  // namespace Nelvar::Kivo::Materials::detail

#endif  // KVMATERIALS_SRC_DETAIL_KVANISOTROPICPAIRS_H
