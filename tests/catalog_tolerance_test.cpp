// The catalog with a tolerance against the scan under the same tolerance: values placed at,
// just inside and just beyond the bounds of the tolerance from one another, around zero and
// the absolute part, at subnormals and powers of two, with mixed signs; and the numbers of an
// FE model in t/mm^3, whose densities lie far below any one absolute accuracy.

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include "materials/kvMaterials.h"
#include "support/material_generators.h"
#include "support/test_support.h"

using kvtest::kInf;
using kvtest::Recipe;
using kvtest::ScopedAccuracy;
using kvtest::ScopedRounding;
using Nelvar::Kivo::Materials::kvMaterial;
using Nelvar::Kivo::Materials::kvMaterialCatalog;
using Nelvar::Kivo::Materials::kvMaterialElastic;
using Nelvar::Kivo::Materials::kvMaterialIsotropicShear;
using Nelvar::Kivo::Materials::kvMaterialTolerance;

namespace {

const std::size_t kNone = kvMaterialCatalog::kNone;

// The answer the catalog must give: the earliest held h with tolerance.Equal(h, m).
std::size_t ScanFind(const std::vector<std::unique_ptr<kvMaterial>>& held, const kvMaterial& m,
                     const kvMaterialTolerance& tolerance) {
  for (std::size_t i = 0; i < held.size(); ++i) {
    if (tolerance.Equal(*held[i], m)) return i;
  }
  return kNone;
}

rc::Gen<kvMaterialTolerance> genTolerance() {
  return rc::gen::exec([] {
    const double relative = *rc::gen::element(0.0, 0x1p-54, 1e-15, 1e-12, 1e-9, 1e-6, 1e-3, 0.1);
    const double absolute = *rc::gen::element(0.0, 0.0, 4.9e-324, 1e-300, 1e-12, 1e-6, 1.0, 1e300);
    return kvMaterialTolerance::Relative(relative, absolute);
  });
}

// A value placed against x: on a bound of the tolerance from it (the relative one on either
// side, the absolute one) or one double inside or beyond it, its opposite, or a value of its
// own around zero, the absolute part, a subnormal or a power of two.
rc::Gen<double> genPlaced(double x, const kvMaterialTolerance& t) {
  return rc::gen::exec([x, t] {
    const double r = t.GetRelative(), a = t.GetAbsolute();
    const std::vector<double> bounds = {x / (1 - r), x * (1 - r), x + a, x - a,
                                        x + r * std::fabs(x)};
    double y;
    switch (*rc::gen::inRange(0, 4)) {
      case 0:
        y = *rc::gen::elementOf(bounds);
        break;
      case 1:
        y = -x;
        break;
      case 2:
        y = *rc::gen::element(0.0, -0.0, a, -a, a / 2, 4.9e-324, -4.9e-324, DBL_MIN, 0x1p-1040, 1.0,
                              2.0, 0x1p60, -0x1p-3, 7.85e-9, 210000.0, kInf);
        break;
      default:
        y = *kvtest::genReal(kvtest::kAnyValue, a > 0 ? a : 1e-6);
        break;
    }
    switch (*rc::gen::inRange(0, 3)) {
      case 0:
        return std::nextafter(y, -kInf);
      case 1:
        return std::nextafter(y, kInf);
      default:
        return y;
    }
  });
}

// r with values as a model holds them, moduli, densities and ratios of every magnitude and
// small integers, most of which lie well inside their cells.
rc::Gen<Recipe> genPlain(const Recipe& r) {
  return rc::gen::exec([r] {
    Recipe n = r;
    for (double& x : n.reals) {
      x = *rc::gen::inRange(1, 10) * std::pow(10.0, *rc::gen::inRange(-12, 7)) *
          (*rc::gen::inRange(0, 5) == 0 ? -1 : 1);
    }
    for (long& i : n.integers) i = *rc::gen::inRange<long>(0, 7);
    return n;
  });
}

// A recipe like r with a few values placed against its own, or against one of `values`.
rc::Gen<Recipe> genPlacedNeighbour(const Recipe& r, const kvMaterialTolerance& t) {
  return rc::gen::exec([r, t] {
    Recipe n = r;
    // The flag changes where it leaves the layout as it is (not a mass's scalar for its terms).
    if (kvtest::RealCount(n.kind, 0, false) == kvtest::RealCount(n.kind, 0, true) &&
        *rc::gen::inRange(0, 6) == 0) {
      n.flag = !n.flag;
    }
    if (!n.integers.empty() && *rc::gen::inRange(0, 6) == 0) ++n.integers[0];
    const int moves = *rc::gen::inRange(0, 4);
    for (int i = 0; i < moves && !n.reals.empty(); ++i) {
      double& x = n.reals[*rc::gen::inRange<std::size_t>(0, n.reals.size())];
      x = *genPlaced(x, t);
    }
    return n;
  });
}

RC_GTEST_PROP(MaterialCatalogTolerance, AnswersAsTheScanUnderTheTolerance, ()) {
  const kvMaterialTolerance tolerance = *genTolerance();
  const ScopedAccuracy scoped(1e-6);
  kvtest::Shape shape;
  shape.values.nan = *rc::gen::inRange(0, 4) == 0;
  const std::size_t count = *rc::gen::inRange<std::size_t>(0, 50);

  kvMaterialCatalog catalog(tolerance);
  std::vector<std::unique_ptr<kvMaterial>> held;
  std::vector<Recipe> seen;
  for (std::size_t step = 0; step < count; ++step) {
    // The shared accuracy takes no part.
    if (*rc::gen::inRange(0, 10) == 0) {
      Nelvar::Kivo::Space::kvSpaceBase::m_accuracy = *kvtest::genAccuracy();
    }
    Recipe r = seen.empty() || *rc::gen::inRange(0, 4) == 0
                   ? *kvtest::genRecipe(shape, 1e-6)
                   : *genPlacedNeighbour(*rc::gen::elementOf(seen), tolerance);
    if (*rc::gen::inRange(0, 3) == 0) r = *genPlain(r);
    seen.push_back(r);
    const std::unique_ptr<kvMaterial> m = kvtest::Build(r);
    const std::size_t expected = ScanFind(held, *m, tolerance);
    RC_ASSERT(catalog.Find(*m) == expected);
    if (*rc::gen::inRange(0, 3) == 0) continue;
    RC_ASSERT(catalog.Insert(*m) == (expected != kNone ? expected : held.size()));
    if (expected == kNone) held.emplace_back(m->Clone());
  }
  RC_ASSERT(catalog.Size() == held.size());
  // InsertAll into a second catalog gives the same held materials.
  std::vector<std::unique_ptr<kvMaterial>> all;
  std::vector<const kvMaterial*> pointers;
  for (const Recipe& r : seen) {
    all.push_back(kvtest::Build(r));
    pointers.push_back(all.back().get());
  }
  kvMaterialCatalog again(tolerance);
  std::vector<std::size_t> indexes(pointers.size());
  again.InsertAll(pointers.data(), pointers.size(), indexes.data());
  std::vector<std::unique_ptr<kvMaterial>> inTurn;
  for (std::size_t i = 0; i < pointers.size(); ++i) {
    const std::size_t expected = ScanFind(inTurn, *pointers[i], tolerance);
    RC_ASSERT(indexes[i] == (expected != kNone ? expected : inTurn.size()));
    if (expected == kNone) inTurn.emplace_back(pointers[i]->Clone());
  }
}

kvMaterialElastic Steel(double density, double young) {
  return kvMaterialElastic(density, 0.0, 0.0, young, 0.3, 0, 0.0);
}

// Densities in t/mm^3 and moduli in MPa, as FE decks give them: under one absolute accuracy
// the densities all equal 0; under a relative tolerance of 1e-9 they stay apart, and only
// materials whose stored values differ by less than the tolerance are merged.
TEST(MaterialCatalogTolerance, KeepsDensitiesOfAModelInTonnesPerCubicMillimetreApart) {
  const kvMaterialTolerance tolerance = kvMaterialTolerance::Relative(1e-9);
  const struct {
    kvMaterialElastic material;
    std::size_t index;
  } cases[] = {
      {Steel(7.8e-9, 210000.0), 0},
      {Steel(7.605e-9, 210000.0), 1},
      {Steel(7.8e-11, 210000.0), 2},
      {Steel(7.8e-9, 210000.0 + 3e-11), 0},  // one step of 210000 apart
      {Steel(7.8e-9 * (1 + 1e-12), 210000.0), 0},
      {Steel(7.8e-9 * (1 + 1e-8), 210000.0), 3},
      {Steel(7.8e-9, 206000.0), 4},
      {Steel(2.7e-9, 70000.0), 5},
      {Steel(7.605e-9, 210000.0 * (1 - 2e-10)), 1},
  };
  kvMaterialCatalog catalog(tolerance);
  std::vector<std::unique_ptr<kvMaterial>> held;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.material.Description());
    const std::size_t scan = ScanFind(held, c.material, tolerance);
    EXPECT_EQ(scan == kNone ? held.size() : scan, c.index);
    EXPECT_EQ(catalog.Insert(c.material), c.index);
    if (scan == kNone) held.emplace_back(c.material.Clone());
  }
  EXPECT_EQ(catalog.Size(), 6u);
  // The order flag is a stored value: the first and the second order stay apart.
  const kvMaterialIsotropicShear first(7.85e-9, 0.0, 0.0, 210000.0, 0.3, 1.0, false);
  const kvMaterialIsotropicShear second(7.85e-9, 0.0, 0.0, 210000.0, 0.3, 1.0, true);
  EXPECT_EQ(catalog.Insert(first), 6u);
  EXPECT_EQ(catalog.Insert(second), 7u);
  EXPECT_EQ(catalog.Find(first), 6u);
  // Under the default accuracy of 1e-6, == merges all three densities.
  const ScopedAccuracy scoped(1e-6);
  kvMaterialCatalog plain;
  EXPECT_EQ(plain.Insert(cases[0].material), 0u);
  EXPECT_EQ(plain.Insert(cases[2].material), 0u);
}

// Host classes are equal to nothing under a tolerance: each is stored, none is found, and no
// object of a library kind is found for one.
TEST(MaterialCatalogTolerance, NeverMergesObjectsOfHostClasses) {
  const kvMaterialTolerance tolerance = kvMaterialTolerance::Relative(1e-9);
  const kvtest::HostElastic host(7.85e-9, 0.0, 0.0, 210000.0, 0.3, 0, 0.0);
  kvMaterialCatalog catalog(tolerance);
  EXPECT_EQ(catalog.Insert(Steel(7.85e-9, 210000.0)), 0u);
  EXPECT_EQ(catalog.Insert(host), 1u);
  EXPECT_EQ(catalog.Insert(host), 2u);
  EXPECT_EQ(catalog.Find(host), kNone);
  const kvMaterial& held = catalog[1];
  EXPECT_EQ(typeid(held), typeid(kvtest::HostElastic));
  EXPECT_EQ(catalog.Find(Steel(7.85e-9, 210000.0)), 0u);
}

// Under a directed rounding mode the catalog scans, and the rule of the tolerance is exact in
// every mode: the same answers.
TEST(MaterialCatalogTolerance, AnswersAsTheScanUnderEveryRoundingMode) {
  const kvMaterialTolerance tolerance = kvMaterialTolerance::Relative(1e-9, 1e-20);
  std::vector<kvMaterialElastic> materials;
  for (int i = 0; i < 200; ++i) {
    materials.push_back(Steel(7.85e-9 * (1 + i * 0.6e-9), 210000.0 + i * 1e-4));
  }
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    SCOPED_TRACE(mode);
    kvMaterialCatalog catalog(tolerance);
    std::vector<std::unique_ptr<kvMaterial>> held;
    for (std::size_t i = 0; i < materials.size(); ++i) {
      const ScopedRounding rounding(i % 2 == 0 ? mode : FE_TONEAREST);
      const std::size_t expected = ScanFind(held, materials[i], tolerance);
      ASSERT_EQ(catalog.Insert(materials[i]), expected != kNone ? expected : held.size());
      if (expected == kNone) held.emplace_back(materials[i].Clone());
    }
    for (const auto& m : materials) EXPECT_EQ(catalog.Find(m), ScanFind(held, m, tolerance));
  }
}

}  // namespace
