#ifndef KVMATERIALS_SRC_DETAIL_KVIDENTICAL_H
#define KVMATERIALS_SRC_DETAIL_KVIDENTICAL_H

// Whether two materials are identical: the same class, one of the library's kinds, and every
// value it stores (Fields<K>::Stored, what its record holds) with the same bits: NaN payloads
// and signs of zeros count, a layer list's length too. Internal to the library.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>

#include "kvComparison.h"
#include "kvFields.h"
#include "kvKinds.h"
#include "materials/kvMaterial.h"

namespace Nelvar::Kivo::Materials::detail {

namespace identical {

// The bits of a double: NaN payloads and the signs of zeros count.
inline std::uint64_t Bits(double d) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

inline bool Same(double a, double b) {
  return Bits(a) == Bits(b);
}
inline bool Same(long a, long b) {
  return a == b;
}
inline bool Same(bool a, bool b) {
  return a == b;
}
inline bool Same(const vec3d& a, const vec3d& b) {
  return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}
template <class S>
bool Same(const S& a, const S& b);  // a record struct, by its fields
template <class T>
bool Same(const Field<T>& a, const Field<T>& b);
inline bool Same(const Flag& a, const Flag& b) {
  return a.value == b.value;
}
template <std::size_t N>
bool Same(const TermsField<N>& a, const TermsField<N>& b) {
  for (std::size_t i = 0; i < N; ++i) {
    if (!Same(a.values[i], b.values[i])) return false;
  }
  return true;
}
template <class Element, class List>
bool Same(const ListField<Element, List>& a, const ListField<Element, List>& b);
template <class... F>
bool Same(const std::tuple<F...>& a, const std::tuple<F...>& b);

template <class S>
bool Same(const S& a, const S& b) {
  return Same(Fields<S>::All(a), Fields<S>::All(b));
}
template <class T>
bool Same(const Field<T>& a, const Field<T>& b) {
  return Same(a.value, b.value);
}
template <class Element, class List>
bool Same(const ListField<Element, List>& a, const ListField<Element, List>& b) {
  if (a.elements.size() != b.elements.size()) return false;
  for (std::size_t i = 0; i < a.elements.size(); ++i) {
    if (!Same(List::Of(a.elements[i]), List::Of(b.elements[i]))) return false;
  }
  return true;
}
template <class... F, std::size_t... I>
bool Same(const std::tuple<F...>& a, const std::tuple<F...>& b, std::index_sequence<I...>) {
  return (Same(std::get<I>(a), std::get<I>(b)) && ...);
}
template <class... F>
bool Same(const std::tuple<F...>& a, const std::tuple<F...>& b) {
  return Same(a, b, std::index_sequence_for<F...>());
}

template <class... K>
bool Of(const kvMaterial& a, const kvMaterial& b, KindList<K...>) {
  return ((IsExactly<K>(a) && IsExactly<K>(b) &&
           Same(Fields<K>::Stored(static_cast<const K&>(a)),
                Fields<K>::Stored(static_cast<const K&>(b)))) ||
          ...);
}

}  // namespace identical

inline bool Identical(const kvMaterial& a, const kvMaterial& b) {
  return identical::Of(a, b, LibraryKinds());
}

namespace identical {

// Whether a field holds the default of a member a minor version added, bit for bit; a field
// of another type than the member's holds none.
template <class F, class T>
bool HoldsDefault(const F&, const Since<T>&) {
  return false;
}
inline bool HoldsDefault(const Field<const double>& field, const Since<double>& since) {
  return Bits(field.value) == Bits(since.value);
}
inline bool HoldsDefault(const Field<const long>& field, const Since<long>& since) {
  return field.value == since.value;
}
inline bool HoldsDefault(const Flag& field, const Since<bool>& since) {
  return field.value == since.value;
}
inline bool HoldsDefault(const Field<const std::string>& field, const Since<std::string>& since) {
  return field.value == since.value;
}

}  // namespace identical

// Whether the field is one of the members a minor version of the record format added
// (`added`, Fields<K>::Added() or RecordAdded(), matched by name) and holds its default. Such
// a member is left out of the record and of the description, so that both stay as they were
// before the member was added for every object that version could hold.
template <class F, class... T>
bool HoldsAddedDefault(const F& field, const std::tuple<Since<T>...>& added) {
  return std::apply(
      [&](const Since<T>&... since) {
        return (
            (std::strcmp(field.name, since.name) == 0 && identical::HoldsDefault(field, since)) ||
            ...);
      },
      added);
}

}  // namespace Nelvar::Kivo::Materials::detail

#endif  // KVMATERIALS_SRC_DETAIL_KVIDENTICAL_H
