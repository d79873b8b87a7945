#ifndef KVMATERIALS_SRC_DETAIL_KVKINDS_H
#define KVMATERIALS_SRC_DETAIL_KVKINDS_H

// The table of the library's kinds, once: every list of the kinds in the library and in the
// Python module is made from KV_LIBRARY_KINDS below, so that adding a kind is adding its row
// there, in its place in the kind order. Internal to the library and its Python module.
//
//   LibraryKinds          KindList<K...> of the classes, in the kind order
//   kKindCount            how many there are
//   kKindIndex<K>         the place of K in LibraryKinds and in the kind order
//   KindAt<I>             the class at place I
//   KindName<K>           kRecord, its name in a record (the class name), and kReadable, its
//                         readable name ("class " and the qualified class name)
//   kKindRows[I]          the type information and names of the kind at place I, for finding
//                         a kind at run time

#include <cstddef>
#include <string_view>
#include <tuple>
#include <typeinfo>

#include "materials/kvMaterialAnisotropic2d1order.h"
#include "materials/kvMaterialAnisotropic2d2order.h"
#include "materials/kvMaterialElastic.h"
#include "materials/kvMaterialGeneralSpring.h"
#include "materials/kvMaterialIsotropicShear.h"
#include "materials/kvMaterialMass.h"
#include "materials/kvMaterialSpringToGround.h"

// X(class) for each kind, in the kind order: sorted by readable name (checked below).
#define KV_LIBRARY_KINDS(X)        \
  X(kvMaterialAnisotropic2d1order) \
  X(kvMaterialAnisotropic2d2order) \
  X(kvMaterialElastic)             \
  X(kvMaterialGeneralSpring)       \
  X(kvMaterialIsotropicShear)      \
  X(kvMaterialMass)                \
  X(kvMaterialSpringToGround)

namespace Nelvar::Kivo::Materials::detail {

template <class... K>
struct KindList {};

namespace kinds {
// KindList<void, K...> less its first element: the table's rows each bring ", K".
template <class List>
struct Rest;
template <class First, class... K>
struct Rest<KindList<First, K...>> {
  typedef KindList<K...> type;
};
#define KV_KIND_TYPE(K) , K
typedef Rest<KindList<void KV_LIBRARY_KINDS(KV_KIND_TYPE)>>::type Listed;
#undef KV_KIND_TYPE
}  // namespace kinds

typedef kinds::Listed LibraryKinds;

template <class List>
struct KindCountOf;
template <class... K>
struct KindCountOf<KindList<K...>> {
  static constexpr std::size_t value = sizeof...(K);
};
constexpr std::size_t kKindCount = KindCountOf<LibraryKinds>::value;

namespace kinds {
template <class K, class List>
struct IndexIn;
template <class K, class... More>
struct IndexIn<K, KindList<K, More...>> {
  static constexpr std::size_t value = 0;
};
template <class K, class Other, class... More>
struct IndexIn<K, KindList<Other, More...>> {
  static constexpr std::size_t value = 1 + IndexIn<K, KindList<More...>>::value;
};
template <std::size_t I, class List>
struct At;
template <std::size_t I, class... K>
struct At<I, KindList<K...>> {
  typedef std::tuple_element_t<I, std::tuple<K...>> type;
};
}  // namespace kinds

template <class K>
constexpr std::size_t kKindIndex = kinds::IndexIn<K, LibraryKinds>::value;

template <std::size_t I>
using KindAt = typename kinds::At<I, LibraryKinds>::type;

template <class K>
struct KindName;
#define KV_KIND_NAME(K)                                                                 \
  template <>                                                                           \
  struct KindName<K> {                                                                  \
    static constexpr std::string_view kRecord = #K;                                     \
    static constexpr std::string_view kReadable = "class Nelvar::Kivo::Materials::" #K; \
  };
KV_LIBRARY_KINDS(KV_KIND_NAME)
#undef KV_KIND_NAME

struct KindRow {
  const std::type_info* type;
  std::string_view record;
  std::string_view readable;
};

#define KV_KIND_ROW(K) {&typeid(K), KindName<K>::kRecord, KindName<K>::kReadable},
constexpr KindRow kKindRows[] = {KV_LIBRARY_KINDS(KV_KIND_ROW)};
#undef KV_KIND_ROW

namespace kinds {
constexpr bool SortedByReadableName() {
  for (std::size_t i = 1; i < kKindCount; ++i) {
    if (!(kKindRows[i - 1].readable < kKindRows[i].readable)) return false;
  }
  return true;
}
}  // namespace kinds

// The kind order compares positions in the table for two library kinds, and names only
// where a host class is involved: both must agree.
static_assert(kinds::SortedByReadableName(), "the kinds are listed in the order of their names");
static_assert(sizeof(kKindRows) / sizeof(kKindRows[0]) == kKindCount, "one row per kind");

}  // namespace Nelvar::Kivo::Materials::detail

#endif  // KVMATERIALS_SRC_DETAIL_KVKINDS_H
