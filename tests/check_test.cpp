// kvMaterialCheck::Check: the findings of each problem, their paths as the records name them,
// and what it must not report.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "materials/kvMaterials.h"
#include "support/kinds.h"
#include "support/test_support.h"

using kvtest::kInf;
using kvtest::kNaN;
using kvtest::ScopedAccuracy;
using namespace Nelvar::Kivo::Materials;

namespace {

typedef kvMaterialFinding F;
typedef kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes Record1;
typedef kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes Layer;

// The findings as "path problem value" lines, for failures that show every finding.
std::string Listed(const std::vector<kvMaterialFinding>& findings) {
  std::string text;
  for (const kvMaterialFinding& f : findings) {
    text += f.Path() + " " + std::to_string(f.GetProblem()) + " " + std::to_string(f.Value()) +
            " (" + f.Reason() + ")\n";
  }
  return text;
}

struct Expected {
  // tolerance 0: the value itself; an eigenvalue is found to rounding.
  Expected(F::Problem p, const std::string& at, double v, double within = 0)
      : problem(p), path(at), value(v), tolerance(within) {}
  F::Problem problem;
  std::string path;
  double value;
  double tolerance;
};

// Exactly these findings, in this order.
void ExpectFindings(const kvMaterial& m, const std::vector<Expected>& expected) {
  const std::vector<kvMaterialFinding> found = kvMaterialCheck::Check(m);
  SCOPED_TRACE(m.Description() + "\n" + Listed(found));
  ASSERT_EQ(expected.size(), found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(expected[i].problem, found[i].GetProblem()) << i;
    EXPECT_EQ(expected[i].path, found[i].Path()) << i;
    if (expected[i].tolerance == 0) {
      EXPECT_PRED2(kvtest::SameDouble, expected[i].value, found[i].Value()) << i;
    } else {
      EXPECT_NEAR(expected[i].value, found[i].Value(), expected[i].tolerance) << i;
    }
    EXPECT_FALSE(found[i].Reason().empty());
  }
}

Record1 PlaneStress() {
  Record1 r = {};
  r.d11 = r.d22 = 100;
  r.d21 = 30;
  r.d33 = 35;
  r.poisson1 = r.poisson2 = 0.3;
  return r;
}

Layer LayerOf(double d11, double d21, double d22) {
  Layer l = {};
  l.param1 = 100;
  l.d11 = d11;
  l.d21 = d21;
  l.d22 = d22;
  l.d33 = l.d44 = l.d55 = 35;
  return l;
}

// A host class that derives from no kind.
class HostMaterial : public kvMaterial {
 public:
  HostMaterial* Clone() const override { return new HostMaterial(*this); }
  bool operator==(const kvMaterial&) const override { return false; }
  bool operator<(const kvMaterial&) const override { return false; }
  std::string Description() const override { return "HostMaterial()"; }
};

}  // namespace

TEST(Check_PlausibleMaterials, HaveNoFindings) {
  const ScopedAccuracy accuracy(1e-12);
  double springTerms[kvMaterialGeneralSpring::kTermCount] = {};
  springTerms[0] = 1000;
  double groundTerms[kvMaterialSpringToGround::kTermCount] = {};
  groundTerms[0] = 50;
  const double packed[kvMaterialMass::kTermCount] = {4, 0.5, 0, 4, 0.5, 6};
  const kvMaterialAnisotropic2d2order::LayerList layers(2, LayerOf(100, 30, 100));
  const std::unique_ptr<kvMaterial> materials[] = {
      std::unique_ptr<kvMaterial>(new kvMaterialElastic(7.85e-9, 0.02, 0.5, 210000, 0.3, 1, 355)),
      std::unique_ptr<kvMaterial>(
          new kvMaterialIsotropicShear(7.85e-9, 0.02, 0.5, 210000, 0.3, 2, true)),
      std::unique_ptr<kvMaterial>(
          new kvMaterialAnisotropic2d1order(7.85e-9, vec3d(1, 0, 0), PlaneStress())),
      std::unique_ptr<kvMaterial>(
          new kvMaterialAnisotropic2d2order(2.7e-9, 2, vec3d(0, 1, 0), layers)),
      std::unique_ptr<kvMaterial>(new kvMaterialGeneralSpring(1, 6, 6, springTerms)),
      std::unique_ptr<kvMaterial>(new kvMaterialSpringToGround(6, groundTerms)),
      std::unique_ptr<kvMaterial>(new kvMaterialMass(3, packed)),
      // diag(2.5, 2.5, 2.5, 0, 0, 0): semi-definite, as a point mass without rotary inertia is.
      std::unique_ptr<kvMaterial>(new kvMaterialMass(6, 2.5)),
      std::unique_ptr<kvMaterial>(new HostMaterial),
  };
  for (const auto& m : materials) ExpectFindings(*m, {});
}

TEST(Check_NotFinite, NamesEveryValueAsTheRecordsDo) {
  // Every stored double NaN: one finding per "NaN" of the record, in the record's order, and
  // a record with that NaN turned into a wrong value fails at the finding's path.
  const ScopedAccuracy accuracy(1e-6);
  for (const auto& m : kvtest::OneOfEachKind(kNaN, 1)) {
    const std::vector<kvMaterialFinding> found = kvMaterialCheck::Check(*m);
    SCOPED_TRACE(m->Description() + "\n" + Listed(found));
    const std::string record = kvMaterialRecord::Write(*m);
    std::size_t at = 0;
    std::size_t i = 0;
    for (; (at = record.find("\"NaN\"", at)) != std::string::npos; ++i, at += 5) {
      ASSERT_LT(i, found.size());
      EXPECT_EQ(F::kNotFinite, found[i].GetProblem());
      EXPECT_TRUE(std::isnan(found[i].Value()));
      std::string broken = record;
      broken.replace(at, 5, "true");
      try {
        kvMaterialRecord::Read(broken);
        ADD_FAILURE() << "read " << broken;
      } catch (const kvMaterialRecordError& e) {
        EXPECT_EQ(e.Path(), found[i].Path());
      }
    }
    EXPECT_GT(i, 0u);
    EXPECT_EQ(i, found.size()) << "no range or matrix finding repeats a NaN";
  }
  const kvMaterialElastic infinite(7.85, 0, 0, kInf, -kInf, 0, 0);
  ExpectFindings(infinite, {{F::kNotFinite, "young", kInf}, {F::kNotFinite, "poisson", -kInf}});
}

TEST(Check_BelowAccuracy, ReportsWhatEqualityTakesForZero) {
  const ScopedAccuracy accuracy(1e-6);
  // A density in t/mm^3; the yield value 0 and Young's modulus are fine.
  const kvMaterialElastic steel(7.85e-9, 0, 0, 210000, 0.3, 0, 0);
  ExpectFindings(steel, {{F::kBelowAccuracy, "density", 7.85e-9}});
  {
    const ScopedAccuracy fine(1e-12);
    ExpectFindings(steel, {});
  }
  // Negative values and axes alike; a layer's param1 is not compared by ==, so not reported.
  Layer layer = LayerOf(100, 30, 100);
  layer.d54 = -3e-7;
  layer.param2 = 1e-9;
  const kvMaterialAnisotropic2d2order plate(1.0, 1, vec3d(1, 2e-8, 0),
                                            kvMaterialAnisotropic2d2order::LayerList(1, layer));
  ExpectFindings(plate, {{F::kBelowAccuracy, "axes[1]", 2e-8},
                         {F::kBelowAccuracy, "attributes[0].d54", -3e-7}});
  // The mass's scalar is stored but not compared.
  const kvMaterialMass mass(6, 1e-9);
  ExpectFindings(mass, {{F::kBelowAccuracy, "mass[0]", 1e-9},
                        {F::kBelowAccuracy, "mass[6]", 1e-9},
                        {F::kBelowAccuracy, "mass[11]", 1e-9}});
  // Integers that == compares within an accuracy above 1; the layer count is compared exactly.
  const ScopedAccuracy coarse(2);
  ExpectFindings(kvMaterialElastic(7, 0, 0, 210000, 0.3, 1, 0),
                 {{F::kBelowAccuracy, "poisson", 0.3}, {F::kBelowAccuracy, "iyld", 1}});
  ExpectFindings(
      kvMaterialAnisotropic2d2order(
          7, 1, vec3d(5, 5, 5), kvMaterialAnisotropic2d2order::LayerList(1, LayerOf(100, 30, 100))),
      {});
}

TEST(Check_OutOfRange, ReportsEachQuantityOutsideItsRange) {
  const ScopedAccuracy accuracy(1e-12);
  struct Case {
    double young;
    double poisson;
    double density;
    double damp;
    std::vector<Expected> expected;
  };
  const Case cases[] = {
      {210000, 0.3, 7.85e-9, 0.02, {}},
      {210000, -0.999, 7.85e-9, 0.02, {}},
      {210000, 0.499, 7.85e-9, 0.02, {}},
      {0, 0.3, 7.85e-9, 0.02, {{F::kOutOfRange, "young", 0}}},
      {-210000, 0.3, 7.85e-9, 0.02, {{F::kOutOfRange, "young", -210000}}},
      {210000, 0.5, 7.85e-9, 0.02, {{F::kOutOfRange, "poisson", 0.5}}},
      {210000, -1, 7.85e-9, 0.02, {{F::kOutOfRange, "poisson", -1}}},
      {210000, 1, 7.85e-9, 0.02, {{F::kOutOfRange, "poisson", 1}}},
      {210000,
       0.3,
       -7.85e-9,
       -0.02,
       {{F::kOutOfRange, "density", -7.85e-9}, {F::kOutOfRange, "damp", -0.02}}},
  };
  for (const Case& c : cases) {
    ExpectFindings(kvMaterialElastic(c.density, c.damp, 0.5, c.young, c.poisson, 0, 0), c.expected);
    // The isotropic shear kind: the same ranges, in its record's order.
    ExpectFindings(kvMaterialIsotropicShear(c.density, c.damp, 0.5, c.young, c.poisson, 1, false),
                   c.expected);
  }
  ExpectFindings(kvMaterialIsotropicShear(7.85e-9, 0, 0, 210000, 0.3, 0, false),
                 {{F::kOutOfRange, "axialReduction", 0}});
  // A negative scalar mass; -1 marks a mass built from a matrix and is not reported itself,
  // only through the matrix when it was the scalar after all.
  ExpectFindings(kvMaterialMass(3, -2.0), {{F::kOutOfRange, "scalarMass", -2},
                                           {F::kNotPositiveSemiDefinite, "mass", -2, 1e-14}});
  ExpectFindings(kvMaterialMass(6, -1.0), {{F::kNotPositiveSemiDefinite, "mass", -1, 1e-14}});
}

TEST(Check_Matrices, ReportsStiffnessNotDefiniteAndMassNotSemiDefinite) {
  const ScopedAccuracy accuracy(1e-12);
  // [[1, 2], [2, 1]] in the normal block: eigenvalues 3 and -1.
  Record1 indefinite = PlaneStress();
  indefinite.d11 = indefinite.d22 = 1;
  indefinite.d21 = 2;
  ExpectFindings(kvMaterialAnisotropic2d1order(1, vec3d(1, 0, 0), indefinite),
                 {{F::kNotPositiveDefinite, "attributes", -1, 1e-14}});
  // The default record is all zeros: singular.
  ExpectFindings(kvMaterialAnisotropic2d1order(), {{F::kNotPositiveDefinite, "attributes", 0}});
  // A singular stiffness, [[1, 1], [1, 1]]: its smallest eigenvalue is 0 to rounding.
  Record1 singular = PlaneStress();
  singular.d11 = singular.d22 = singular.d21 = 1;
  const std::vector<kvMaterialFinding> found =
      kvMaterialCheck::Check(kvMaterialAnisotropic2d1order(1, vec3d(1, 0, 0), singular));
  ASSERT_EQ(1u, found.size()) << Listed(found);
  EXPECT_EQ(F::kNotPositiveDefinite, found[0].GetProblem());
  EXPECT_NEAR(0, found[0].Value(), 1e-14);

  // Each layer on its own, as many as the list holds.
  const kvMaterialAnisotropic2d2order::LayerList layers = {LayerOf(100, 30, 100), LayerOf(1, 2, 1)};
  ExpectFindings(kvMaterialAnisotropic2d2order(1, 2, vec3d(1, 0, 0), layers),
                 {{F::kNotPositiveDefinite, "attributes[1]", -1, 1e-14}});

  // Masses: the block the count expands to, semi-definite allowed, rank one included.
  const double rankOne[kvMaterialMass::kTermCount] = {1, 1, 1};
  ExpectFindings(kvMaterialMass(2, rankOne), {});
  const double coupled[kvMaterialMass::kTermCount] = {1, 2, 0, 1, 0, 1};
  ExpectFindings(kvMaterialMass(3, coupled), {{F::kNotPositiveSemiDefinite, "mass", -1, 1e-14}});
  // Terms beyond the count's block are not part of the matrix.
  double outside[kvMaterialMass::kTermCount] = {1};
  outside[20] = -5;
  ExpectFindings(kvMaterialMass(1, outside), {});
}

TEST(Check_LayerCount, ReportsACountThatIsNotTheListsLength) {
  const ScopedAccuracy accuracy(1e-12);
  const kvMaterialAnisotropic2d2order::LayerList two(2, LayerOf(100, 30, 100));
  ExpectFindings(kvMaterialAnisotropic2d2order(1, 2, vec3d(1, 0, 0), two), {});
  for (long count : {3L, 1L, 0L, -2L}) {
    ExpectFindings(kvMaterialAnisotropic2d2order(1, count, vec3d(1, 0, 0), two),
                   {{F::kLayerCount, "numLay", static_cast<double>(count)}});
  }
}

TEST(Check_HostClasses, AreCheckedAsTheKindTheyDeriveFrom) {
  const ScopedAccuracy accuracy(1e-12);
  const kvtest::HostElastic host(7.85e-9, 0, 0, kNaN, 0.7, 0, 0);
  ExpectFindings(host, {{F::kNotFinite, "young", kNaN}, {F::kOutOfRange, "poisson", 0.7}});
}

TEST(Check_Findings, CopyAndKeepTheirValues) {
  const kvMaterialFinding f(F::kOutOfRange, "young", -1, "a Young's modulus <= 0");
  kvMaterialFinding g(F::kNotFinite, "", 0, "");
  g = f;
  const kvMaterialFinding h(g);
  EXPECT_EQ(F::kOutOfRange, h.GetProblem());
  EXPECT_EQ("young", h.Path());
  EXPECT_EQ(-1, h.Value());
  EXPECT_EQ("a Young's modulus <= 0", h.Reason());
}
