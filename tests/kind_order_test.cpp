// The kind order against classes a host derives itself, whose mangled names sort otherwise
// than their readable names.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "materials/kvMaterialElastic.h"
#include "test_support.h"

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
