// The kind order: across all of the library's kinds, and against classes a host derives
// itself, whose mangled names sort otherwise than their readable names.

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "materials/kvMaterials.h"
#include "support/kinds.h"
#include "support/test_support.h"

using kvtest::HostElastic;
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
  const HostElastic host(1, 2, 3, 4, 5, 6, 7);
  const HostElastic larger(1, 2, 3, 5, 5, 6, 7);
  EXPECT_TRUE(elastic == host);
  EXPECT_TRUE(host == elastic);
  EXPECT_FALSE(elastic < host);
  EXPECT_FALSE(host < elastic);
  EXPECT_TRUE(elastic < larger);
  EXPECT_FALSE(larger < elastic);

  // Against any other class its own readable name decides: "class kvtest::HostElastic"
  // sorts after "class Zulu" and after "class Nelvar::...".
  const Zulu zulu;
  const Nelvar::Kivo::Materials::kvA shortName;
  EXPECT_TRUE(zulu < host);
  EXPECT_FALSE(host < zulu);
  EXPECT_TRUE(shortName < host);
  EXPECT_FALSE(host < shortName);
  EXPECT_FALSE(host == zulu);

  // The kind's own Clone, which a host class that does not override it inherits, copies the
  // kind's part only.
  const std::unique_ptr<kvMaterialElastic> clone(host.kvMaterialElastic::Clone());
  const kvMaterial& cloned = *clone;
  EXPECT_EQ(typeid(kvMaterialElastic), typeid(cloned));
  EXPECT_TRUE(cloned == host);
}

namespace {

using namespace Nelvar::Kivo::Materials;

typedef std::vector<std::unique_ptr<kvMaterial>> Materials;

}  // namespace

// Whatever the values and the accuracy: at 1e300 all values of one kind are equal, yet
// materials of two kinds are not.
TEST(KindOrder_LibraryKinds, OrdersEveryPairByKindWhateverTheValues) {
  for (double acc : {1e-6, 1e300}) {
    ScopedAccuracy accuracy(acc);
    const Materials small = kvtest::OneOfEachKind(acc > 1 ? -1e9 : 0.0, acc > 1 ? -5 : 0);
    const Materials large = kvtest::OneOfEachKind(1e9, acc > 1 ? 2147483647L : 6);
    ASSERT_EQ(kvtest::LibraryKinds::kCount, small.size());
    for (std::size_t i = 0; i < small.size(); ++i) {
      for (std::size_t j = 0; j < small.size(); ++j) {
        SCOPED_TRACE(::testing::Message() << ReadableName(*small[i]) << " against "
                                          << ReadableName(*small[j]) << ", accuracy " << acc);
        if (i == j) {
          // The same kind: compared by values.
          EXPECT_TRUE(*small[i] == *small[j]);
          EXPECT_FALSE(*small[i] < *small[j]);
          if (acc < 1) {
            EXPECT_FALSE(*small[i] == *large[j]);
          }
          continue;
        }
        EXPECT_EQ(i < j, *small[i] < *large[j]);
        EXPECT_EQ(i < j, *large[i] < *small[j]);
        EXPECT_FALSE(*small[i] == *small[j]);
        EXPECT_TRUE(*small[i] != *small[j]);
        EXPECT_FALSE(*large[i] == *small[j]);
        EXPECT_FALSE(*small[i] == *large[j]);
      }
    }
  }
}

TEST(KindOrder_LibraryKinds, PlacesAHostClassAmongThemByItsReadableName) {
  // "class Nelvar::Kivo::Materials::kvMaterialFoam" sorts after kvMaterialElastic and before
  // kvMaterialGeneralSpring: among the library's kinds.
  const Materials kinds = kvtest::OneOfEachKind();
  const kvMaterialFoam foam;
  std::size_t kindsBefore = 0;
  for (const auto& kind : kinds) kindsBefore += ReadableName(*kind) < ReadableName(foam);
  ASSERT_GT(kindsBefore, 0u);
  ASSERT_LT(kindsBefore, kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(ReadableName(*kinds[i]));
    EXPECT_EQ(i < kindsBefore, *kinds[i] < foam);
    EXPECT_EQ(i >= kindsBefore, foam < *kinds[i]);
    EXPECT_FALSE(*kinds[i] == foam);
    EXPECT_TRUE(*kinds[i] != foam);
  }
}

// The comparison rules assume that no kind of the library derives from another: a kind's
// same-kind test then passes for that kind's own objects and for host classes only.
TEST(KindOrder_LibraryKinds, NoKindDerivesFromAnother) {
  const Materials objects = kvtest::OneOfEachKind();
  std::size_t i = 0;
  kvtest::LibraryKinds::ForEach([&](auto base) {
    typedef typename decltype(base)::Material Base;
    std::size_t j = 0;
    kvtest::LibraryKinds::ForEach([&](auto derived) {
      typedef typename decltype(derived)::Material Derived;
      SCOPED_TRACE(ReadableName(*objects[j]) + " as " + decltype(base)::kName);
      const bool same = std::is_same<Base, Derived>::value;
      EXPECT_EQ(same, (std::is_base_of<Base, Derived>::value));
      EXPECT_EQ(same, dynamic_cast<const Base*>(objects[j].get()) != nullptr);
      EXPECT_EQ(same, i == j);
      ++j;
    });
    ++i;
  });
}
