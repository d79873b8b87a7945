/*
 * Builds elastic materials from seven values and checks that these are kept, exposed by reference,
 * written out in constructor order and compared. Equality depends on the accuracy that a
 * ScopedAccuracy sets for its block, while operator< compares exactly, so two materials can be
 * equal and still ordered. The order looks at Young's modulus before the other values, and a NaN
 * in Poisson's ratio ends it with neither side less. The tests share no objects.
 */
#include <gtest/gtest.h>

#include "materials/kvMaterialElastic.h"
#include "support/test_support.h"

using kvtest::kNaN;
using kvtest::ScopedAccuracy;
using Nelvar::Kivo::Materials::kvMaterialElastic;

TEST(MaterialElastic_Construction, KeepsEveryValue) {
  const kvMaterialElastic m(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355);
  EXPECT_EQ(7.85, m.Density());
  EXPECT_EQ(0.05, m.Damp());
  EXPECT_EQ(0.5, m.Alpha());
  EXPECT_EQ(210, m.Young());
  EXPECT_EQ(0.3, m.Poisson());
  EXPECT_EQ(1, m.Iyld());
  EXPECT_EQ(0.355, m.GetYield());
  EXPECT_EQ(m.Description(), kvMaterialElastic(m).Description());
}

// The accessors return references to values held inside the object itself, so a copy's refer
// to the copy and stay valid as long as it lives.
TEST(MaterialElastic_Accessors, ReferToTheObjectsOwnValues) {
  const kvMaterialElastic m(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355);
  const kvMaterialElastic copy(m);
  for (const kvMaterialElastic* object : {&m, &copy}) {
    const char* begin = reinterpret_cast<const char*>(object);
    const char* end = begin + sizeof *object;
    // Taking these addresses compiles only while the accessors return references.
    const void* values[] = {&object->Density(), &object->Damp(),    &object->Alpha(),
                            &object->Young(),   &object->Poisson(), &object->Iyld(),
                            &object->GetYield()};
    for (const void* value : values) {
      const char* at = static_cast<const char*>(value);
      EXPECT_TRUE(at >= begin && at < end);
    }
  }
  EXPECT_NE(&m.Young(), &copy.Young());
}

TEST(MaterialElastic_Description, DefaultAndWorkedExample) {
  EXPECT_EQ("MaterialElastic(0, 0, 0, 0, 0, 0, 0)", kvMaterialElastic().Description());
  EXPECT_EQ("MaterialElastic(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355)",
            kvMaterialElastic(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355).Description());
  // The smallest 32-bit integer must be written in full.
  EXPECT_EQ("MaterialElastic(-1, 0, 0, 0, 0, -2147483648, 0)",
            kvMaterialElastic(-1, 0, 0, 0, 0, -2147483647L - 1, 0).Description());
}

TEST(MaterialElastic_Iyld, WithinAccuracyForEqualityExactForOrder) {
  const kvMaterialElastic one(1, 0, 0, 210, 0.3, 1, 0.355);
  // Only Iyld differs, by 1: that is not below 0.5 but is below 2.0.
  const kvMaterialElastic two(1, 0, 0, 210, 0.3, 2, 0.355);
  {
    ScopedAccuracy accuracy(0.5);
    EXPECT_FALSE(one == two);
    EXPECT_TRUE(one < two);
    EXPECT_FALSE(two < one);
  }
  {
    ScopedAccuracy accuracy(2.0);
    EXPECT_TRUE(one == two);
    EXPECT_TRUE(one < two);
    EXPECT_FALSE(two < one);
  }
}

TEST(MaterialElastic_Order, YoungDecidesBeforeEverythingElse) {
  // All the other values are larger here, yet 100 against 200 must decide.
  const kvMaterialElastic smallYoung(9, 9, 9, 100, 0.4, 9, 9);
  const kvMaterialElastic largeYoung(1, 1, 1, 200, 0.1, 0, 1);
  EXPECT_TRUE(smallYoung < largeYoung);
  EXPECT_FALSE(largeYoung < smallYoung);
}

TEST(MaterialElastic_Order, NaNPoissonStopsTheComparison) {
  // Young's modulus ties at 210. The later values of b are larger and would make a less if the NaN
  // were skipped.
  const kvMaterialElastic a(1, 0, 0, 210, kNaN, 1, 0.1);
  const kvMaterialElastic b(2, 0, 0, 210, 0.3, 2, 0.2);
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(a == a);
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(b < a);
}
