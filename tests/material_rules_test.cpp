// The rules every kind shares, shown on the elastic material: equality within the accuracy,
// the exact field-by-field order, and the three levels of assignment.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "materials/kvMaterialElastic.h"
#include "support/test_support.h"

using kvtest::kInf;
using kvtest::kNaN;
using kvtest::ScopedAccuracy;
using Nelvar::Kivo::Materials::kvMaterial;
using Nelvar::Kivo::Materials::kvMaterialElastic;
using Nelvar::Kivo::Materials::kvStandardMaterial;

namespace {

// The elastic values in the order operator< takes them: alpha before damping.
enum Field { kYoung, kPoisson, kIyld, kYield, kDensity, kAlpha, kDamp, kFieldCount };

// Indexed by Field, so the entries must stay in the order of the enumerators; the names are used
// only in trace messages.
const char* const kFieldNames[] = {"young", "poisson", "iyld", "yield", "density", "alpha", "damp"};

// An elastic material with every value 0 but one.
kvMaterialElastic With(Field field, double value) {
  // The array is indexed in comparison order while the constructor takes density, damping, alpha,
  // young, poisson, iyld, yield. Mapping through the enumerators keeps the two orders apart.
  double v[kFieldCount] = {};
  v[field] = value;
  return kvMaterialElastic(v[kDensity], v[kDamp], v[kAlpha], v[kYoung], v[kPoisson],
                           static_cast<long>(v[kIyld]), v[kYield]);
}

// kIyld is left out because With casts it to long: 1.5 would become 1, and casting NaN or an
// infinity is undefined. Integers have their own test below.
const Field kDoubleFields[] = {kYoung, kPoisson, kYield, kDensity, kAlpha, kDamp};

}  // namespace

// Two values are equal when their difference is strictly below the accuracy. The fields not under
// test are 0 on both sides, so with a positive accuracy the tested field alone decides.
TEST(EqualWithinAccuracy_Rule, AppliesToEveryDoubleValue) {
  struct Case {
    double a, b, accuracy;
    bool equal;
    const char* what;
  };
  // 1.0, 1.5 and 0.5 are exact in binary, so the boundary rows involve no rounding: 0.5 < 0.5 is
  // false. Equal infinities fail because inf - inf is NaN, and infinity against 1e308 fails
  // because inf < inf is false.
  const Case cases[] = {
      {1.0, 1.0, 1e-6, true, "identical"},
      {1.0, std::nextafter(1.5, 0.0), 0.5, true, "just inside"},
      {1.0, 1.5, 0.5, false, "exactly the accuracy apart"},
      {1.5, 1.0, 0.5, false, "exactly the accuracy apart, other side"},
      {1.0, std::nextafter(1.5, 2.0), 0.5, false, "just outside"},
      {0.0, -0.0, 1e-6, true, "signed zeros"},
      {kNaN, kNaN, 1.0, false, "NaN both"},
      {kNaN, 1.0, 1.0, false, "NaN first"},
      {1.0, kNaN, 1.0, false, "NaN second"},
      {kInf, kInf, 1.0, false, "same infinity"},
      {-kInf, -kInf, 1.0, false, "same negative infinity"},
      {kInf, 1e308, kInf, false, "infinity against finite, infinite accuracy"},
      {2.0, 2.0, 0.0, false, "accuracy zero"},
      {2.0, 2.0, -1.0, false, "negative accuracy"},
      {2.0, 2.0, kNaN, false, "NaN accuracy"},
  };
  for (const Case& c : cases) {
    for (Field field : kDoubleFields) {
      SCOPED_TRACE(::testing::Message() << c.what << ", field " << kFieldNames[field]);
      ScopedAccuracy accuracy(c.accuracy);
      const kvMaterialElastic a = With(field, c.a);
      const kvMaterialElastic b = With(field, c.b);
      EXPECT_EQ(c.equal, a == b);
      EXPECT_EQ(!c.equal, a != b);
    }
  }
}

TEST(EqualWithinAccuracy_Rule, IntegersCompareAsDoubles) {
  struct Case {
    long a, b;
    double accuracy;
    bool equal;
  };
  // The extreme pair differs by 4294967295, which is below 4294967296 but not below itself.
  // Subtracting in 32 bits would wrap to 1 and make the last row equal. The minimum is written as
  // a difference because 2147483648 does not fit a 32-bit integer.
  const Case cases[] = {
      {1, 2, 0.5, false},
      {1, 2, 1.0, false},
      {1, 2, 2.0, true},
      {-2147483647 - 1, 2147483647, 4294967296.0, true},
      {-2147483647 - 1, 2147483647, 4294967295.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " vs " << c.b << ", accuracy " << c.accuracy);
    ScopedAccuracy accuracy(c.accuracy);
    const kvMaterialElastic a(0, 0, 0, 0, 0, c.a, 0);
    const kvMaterialElastic b(0, 0, 0, 0, 0, c.b, 0);
    EXPECT_EQ(c.equal, a == b);
    EXPECT_EQ(c.equal, b == a);
  }
}

TEST(EqualWithinAccuracy_Rule, AccuracyIsReadAtEveryTest) {
  const kvMaterialElastic a = With(kYoung, 1.0);
  const kvMaterialElastic b = With(kYoung, 1.25);
  ScopedAccuracy accuracy(0.5);
  EXPECT_TRUE(a == b);
  // The materials already exist when the accuracy changes, so a result or accuracy stored at
  // construction would fail here: the difference 0.25 is below 0.5 but not below 0.1.
  Nelvar::Kivo::Space::kvSpaceBase::m_accuracy = 0.1;
  EXPECT_FALSE(a == b);
  // With accuracy 0 the test becomes 0 < 0, so a material equals neither itself nor its clone.
  Nelvar::Kivo::Space::kvSpaceBase::m_accuracy = 0.0;
  EXPECT_FALSE(a == a);
  const std::unique_ptr<kvMaterialElastic> clone(a.Clone());
  EXPECT_TRUE(a != *clone);
}

TEST(FieldOrder_Rule, ExactPerValue) {
  struct Case {
    double a, b;
    bool aLess, bLess;
    const char* what;
  };
  // The order ignores the accuracy, so materials that == calls equal may still be ordered. With
  // NaN on either side neither material is less.
  const Case cases[] = {
      {1.0, 2.0, true, false, "smaller first"},
      {1.0, std::nextafter(1.0, 2.0), true, false, "one ulp apart, within the accuracy"},
      {3.0, 3.0, false, false, "equal"},
      {0.0, -0.0, false, false, "signed zeros are equal"},
      {-kInf, kInf, true, false, "infinities"},
      {kNaN, 1.0, false, false, "NaN first"},
      {1.0, kNaN, false, false, "NaN second"},
      {kNaN, kNaN, false, false, "NaN both"},
  };
  for (const Case& c : cases) {
    for (Field field : kDoubleFields) {
      SCOPED_TRACE(::testing::Message() << c.what << ", field " << kFieldNames[field]);
      const kvMaterialElastic a = With(field, c.a);
      const kvMaterialElastic b = With(field, c.b);
      EXPECT_EQ(c.aLess, a < b);
      EXPECT_EQ(c.bLess, b < a);
    }
  }
}

TEST(FieldOrder_Rule, EarlierValueDecidesBeforeLaterOnes) {
  // For every pair of values i before j: a smaller at i and larger at j is less.
  for (int i = 0; i < kFieldCount; ++i) {
    // Fields other than i and j stay 0 on both sides and tie. For young and poisson, a holds (1,
    // 9) and b holds (2, 1), so a is less through young although its poisson is larger. The values
    // are whole, so iyld can take part.
    for (int j = i + 1; j < kFieldCount; ++j) {
      SCOPED_TRACE(::testing::Message() << kFieldNames[i] << " before " << kFieldNames[j]);
      double va[kFieldCount] = {};
      double vb[kFieldCount] = {};
      va[i] = 1;
      vb[i] = 2;
      va[j] = 9;
      vb[j] = 1;
      const kvMaterialElastic a(va[kDensity], va[kDamp], va[kAlpha], va[kYoung], va[kPoisson],
                                static_cast<long>(va[kIyld]), va[kYield]);
      const kvMaterialElastic b(vb[kDensity], vb[kDamp], vb[kAlpha], vb[kYoung], vb[kPoisson],
                                static_cast<long>(vb[kIyld]), vb[kYield]);
      EXPECT_TRUE(a < b);
      EXPECT_FALSE(b < a);
    }
  }
}

TEST(FieldOrder_Rule, NaNEndsTheOrderAndEqualInfinitiesGoOn) {
  // Poisson would order these two, 1 before 2, but the NaN in young stops the comparison before it
  // is reached.
  const kvMaterialElastic nanSmall(0, 0, 0, kNaN, 1, 0, 0);
  const kvMaterialElastic nanLarge(0, 0, 0, kNaN, 2, 0, 0);
  EXPECT_FALSE(nanSmall < nanLarge);
  EXPECT_FALSE(nanLarge < nanSmall);

  // Equal infinities tie like other equal values, so poisson decides. Equality differs: inf - inf
  // is NaN, and the material is not even equal to itself.
  const kvMaterialElastic infSmall(0, 0, 0, kInf, 1, 0, 0);
  const kvMaterialElastic infLarge(0, 0, 0, kInf, 2, 0, 0);
  EXPECT_TRUE(infSmall < infLarge);
  EXPECT_FALSE(infLarge < infSmall);
  EXPECT_FALSE(infSmall == infSmall);
}

// The kinds order their standard values density, alpha, damping.
TEST(StandardMaterial_Order, AlphaDecidesBeforeDamping) {
  // The arguments run density, damping, alpha. Alpha 2 against 2.5 puts a first, whereas damping 5
  // against 3 would put b first, so the result shows which is compared earlier.
  const kvMaterialElastic a(1, 5, 2, 0, 0, 0, 0);
  const kvMaterialElastic b(1, 3, 2.5, 0, 0, 0, 0);
  const kvStandardMaterial& sa = a;
  const kvStandardMaterial& sb = b;
  EXPECT_TRUE(sa < sb);
  EXPECT_FALSE(sb < sa);
  EXPECT_TRUE(a < b);
  EXPECT_FALSE(b < a);
}

// Through kvStandardMaterial& == is the whole rule of the actual class, as through kvMaterial&.
TEST(StandardMaterial_Equality, ComparesTheWholeMaterials) {
  ScopedAccuracy accuracy(1e-6);
  // Density, damping and alpha agree here, so a comparison limited to the standard values would
  // wrongly report equality. The later material c differs from a in alpha alone.
  const kvMaterialElastic a(1, 2, 3, 100, 0.3, 1, 5);
  const kvMaterialElastic b(1, 2, 3, 200, 0.2, 2, 6);
  EXPECT_FALSE(static_cast<const kvStandardMaterial&>(a) ==
               static_cast<const kvStandardMaterial&>(b));
  EXPECT_FALSE(a == b);
  const kvMaterialElastic c(1, 2, 3.5, 100, 0.3, 1, 5);
  EXPECT_FALSE(static_cast<const kvStandardMaterial&>(a) ==
               static_cast<const kvStandardMaterial&>(c));
  EXPECT_TRUE(static_cast<const kvStandardMaterial&>(a) ==
              static_cast<const kvStandardMaterial&>(kvMaterialElastic(a)));
}

TEST(Assignment_Levels, EachLevelCopiesItsOwnValues) {
  const kvMaterialElastic source(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355);
  const std::string sourceText = source.Description();
  const std::string blankText = kvMaterialElastic().Description();

  kvMaterialElastic viaBase;
  // The static type on the left selects the assignment operator. At this level no described value
  // is copied, so the target still reads like a default-constructed material.
  static_cast<kvMaterial&>(viaBase) = source;
  EXPECT_EQ(blankText, viaBase.Description());

  kvMaterialElastic viaStandard;
  // Density, damping and alpha arrive, while the four elastic values keep their default 0.
  static_cast<kvStandardMaterial&>(viaStandard) = source;
  EXPECT_EQ("MaterialElastic(7.85, 0.05, 0.5, 0, 0, 0, 0)", viaStandard.Description());

  kvMaterialElastic viaOwn;
  viaOwn = source;
  EXPECT_EQ(sourceText, viaOwn.Description());

  kvMaterialElastic self(source);
  const kvMaterialElastic& alias = self;
  // Self-assignment at either level must leave the values intact.
  self = alias;
  static_cast<kvStandardMaterial&>(self) = alias;
  EXPECT_EQ(sourceText, self.Description());
}

TEST(Clone_Copy, DistinctObjectEqualToItsSource) {
  ScopedAccuracy accuracy(1e-6);
  const kvMaterialElastic source(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355);
  const kvMaterial& base = source;
  const std::unique_ptr<kvMaterial> clone(base.Clone());
  ASSERT_NE(clone.get(), &base);
  const kvMaterial& cloned = *clone;
  // typeid on a reference to a polymorphic class gives the dynamic type, so this fails if cloning
  // through the base loses the elastic part.
  EXPECT_EQ(typeid(kvMaterialElastic), typeid(cloned));
  EXPECT_TRUE(*clone == source);
  EXPECT_TRUE(source == *clone);
  EXPECT_FALSE(*clone < source);
  EXPECT_FALSE(source < *clone);
  EXPECT_EQ(source.Description(), clone->Description());

  // A NaN value makes even a faithful clone unequal to its source, so == cannot be used to verify
  // such a copy.
  const kvMaterialElastic withNaN(1, 0, 0, 1, kNaN, 0, 0);
  const std::unique_ptr<kvMaterialElastic> nanClone(withNaN.Clone());
  EXPECT_FALSE(withNaN == *nanClone);
  EXPECT_TRUE(withNaN != *nanClone);
}
