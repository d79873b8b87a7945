#ifndef KVMATERIALS_SRC_DETAIL_KVCOMPARISON_H
#define KVMATERIALS_SRC_DETAIL_KVCOMPARISON_H

// The comparison rules every kind follows, written once. Internal to the library: nothing
// here is exported. A kind states its values, in its orders, and hands them to these rules.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>

#include "kvFields.h"
#include "materials/kvMaterial.h"
#include "materials/kvStandardMaterial.h"

// The rules below are a few instructions each and run with the values of one kind at a time;
// they are always inlined into the kind's comparison, so that it compiles to the code of a
// comparison written out by hand.
#define KV_RULE [[gnu::always_inline]] inline

namespace Nelvar::Kivo::Materials::detail {

// The accuracy of one comparison, read once at its start (Shared) so that every pair of values
// in it is tested under the same value, even while another thread changes the shared one.
// Equal is the one test of a pair: operator== and the catalog both use it, so they agree in
// every rounding mode.
struct Accuracy {
  double value;

  KV_RULE static Accuracy Shared() { return Accuracy{Space::kvSpaceBase::Accuracy()}; }
  KV_RULE double Value() const { return value; }
  KV_RULE bool Equal(double a, double b) const { return a - b < value && b - a < value; }
};

// True iff a - b < acc and b - a < acc, acc being the accuracy of the test.
KV_RULE bool EqualWithinAccuracy(double a, double b, const Accuracy& accuracy) {
  return accuracy.Equal(a, b);
}

// Integers by their exact distance: equal iff |a - b| < acc. Within +-2^53 that is the test of
// the two values as doubles; beyond, where doubles would round, the distance is compared
// exactly, so that with acc <= 1 two different integers are never equal.
KV_RULE bool EqualWithinAccuracy(long a, long b, const Accuracy& accuracy) {
  const double acc = accuracy.Value();
  const unsigned long distance =
      a < b ? static_cast<unsigned long>(b) - static_cast<unsigned long>(a)
            : static_cast<unsigned long>(a) - static_cast<unsigned long>(b);
  constexpr unsigned long kExactInDouble = 1UL << 53;
  if (__builtin_expect(distance <= kExactInDouble, 1)) return static_cast<double>(distance) < acc;
  if (!(acc > 0x1p53)) return false;  // NaN included
  if (acc >= 0x1p64) return true;
  // An integer is below acc iff it is below the next integer at or above acc.
  return distance < static_cast<unsigned long>(std::ceil(acc));
}

KV_RULE bool EqualWithinAccuracy(const vec3d& a, const vec3d& b, const Accuracy& accuracy) {
  return accuracy.Equal(a.x, b.x) && accuracy.Equal(a.y, b.y) && accuracy.Equal(a.z, b.z);
}

// A named value (kvFields.h) compares as its value; the name takes no part.
template <class T>
KV_RULE bool EqualWithinAccuracy(const Field<T>& a, const Field<T>& b, const Accuracy& accuracy) {
  return EqualWithinAccuracy(a.value, b.value, accuracy);
}

// Term by term, the first pair that is not equal ending the test.
template <std::size_t N>
KV_RULE bool EqualWithinAccuracy(const TermsField<N>& a, const TermsField<N>& b,
                                 const Accuracy& accuracy) {
  for (std::size_t i = 0; i < N; ++i) {
    if (!accuracy.Equal(a.values[i], b.values[i])) return false;
  }
  return true;
}

// A kind's list of values compared pairwise in list order; the first pair that is not equal
// ends the test, and later pairs are not read.
template <class... F, std::size_t... I>
KV_RULE bool EqualWithinAccuracy(const std::tuple<F...>& a, const std::tuple<F...>& b,
                                 std::index_sequence<I...>, const Accuracy& accuracy) {
  return (EqualWithinAccuracy(std::get<I>(a), std::get<I>(b), accuracy) && ...);
}

template <class... F>
KV_RULE bool EqualWithinAccuracy(const std::tuple<F...>& a, const std::tuple<F...>& b,
                                 const Accuracy& accuracy) {
  return EqualWithinAccuracy(a, b, std::index_sequence_for<F...>(), accuracy);
}

template <class F>
KV_RULE bool EqualWithinAccuracy(const Exact<F>& a, const Exact<F>& b, const Accuracy&) {
  return a.field.value == b.field.value;
}

// The elements both lists hold, in list order: neither list is read past its end, so a == b
// agrees with b == a.
template <class Element, class List>
KV_RULE bool EqualWithinAccuracy(const ListField<Element, List>& a,
                                 const ListField<Element, List>& b, const Accuracy& accuracy) {
  const std::size_t count = std::min(a.elements.size(), b.elements.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (!EqualWithinAccuracy(List::Of(a.elements[i]), List::Of(b.elements[i]), accuracy)) {
      return false;
    }
  }
  return true;
}

// The values operator== of kind K compares, a against b: the kind's equality list.
template <class K>
KV_RULE bool EqualValues(const K& a, const K& b, const Accuracy& accuracy) {
  return EqualWithinAccuracy(Fields<K>::Equality(a), Fields<K>::Equality(b), accuracy);
}

// The field-by-field order. Values are offered pair by pair in the kind's order; the first
// pair that is not exactly equal decides whether *this is less, and later pairs are not
// looked at. Doubles compare exactly (+0.0 equals -0.0); a NaN on either side is unequal, so
// it decides, as "not less" in both directions: a NaN ends the order. When every pair is
// equal, *this is not less.
class FieldOrder {
 public:
  // Each By is one step of the order: it looks at its pair only while the pairs before it were
  // all tied, so a chain such as By(x).By(y).ByStandard(a, b) stops at the first decision.
  template <class T>
  KV_RULE FieldOrder& By(const T& a, const T& b) {
    if (m_state == State::kTied) Decides(a, b);
    return *this;
  }

  template <class... F>
  KV_RULE FieldOrder& By(const std::tuple<F...>& a, const std::tuple<F...>& b) {
    if (m_state == State::kTied) DecidesAny(a, b, std::index_sequence_for<F...>());
    return *this;
  }

  KV_RULE FieldOrder& ByArrays(const double* a, const double* b, unsigned count) {
    if (m_state == State::kTied) DecidesArrays(a, b, count);
    return *this;
  }

  // The standard values: density, then alpha, then damping (alpha before damping).
  KV_RULE FieldOrder& ByStandard(const kvStandardMaterial& a, const kvStandardMaterial& b) {
    return By(Fields<kvStandardMaterial>::Order(a), Fields<kvStandardMaterial>::Order(b));
  }

  KV_RULE bool Less() const { return m_state == State::kLess; }
  KV_RULE bool Tied() const { return m_state == State::kTied; }

 private:
  enum class State : unsigned char { kTied, kLess, kNotLess };

  template <class T>
  KV_RULE bool Decides(const T& a, const T& b) {
    if (!(a != b)) return false;
    m_state = a < b ? State::kLess : State::kNotLess;
    return true;
  }

  // A named value (kvFields.h) is ordered by its value; the name takes no part.
  template <class T>
  KV_RULE bool Decides(const Field<T>& a, const Field<T>& b) {
    return Decides(a.value, b.value);
  }

  template <std::size_t N>
  KV_RULE bool Decides(const TermsField<N>& a, const TermsField<N>& b) {
    return DecidesArrays(a.values, b.values, N);
  }

  template <class... F>
  KV_RULE bool Decides(const std::tuple<F...>& a, const std::tuple<F...>& b) {
    DecidesAny(a, b, std::index_sequence_for<F...>());
    return m_state != State::kTied;
  }

  // The elements both lists hold, in list order.
  template <class Element, class List>
  KV_RULE bool Decides(const ListField<Element, List>& a, const ListField<Element, List>& b) {
    const std::size_t count = std::min(a.elements.size(), b.elements.size());
    for (std::size_t i = 0; i < count; ++i) {
      if (Decides(List::Of(a.elements[i]), List::Of(b.elements[i]))) return true;
    }
    return false;
  }

  KV_RULE bool DecidesArrays(const double* a, const double* b, unsigned count) {
    unsigned i = 0;
    while (i < count && !(a[i] != b[i])) ++i;  // the first pair that decides
    return i < count && Decides(a[i], b[i]);
  }

  // A fold over || short-circuits: the pairs are tried in list order, and the first pair that
  // decides stops the fold, so later pairs are never read.
  template <class... F, std::size_t... I>
  KV_RULE void DecidesAny(const std::tuple<F...>& a, const std::tuple<F...>& b,
                          std::index_sequence<I...>) {
    (Decides(std::get<I>(a), std::get<I>(b)) || ...);
  }

  State m_state = State::kTied;
};

// Whether the type is one of the library's own kinds.
bool IsLibraryKind(const std::type_info& type);

// The readable type name of the actual class of m: "class " and the fully qualified name.
std::string ReadableTypeName(const kvMaterial& m);

// The kind order: whether the readable type name ("class " and the fully qualified class
// name) of the actual class of a sorts before that of b, bytes compared as unsigned values,
// a proper beginning sorting first.
bool KindLess(const kvMaterial& a, const kvMaterial& b);

// The same-kind test of kind K for a class other than K itself: other as a K when its actual
// class derives from K, else null. The library's kinds do not derive from one another, so the
// checked down-cast is needed only for classes the host defines.
template <class K>
const K* DerivedFromKind(const kvMaterial& other) {
  if (IsLibraryKind(typeid(other))) return nullptr;
  return dynamic_cast<const K*>(&other);
}

// Whether the actual class of other is K itself. Type information of an exported class is one
// object in the process, so its address identifies the class.
template <class K>
KV_RULE bool IsExactly(const kvMaterial& other) {
  return &typeid(other) == &typeid(K);
}

// operator== and operator< of kind K: EqualValues under the shared accuracy, and the kind's
// order of two K objects. The same-kind test passes at once when the other object's actual
// class is K; every other class (another kind, a host class) is tested in a separate
// function, so that the common case costs one comparison of two type addresses on top of the
// values. When the test fails, == is false and < is the kind order.
template <class K>
[[gnu::noinline]] bool EqualOtherClass(const K& self, const kvMaterial& other) {
  const K* o = DerivedFromKind<K>(other);
  return o != nullptr && EqualValues(self, *o, Accuracy::Shared());
}

template <class K>
bool Equal(const K& self, const kvMaterial& other) {
  if (__builtin_expect(!IsExactly<K>(other), 0)) return EqualOtherClass<K>(self, other);
  return EqualValues(self, static_cast<const K&>(other), Accuracy::Shared());
}

// The order of two K objects: the kind's order list.
template <class K>
bool LessValues(const K& a, const K& b) {
  return FieldOrder().By(Fields<K>::Order(a), Fields<K>::Order(b)).Less();
}

template <class K>
[[gnu::noinline]] bool LessOtherClass(const K& self, const kvMaterial& other) {
  const K* o = DerivedFromKind<K>(other);
  return o != nullptr ? LessValues(self, *o) : KindLess(self, other);
}

template <class K>
bool Less(const K& self, const kvMaterial& other) {
  if (__builtin_expect(!IsExactly<K>(other), 0)) return LessOtherClass<K>(self, other);
  return LessValues(self, static_cast<const K&>(other));
}

}  // namespace Nelvar::Kivo::Materials::detail

#undef KV_RULE

#endif  // KVMATERIALS_SRC_DETAIL_KVCOMPARISON_H
