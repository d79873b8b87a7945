#include "kvComparison.h"

#include <cxxabi.h>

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
