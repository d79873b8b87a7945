#ifndef KVMATERIALS_SRC_KVCOMPARISON_H
#define KVMATERIALS_SRC_KVCOMPARISON_H

// The comparison rules every kind follows, written once. Internal to the library: nothing
// here is exported. A kind states its values, in its orders, and hands them to these rules.

#include <cstddef>
#include <tuple>
#include <typeinfo>
#include <utility>

#include "materials/kvMaterial.h"
#include "materials/kvStandardMaterial.h"

namespace Nelvar::Kivo::Materials::detail {

// True iff a - b < acc and b - a < acc, acc being the shared accuracy read now.
inline bool EqualWithinAccuracy(double a, double b) {
  return Space::isEqual(a, b);
}

// Integers are compared as doubles.
inline bool EqualWithinAccuracy(long a, long b) {
  return EqualWithinAccuracy(static_cast<double>(a), static_cast<double>(b));
}

inline bool EqualWithinAccuracy(const vec3d& a, const vec3d& b) {
  return Space::isEqual(a, b);
}

// Values of a kind, listed with std::tie, compared pairwise in list order; the first pair that
// is not equal ends the test.
template <class... T, std::size_t... I>
bool EqualWithinAccuracy(const std::tuple<const T&...>& a, const std::tuple<const T&...>& b,
                         std::index_sequence<I...>) {
  return (EqualWithinAccuracy(std::get<I>(a), std::get<I>(b)) && ...);
}

template <class... T>
bool EqualWithinAccuracy(const std::tuple<const T&...>& a, const std::tuple<const T&...>& b) {
  return EqualWithinAccuracy(a, b, std::index_sequence_for<T...>());
}

// a[i] against b[i] for i = 0 .. count - 1; the first pair that fails ends the test, later
// elements are not read. True for count 0.
inline bool ArraysEqualWithinAccuracy(const double* a, const double* b, unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    if (!EqualWithinAccuracy(a[i], b[i])) return false;
  }
  return true;
}

// The standard values within the accuracy: density, damping, alpha.
inline bool StandardEqual(const kvStandardMaterial& a, const kvStandardMaterial& b) {
  return EqualWithinAccuracy(std::tie(a.Density(), a.Damp(), a.Alpha()),
                             std::tie(b.Density(), b.Damp(), b.Alpha()));
}

// The field-by-field order. Values are offered pair by pair in the kind's order; the first
// pair that is not exactly equal decides whether *this is less, and later pairs are not
// looked at. Doubles compare exactly (+0.0 equals -0.0); a NaN on either side is unequal, so
// it decides, as "not less" in both directions: a NaN ends the order. When every pair is
// equal, *this is not less.
class FieldOrder {
 public:
  template <class T>
  FieldOrder& By(const T& a, const T& b) {
    if (m_state == State::kTied) Decides(a, b);
    return *this;
  }

  template <class... T>
  FieldOrder& By(const std::tuple<const T&...>& a, const std::tuple<const T&...>& b) {
    if (m_state == State::kTied) DecidesAny(a, b, std::index_sequence_for<T...>());
    return *this;
  }

  FieldOrder& ByArrays(const double* a, const double* b, unsigned count) {
    for (unsigned i = 0; i < count && m_state == State::kTied; ++i) Decides(a[i], b[i]);
    return *this;
  }

  // The standard values: density, then alpha, then damping (alpha before damping).
  FieldOrder& ByStandard(const kvStandardMaterial& a, const kvStandardMaterial& b) {
    return By(std::tie(a.Density(), a.Alpha(), a.Damp()),
              std::tie(b.Density(), b.Alpha(), b.Damp()));
  }

  bool Less() const { return m_state == State::kLess; }
  bool Tied() const { return m_state == State::kTied; }

 private:
  enum class State : unsigned char { kTied, kLess, kNotLess };

  template <class T>
  bool Decides(const T& a, const T& b) {
    if (!(a != b)) return false;
    m_state = a < b ? State::kLess : State::kNotLess;
    return true;
  }

  template <class... T, std::size_t... I>
  void DecidesAny(const std::tuple<const T&...>& a, const std::tuple<const T&...>& b,
                  std::index_sequence<I...>) {
    (Decides(std::get<I>(a), std::get<I>(b)) || ...);
  }

  State m_state = State::kTied;
};

// Whether the type is one of the library's own kinds.
bool IsLibraryKind(const std::type_info& type);

// The same-kind test of kind K: other as a K when its actual class is K or derives from K,
// else null. The library's kinds do not derive from one another, so the checked down-cast
// is needed only for classes the host defines.
template <class K>
const K* SameKind(const kvMaterial& other) {
  const std::type_info& type = typeid(other);
  if (&type == &typeid(K)) return static_cast<const K*>(&other);
  if (IsLibraryKind(type)) return nullptr;
  return dynamic_cast<const K*>(&other);
}

// The kind order: whether the readable type name ("class " and the fully qualified class
// name) of the actual class of a sorts before that of b, bytes compared as unsigned values,
// a proper beginning sorting first.
bool KindLess(const kvMaterial& a, const kvMaterial& b);

}  // namespace Nelvar::Kivo::Materials::detail

#endif  // KVMATERIALS_SRC_KVCOMPARISON_H
