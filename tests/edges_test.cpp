// Results that must not depend on how a host reaches a material: the static type of the
// operands, an assignment through a base, values at the ends of the double and long ranges.

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>
#include <boost/shared_ptr.hpp>

#include "materials/kvMaterials.h"
#include "support/test_support.h"

using namespace Nelvar::Kivo::Materials;
using kvtest::ScopedAccuracy;

namespace {

typedef kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes Record1;
typedef kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes Layer;

// Assignment between two different kinds does not compile; a kind's own assignment and both
// levels through base references do.
static_assert(!std::is_assignable<kvMaterialElastic&, const kvMaterialAnisotropic2d1order&>::value,
              "elastic = anisotropic would copy the standard values only");
static_assert(!std::is_assignable<kvMaterialMass&, const kvMaterialElastic&>::value,
              "mass = elastic would copy nothing");
static_assert(!std::is_assignable<kvMaterialSpringToGround&, const kvMaterialElastic&>::value,
              "a spring = elastic would copy the standard values only");
static_assert(!std::is_assignable<kvMaterialElastic&, const kvStandardMaterial&>::value,
              "a kind takes a base only through a base reference");
static_assert(std::is_assignable<kvMaterialElastic&, const kvMaterialElastic&>::value, "own");
static_assert(std::is_assignable<kvStandardMaterial&, const kvMaterialElastic&>::value, "level 2");
static_assert(std::is_assignable<kvMaterial&, const kvMaterialMass&>::value, "level 1");

bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TEST(StandardMaterial_Comparison, GivesTheFullRuleAtEveryStaticType) {
  ScopedAccuracy accuracy(1e-6);
  const kvMaterialElastic a(1, 2, 3, 100, 0.3, 1, 5);
  const kvMaterialElastic b(1, 2, 3, 200, 0.3, 1, 5);  // same standard values
  const kvMaterialAnisotropic2d1order c(1, vec3d(), Record1{});
  const kvMaterialIsotropicShear d(1, 2, 3, 100, 0.3, 2, false);
  const std::vector<const kvStandardMaterial*> all = {&a, &b, &c, &d};
  for (const kvStandardMaterial* x : all) {
    for (const kvStandardMaterial* y : all) {
      const kvMaterial& bx = *x;
      const kvMaterial& by = *y;
      EXPECT_EQ(bx == by, *x == *y) << x->Description() << " / " << y->Description();
      EXPECT_EQ(bx < by, *x < *y) << x->Description() << " / " << y->Description();
      EXPECT_NE(*x == *y, *x != *y) << x->Description() << " / " << y->Description();
    }
  }
  const kvStandardMaterial& sa = a;
  const kvStandardMaterial& sb = b;
  EXPECT_FALSE(sa == sb);
  EXPECT_TRUE(sa < sb);
  EXPECT_TRUE(sa == kvMaterialElastic(a));
}

// The conversion gives the source's current damping and alpha, whatever happened to the
// source since its record was derived; the source stays as it was.
TEST(IsotropicShear_Conversion, CarriesTheCurrentDampingAndAlpha) {
  const kvMaterialElastic standard(7.85, 0.7, 0.9, 0, 0, 0, 0);
  for (const bool second : {false, true}) {
    for (const double poisson : {0.3, 1.0}) {  // 1.0: no record can be derived
      kvMaterialIsotropicShear shear(7.85, 0.02, 0.5, 91, poisson, 2, second);
      static_cast<kvStandardMaterial&>(shear) = standard;
      const std::string before = shear.Description();
      const boost::shared_ptr<kvMaterial> converted =
          shear.CreateAnisotropicMaterialWithAxes(vec3d(0, 0, 1));
      const kvStandardMaterial* result = dynamic_cast<const kvStandardMaterial*>(converted.get());
      ASSERT_NE(nullptr, result);
      EXPECT_EQ(0.7, result->Damp()) << second << " " << poisson;
      EXPECT_EQ(0.9, result->Alpha()) << second << " " << poisson;
      EXPECT_EQ(7.85, result->Density());
      EXPECT_EQ(before, shear.Description());
      const kvMaterialIsotropicShear& constShear = shear;
      EXPECT_EQ(converted->Description(),
                constShear.CreateAnisotropicMaterialWithAxes(vec3d(0, 0, 1))->Description());
    }
  }
}

// Alpha and damping are means of two pair values: they overflow only where the true mean
// does, which for two finite doubles is never, and are (a + b) * 0.5 bit for bit wherever
// that does not overflow. A NaN mean is the NaN of the pair, the first one's when both are,
// whichever way the compiler adds (its sign shows in Description()).
TEST(Anisotropic_PairMeans, OverflowOnlyWhereTheTrueMeanDoes) {
  const double kMax = DBL_MAX;
  const double kTiny = std::numeric_limits<double>::denorm_min();
  struct Case {
    double a, b, mean;
  };
  const Case cases[] = {
      {kMax, kMax, kMax},
      {-kMax, -kMax, -kMax},
      {kMax, -kMax, 0.0},
      {kMax, 0.0, kMax / 2},
      {kMax, kTiny, kMax / 2},
      {kTiny, kMax, kMax / 2},
      {kMax, kMax / 2, kMax * 0.75},
      {kvtest::kInf, 1.0, kvtest::kInf},
  };
  for (const Case& c : cases) {
    Record1 r{};
    r.pairA1 = c.a;
    r.pairA2 = c.b;
    r.pairB1 = c.b;
    r.pairB2 = c.a;
    const kvMaterialAnisotropic2d1order first(1, vec3d(), r);
    EXPECT_TRUE(SameBits(c.mean, first.Alpha())) << c.a << " " << c.b << ": " << first.Alpha();
    EXPECT_TRUE(SameBits(c.mean, first.Damp())) << c.a << " " << c.b << ": " << first.Damp();
    Layer layer{};
    layer.pairA1 = c.a;
    layer.pairA2 = c.b;
    const kvMaterialAnisotropic2d2order second(1, 1, vec3d(), {layer});
    EXPECT_TRUE(SameBits(c.mean, second.Alpha())) << c.a << " " << c.b;
  }
  // Within DBL_MAX / 2, subnormals and signed zeros included: today's formula, bit for bit.
  const double values[] = {0.0,          -0.0,        kTiny,        3 * kTiny,     -5 * kTiny,
                           DBL_MIN,      DBL_MIN / 3, 1.0,          0.1,           1e308 / 2,
                           -kMax / 2,    kMax / 2,    kvtest::kNaN, -kvtest::kNaN, -kvtest::kInf,
                           kvtest::kInf, kMax,        -kMax};
  for (const double a : values) {
    for (const double b : values) {
      Record1 r{};
      r.pairA1 = a;
      r.pairA2 = b;
      const double expected = std::isnan(a) ? a : std::isnan(b) ? b : (a + b) * 0.5;
      if (std::isinf(expected) && std::isfinite(a) && std::isfinite(b)) continue;  // overflow
      const double alpha = kvMaterialAnisotropic2d1order(1, vec3d(), r).Alpha();
      EXPECT_TRUE(SameBits(expected, alpha)) << a << " " << b << ": " << alpha;
    }
  }
  // Both pairs NaN of opposite signs: the first value's NaN, for alpha and damping alike.
  Record1 nanPairs{};
  nanPairs.pairA1 = nanPairs.pairB1 = kvtest::kNaN;
  nanPairs.pairA2 = nanPairs.pairB2 = -kvtest::kNaN;
  const kvMaterialAnisotropic2d1order nanMeans(1.0, vec3d(), nanPairs);
  EXPECT_FALSE(std::signbit(nanMeans.Alpha()));
  EXPECT_FALSE(std::signbit(nanMeans.Damp()));
  EXPECT_EQ(nanMeans.Description().rfind("MaterialAnisotropic2d1order(1, nan, nan, ", 0), 0u)
      << nanMeans.Description();
  // The conversion writes alpha and damping into both values of a pair: they come back.
  const kvMaterialIsotropicShear shear(1, kMax, -kMax, 91, 0.3, 2, true);
  const boost::shared_ptr<kvMaterial> converted =
      shear.CreateAnisotropicMaterialWithAxes(vec3d(0, 0, 1));
  const kvStandardMaterial& plate = dynamic_cast<const kvStandardMaterial&>(*converted);
  EXPECT_EQ(kMax, plate.Damp());
  EXPECT_EQ(-kMax, plate.Alpha());
}

// Integer values are equal within the accuracy by their exact distance, for every value a long
// holds, and as doubles within the 32-bit range.
TEST(Integers_Equality, ExactForEveryLong) {
  const long k53 = 1L << 53;
  struct Case {
    long a, b;
    double accuracy;
    bool equal;
  };
  const Case cases[] = {
      {k53 + 1, k53, 1e-6, false},
      {k53 + 1, k53, 1.0, false},
      {k53 + 1, k53, 1.5, true},
      {LONG_MAX, LONG_MAX - 1, 1.0, false},
      {LONG_MIN, LONG_MIN + 1, 1.0, false},
      {LONG_MAX, LONG_MAX, 1e-6, true},
      {LONG_MAX, LONG_MAX, 0.0, false},
      {LONG_MAX, LONG_MIN, 0x1p64, true},
      {LONG_MAX, LONG_MIN, 0x1p63, false},
      {LONG_MAX, LONG_MIN, kvtest::kInf, true},
      {LONG_MAX, LONG_MIN, kvtest::kNaN, false},
      {(1L << 60) + 5, 1L << 60, 5.0, false},
      {(1L << 60) + 5, 1L << 60, 5.5, true},
      {(1L << 60) + 5, 1L << 60, 0x1p60, true},
      {-(1L << 60), 1L << 60, 0x1p61, false},
      {-(1L << 60), 1L << 60, 0x1p61 + 0x1p9, true},
  };
  for (const Case& c : cases) {
    ScopedAccuracy accuracy(c.accuracy);
    const kvMaterialElastic a(0, 0, 0, 0, 0, c.a, 0);
    const kvMaterialElastic b(0, 0, 0, 0, 0, c.b, 0);
    EXPECT_EQ(c.equal, a == b) << c.a << " " << c.b << " " << c.accuracy;
    EXPECT_EQ(c.equal, b == a) << c.a << " " << c.b << " " << c.accuracy;
    if (c.a != c.b && c.accuracy <= 1.0) {
      EXPECT_TRUE(a < b || b < a);
    }
  }
  // Within the 32-bit range the rule is that of two doubles.
  const long ints[] = {0, 1, -1, 2, 1000, INT_MAX, INT_MIN, INT_MAX - 1};
  const double accuracies[] = {0.0, 0.5, 1.0, 1.5, 2.0, 1e9, 0x1p32, -1.0, kvtest::kNaN};
  for (const double acc : accuracies) {
    ScopedAccuracy accuracy(acc);
    for (const long x : ints) {
      for (const long y : ints) {
        const double dx = static_cast<double>(x);
        const double dy = static_cast<double>(y);
        const bool asDoubles = dx - dy < acc && dy - dx < acc;
        EXPECT_EQ(asDoubles,
                  kvMaterialElastic(0, 0, 0, 0, 0, x, 0) == kvMaterialElastic(0, 0, 0, 0, 0, y, 0))
            << x << " " << y << " " << acc;
      }
    }
  }
  // The counts of the discrete kinds follow the same rule.
  ScopedAccuracy accuracy(1e-6);
  EXPECT_FALSE(kvMaterialSpringToGround(k53 + 1, nullptr) ==
               kvMaterialSpringToGround(k53, nullptr));
  EXPECT_FALSE(kvMaterialGeneralSpring(k53 + 1, 0, 0, nullptr) ==
               kvMaterialGeneralSpring(k53, 0, 0, nullptr));
}

TEST(IsotropicShear_OrderFlag, ReadThroughItsAccessor) {
  EXPECT_FALSE(kvMaterialIsotropicShear().SecondOrder());
  EXPECT_FALSE(kvMaterialIsotropicShear(1, 0, 0, 91, 0.3, 2, false).SecondOrder());
  const kvMaterialIsotropicShear second(1, 0, 0, 91, 0.3, 2, true);
  EXPECT_TRUE(second.SecondOrder());
  EXPECT_TRUE(kvMaterialIsotropicShear(second).SecondOrder());
  kvMaterialIsotropicShear assigned;
  assigned = second;
  EXPECT_TRUE(assigned.SecondOrder());
}

TEST(Mass_FullMatrix, ConstOverloadFillsTheSameBlock) {
  const kvMaterialMass mass(3, 2.5);
  matrix2d<6, 6, double> fromConst;
  mass.GetFullMassMatrix(fromConst);
  kvMaterialMass mutableMass(mass);
  matrix2d<6, 6, double> fromMutable;
  mutableMass.GetFullMassMatrix(fromMutable);
  EXPECT_EQ(0, std::memcmp(fromConst.data(), fromMutable.data(), 36 * sizeof(double)));
  EXPECT_EQ(2.5, fromConst(2, 2));
  EXPECT_EQ(0.0, fromConst(3, 3));
}

TEST(Version, HeaderAndLibraryAgree) {
  const std::string expected = std::to_string(KVMATERIALS_VERSION_MAJOR) + "." +
                               std::to_string(KVMATERIALS_VERSION_MINOR) + "." +
                               std::to_string(KVMATERIALS_VERSION_PATCH);
  EXPECT_EQ(expected, KVMATERIALS_VERSION_STRING);
  EXPECT_EQ(expected, kvMaterialsVersion());
}
