// Equality under a tolerance: the rule on two doubles against exact integer arithmetic, at and
// beside the borders and in every rounding mode; materials of every kind with one stored value
// changed at a time; the classes it never merges; the arguments it refuses.

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>
#include <boost/multiprecision/cpp_int.hpp>

#include "materials/kvMaterials.h"
#include "support/kinds.h"
#include "support/test_support.h"

using boost::multiprecision::cpp_int;
using kvtest::kInf;
using kvtest::kNaN;
using kvtest::Recipe;
using kvtest::ScopedRounding;
using Nelvar::Kivo::Materials::kvMaterial;
using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d2order;
using Nelvar::Kivo::Materials::kvMaterialElastic;
using Nelvar::Kivo::Materials::kvMaterialIsotropicShear;
using Nelvar::Kivo::Materials::kvMaterialTolerance;

namespace {

const int kRoundingModes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
const double kMin = std::numeric_limits<double>::denorm_min();

// x * 2^1074, an integer for every finite double.
cpp_int Units(double x) {
  int e = 0;
  const double f = std::frexp(std::fabs(x), &e);
  cpp_int m = static_cast<long long>(std::ldexp(f, 53));
  const int shift = e - 53 + 1074;
  m = shift >= 0 ? cpp_int(m << shift) : cpp_int(m >> -shift);
  return std::signbit(x) ? cpp_int(-m) : m;
}

// The rule in exact arithmetic: x == y, or |x - y| < max(absolute, relative * max(|x|, |y|)).
bool ExactlyEqual(double x, double y, double relative, double absolute) {
  if (x == y) return true;
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  const cpp_int ux = Units(x);
  const cpp_int uy = Units(y);
  const cpp_int distance = abs(cpp_int(ux - uy));
  const cpp_int larger = std::max(cpp_int(abs(ux)), cpp_int(abs(uy)));
  return distance < Units(absolute) ||
         cpp_int(distance << 1074) < cpp_int(Units(relative) * larger);
}

double Ulps(double x, int k) {
  for (; k > 0; --k) x = std::nextafter(x, kInf);
  for (; k < 0; ++k) x = std::nextafter(x, -kInf);
  return x;
}

struct PairCase {
  double x, y, relative, absolute;
  bool equal;
};

}  // namespace

// Each pair as the rule states it, checked also against the exact arithmetic, both ways round,
// mirrored, and in every rounding mode. Where a rounded distance or product equals the bound,
// only the exact values decide.
TEST(Tolerance, PairsFollowTheExactRuleInEveryRoundingMode) {
  const double below7 = std::nextafter(7.0, 0.0);
  const double above7 = std::nextafter(7.0, 8.0);
  const PairCase cases[] = {
      // relative * max(|x|, |y|) = 1 exactly: at, just inside, just beyond
      {8, 7, 0.125, 0, false},
      {8, above7, 0.125, 0, true},
      {8, below7, 0.125, 0, false},
      // relative above 1/2: the distance exceeds half the larger value
      {4, 1, 0.75, 0, false},
      {4, std::nextafter(1.0, 2.0), 0.75, 0, true},
      // relative 1e-9 about steel's modulus in N-mm-t: one ulp apart and 1e-4 apart
      {210000, Ulps(210000, 1), 1e-9, 0, true},
      {210000, 210000 + 1e-3, 1e-9, 0, false},
      // densities in t/mm^3 stay apart, as they do not under an absolute accuracy
      {7.8e-9, 7.605e-9, 1e-9, 0, false},
      {7.8e-9, 7.8e-11, 1e-9, 0, false},
      {7.8e-9, 7.8e-9 * (1 + 5e-10), 1e-9, 0, true},
      // the absolute floor, alone and around zero
      {0, 1, 0, 1, false},
      {0, std::nextafter(1.0, 0.0), 0, 1, true},
      {0.5, -0.5, 0, 1, false},
      {0.5, -std::nextafter(0.5, 0.0), 0, 1, true},
      {0, 1e-20, 1e-9, 0, false},
      {0, 1e-20, 1e-9, 1e-19, true},
      {1e-300, -1e-300, 0.5, 0, false},
      {1e-300, -1e-300, 0.5, 3e-300, true},
      // the rounded distance equals the floor: 2 - 2^-60 is below 2, 1 + 2^-60 is not
      {2, 0x1p-60, 0, 2, true},
      {1, -0x1p-60, 0, 1, false},
      // subnormals: relative * max is 1.5, 1 and 0.8 of the smallest
      {kMin, 2 * kMin, 0.75, 0, true},
      {kMin, 2 * kMin, 0.5, 0, false},
      {kMin, 2 * kMin, 0.4, 0, false},
      {0, kMin, 0, 2 * kMin, true},
      {0, kMin, 0.999, 0, false},
      // signed zeros, identical values under no tolerance at all
      {0.0, -0.0, 0, 0, true},
      {3, 3, 0, 0, true},
      {3, Ulps(3, 1), 0, 0, false},
      // infinities, NaN and the ends of the range
      {kInf, kInf, 0, 0, true},
      {-kInf, -kInf, 0.5, 1, true},
      {kInf, -kInf, 0.999, DBL_MAX, false},
      {kInf, DBL_MAX, 0.999, DBL_MAX, false},
      {kNaN, kNaN, 0.999, DBL_MAX, false},
      {kNaN, 1, 0.999, DBL_MAX, false},
      {DBL_MAX, -DBL_MAX, 0, DBL_MAX, false},
      {DBL_MAX, Ulps(DBL_MAX, -1), 1e-15, 0, true},
  };
  for (const int mode : kRoundingModes) {
    const ScopedRounding rounding(mode);
    for (const PairCase& c : cases) {
      const kvMaterialTolerance t = kvMaterialTolerance::Relative(c.relative, c.absolute);
      SCOPED_TRACE(::testing::Message()
                   << "mode " << mode << ", x " << c.x << ", y " << c.y << ", relative "
                   << c.relative << ", absolute " << c.absolute);
      EXPECT_EQ(ExactlyEqual(c.x, c.y, c.relative, c.absolute), c.equal);
      EXPECT_EQ(t.Equal(c.x, c.y), c.equal);
      EXPECT_EQ(t.Equal(c.y, c.x), c.equal);
      EXPECT_EQ(t.Equal(-c.x, -c.y), c.equal);
    }
  }
}

namespace {

rc::Gen<double> genMagnitude() {
  return rc::gen::oneOf(
      rc::gen::element(0.0, kMin, 3 * kMin, DBL_MIN, 1.0, 0x1p-20, 0x1p40, DBL_MAX),
      rc::gen::map(rc::gen::inRange(-1074, 1024), [](int e) { return std::ldexp(1.0, e); }),
      rc::gen::map(rc::gen::arbitrary<std::uint64_t>(),
                   [](std::uint64_t bits) {
                     bits &= ~(std::uint64_t(1) << 63);
                     double x;
                     std::memcpy(&x, &bits, sizeof x);
                     return std::isfinite(x) ? x : DBL_MAX;
                   }),
      rc::gen::map(rc::gen::inRange(1, 1000000), [](int n) { return n * 1e-3; }));
}

}  // namespace

// Values at, just inside and just beyond relative * max(|x|, |y|) and the floor, around zero,
// at subnormals and powers of two, with mixed signs: the library's answer is the exact one.
RC_GTEST_PROP(Tolerance, PairsAgreeWithExactArithmetic, ()) {
  const double relative = *rc::gen::oneOf(
      rc::gen::element(0.0, 1e-9, 1e-6, 0.1, 0.125, 0.5, 0.75, std::nextafter(1.0, 0.0), 3e-320),
      rc::gen::map(rc::gen::inRange(1, 1000), [](int n) { return n * 1e-3; }));
  const double absolute =
      *rc::gen::oneOf(rc::gen::element(0.0, kMin, 1e-300, 1e-9, 1.0, DBL_MAX), genMagnitude());
  const double x = *genMagnitude() * (*rc::gen::arbitrary<bool>() ? -1 : 1);
  const double near =
      *rc::gen::element(x - relative * x, x + relative * x, x - absolute, x + absolute,
                        absolute - x, -x, x * (1 - relative / 2), *genMagnitude());
  const double y = Ulps(near, *rc::gen::inRange(-2, 3));
  const bool expected = ExactlyEqual(x, y, relative, absolute);
  const kvMaterialTolerance t = kvMaterialTolerance::Relative(relative, absolute);
  for (const int mode : kRoundingModes) {
    const ScopedRounding rounding(mode);
    RC_ASSERT(t.Equal(x, y) == expected);
    RC_ASSERT(t.Equal(y, x) == expected);
  }
}

namespace {

template <class F>
void ForEachRecipe(F&& f) {
  kvtest::LibraryKinds::ForEach([&](auto row) {
    const std::size_t kind = kvtest::PositionOf<decltype(row)>();
    f(kvtest::Counting(kind));
    if (kvtest::Is<kvtest::kind::Mass>(kvtest::Counting(kind))) {
      f(kvtest::Counting(kind, 1, true));  // built from a scalar
    }
  });
}

}  // namespace

// Every kind, one value of its recipe changed at a time: within the tolerance the materials
// are equal, beyond it they are not; any change of an integer or of the order flag makes them
// differ, however wide the tolerance.
TEST(Tolerance, EveryStoredValueOfEveryKindTakesPart) {
  const double r = 1e-9;
  const kvMaterialTolerance t = kvMaterialTolerance::Relative(r);
  const kvMaterialTolerance wide = kvMaterialTolerance::Relative(0.9, 100);
  ForEachRecipe([&](const Recipe& base) {
    SCOPED_TRACE(::testing::Message() << base);
    const std::unique_ptr<kvMaterial> m = kvtest::Build(base);
    EXPECT_TRUE(
        kvMaterialTolerance::Relative(0).Equal(*m, *std::unique_ptr<kvMaterial>(m->Clone())));
    for (std::size_t i = 0; i < base.reals.size(); ++i) {
      Recipe within = base;
      Recipe beyond = base;
      within.reals[i] *= 1 + r / 2;
      beyond.reals[i] *= 1 + 2 * r;
      EXPECT_TRUE(t.Equal(*m, *kvtest::Build(within))) << "real " << i;
      EXPECT_FALSE(t.Equal(*m, *kvtest::Build(beyond))) << "real " << i;
      EXPECT_FALSE(t.Equal(*kvtest::Build(beyond), *m)) << "real " << i;
    }
    for (std::size_t i = 0; i < base.integers.size(); ++i) {
      Recipe changed = base;
      changed.integers[i] += 1;
      EXPECT_FALSE(wide.Equal(*m, *kvtest::Build(changed))) << "integer " << i;
    }
  });
}

TEST(Tolerance, TellsWhatEqualityWithinTheAccuracyMerges) {
  const kvMaterialTolerance wide = kvMaterialTolerance::Relative(0.9, 100);

  // The isotropic shear kind's order flag, which == does not compare.
  const kvMaterialIsotropicShear first(7.85e-9, 0.02, 1.2e-5, 210000, 0.3, 1.2, false);
  const kvMaterialIsotropicShear second(7.85e-9, 0.02, 1.2e-5, 210000, 0.3, 1.2, true);
  EXPECT_TRUE(first == second);
  EXPECT_FALSE(wide.Equal(first, second));

  // Layer lists of different lengths, which == compares as far as both reach.
  kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes layer = {};
  layer.d11 = 2.1e5;
  const kvMaterialAnisotropic2d2order one(7.85e-9, 1, Nelvar::Kivo::Space::vec3d(1, 0, 0),
                                          kvMaterialAnisotropic2d2order::LayerList(1, layer));
  const kvMaterialAnisotropic2d2order two(7.85e-9, 1, Nelvar::Kivo::Space::vec3d(1, 0, 0),
                                          kvMaterialAnisotropic2d2order::LayerList(2, layer));
  const kvMaterialAnisotropic2d2order none(7.85e-9, 1, Nelvar::Kivo::Space::vec3d(1, 0, 0),
                                           kvMaterialAnisotropic2d2order::LayerList());
  EXPECT_TRUE(one == two);
  EXPECT_FALSE(wide.Equal(one, two));
  EXPECT_FALSE(wide.Equal(two, one));
  EXPECT_FALSE(wide.Equal(none, one));
  EXPECT_TRUE(wide.Equal(two, two));

  // Densities in t/mm^3, all equal to 0 under the default accuracy.
  const kvMaterialTolerance t = kvMaterialTolerance::Relative(1e-9);
  const double densities[] = {7.8e-9, 7.605e-9, 7.8e-11};
  for (double a : densities) {
    for (double b : densities) {
      const kvMaterialElastic ma(a, 0.0, 1.2e-5, 210000, 0.3, 0, 0);
      const kvMaterialElastic mb(b, 0.0, 1.2e-5, 210000 + 3e-11, 0.3, 0, 0);
      EXPECT_TRUE(ma == mb);
      EXPECT_EQ(t.Equal(ma, mb), a == b) << a << " against " << b;
    }
  }

  // A NaN makes a material equal to nothing, itself included.
  const kvMaterialElastic nan(kNaN, 0, 0, 210000, 0.3, 0, 0);
  EXPECT_FALSE(wide.Equal(nan, nan));
}

// Objects of two classes are never equal, and an object of a host class is equal to nothing:
// the library does not know what it stores.
TEST(Tolerance, NeverMergesTwoClassesNorHostClasses) {
  const kvMaterialTolerance wide = kvMaterialTolerance::Relative(0.9, 100);
  const kvMaterialElastic elastic(1, 0, 0, 2, 0.3, 0, 0);
  const kvtest::HostElastic host(1, 0, 0, 2, 0.3, 0, 0);
  const kvMaterialIsotropicShear shear(1, 0, 0, 2, 0.3, 1, false);
  EXPECT_TRUE(elastic == host);
  EXPECT_FALSE(wide.Equal(elastic, host));
  EXPECT_FALSE(wide.Equal(host, elastic));
  EXPECT_FALSE(wide.Equal(host, host));
  EXPECT_FALSE(wide.Equal(host, *std::unique_ptr<kvMaterial>(host.Clone())));
  EXPECT_FALSE(wide.Equal(elastic, shear));
  const std::vector<std::unique_ptr<kvMaterial>> kinds = kvtest::OneOfEachKind(1.0, 1);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    for (std::size_t j = 0; j < kinds.size(); ++j) {
      EXPECT_EQ(wide.Equal(*kinds[i], *kinds[j]), i == j) << i << ", " << j;
    }
  }
}

TEST(Tolerance, RefusesWhatIsNoTolerance) {
  struct Bad {
    double relative, absolute;
    const char* named;
  };
  const Bad cases[] = {
      {-1e-300, 0, "relative"}, {1, 0, "relative"},    {kInf, 0, "relative"}, {kNaN, 0, "relative"},
      {0, -1, "absolute"},      {0, kInf, "absolute"}, {0, kNaN, "absolute"},
  };
  for (const Bad& c : cases) {
    try {
      kvMaterialTolerance::Relative(c.relative, c.absolute);
      ADD_FAILURE() << c.relative << ", " << c.absolute << " accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
  const kvMaterialTolerance largest =
      kvMaterialTolerance::Relative(std::nextafter(1.0, 0.0), DBL_MAX);
  EXPECT_EQ(largest.GetRelative(), std::nextafter(1.0, 0.0));
  EXPECT_EQ(largest.GetAbsolute(), DBL_MAX);
  EXPECT_EQ(kvMaterialTolerance::Relative(1e-9).GetAbsolute(), 0.0);
}
