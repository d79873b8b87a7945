// The kind order: across all of the library's kinds, and against classes a host derives
// itself, whose mangled names sort otherwise than their readable names.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "materials/kvMaterials.h"
#include "support/test_support.h"

using kvtest::ReadableName;
using kvtest::ScopedAccuracy;
using Nelvar::Kivo::Materials::kvMaterial;
using Nelvar::Kivo::Materials::kvMaterialElastic;

namespace {

// A host material that only knows itself; its order across kinds is the readable name's.
template <class Self>
class HostMaterial : public kvMaterial {
 public:
  kvMaterial* Clone() const override { return new Self(static_cast<const Self&>(*this)); }
  bool operator==(const kvMaterial& other) const override {
    return dynamic_cast<const Self*>(&other) != nullptr;
  }
  bool operator<(const kvMaterial& other) const override {
    return dynamic_cast<const Self*>(&other) == nullptr &&
           ReadableName(*this) < ReadableName(other);
  }
  std::string Description() const override { return "Host()"; }
};

}  // namespace

// "class Zulu" sorts after "class Nelvar::...", yet its mangled name "4Zulu" sorts before.
class Zulu : public HostMaterial<Zulu> {};

namespace Nelvar {
namespace Kivo {
namespace Materials {
// Readable: between "...::kvMaterialElastic" and "...::kvMaterialGeneralSpring".
class kvMaterialFoam : public HostMaterial<kvMaterialFoam> {};
// Readable: "...::kvA" before "...::kvMaterialElastic"; mangled "3kvA" after "17kv...".
class kvA : public HostMaterial<kvA> {};
// Readable: after every library kind; mangled "11kvMaterialZ" before "17kvMaterialElastic".
class kvMaterialZ : public HostMaterial<kvMaterialZ> {};
// Readable: before "kvMaterialElastic"; mangled length prefix "46" after "17".
class kvMaterialAaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
    : public HostMaterial<kvMaterialAaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa> {};
}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar

namespace Host {
// A host refinement of the elastic material: compared by values with elastic materials.
class TunedElastic : public kvMaterialElastic {
 public:
  using kvMaterialElastic::kvMaterialElastic;
};
}  // namespace Host

TEST(KindOrder_HostClasses, FollowsReadableNamesNotMangledNames) {
  const kvMaterialElastic elastic(1, 2, 3, 4, 5, 6, 7);
  const Zulu zulu;
  const Nelvar::Kivo::Materials::kvA shortName;
  const Nelvar::Kivo::Materials::kvMaterialZ afterAll;
  const Nelvar::Kivo::Materials::kvMaterialAaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa longName;

  struct Case {
    const kvMaterial* host;
    bool elasticLess;
  };
  const Case cases[] = {{&zulu, true}, {&shortName, false}, {&afterAll, true}, {&longName, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ReadableName(*c.host));
    ASSERT_EQ(c.elasticLess, ReadableName(elastic) < ReadableName(*c.host));
    ASSERT_NE(c.elasticLess, std::string(typeid(elastic).name()) < typeid(*c.host).name());
    EXPECT_EQ(c.elasticLess, elastic < *c.host);
    EXPECT_EQ(!c.elasticLess, *c.host < elastic);
    EXPECT_FALSE(elastic == *c.host);
    EXPECT_TRUE(elastic != *c.host);
  }
}

TEST(KindOrder_HostClasses, DerivedFromAKindComparesByValuesWithIt) {
  ScopedAccuracy accuracy(1e-6);
  const kvMaterialElastic elastic(1, 2, 3, 4, 5, 6, 7);
  const Host::TunedElastic tuned(1, 2, 3, 4, 5, 6, 7);
  const Host::TunedElastic larger(1, 2, 3, 5, 5, 6, 7);
  EXPECT_TRUE(elastic == tuned);
  EXPECT_TRUE(tuned == elastic);
  EXPECT_FALSE(elastic < tuned);
  EXPECT_FALSE(tuned < elastic);
  EXPECT_TRUE(elastic < larger);
  EXPECT_FALSE(larger < elastic);

  // Against any other class its own readable name decides: "class Host::TunedElastic".
  const Zulu zulu;
  const Nelvar::Kivo::Materials::kvA shortName;
  EXPECT_TRUE(tuned < zulu);
  EXPECT_TRUE(tuned < shortName);
  EXPECT_FALSE(tuned == zulu);

  const std::unique_ptr<kvMaterialElastic> clone(tuned.Clone());
  const kvMaterial& cloned = *clone;
  EXPECT_EQ(typeid(kvMaterialElastic), typeid(cloned));
}

namespace {

using namespace Nelvar::Kivo::Materials;

typedef std::vector<std::unique_ptr<kvMaterial>> Materials;

// One object of each kind, in the kind order, lowest first: all values zero, or all large.
Materials EveryKind(bool large) {
  const double v = large ? 1e9 : 0.0;
  const long n = large ? 6 : 0;
  const double k78[kvMaterialGeneralSpring::kTermCount] = {v};
  const double k21[kvMaterialSpringToGround::kTermCount] = {v};
  kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes record1 = {};
  record1.d11 = v;
  kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes record2 = {};
  record2.d11 = v;
  const kvMaterialAnisotropic2d2order::LayerList layers(1, record2);

  Materials m;
  m.emplace_back(new kvMaterialAnisotropic2d1order(v, vec3d(v, v, v), record1));
  m.emplace_back(new kvMaterialAnisotropic2d2order(v, 1, vec3d(v, v, v), layers));
  m.emplace_back(new kvMaterialElastic(v, v, v, v, v, n, v));
  m.emplace_back(new kvMaterialGeneralSpring(n, n, n, k78));
  m.emplace_back(new kvMaterialIsotropicShear(v, v, v, v, 0.5, v, large));
  m.emplace_back(new kvMaterialMass(n, v));
  m.emplace_back(new kvMaterialSpringToGround(n, k21));
  return m;
}

}  // namespace

TEST(KindOrder_LibraryKinds, OrdersEveryPairByKindWhateverTheValues) {
  ScopedAccuracy accuracy(1e-6);
  const Materials small = EveryKind(false);
  const Materials large = EveryKind(true);
  ASSERT_EQ(7u, small.size());
  for (std::size_t i = 0; i < small.size(); ++i) {
    for (std::size_t j = 0; j < small.size(); ++j) {
      SCOPED_TRACE(::testing::Message()
                   << ReadableName(*small[i]) << " against " << ReadableName(*small[j]));
      if (i == j) {
        // The same kind: compared by values.
        EXPECT_TRUE(*small[i] == *small[j]);
        EXPECT_FALSE(*small[i] < *small[j]);
        EXPECT_FALSE(*small[i] == *large[j]);
        continue;
      }
      EXPECT_EQ(i < j, *small[i] < *large[j]);
      EXPECT_EQ(i < j, *large[i] < *small[j]);
      EXPECT_FALSE(*small[i] == *small[j]);
      EXPECT_TRUE(*small[i] != *small[j]);
      EXPECT_FALSE(*large[i] == *small[j]);
    }
  }
}

TEST(KindOrder_LibraryKinds, PlacesAHostClassAmongThemByItsReadableName) {
  // "class Nelvar::Kivo::Materials::kvMaterialFoam" sorts after the first three kinds
  // (...Anisotropic2d1order, ...Anisotropic2d2order, ...Elastic) and before the other four.
  const std::size_t kindsBefore = 3;
  const Materials kinds = EveryKind(false);
  const kvMaterialFoam foam;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(ReadableName(*kinds[i]));
    EXPECT_EQ(i < kindsBefore, *kinds[i] < foam);
    EXPECT_EQ(i >= kindsBefore, foam < *kinds[i]);
    EXPECT_FALSE(*kinds[i] == foam);
    EXPECT_TRUE(*kinds[i] != foam);
  }
}
