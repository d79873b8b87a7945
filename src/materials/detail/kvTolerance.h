#ifndef KVMATERIALS_SRC_DETAIL_KVTOLERANCE_H
#define KVMATERIALS_SRC_DETAIL_KVTOLERANCE_H

// Equality under a tolerance (materials/kvMaterialTolerance.h), written once: the test of two
// doubles, and the walk over every value a kind stores (Fields<K>::Stored). Internal to the
// library. A caller that knows the kind, such as an index over materials, calls
// EqualStored(a, b, tolerance) on two K objects and compiles to the pairs of that kind,
// without a virtual call.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <utility>

#include "kvComparison.h"
#include "kvFields.h"
#include "kvKinds.h"
#include "materials/kvMaterial.h"
#include "materials/kvMaterialTolerance.h"

#define KV_RULE [[gnu::always_inline]] inline

namespace Nelvar::Kivo::Materials::detail {

namespace tolerance {
// The border cases of Tolerance::Equal, where the rounded distance or product equals the
// bound it is tested against and only the exact values decide (kvTolerance.cpp). a >= b >= 0
// are the magnitudes of the two values, apart whether their signs differ.
[[gnu::noinline]] bool AtAbsolute(double a, double b, bool apart, double absolute);
// The sign (-1, 0 or 1) of u * v - w, exactly, for finite u, v > 0 and w >= 0 that is the
// product u * v as rounded in the current mode.
[[gnu::noinline]] int SignOfProductMinus(double u, double v, double w);
}  // namespace tolerance

// The rule of kvMaterialTolerance as values: two doubles x and y are equal when x == y, or
// when |x - y| < max(absolute, relative * max(|x|, |y|)) holds for the exact values;
// integers and flags only when identical. Requires 0 <= relative < 1 and a finite
// absolute >= 0 (kvMaterialTolerance::Relative checks them).
//
// Exact in every rounding mode: a rounding in the current mode is monotone and keeps every
// double as it is, so a rounded distance (or product) below the bound proves the exact one
// below it, one above proves it above, and only a rounded value equal to the bound leaves the
// answer to the exact border test. Subnormal numbers count as themselves: where the processor
// flushes them to zero, they compare as that processor's arithmetic makes them.
struct Tolerance {
  double relative;
  double absolute;

  KV_RULE bool Equal(double x, double y) const {
    // Most equal pairs decide here: a rounded distance below a rounded bound proves the exact
    // distance below the exact bound, since rounding is monotone and keeps every double. The
    // distance is the positive one of the two differences, so that it rounds in the direction
    // the bound does, whatever the mode (the magnitude of the negative one would round the
    // other way); a NaN stays.
    const double d = std::max(x - y, y - x);
    if (d < absolute || d < relative * std::max(std::fabs(x), std::fabs(y))) return true;
    if (x == y) return true;
    double a = std::fabs(x);
    double b = std::fabs(y);
    // A NaN fails both tests; an infinity lies infinitely far from any other value.
    if (!(a <= DBL_MAX && b <= DBL_MAX)) return false;
    if (a < b) std::swap(a, b);
    const bool apart = std::signbit(x) != std::signbit(y);
    return BelowAbsolute(a, b, apart) || BelowRelative(a, b, apart);
  }
  KV_RULE bool Equal(long x, long y) const { return x == y; }
  KV_RULE bool Equal(bool x, bool y) const { return x == y; }

 private:
  // Whether the distance d (a + b when apart, else a - b) is below absolute.
  KV_RULE bool BelowAbsolute(double a, double b, bool apart) const {
    const double rounded = apart ? a + b : a - b;
    if (rounded != absolute) return rounded < absolute;
    return tolerance::AtAbsolute(a, b, apart, absolute);
  }

  // Whether d is below relative * a, a being the larger magnitude.
  KV_RULE bool BelowRelative(double a, double b, bool apart) const {
    // Apart, d >= a > relative * a; with relative 0 no distance (d > 0) is below 0.
    if (apart || relative == 0.0) return false;
    if (b + b >= a) {
      const double d = a - b;  // exact: b <= a <= 2b
      const double bound = relative * a;
      if (bound != d) return d < bound;
      return tolerance::SignOfProductMinus(relative, a, d) > 0;
    }
    // d > a / 2: below relative * a only for relative > 1/2, and then d < relative * a is
    // b > (1 - relative) * a, 1 - relative being exact.
    if (relative <= 0.5) return false;
    const double rest = 1.0 - relative;
    const double bound = rest * a;
    if (bound != b) return b > bound;
    return tolerance::SignOfProductMinus(rest, a, b) < 0;
  }
};

// The values of a kvMaterialTolerance, as the rule uses them.
inline Tolerance RuleOf(const kvMaterialTolerance& t) {
  return Tolerance{t.GetRelative(), t.GetAbsolute()};
}

// EqualStored(a, b, test): whether every value the kind stores is equal in a and in b under
// test, which has Equal(double, double), Equal(long, long) and Equal(bool, bool): the pairs in
// the order of Fields<K>::Stored, a vec3d by components, a record struct by all its fields, a
// layer list only when both lists have the same length, element by element. The first pair
// that is not equal ends the walk.
namespace stored {

template <class Test>
KV_RULE bool Pair(double a, double b, const Test& test) {
  return test.Equal(a, b);
}
template <class Test>
KV_RULE bool Pair(long a, long b, const Test& test) {
  return test.Equal(a, b);
}
template <class Test>
KV_RULE bool Pair(const vec3d& a, const vec3d& b, const Test& test) {
  return test.Equal(a.x, b.x) && test.Equal(a.y, b.y) && test.Equal(a.z, b.z);
}
template <class Test>
KV_RULE bool Pair(const Flag& a, const Flag& b, const Test& test) {
  return test.Equal(a.value, b.value);
}
template <std::size_t N, class Test>
KV_RULE bool Pair(const TermsField<N>& a, const TermsField<N>& b, const Test& test) {
  for (std::size_t i = 0; i < N; ++i) {
    if (!test.Equal(a.values[i], b.values[i])) return false;
  }
  return true;
}
template <class... F, class Test>
KV_RULE bool Pair(const std::tuple<F...>& a, const std::tuple<F...>& b, const Test& test);
// A record struct, by all its fields.
template <class S, class Test>
KV_RULE bool Pair(const S& a, const S& b, const Test& test) {
  return Pair(Fields<S>::All(a), Fields<S>::All(b), test);
}
template <class T, class Test>
KV_RULE bool Pair(const Field<T>& a, const Field<T>& b, const Test& test) {
  return Pair(a.value, b.value, test);
}
template <class Element, class List, class Test>
KV_RULE bool Pair(const ListField<Element, List>& a, const ListField<Element, List>& b,
                  const Test& test) {
  const std::size_t count = a.elements.size();
  if (count != b.elements.size()) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!Pair(List::Of(a.elements[i]), List::Of(b.elements[i]), test)) return false;
  }
  return true;
}
template <class... F, std::size_t... I, class Test>
KV_RULE bool Pairs(const std::tuple<F...>& a, const std::tuple<F...>& b, std::index_sequence<I...>,
                   const Test& test) {
  return (Pair(std::get<I>(a), std::get<I>(b), test) && ...);
}
template <class... F, class Test>
KV_RULE bool Pair(const std::tuple<F...>& a, const std::tuple<F...>& b, const Test& test) {
  return Pairs(a, b, std::index_sequence_for<F...>(), test);
}

template <class Test, class... K>
bool OfAnyKind(const kvMaterial& a, const kvMaterial& b, const Test& test, KindList<K...>) {
  return ((IsExactly<K>(a) && IsExactly<K>(b) &&
           Pair(Fields<K>::Stored(static_cast<const K&>(a)),
                Fields<K>::Stored(static_cast<const K&>(b)), test)) ||
          ...);
}

}  // namespace stored

template <class K, class Test>
KV_RULE bool EqualStored(const K& a, const K& b, const Test& test) {
  return stored::Pair(Fields<K>::Stored(a), Fields<K>::Stored(b), test);
}

// The same for two materials of any class: false unless both are of the same library kind.
template <class Test>
bool EqualStoredAnyKind(const kvMaterial& a, const kvMaterial& b, const Test& test) {
  return stored::OfAnyKind(a, b, test, LibraryKinds());
}

}  // namespace Nelvar::Kivo::Materials::detail

#undef KV_RULE

#endif  // KVMATERIALS_SRC_DETAIL_KVTOLERANCE_H
