#include "kvComparison.h"

#include <cxxabi.h>
#ifdef KV_WIDE_VECTORS
#include <immintrin.h>
#endif

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "materials/kvMaterialAnisotropic2d1order.h"
#include "materials/kvMaterialAnisotropic2d2order.h"
#include "materials/kvMaterialElastic.h"
#include "materials/kvMaterialGeneralSpring.h"
#include "materials/kvMaterialIsotropicShear.h"
#include "materials/kvMaterialMass.h"
#include "materials/kvMaterialSpringToGround.h"

namespace Nelvar::Kivo::Materials::detail {

#ifdef KV_WIDE_VECTORS
// The processor's features are read first: this initialisation may run before the one that
// reads them for __builtin_cpu_supports.
const bool kWideVectors = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));

// Compiled for AVX whatever the target of the rest, and called only where it runs.
[[gnu::target("avx")]] bool EqualArraysWide(const double* a, const double* b, unsigned count,
                                            double accuracy) {
  const __m256d acc = _mm256_set1_pd(accuracy);
  const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  __m256d within = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
  const std::size_t whole = count & ~std::size_t{3};
  for (std::size_t i = 0; i < whole; i += 4) {
    const __m256d d = _mm256_sub_pd(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i));
    within = _mm256_and_pd(within, _mm256_cmp_pd(_mm256_and_pd(d, magnitude), acc, _CMP_LT_OS));
  }
  bool equal = _mm256_movemask_pd(within) == 15;
  for (std::size_t i = whole; i < count; ++i) equal &= GivenAccuracy{accuracy}.Equal(a[i], b[i]);
  return equal;
}
#endif

namespace {

struct LibraryKind {
  const std::type_info* type;
  std::string_view name;
};

// The library's kinds with their readable names, sorted by name: for two of them the
// positions order exactly as the names do, and no name has to be built.
constexpr LibraryKind kLibraryKinds[] = {
    {&typeid(kvMaterialAnisotropic2d1order),
     "class Nelvar::Kivo::Materials::kvMaterialAnisotropic2d1order"},
    {&typeid(kvMaterialAnisotropic2d2order),
     "class Nelvar::Kivo::Materials::kvMaterialAnisotropic2d2order"},
    {&typeid(kvMaterialElastic), "class Nelvar::Kivo::Materials::kvMaterialElastic"},
    {&typeid(kvMaterialGeneralSpring), "class Nelvar::Kivo::Materials::kvMaterialGeneralSpring"},
    {&typeid(kvMaterialIsotropicShear), "class Nelvar::Kivo::Materials::kvMaterialIsotropicShear"},
    {&typeid(kvMaterialMass), "class Nelvar::Kivo::Materials::kvMaterialMass"},
    {&typeid(kvMaterialSpringToGround), "class Nelvar::Kivo::Materials::kvMaterialSpringToGround"},
};

const LibraryKind* FindLibraryKind(const std::type_info& type) {
  for (const LibraryKind& kind : kLibraryKinds) {
    if (kind.type == &type) return &kind;
  }
  return nullptr;
}

// "class " and the demangled name of a class the library does not know.
std::string DemangledName(const std::type_info& type) {
  const char* mangled = type.name();
  if (*mangled == '*') ++mangled;  // marks a name compared by address
  int status = 0;
  const std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  if (status == -1) throw std::bad_alloc();
  return std::string("class ") + (status == 0 ? demangled.get() : mangled);
}

}  // namespace

bool IsLibraryKind(const std::type_info& type) {
  return FindLibraryKind(type) != nullptr;
}

std::string ReadableTypeName(const kvMaterial& m) {
  const LibraryKind* kind = FindLibraryKind(typeid(m));
  return kind != nullptr ? std::string(kind->name) : DemangledName(typeid(m));
}

bool KindLess(const kvMaterial& a, const kvMaterial& b) {
  const std::type_info& typeA = typeid(a);
  const std::type_info& typeB = typeid(b);
  const LibraryKind* kindA = FindLibraryKind(typeA);
  const LibraryKind* kindB = FindLibraryKind(typeB);
  if (kindA != nullptr && kindB != nullptr) return kindA < kindB;

  // A host class is involved: only its name is built.
  const std::string hostA = kindA != nullptr ? std::string() : DemangledName(typeA);
  const std::string hostB = kindB != nullptr ? std::string() : DemangledName(typeB);
  const std::string_view nameA = kindA != nullptr ? kindA->name : std::string_view(hostA);
  const std::string_view nameB = kindB != nullptr ? kindB->name : std::string_view(hostB);
  return nameA < nameB;
}

}  // namespace Nelvar::Kivo::Materials::detail
