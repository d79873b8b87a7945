// The catalog against the plain scan it replaces: on generated sequences of every kind, with
// near-duplicates within, at and beyond the accuracy, values on and beside the borders of its
// cells, the accuracy changed between calls, NaN and host classes.

#include <atomic>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include "materials/kvMaterials.h"
#include "support/material_generators.h"
#include "support/test_support.h"

using kvtest::kInf;
using kvtest::kNaN;
using kvtest::Recipe;
using kvtest::ScopedAccuracy;
using kvtest::ScopedRounding;
using kvtest::Shape;
using Nelvar::Kivo::Materials::kvMaterial;
using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d2order;
using Nelvar::Kivo::Materials::kvMaterialCatalog;
using Nelvar::Kivo::Materials::kvMaterialElastic;
using Nelvar::Kivo::Materials::kvMaterialGeneralSpring;
using Nelvar::Kivo::Materials::kvMaterialMass;

namespace {

const int kCasesSet = setenv("RC_PARAMS", "max_success=1000", 0);

const std::size_t kNone = kvMaterialCatalog::kNone;

// The cells of the index, as docs/catalog.md states them: width 4096 accuracies, borders at
// (k - 0.3819660112501051) widths. Values on and beside them probe the rounding at the borders.
double Border(long k, double accuracy) {
  return (static_cast<double>(k) - 0.3819660112501051) * (4096.0 * accuracy);
}

// A host class that overrides operator== as it likes: equal to every mass and to itself.
class MassLike : public kvMaterial {
 public:
  MassLike* Clone() const override { return new MassLike(*this); }
  bool operator==(const kvMaterial& other) const override {
    return dynamic_cast<const kvMaterialMass*>(&other) != nullptr ||
           dynamic_cast<const MassLike*>(&other) != nullptr;
  }
  bool operator<(const kvMaterial&) const override { return false; }
  std::string Description() const override { return "MassLike()"; }
};

// A host class derived from a kind that compares only Young's modulus, exactly.
class YoungOnly : public kvMaterialElastic {
 public:
  using kvMaterialElastic::kvMaterialElastic;
  YoungOnly* Clone() const override { return new YoungOnly(*this); }
  bool operator==(const kvMaterial& other) const override {
    const auto* e = dynamic_cast<const kvMaterialElastic*>(&other);
    return e != nullptr && e->Young() == Young();
  }
};

// The answer the catalog must give: the earliest held h with h == m.
std::size_t ScanFind(const std::vector<std::unique_ptr<kvMaterial>>& held, const kvMaterial& m) {
  for (std::size_t i = 0; i < held.size(); ++i) {
    if (*held[i] == m) return i;
  }
  return kNone;
}

// A value on a multiple of the accuracy or on a border of the cells, or one double beside it.
rc::Gen<double> genGridValue(double accuracy) {
  return rc::gen::exec([accuracy] {
    const long k = *rc::gen::weightedOneOf<long>(
        {{3, rc::gen::inRange<long>(-3, 4)}, {1, rc::gen::inRange<long>(-100000, 100000)}});
    double x =
        *rc::gen::arbitrary<bool>() ? static_cast<double>(k) * accuracy : Border(k, accuracy);
    switch (*rc::gen::inRange(0, 3)) {
      case 0:
        x = std::nextafter(x, -kInf);
        break;
      case 1:
        x = std::nextafter(x, kInf);
        break;
      default:
        break;
    }
    return x;
  });
}

// A recipe whose values are moved, some of them, onto the grid of the accuracy and the cells.
rc::Gen<Recipe> genOnGrid(const Recipe& recipe, double accuracy) {
  return rc::gen::exec([recipe, accuracy] {
    Recipe r = recipe;
    for (double& x : r.reals) {
      if (*rc::gen::inRange(0, 3) == 0) x = *genGridValue(accuracy);
    }
    return r;
  });
}

// One step of a sequence: a material to insert or to find, or a new accuracy.
struct Step {
  enum What { kInsert, kFind, kAccuracy, kMassLike, kYoungOnly };
  What what = kInsert;
  Recipe recipe;          // kInsert, kFind
  double young = 0.0;     // kYoungOnly
  double accuracy = 0.0;  // kAccuracy
};

rc::Gen<std::vector<Step>> genSteps(double accuracy) {
  return rc::gen::exec([accuracy] {
    Shape shape;  // NaN, infinities, the host class derived from the elastic material
    shape.wideIntegers = true;
    const std::size_t count = *rc::gen::inRange<std::size_t>(0, 60);
    std::vector<Recipe> seen;
    std::vector<Step> steps;
    double current = accuracy;
    while (steps.size() < count) {
      Step s;
      const int pick = *rc::gen::inRange(0, 40);
      if (pick == 0) {
        // Back and forth between the first accuracy and others, the unusual ones included.
        s.what = Step::kAccuracy;
        s.accuracy = current = *rc::gen::arbitrary<bool>() ? accuracy : *kvtest::genAccuracy();
        steps.push_back(s);
        continue;
      }
      if (pick == 1 || pick == 2) {
        s.what = pick == 1 ? Step::kMassLike : Step::kYoungOnly;
        s.young = *kvtest::genReal(shape.values, current);
      } else {
        s.what = pick < 12 ? Step::kFind : Step::kInsert;
        const double acc = std::isfinite(current) && current > 0 ? current : accuracy;
        Recipe r = seen.empty() || *rc::gen::inRange(0, 4) == 0
                       ? *kvtest::genRecipe(shape, acc)
                       : *kvtest::genNeighbour(*rc::gen::elementOf(seen), shape, acc);
        if (*rc::gen::inRange(0, 3) == 0) r = *genOnGrid(r, acc);
        s.recipe = r;
        seen.push_back(r);
      }
      steps.push_back(s);
    }
    return steps;
  });
}

std::unique_ptr<kvMaterial> BuildStep(const Step& s) {
  if (s.what == Step::kMassLike) return std::unique_ptr<kvMaterial>(new MassLike());
  if (s.what == Step::kYoungOnly) {
    return std::unique_ptr<kvMaterial>(new YoungOnly(7.85, 0.05, 0.5, s.young, 0.3, 1, 0.355));
  }
  return kvtest::Build(s.recipe);
}

RC_GTEST_PROP(MaterialCatalog, AnswersAsTheScanOverGeneratedSequences, ()) {
  const double accuracy = *kvtest::genPositiveAccuracy();
  const ScopedAccuracy scoped(accuracy);
  const std::vector<Step> steps = *genSteps(accuracy);

  kvMaterialCatalog catalog;
  std::vector<std::unique_ptr<kvMaterial>> held;
  for (const Step& s : steps) {
    if (s.what == Step::kAccuracy) {
      Nelvar::Kivo::Space::kvSpaceBase::m_accuracy = s.accuracy;
      continue;
    }
    const std::unique_ptr<kvMaterial> m = BuildStep(s);
    const std::size_t expected = ScanFind(held, *m);
    RC_ASSERT(catalog.Find(*m) == expected);
    if (s.what == Step::kFind) continue;
    RC_ASSERT(catalog.Insert(*m) == (expected != kNone ? expected : held.size()));
    if (expected == kNone) held.emplace_back(m->Clone());
    RC_ASSERT(catalog.Size() == held.size());
  }
  std::size_t i = 0;
  for (const kvMaterial& m : catalog) {
    RC_ASSERT(&m == &catalog[i]);
    const kvMaterial& expected = *held[i];
    RC_ASSERT(typeid(m) == typeid(expected));
    RC_ASSERT(m.Description() == expected.Description());
    ++i;
  }
  RC_ASSERT(i == held.size());
}

// InsertAll over the runs of a sequence between changes of the accuracy, against Insert of
// each material in turn: the same indexes and the same held materials.
RC_GTEST_PROP(MaterialCatalog, InsertAllAnswersAsInsertInTurn, ()) {
  const double accuracy = *kvtest::genPositiveAccuracy();
  const ScopedAccuracy scoped(accuracy);
  const std::vector<Step> steps = *genSteps(accuracy);

  kvMaterialCatalog inTurn, all;
  std::vector<std::unique_ptr<kvMaterial>> run;
  const auto insertRun = [&] {
    std::vector<const kvMaterial*> pointers;
    std::vector<std::size_t> expected;
    for (const auto& m : run) {
      pointers.push_back(m.get());
      expected.push_back(inTurn.Insert(*m));
    }
    std::vector<std::size_t> indexes(run.size(), kNone);
    all.InsertAll(pointers.data(), pointers.size(), indexes.data());
    RC_ASSERT(indexes == expected);
    run.clear();
  };
  for (const Step& s : steps) {
    if (s.what == Step::kAccuracy) {
      insertRun();
      Nelvar::Kivo::Space::kvSpaceBase::m_accuracy = s.accuracy;
    } else {
      run.push_back(BuildStep(s));
    }
  }
  insertRun();
  RC_ASSERT(all.Size() == inTurn.Size());
  for (std::size_t i = 0; i < all.Size(); ++i) {
    const kvMaterial& got = all[i];
    const kvMaterial& expected = inTurn[i];
    RC_ASSERT(typeid(got) == typeid(expected));
    RC_ASSERT(got.Description() == expected.Description());
  }
}

kvMaterialElastic Elastic(double young) {
  return kvMaterialElastic(7.85, 0.05, 0.5, young, 0.3, 1, 0.355);
}

TEST(MaterialCatalog, InsertStoresAClonePerDistinctMaterialInInsertionOrder) {
  const ScopedAccuracy scoped(1e-6);
  kvMaterialCatalog catalog;
  EXPECT_EQ(catalog.Size(), 0u);
  EXPECT_TRUE(catalog.begin() == catalog.end());
  EXPECT_EQ(catalog.Find(Elastic(210)), kNone);

  const kvMaterialElastic steel = Elastic(210);
  EXPECT_EQ(catalog.Insert(steel), 0u);
  EXPECT_EQ(catalog.Insert(kvMaterialMass(3, 2.5)), 1u);
  EXPECT_EQ(catalog.Insert(Elastic(210 + 5e-7)), 0u);  // within the accuracy: nothing stored
  EXPECT_EQ(catalog.Insert(Elastic(210 + 2e-6)), 2u);  // beyond the accuracy
  EXPECT_EQ(catalog.Insert(Elastic(70)), 3u);
  EXPECT_EQ(catalog.Size(), 4u);
  EXPECT_NE(&catalog[0], static_cast<const kvMaterial*>(&steel));
  EXPECT_EQ(catalog[0].Description(), steel.Description());
  EXPECT_TRUE(catalog.Contains(kvMaterialMass(3, 2.5 + 1e-7)));
  EXPECT_FALSE(catalog.Contains(kvMaterialMass(3, 2.6)));

  std::vector<std::string> order;
  for (kvMaterialCatalog::const_iterator it = catalog.begin(); it != catalog.end(); ++it) {
    EXPECT_EQ(&*it, &catalog.At(it.Index()));
    order.push_back(it->Description());
  }
  EXPECT_EQ(order.front(), steel.Description());
  EXPECT_EQ(order.back(), Elastic(70).Description());

  kvMaterialCatalog moved(std::move(catalog));
  EXPECT_EQ(moved.Size(), 4u);
  EXPECT_EQ(catalog.Size(), 0u);  // NOLINT(bugprone-use-after-move): empty and usable
  EXPECT_EQ(catalog.Find(steel), kNone);
  EXPECT_EQ(catalog.Insert(steel), 0u);
}

// The held material's operator== decides, with the candidate as its argument.
TEST(MaterialCatalog, AsksTheHeldMaterialNotTheCandidate) {
  const ScopedAccuracy scoped(1e-6);
  kvMaterialCatalog catalog;
  catalog.Insert(Elastic(210));
  // MassLike says it equals every mass, but a held elastic material does not equal it.
  EXPECT_EQ(catalog.Find(MassLike()), kNone);
  catalog.Insert(kvMaterialMass(1, 1.0));
  EXPECT_EQ(catalog.Find(MassLike()), kNone);  // nor does a held mass
  EXPECT_EQ(catalog.Insert(MassLike()), 2u);
  // A held MassLike equals any mass: the earliest of the equal ones is given.
  EXPECT_EQ(catalog.Find(kvMaterialMass(1, 1.0)), 1u);
  EXPECT_EQ(catalog.Find(kvMaterialMass(6, 9.0)), 2u);
  // A held elastic material compares a host class derived from its kind by its values.
  EXPECT_EQ(catalog.Find(kvtest::HostElastic(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355)), 0u);
  EXPECT_EQ(catalog.Find(YoungOnly(1, 1, 1, 210, 1, 1, 1)), kNone);
  EXPECT_EQ(catalog.Insert(YoungOnly(1, 1, 1, 70, 1, 1, 1)), 3u);
  EXPECT_EQ(catalog.Find(Elastic(70)), 3u);  // only Young's modulus, as YoungOnly says
}

TEST(MaterialCatalog, FollowsTheAccuracyReadAtEachCall) {
  const ScopedAccuracy scoped(1e-6);
  kvMaterialCatalog catalog;
  catalog.Insert(Elastic(210));
  catalog.Insert(Elastic(210.0001));
  const struct {
    double accuracy;
    std::size_t found;
  } cases[] = {
      {1e-6, 1},   {1e-3, 0}, {1e-6, 1},  {0.0, kNone}, {-1.0, kNone}, {kNaN, kNone},
      {1e-300, 1}, {kInf, 0}, {1e300, 0}, {5e-5, 1},    {2e-4, 0},     {1e-6, 1},
  };
  for (const auto& c : cases) {
    Nelvar::Kivo::Space::kvSpaceBase::m_accuracy = c.accuracy;
    EXPECT_EQ(catalog.Find(Elastic(210.0001)), c.found) << "accuracy " << c.accuracy;
  }
  // With no material equal, each Insert stores one.
  Nelvar::Kivo::Space::kvSpaceBase::m_accuracy = 0.0;
  EXPECT_EQ(catalog.Insert(Elastic(210)), 2u);
  EXPECT_EQ(catalog.Insert(Elastic(210)), 3u);
  Nelvar::Kivo::Space::kvSpaceBase::m_accuracy = 1e-6;
  EXPECT_EQ(catalog.Find(Elastic(210)), 0u);
}

TEST(MaterialCatalog, FindsNothingForNaNOrInfinities) {
  const ScopedAccuracy scoped(1e-6);
  kvMaterialCatalog catalog;
  for (double v : {kNaN, kInf, -kInf}) {
    const std::size_t before = catalog.Size();
    EXPECT_EQ(catalog.Insert(Elastic(v)), before);
    EXPECT_EQ(catalog.Insert(Elastic(v)), before + 1);
    EXPECT_EQ(catalog.Find(Elastic(v)), kNone);
  }
  // A NaN in a later layer of a second-order material is compared only when both hold it.
  kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes layer = {};
  kvMaterialAnisotropic2d2order::LayerList two(2, layer);
  two[1].d11 = kNaN;
  catalog.Insert(kvMaterialAnisotropic2d2order(1, 2, Nelvar::Kivo::Materials::vec3d(), two));
  EXPECT_EQ(catalog.Find(
                kvMaterialAnisotropic2d2order(1, 2, Nelvar::Kivo::Materials::vec3d(),
                                              kvMaterialAnisotropic2d2order::LayerList(1, layer))),
            catalog.Size() - 1);
}

// Pairs a value just inside, at and just beyond the accuracy from values on multiples of the
// accuracy and on the borders of the cells, at several accuracies.
TEST(MaterialCatalog, AnswersAsTheScanAroundCellBorders) {
  for (double accuracy : {1e-6, 0.1, 1.0, 3.0, 1e-300, 4.9e-324, 1e250}) {
    const ScopedAccuracy scoped(accuracy);
    std::vector<double> bases = {0.0, -0.0, 1.0, 1e-3, 123456.0, 1e12, -1e300};
    // Up to 2 accuracies from a border, and for quotients up to 2^32, a candidate's cell is
    // taken from its value alone; both limits are crossed here.
    for (long k : {-2L, -1L, 0L, 1L, 2L, 4096L, 1000003L, 4294967295L, -4294967295L, 8589934592L}) {
      bases.push_back(static_cast<double>(k) * accuracy);
      for (double off : {0.0, 2 * accuracy, -2 * accuracy})
        bases.push_back(Border(k, accuracy) + off);
    }
    const double inside = std::nextafter(accuracy, 0.0);
    const double beyond = std::nextafter(accuracy, kInf);
    for (double base : bases) {
      for (double b : {std::nextafter(base, -kInf), base, std::nextafter(base, kInf)}) {
        for (double d : {0.0, accuracy / 2, inside, accuracy, beyond, -accuracy / 2, -inside,
                         -accuracy, -beyond, 2 * accuracy}) {
          kvMaterialCatalog catalog;
          catalog.Insert(Elastic(b));
          const kvMaterialElastic candidate = Elastic(b + d);
          const std::size_t expected = Elastic(b) == candidate ? 0 : kNone;
          EXPECT_EQ(catalog.Find(candidate), expected)
              << "accuracy " << accuracy << ", held " << b << ", candidate " << b + d;
        }
      }
    }
  }
}

// A candidate with every term of a general spring beside a border: each key value may lie in
// either cell, and the later values, which no key holds, are only compared.
TEST(MaterialCatalog, AnswersAsTheScanWhenEveryValueLiesOnABorder) {
  const ScopedAccuracy scoped(1e-6);
  double terms[kvMaterialGeneralSpring::kTermCount];
  double near[kvMaterialGeneralSpring::kTermCount];
  for (int i = 0; i < kvMaterialGeneralSpring::kTermCount; ++i) {
    // A quarter of the accuracy on either side: the held terms in the upper cells.
    terms[i] = Border(i, 1e-6) + 0.25e-6;
    near[i] = Border(i, 1e-6) - 0.25e-6;
  }
  kvMaterialCatalog catalog;
  catalog.Insert(kvMaterialGeneralSpring(1, 6, 6, nullptr));
  catalog.Insert(kvMaterialGeneralSpring(1, 6, 6, terms));
  EXPECT_EQ(catalog.Find(kvMaterialGeneralSpring(1, 6, 6, near)), 1u);
  EXPECT_EQ(catalog.Insert(kvMaterialGeneralSpring(1, 6, 6, near)), 1u);
}

// Integers beyond 2^53, which doubles round: an equal one lies within the accuracy of the
// integer, not of its double.
TEST(MaterialCatalog, FindsEqualIntegersBeyondTheDoubles) {
  for (double accuracy : {1.0, 2.0, 3.0, 100.0}) {
    const ScopedAccuracy scoped(accuracy);
    for (long base : {(1L << 53) + 1, (1L << 54) - 3, 18014398509495243L, (1L << 62) + 5,
                      -(1L << 62) - 77, std::numeric_limits<long>::max() - 50}) {
      for (long d = -102; d <= 102; ++d) {
        long near;
        if (__builtin_add_overflow(base, d, &near)) continue;
        const kvMaterialGeneralSpring held(base, 0, 0, nullptr), candidate(near, 0, 0, nullptr);
        kvMaterialCatalog catalog;
        catalog.Insert(held);
        const std::size_t expected = held == candidate ? 0 : kNone;
        ASSERT_EQ(catalog.Find(candidate), expected)
            << "accuracy " << accuracy << ", held " << base << ", candidate " << near;
        ASSERT_EQ(catalog.Insert(candidate), expected == 0 ? 0u : 1u);
      }
    }
  }
}

// Under a rounding mode other than to nearest, a - b < acc and b - a < acc is not one test of
// |a - b|, and cells computed in one mode do not hold in another: the catalog must still give
// the scan's answers, and a held material must be found again at nearest.
TEST(MaterialCatalog, AnswersAsTheScanUnderEveryRoundingMode) {
  const ScopedAccuracy scoped(1e-6);
  // Young's moduli of held materials and candidates about one accuracy away, computed at
  // nearest; the first pair is equal under no directed rounding, yet |a - b| < acc is.
  std::vector<std::pair<double, double>> pairs = {{-3e-7, 6.9999999999999986e-07}};
  for (double held : {-3e-7, 0.1, 210.0, -7.5}) {
    for (double d : {1e-6, std::nextafter(1e-6, 0.0), std::nextafter(1e-6, 1.0), 5e-7}) {
      pairs.emplace_back(held, held + d);
      pairs.emplace_back(held, held - d);
    }
  }
  std::vector<kvMaterialElastic> held;  // values whose cells lie anywhere in a cell
  for (int i = 0; i < 300; ++i) held.push_back(Elastic(210 + i * 0.37e-3));
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    SCOPED_TRACE(mode);
    {
      const ScopedRounding rounding(mode);
      for (const auto& p : pairs) {
        kvMaterialCatalog catalog;
        catalog.Insert(Elastic(p.first));
        const kvMaterialElastic candidate = Elastic(p.second);
        const std::size_t expected = catalog[0] == candidate ? 0 : kNone;
        EXPECT_EQ(catalog.Find(candidate), expected) << p.first << " against " << p.second;
        EXPECT_EQ(catalog.Insert(candidate), expected == 0 ? 0u : 1u);
      }
    }
    // An index built while the rounding is directed, then used at nearest; and materials
    // inserted while it is directed, then found at nearest.
    kvMaterialCatalog catalog;
    for (std::size_t i = 0; i < held.size() / 2; ++i) catalog.Insert(held[i]);
    Nelvar::Kivo::Space::kvSpaceBase::m_accuracy = 2e-6;
    {
      const ScopedRounding rounding(mode);
      EXPECT_EQ(catalog.Find(held[7]), 7u);
      Nelvar::Kivo::Space::kvSpaceBase::m_accuracy = 1e-6;
      EXPECT_EQ(catalog.Find(held[8]), 8u);
      for (std::size_t i = held.size() / 2; i < held.size(); ++i)
        EXPECT_EQ(catalog.Insert(held[i]), i);
    }
    for (std::size_t i = 0; i < held.size(); ++i) {
      EXPECT_EQ(catalog.Find(held[i]), i);
      EXPECT_EQ(catalog.Insert(held[i]), i);
    }
  }
}

// Concurrent calls of Find, the first after a change of the accuracy rebuilding the index.
TEST(MaterialCatalog, AnswersConcurrentFindsAlike) {
  const ScopedAccuracy scoped(1e-6);
  kvMaterialCatalog catalog;
  for (int i = 0; i < 200; ++i) catalog.Insert(Elastic(210 + i * 1e-4));
  Nelvar::Kivo::Space::kvSpaceBase::m_accuracy = 1e-3;
  std::vector<std::size_t> found(8);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < found.size(); ++t) {
    threads.emplace_back([&catalog, &found, t] {
      for (int i = 0; i < 200; ++i) found[t] += catalog.Find(Elastic(210 + i * 1e-4));
    });
  }
  for (std::thread& t : threads) t.join();
  std::size_t expected = 0;
  for (int i = 0; i < 200; ++i) expected += catalog.Find(Elastic(210 + i * 1e-4));
  for (std::size_t f : found) EXPECT_EQ(f, expected);
}

// A host that changes the accuracy while other threads find leaves their answers to the race,
// but each find must still search a whole index: one built for an accuracy it read, never one
// being rebuilt under it (the sanitizer build checks that no memory is shared unguarded).
TEST(MaterialCatalog, KeepsConcurrentFindsSafeWhileTheAccuracyChanges) {
  const ScopedAccuracy scoped(1e-6);
  kvMaterialCatalog catalog;
  for (int i = 0; i < 200; ++i) catalog.Insert(Elastic(210 + i * 1e-4));
  std::vector<std::thread> threads;
  std::atomic<std::size_t> invalid(0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 200; i += 7) {
          const std::size_t f = catalog.Find(Elastic(210 + i * 1e-4));
          if (f != kNone && f >= catalog.Size()) ++invalid;
        }
      }
    });
  }
  for (int k = 0; k < 100; ++k) {
    Nelvar::Kivo::Space::kvSpaceBase::SetAccuracy(k % 2 == 0 ? 1e-3 : 1e-6);
    std::this_thread::yield();
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(invalid.load(), 0u);
  Nelvar::Kivo::Space::kvSpaceBase::SetAccuracy(1e-6);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(catalog.Find(Elastic(210 + i * 1e-4)), std::size_t(i));
}

}  // namespace
