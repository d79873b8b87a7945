// What allocates and what does not: this binary replaces the global operator new with one that
// counts the blocks it hands out on the calling thread, so it runs apart from the other tests.

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "materials/kvMaterialRecord.h"
#include "materials/kvMaterials.h"
#include "support/kinds.h"

namespace {

thread_local long t_blocks = 0;
thread_local long t_freed = 0;
// The block of the calling thread, counted from 0, for which operator new throws
// std::bad_alloc; negative: none.
thread_local long t_failing = -1;

void* CountedAllocation(std::size_t size) {
  if (t_failing >= 0 && t_failing-- == 0) throw std::bad_alloc();
  ++t_blocks;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void CountedRelease(void* p) {
  if (p != nullptr) ++t_freed;
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
  return CountedAllocation(size);
}
void* operator new[](std::size_t size) {
  return CountedAllocation(size);
}
// The nothrow forms too, which a library may call (the JSON parser does): every block is then
// released by the replaced operator delete, never by one of another allocator.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAllocation(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  CountedRelease(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  CountedRelease(p);
}
void operator delete(void* p) noexcept {
  CountedRelease(p);
}
void operator delete[](void* p) noexcept {
  CountedRelease(p);
}
void operator delete(void* p, std::size_t) noexcept {
  CountedRelease(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  CountedRelease(p);
}

namespace {

using namespace Nelvar::Kivo::Materials;

// The number of blocks the global operator new handed out while f ran.
long BlocksDuring(const std::function<void()>& f) {
  const long before = t_blocks;
  f();
  return t_blocks - before;
}

// The number of blocks released while f ran.
long ReleasedDuring(const std::function<void()>& f) {
  const long before = t_freed;
  f();
  return t_freed - before;
}

// The number of blocks handed out and not released while f ran.
long KeptDuring(const std::function<void()>& f) {
  const long blocks = t_blocks, freed = t_freed;
  f();
  return (t_blocks - blocks) - (t_freed - freed);
}

using kvtest::Recipe;

kvMaterialAnisotropic2d2order::LayerList Layers(std::size_t count) {
  kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes layer = {};
  layer.d11 = 50;
  return kvMaterialAnisotropic2d2order::LayerList(count, layer);
}

// Whether the kind holds its values inside the object (no layer list).
bool FixedSize(std::size_t kind) {
  return kvtest::LayerSize(kind) == 0;
}

// Recipes of every kind, or of the fixed-size ones only, with the flag unset and set (both
// orders of the isotropic shear material, both constructors of the mass), values chosen so
// that comparisons walk several values, the layered kinds with two layers.
std::vector<Recipe> Recipes(bool fixedSizeOnly) {
  std::vector<Recipe> recipes;
  for (std::size_t kind = 0; kind < kvtest::AllKinds::kCount; ++kind) {
    if (fixedSizeOnly && !FixedSize(kind)) continue;
    for (bool flag : {false, true}) recipes.push_back(kvtest::Counting(kind, 2, flag));
  }
  return recipes;
}

std::vector<std::unique_ptr<kvMaterial>> Built(const std::vector<Recipe>& recipes) {
  std::vector<std::unique_ptr<kvMaterial>> built;
  for (const Recipe& r : recipes) built.push_back(kvtest::Build(r));
  return built;
}

}  // namespace

TEST(Allocation_Counter, SeesTheLibrarysAllocations) {
  const kvMaterialElastic elastic;
  EXPECT_EQ(1, BlocksDuring([&] { delete elastic.Clone(); }));
}

TEST(Allocation_FixedSizeKinds, ConstructCopyAndAssignWithoutAllocating) {
  for (const Recipe& r : Recipes(true)) {
    SCOPED_TRACE(::testing::Message() << r);
    kvtest::VisitKind(r.kind, [&](auto row) {
      typedef decltype(row) K;
      typedef typename K::Material Material;
      EXPECT_EQ(0, BlocksDuring([&] {
                  Material a, b(K::Make(r)), c(b);
                  a = c;  // the isotropic shear material derives here, in the order of c
                }));
    });
  }
  double packed[21] = {1, 2, 3};
  kvMaterialMass mass(6, 2.5);
  EXPECT_EQ(0, BlocksDuring([&] { mass.SetMassMatrix(packed); }));
}

TEST(Allocation_Comparisons, WithinAndAcrossKindsAllocateNothing) {
  const std::vector<Recipe> recipes = Recipes(false);
  const std::vector<std::unique_ptr<kvMaterial>> materials = Built(recipes);
  // Equal copies, so that the comparisons within a kind walk every value.
  const std::vector<std::unique_ptr<kvMaterial>> copies = Built(recipes);

  for (std::size_t i = 0; i < materials.size(); ++i) {
    for (std::size_t j = 0; j < materials.size(); ++j) {
      const kvMaterial& a = *materials[i];
      const kvMaterial& b = *copies[j];
      // A host class meets the kind order only against another kind, where its readable name
      // is built; against its own kind it is compared by values.
      const std::size_t ki = recipes[i].kind;
      const std::size_t kj = recipes[j].kind;
      const bool hostInvolved = kvtest::ComparedAs(ki) != ki || kvtest::ComparedAs(kj) != kj;
      if (hostInvolved && kvtest::ComparedAs(ki) != kvtest::ComparedAs(kj)) continue;
      SCOPED_TRACE(a.Description() + " against " + b.Description());
      bool results[3] = {};
      EXPECT_EQ(0, BlocksDuring([&] {
                  results[0] = a == b;
                  results[1] = a != b;
                  results[2] = a < b;
                }));
      EXPECT_NE(results[0], results[1]);
    }
  }
}

TEST(Allocation_MassExpansion, WritesTheMatrixWithoutAllocating) {
  double packed[21];
  for (int i = 0; i < 21; ++i) packed[i] = i + 1;
  kvMaterialMass mass(6, packed);
  matrix2d<6, 6, double> full;
  EXPECT_EQ(0, BlocksDuring([&] { mass.GetFullMassMatrix(full); }));
  EXPECT_EQ(21.0, full(5, 5));
}

TEST(Allocation_Clone, OneBlockForAFixedSizeKind) {
  for (const auto& m : Built(Recipes(true))) {
    SCOPED_TRACE(m->Description());
    kvMaterial* copy = nullptr;
    EXPECT_EQ(1, BlocksDuring([&] { copy = m->Clone(); }));
    delete copy;
  }
}

TEST(Allocation_Clone, SecondOrderAddsItsLayerList) {
  const kvMaterialAnisotropic2d2order m(2.5, 3, vec3d(1, 0, 0), Layers(3));
  kvMaterial* copy = nullptr;
  EXPECT_EQ(2, BlocksDuring([&] { copy = m.Clone(); }));
  delete copy;
}

TEST(Allocation_Description, AtMostOneBlockEvenForTheLongestNumbers) {
  // The longest numbers a text can hold: thirteen characters for a double, twenty for a long.
  std::vector<Recipe> recipes = Recipes(true);
  for (std::size_t kind = 0; kind < kvtest::AllKinds::kCount; ++kind) {
    if (!FixedSize(kind)) continue;
    for (bool flag : {false, true}) {
      recipes.push_back(kvtest::Uniform(kind, -1.23456789e-300, LONG_MIN, 1, flag));
    }
  }
  for (const auto& m : Built(recipes)) {
    std::string text;
    EXPECT_LE(BlocksDuring([&] { text = m->Description(); }), 1) << text;
    EXPECT_EQ(')', text.back());
  }
}

// A host class of the catalog's slower path, defined here so that the test stands alone.
class CatalogHostElastic : public kvMaterialElastic {
 public:
  using kvMaterialElastic::kvMaterialElastic;
  CatalogHostElastic* Clone() const override { return new CatalogHostElastic(*this); }
};

TEST(Allocation_Catalog, FindAndInsertOfAHeldMaterialAllocateNothing) {
  const double terms[78] = {1.5, -2.25, 3e-7, 4e8};
  double packed[21] = {1, 2, 3};
  kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes record = {};
  record.d11 = 50;
  std::vector<std::unique_ptr<kvMaterial>> materials;
  materials.emplace_back(new kvMaterialElastic(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355));
  materials.emplace_back(new kvMaterialAnisotropic2d1order(2.5, vec3d(1, 0, 0), record));
  materials.emplace_back(new kvMaterialAnisotropic2d2order(2.5, 3, vec3d(1, 0, 0), Layers(3)));
  materials.emplace_back(new kvMaterialGeneralSpring(1, 6, 6, terms));
  materials.emplace_back(new kvMaterialIsotropicShear(7.85, 0.02, 0.5, 91, 0.3, 2, false));
  materials.emplace_back(new kvMaterialSpringToGround(6, terms));
  materials.emplace_back(new kvMaterialMass(6, 2.5));
  materials.emplace_back(new kvMaterialMass(3, packed));
  materials.emplace_back(new CatalogHostElastic(1, 2, 3, 4, 5, 6, 7));
  kvMaterialCatalog catalog;
  catalog.Reserve(materials.size());
  for (const auto& m : materials) {
    kvMaterial* copy = nullptr;
    const long cloneBlocks = BlocksDuring([&] { copy = m->Clone(); });
    delete copy;
    // A new material: its clone, nothing else, once room is reserved; the first object of a
    // host class also starts their list.
    const long list = dynamic_cast<const CatalogHostElastic*>(m.get()) != nullptr ? 1 : 0;
    EXPECT_EQ(cloneBlocks + list, BlocksDuring([&] { catalog.Insert(*m); })) << m->Description();
  }
  for (const auto& m : materials) {
    std::size_t found = kvMaterialCatalog::kNone;
    EXPECT_EQ(0, BlocksDuring([&] { found = catalog.Find(*m); })) << m->Description();
    EXPECT_NE(kvMaterialCatalog::kNone, found);
    EXPECT_EQ(0, BlocksDuring([&] { catalog.Insert(*m); }));
  }
}

// A catalog that only finds, under accuracies that change back and forth, keeps at most one
// index besides the one in use, whatever the sequence; the next call with exclusive access
// releases it, Reserve too when it asks for no more room.
TEST(Allocation_Catalog, FindsUnderChangingAccuraciesHoldAtMostTwoIndexes) {
  const double saved = Nelvar::Kivo::Space::kvSpaceBase::m_accuracy;
  std::vector<kvMaterialElastic> materials;
  for (int i = 0; i < 1000; ++i) materials.emplace_back(7.85, 0.05, 0.5, 210 + i, 0.3, 1, 0.355);
  kvMaterialCatalog catalog;
  for (const kvMaterialElastic& m : materials) catalog.Insert(m);
  for (int round = 0; round < 2; ++round) {
    Nelvar::Kivo::Space::kvSpaceBase::m_accuracy = 1e-3;
    const long index = KeptDuring([&] { EXPECT_EQ(5u, catalog.Find(materials[5])); });
    EXPECT_LT(0, index);
    const double accuracies[] = {1e-6, 1e-3, 1e-6, 2e-4, 1e-3, 5e-5, 1e-6};
    EXPECT_EQ(0, BlocksDuring([&] {
                for (int t = 0; t < 700; ++t) {
                  Nelvar::Kivo::Space::kvSpaceBase::m_accuracy = accuracies[t % 7];
                  EXPECT_EQ(std::size_t(t), catalog.Find(materials[t]));
                }
              }));
    Nelvar::Kivo::Space::kvSpaceBase::m_accuracy = 1e-6;
    const auto release = [&] {
      if (round == 0) {
        catalog.Reserve(catalog.Size());
      } else {
        catalog.Insert(materials[0]);
      }
    };
    EXPECT_EQ(index, ReleasedDuring(release));
  }
  Nelvar::Kivo::Space::kvSpaceBase::m_accuracy = saved;
}

// Running out of memory while reading or writing records raises std::bad_alloc, whichever
// allocation fails, and never the records' error: the text is not at fault.
TEST(Allocation_Records, RunningOutOfMemoryRaisesBadAlloc) {
  std::vector<std::unique_ptr<kvMaterial>> materials = Built(Recipes(false));
  std::vector<const kvMaterial*> pointers;
  for (const auto& m : materials) {
    if (dynamic_cast<const kvtest::HostElastic*>(m.get()) == nullptr) pointers.push_back(m.get());
  }
  const std::string document = kvMaterialRecord::WriteDocument(pointers);
  // Sorted keys put the materials first: they are passed over and read after the version.
  const std::size_t begin = document.find('['), end = document.rfind(']') + 1;
  const std::string sorted = "{\"materials\":" + document.substr(begin, end - begin) +
                             ",\"version\":\"1.0\",\"format\":\"kvMaterials\"}";
  const std::string record = kvMaterialRecord::Write(*pointers[0]);
  // A number of 26 digits for a double, which the faster parser leaves to the other.
  std::string big = kvMaterialRecord::Write(kvMaterialElastic(1, 2, 3, 1e25, 5, 6, 7));
  big.replace(big.find("1e+25"), 5, "12345678901234567890123456");
  // The parser picks its kernel for the processor on its first use, once in a process, and
  // must not run out of memory there: simdjson ends the process.
  kvMaterialRecord::ReadDocument(document);
  const std::function<void()> calls[] = {
      [&] { kvMaterialRecord::ReadDocument(document); },
      [&] { kvMaterialRecord::ReadDocument(sorted); },
      [&] { kvMaterialRecord::Read(record); },
      [&] { kvMaterialRecord::Read(big); },
      [&] { kvMaterialRecord::WriteDocument(pointers); },
  };
  for (const auto& call : calls) {
    const long blocks = BlocksDuring(call);
    for (long failing = 0; failing < blocks; ++failing) {
      t_failing = failing;
      try {
        call();  // the reader may do without a block, as long as its answer is right
      } catch (const std::bad_alloc&) {
      } catch (const kvMaterialRecordError& e) {
        ADD_FAILURE() << "block " << failing << " of " << blocks << ": " << e.what();
      }
      t_failing = -1;
    }
  }
}
