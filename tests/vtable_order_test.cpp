// The order of the virtual operations in every class, on the Itanium C++ ABI that g++ and
// clang++ follow on Linux. Hosts are compiled against it: destructor (two slots, complete
// and deleting), operator=(const kvMaterial&), Clone, operator==, operator<, Description,
// and for the kinds with the standard values operator=(const kvStandardMaterial&).
//
// Two views are checked. The library's: each slot of the vtable the library exports, named by
// the exported function it holds. The host's: the slot a host compiler gives each virtual
// operation (from the representation of a pointer to a virtual member function, 1 + the
// slot's byte offset) and the slot of the first virtual function a host class adds, which is
// the number of slots the library's class has.

#if defined(__linux__) && defined(__GXX_ABI_VERSION)

#include <cxxabi.h>
#include <dlfcn.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "materials/kvMaterials.h"
#include "support/kinds.h"
#include "support/test_support.h"

using namespace Nelvar::Kivo::Materials;

namespace {

const std::string kNs = "Nelvar::Kivo::Materials::";

// The slot of a pointer to a virtual member function, -1 for anything else.
template <class Pmf>
long SlotOf(Pmf pmf) {
  static_assert(sizeof(Pmf) == 2 * sizeof(std::ptrdiff_t), "Itanium member function pointer");
  std::ptrdiff_t words[2];
  std::memcpy(words, &pmf, sizeof(words));
  if ((words[0] & 1) == 0 || words[1] != 0) return -1;
  return static_cast<long>((words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

// The function in a slot, by its exported name: demangled, destructors marked complete or
// deleting, "pure" for a pure virtual slot, "null" for an empty one.
std::string SlotName(const void* function) {
  if (function == nullptr) return "null";
  Dl_info info;
  if (dladdr(function, &info) == 0 || info.dli_sname == nullptr) return "?";
  const std::string mangled = info.dli_sname;
  if (mangled == "__cxa_pure_virtual") return "pure";
  int status = 0;
  const std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
  std::string result = status == 0 ? name.get() : mangled;
  const std::string tail = mangled.size() > 4 ? mangled.substr(mangled.size() - 4) : "";
  if (tail == "D0Ev") result += " deleting";
  if (tail == "D1Ev" || tail == "D2Ev") result += " complete";
  return result;
}

// The functions in the first `count` slots of the exported vtable of a library class.
std::vector<std::string> LibrarySlots(const std::string& cls, std::size_t count) {
  const std::string symbol = "_ZTVN6Nelvar4Kivo9Materials" + std::to_string(cls.size()) + cls + "E";
  const char* vtable = static_cast<const char*>(dlsym(RTLD_DEFAULT, symbol.c_str()));
  std::vector<std::string> names;
  if (vtable == nullptr) return names;
  // The address point follows the offset to top and the type information.
  const char* slots = vtable + 2 * sizeof(void*);
  for (std::size_t i = 0; i < count; ++i) {
    const void* function = nullptr;
    std::memcpy(&function, slots + i * sizeof(void*), sizeof(void*));
    names.push_back(SlotName(function));
  }
  return names;
}

// The slots a class is expected to have, by the class that defines each one.
std::vector<std::string> ExpectedSlots(const std::string& cls, bool abstract, bool standard) {
  const std::string own = kNs + cls + "::";
  const std::string base = kNs + "kvMaterial const&";
  std::vector<std::string> slots = {
      own + "~" + cls + "() complete",
      own + "~" + cls + "() deleting",
      kNs + "kvMaterial::operator=(" + base + ")",
      abstract ? "pure" : own + "Clone() const",
      abstract ? "pure" : own + "operator==(" + base + ") const",
      abstract ? "pure" : own + "operator<(" + base + ") const",
      abstract ? "pure" : own + "Description[abi:cxx11]() const",
  };
  if (standard) {
    slots.push_back(kNs + "kvStandardMaterial::operator=(" + kNs + "kvStandardMaterial const&)");
  }
  return slots;
}

// A host class adding one virtual function to a library class.
template <class Base>
struct Extended : Base {
  virtual void HostAdded() {}
};

// The slots a host compiler gives the operations of class C.
template <class C>
std::vector<long> HostSlots() {
  // No kind brings the base assignments into its own scope: a host reaches them through a
  // base reference, by the base's member.
  return {
      SlotOf(static_cast<kvMaterial& (kvMaterial::*)(const kvMaterial&)>(&kvMaterial::operator=)),
      SlotOf(&C::Clone),
      SlotOf(static_cast<bool (C::*)(const kvMaterial&) const>(&C::operator==)),
      SlotOf(static_cast<bool (C::*)(const kvMaterial&) const>(&C::operator<)),
      SlotOf(&C::Description),
      SlotOf(&Extended<C>::HostAdded)};
}

struct ClassCase {
  std::string name;
  bool abstract;
  bool standard;
  std::vector<long> hostSlots;
};

}  // namespace

TEST(VirtualTable_SlotOrder, IsThePromisedOneInEveryClass) {
  std::vector<ClassCase> cases = {
      {"kvMaterial", true, false, HostSlots<kvMaterial>()},
      {"kvStandardMaterial", true, true, HostSlots<kvStandardMaterial>()},
  };
  kvtest::LibraryKinds::ForEach([&](auto row) {
    typedef typename decltype(row)::Material Kind;
    const std::string name = kvtest::ReadableName(Kind()).substr(std::string("class ").size());
    cases.push_back({name.substr(kNs.size()), false,
                     std::is_base_of<kvStandardMaterial, Kind>::value, HostSlots<Kind>()});
  });
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> expected = ExpectedSlots(c.name, c.abstract, c.standard);
    std::vector<std::string> actual = LibrarySlots(c.name, expected.size());
    // g++ leaves the destructor slots of an abstract class empty: no object of it exists.
    for (std::size_t i = 0; c.abstract && i < 2 && i < actual.size(); ++i) {
      if (actual[i] == "null") actual[i] = expected[i];
    }
    EXPECT_EQ(expected, actual);

    // operator=(const kvMaterial&) in slot 2, after the destructor's two; the class's own
    // slots end where a host class's first new one begins.
    const long slotCount = static_cast<long>(expected.size());
    const std::vector<long> hostExpected = {2, 3, 4, 5, 6, slotCount};
    EXPECT_EQ(hostExpected, c.hostSlots);
  }
}

TEST(VirtualTable_SlotOrder, StandardAssignmentFollowsTheBaseOperations) {
  EXPECT_EQ(
      7, SlotOf(static_cast<kvStandardMaterial& (kvStandardMaterial::*)(const kvStandardMaterial&)>(
             &kvStandardMaterial::operator=)));
  EXPECT_EQ(
      7, SlotOf(static_cast<kvStandardMaterial& (kvMaterialElastic::*)(const kvStandardMaterial&)>(
             &kvMaterialElastic::kvStandardMaterial::operator=)));
}

#endif
