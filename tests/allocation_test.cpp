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

#include "materials/kvMaterials.h"

namespace {

thread_local long t_blocks = 0;

void* CountedAllocation(std::size_t size) {
  ++t_blocks;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return CountedAllocation(size);
}
void* operator new[](std::size_t size) {
  return CountedAllocation(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using namespace Nelvar::Kivo::Materials;

// The number of blocks the global operator new handed out while f ran.
long BlocksDuring(const std::function<void()>& f) {
  const long before = t_blocks;
  f();
  return t_blocks - before;
}

const double kTerms[78] = {1.5, -2.25, 3e-7, 4e8};  // the rest 0.0

kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes Record1() {
  kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes r = {};
  r.d11 = 50;
  r.pairA1 = 0.5;
  return r;
}

kvMaterialAnisotropic2d2order::LayerList Layers(std::size_t count) {
  kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes layer = {};
  layer.d11 = 50;
  return kvMaterialAnisotropic2d2order::LayerList(count, layer);
}

// A host refinement of a kind: compared by values with that kind.
class TunedElastic : public kvMaterialElastic {
 public:
  using kvMaterialElastic::kvMaterialElastic;
};

bool IsElastic(const kvMaterial& m) {
  return dynamic_cast<const kvMaterialElastic*>(&m) != nullptr;
}

// One object of every fixed-size kind (both orders of the isotropic shear material, both
// constructors of the mass), values chosen so that comparisons walk several values.
std::vector<std::unique_ptr<kvMaterial>> FixedSizeMaterials() {
  std::vector<std::unique_ptr<kvMaterial>> m;
  m.emplace_back(new kvMaterialElastic(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355));
  m.emplace_back(new kvMaterialAnisotropic2d1order(2.5, vec3d(1, 0, 0), Record1()));
  m.emplace_back(new kvMaterialGeneralSpring(1, 6, 6, kTerms));
  m.emplace_back(new kvMaterialIsotropicShear(7.85, 0.02, 0.5, 91, 0.3, 2, false));
  m.emplace_back(new kvMaterialIsotropicShear(7.85, 0.02, 0.5, 91, 0.3, 2, true));
  m.emplace_back(new kvMaterialSpringToGround(6, kTerms));
  m.emplace_back(new kvMaterialMass(6, 2.5));
  double packed[21] = {1, 2, 3};
  m.emplace_back(new kvMaterialMass(3, packed));
  return m;
}

}  // namespace

TEST(Allocation_Counter, SeesTheLibrarysAllocations) {
  const kvMaterialElastic elastic;
  EXPECT_EQ(1, BlocksDuring([&] { delete elastic.Clone(); }));
}

TEST(Allocation_FixedSizeKinds, ConstructCopyAndAssignWithoutAllocating) {
  double packed[21] = {1, 2, 3};
  const std::function<void()> cases[] = {
      [] {
        kvMaterialElastic a, b(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355), c(b);
        a = c;
      },
      [] {
        kvMaterialAnisotropic2d1order a, b(2.5, vec3d(1, 0, 0), Record1()), c(b);
        a = c;
      },
      [] {
        kvMaterialGeneralSpring a, b(1, 6, 6, kTerms), c(b);
        a = c;
      },
      [] {
        kvMaterialIsotropicShear a, b(7.85, 0.02, 0.5, 91, 0.3, 2, false),
            c(7.85, 0.02, 0.5, 91, 0.3, 2, true), d(c);
        a = d;  // the derivation, second order
        a = b;  // and first order
      },
      [] {
        kvMaterialSpringToGround a, b(6, kTerms), c(b);
        a = c;
      },
      [&] {
        kvMaterialMass a, b(6, 2.5), c(3, packed), d(c);
        a = d;
        a.SetMassMatrix(packed);
      },
  };
  for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(0, BlocksDuring(cases[i]));
  }
}

TEST(Allocation_Comparisons, WithinAndAcrossKindsAllocateNothing) {
  std::vector<std::unique_ptr<kvMaterial>> materials = FixedSizeMaterials();
  materials.emplace_back(new kvMaterialAnisotropic2d2order(2.5, 2, vec3d(1, 0, 0), Layers(2)));
  materials.emplace_back(new TunedElastic(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355));
  // Equal copies, so that the comparisons within a kind walk every value.
  std::vector<std::unique_ptr<kvMaterial>> copies;
  for (const auto& m : materials) copies.emplace_back(m->Clone());

  for (std::size_t i = 0; i < materials.size(); ++i) {
    for (std::size_t j = 0; j < materials.size(); ++j) {
      const kvMaterial& a = *materials[i];
      const kvMaterial& b = *copies[j];
      // A host class meets the kind order only against another kind, where its readable name
      // is built; against its own kind it is compared by values.
      const bool hostInvolved = i == materials.size() - 1 || j == materials.size() - 1;
      if (hostInvolved && !(IsElastic(a) && IsElastic(b))) continue;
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
  for (const auto& m : FixedSizeMaterials()) {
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
  double longest[78];
  for (double& t : longest) t = -1.23456789e-300;
  const double d = longest[0];
  kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes r;
  for (double* f : {&r.d11, &r.d21, &r.d22, &r.d31, &r.d32, &r.d33, &r.poisson1, &r.poisson2,
                    &r.pairA1, &r.pairA2, &r.pairB1, &r.pairB2}) {
    *f = d;
  }
  std::vector<std::unique_ptr<kvMaterial>> materials = FixedSizeMaterials();
  materials.emplace_back(new kvMaterialElastic(d, d, d, d, d, LONG_MIN, d));
  materials.emplace_back(new kvMaterialAnisotropic2d1order(d, vec3d(d, d, d), r));
  materials.emplace_back(new kvMaterialGeneralSpring(LONG_MIN, LONG_MIN, LONG_MIN, longest));
  materials.emplace_back(new kvMaterialIsotropicShear(d, d, d, d, d, d, true));
  materials.emplace_back(new kvMaterialSpringToGround(LONG_MIN, longest));
  materials.emplace_back(new kvMaterialMass(LONG_MIN, d));
  for (const auto& m : materials) {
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
