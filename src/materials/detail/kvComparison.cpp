#include "kvComparison.h"

#include <cxxabi.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "kvKinds.h"

namespace Nelvar::Kivo::Materials::detail {

namespace {

// The row of the table of kinds (kvKinds.h) whose type is `type`, or null. The rows are sorted
// by readable name: for two library kinds the positions order exactly as the names do, and
// no name has to be built.
const KindRow* FindLibraryKind(const std::type_info& type) {
  for (const KindRow& kind : kKindRows) {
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
  const KindRow* kind = FindLibraryKind(typeid(m));
  return kind != nullptr ? std::string(kind->readable) : DemangledName(typeid(m));
}

bool KindLess(const kvMaterial& a, const kvMaterial& b) {
  const std::type_info& typeA = typeid(a);
  const std::type_info& typeB = typeid(b);
  const KindRow* kindA = FindLibraryKind(typeA);
  const KindRow* kindB = FindLibraryKind(typeB);
  if (kindA != nullptr && kindB != nullptr) return kindA < kindB;

  // A host class is involved: only its name is built.
  const std::string hostA = kindA != nullptr ? std::string() : DemangledName(typeA);
  const std::string hostB = kindB != nullptr ? std::string() : DemangledName(typeB);
  const std::string_view nameA = kindA != nullptr ? kindA->readable : std::string_view(hostA);
  const std::string_view nameB = kindB != nullptr ? kindB->readable : std::string_view(hostB);
  return nameA < nameB;
}

}  // namespace Nelvar::Kivo::Materials::detail
