// Isotropic elasticity from E and nu: the moduli and the 3D, plane-strain and plane-stress
// matrices against their closed forms, the range edges, the elastic material's members, and
// the full matrices of the anisotropic records.

#include <cmath>
#include <cstddef>
#include <limits>

#include <gtest/gtest.h>

#include "materials/kvElasticity.h"
#include "materials/kvMaterialAnisotropic2d1order.h"
#include "materials/kvMaterialAnisotropic2d2order.h"
#include "materials/kvMaterialElastic.h"
#include "materials/kvMaterialIsotropicShear.h"
#include "support/test_support.h"

using kvtest::kInf;
using kvtest::kNaN;
using Nelvar::Kivo::Materials::kvElasticity;
using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d1order;
using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d2order;
using Nelvar::Kivo::Materials::kvMaterialElastic;
using Nelvar::Kivo::Materials::kvMaterialIsotropicShear;
using Nelvar::Kivo::Materials::matrix2d;
using Nelvar::Kivo::Materials::vec3d;

namespace {

typedef matrix2d<6, 6, double> Matrix6;
typedef matrix2d<3, 3, double> Matrix3;

// Within a few roundings of the expected value, relative to `scale` (the largest entry of its
// matrix, so that an entry that should be 0 must be 0 to rounding of the others).
::testing::AssertionResult Near(double expected, double actual, double scale) {
  const double tolerance = 8 * std::numeric_limits<double>::epsilon() * std::fabs(scale);
  if (std::fabs(expected - actual) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actual << " is not " << expected << " (tolerance " << tolerance << ")";
}

template <std::size_t N>
bool AllNaN(const matrix2d<N, N, double>& m) {
  for (std::size_t i = 0; i < N * N; ++i) {
    if (!std::isnan(m.data()[i])) return false;
  }
  return true;
}

// The closed forms, written from Lame's parameters rather than from the library's factors.
struct Expected {
  explicit Expected(double young, double poisson)
      : lambda(young * poisson / ((1 + poisson) * (1 - 2 * poisson))),
        mu(young / (2 * (1 + poisson))),
        bulk(lambda + 2 * mu / 3),
        planeStress11(young / (1 - poisson * poisson)) {}
  double lambda;
  double mu;
  double bulk;
  double planeStress11;
};

struct Case {
  double young;
  double poisson;
  bool solid;        // within -1 < nu < 1/2, E > 0: moduli, 3D and plane strain
  bool planeStress;  // within -1 < nu < 1, E > 0
};

const Case kCases[] = {
    {210000.0, 0.0, true, true},
    {210000.0, 0.3, true, true},
    {210000.0, 0.49, true, true},
    {1.0, 0.25, true, true},
    {70.0e9, -0.5, true, true},
    {5.0, -0.999999, true, true},
    {5.0, std::nextafter(0.5, 0.0), true, true},
    {5.0, std::nextafter(-1.0, 0.0), true, true},
    {1e-150, 0.3, true, true},
    {210000.0, 0.5, false, true},
    {210000.0, 0.7, false, true},
    {210000.0, std::nextafter(1.0, 0.0), false, true},
    {210000.0, -1.0, false, false},
    {210000.0, 1.0, false, false},
    {210000.0, 1.5, false, false},
    {210000.0, -1.5, false, false},
    {210000.0, kNaN, false, false},
    {0.0, 0.3, false, false},
    {-0.0, 0.3, false, false},
    {-210000.0, 0.3, false, false},
    {kInf, 0.3, false, false},
    {kNaN, 0.3, false, false},
};

typedef kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes Layer;

// A layer whose entry d(r)(c) is base + 10 r + c; its other fields are not part of the matrix.
Layer NamedLayer(double base) {
  double Layer::*const triangle[] = {&Layer::d11, &Layer::d21, &Layer::d22, &Layer::d31,
                                     &Layer::d32, &Layer::d33, &Layer::d41, &Layer::d42,
                                     &Layer::d43, &Layer::d44, &Layer::d51, &Layer::d52,
                                     &Layer::d53, &Layer::d54, &Layer::d55};
  Layer layer = {};
  std::size_t k = 0;
  for (int r = 1; r <= 5; ++r) {
    for (int c = 1; c <= r; ++c) layer.*triangle[k++] = base + 10 * r + c;
  }
  layer.param1 = layer.pairA1 = layer.pairB2 = -1;
  return layer;
}

}  // namespace

TEST(Elasticity_Moduli, AreTheClosedFormsInsideTheRangeAndNaNOutside) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "E " << c.young << ", nu " << c.poisson);
    const double g = kvElasticity::ShearModulus(c.young, c.poisson);
    const double k = kvElasticity::BulkModulus(c.young, c.poisson);
    const double l = kvElasticity::LameLambda(c.young, c.poisson);
    if (!c.solid) {
      EXPECT_TRUE(std::isnan(g) && std::isnan(k) && std::isnan(l)) << g << " " << k << " " << l;
      continue;
    }
    const Expected e(c.young, c.poisson);
    EXPECT_TRUE(Near(e.mu, g, e.mu));
    EXPECT_TRUE(Near(e.bulk, k, std::fabs(e.lambda) + e.mu));
    EXPECT_TRUE(Near(e.lambda, l, std::fabs(e.lambda) + e.mu));
    // E = 9 K G / (3 K + G), and nu = 0 has lambda = 0 exactly.
    EXPECT_TRUE(Near(c.young, 9 * k * g / (3 * k + g), c.young * (1 + std::fabs(l) / g)));
    if (c.poisson == 0.0) {
      EXPECT_EQ(0.0, l);
    }
  }
}

TEST(Elasticity_Moduli, GiveTheTextbookNumbersOfSteel) {
  EXPECT_DOUBLE_EQ(80769.230769230766, kvElasticity::ShearModulus(210000.0, 0.3));
  EXPECT_DOUBLE_EQ(175000.0, kvElasticity::BulkModulus(210000.0, 0.3));
  EXPECT_DOUBLE_EQ(121153.84615384616, kvElasticity::LameLambda(210000.0, 0.3));
}

TEST(Elasticity_Stiffness3d, IsLameInVoigtOrderWithEngineeringShear) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "E " << c.young << ", nu " << c.poisson);
    Matrix6 m;
    const bool written = kvElasticity::IsotropicStiffness3d(c.young, c.poisson, m);
    EXPECT_EQ(c.solid, written);
    if (!c.solid) {
      EXPECT_TRUE(AllNaN(m));
      continue;
    }
    const Expected e(c.young, c.poisson);
    const double scale = std::fabs(e.lambda) + 2 * e.mu;
    for (std::size_t r = 0; r < 6; ++r) {
      for (std::size_t col = 0; col < 6; ++col) {
        double expected = 0.0;
        if (r < 3 && col < 3) expected = r == col ? e.lambda + 2 * e.mu : e.lambda;
        if (r >= 3 && r == col) expected = e.mu;  // G, not 2G: the strains are engineering
        EXPECT_TRUE(Near(expected, m(r, col), scale)) << "(" << r << ", " << col << ")";
        EXPECT_EQ(m(r, col), m(col, r));
      }
    }
    // Its eigenvalues: 3K once, 2G on the deviatoric normal strains, G on the shears.
    EXPECT_TRUE(Near(3 * e.bulk, m(0, 0) + 2 * m(0, 1), scale));
    EXPECT_TRUE(Near(2 * e.mu, m(0, 0) - m(0, 1), scale));
  }
}

TEST(Elasticity_PlaneMatrices, AreTheSolidsRestrictedAndCondensed) {
  // Plane strain keeps the rows and columns xx, yy, xy of the 3D matrix; plane stress
  // condenses s_zz = 0 out of it: C_ij - C_iz C_zj / C_zz.
  const std::size_t kPlane[3] = {0, 1, 5};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "E " << c.young << ", nu " << c.poisson);
    Matrix3 strain;
    Matrix3 stress;
    EXPECT_EQ(c.solid, kvElasticity::PlaneStrainStiffness(c.young, c.poisson, strain));
    EXPECT_EQ(c.planeStress, kvElasticity::PlaneStressStiffness(c.young, c.poisson, stress));
    EXPECT_EQ(!c.solid, AllNaN(strain));
    EXPECT_EQ(!c.planeStress, AllNaN(stress));
    if (c.planeStress) {
      const double b = Expected(c.young, c.poisson).planeStress11;
      const double g = c.young / (2 * (1 + c.poisson));
      const double expected[3][3] = {{b, c.poisson * b, 0}, {c.poisson * b, b, 0}, {0, 0, g}};
      for (std::size_t r = 0; r < 3; ++r) {
        for (std::size_t col = 0; col < 3; ++col) {
          EXPECT_TRUE(Near(expected[r][col], stress(r, col), b)) << "(" << r << ", " << col << ")";
        }
      }
    }
    if (!c.solid) continue;
    Matrix6 solid;
    ASSERT_TRUE(kvElasticity::IsotropicStiffness3d(c.young, c.poisson, solid));
    for (std::size_t r = 0; r < 3; ++r) {
      for (std::size_t col = 0; col < 3; ++col) {
        EXPECT_EQ(solid(kPlane[r], kPlane[col]), strain(r, col)) << "(" << r << ", " << col << ")";
        double condensed = solid(kPlane[r], kPlane[col]);
        if (r < 2 && col < 2)
          condensed -= solid(kPlane[r], 2) * solid(2, kPlane[col]) / solid(2, 2);
        // Near nu = -1 and 1/2 the condensation loses the digits that the closed form keeps.
        if (c.poisson > -0.9 && c.poisson < 0.4999) {
          EXPECT_TRUE(Near(condensed, stress(r, col), 4 * solid(0, 0)))
              << "(" << r << ", " << col << ")";
        }
      }
    }
  }
}

TEST(Elasticity_Overflow, GivesNaNWhereAResultIsNotFinite) {
  // Finite inputs in the range whose lambda and K overflow; G and the plane stress do not.
  const double young = 1e308;
  const double poisson = std::nextafter(0.5, 0.0);
  EXPECT_TRUE(std::isnan(kvElasticity::BulkModulus(young, poisson)));
  EXPECT_TRUE(std::isnan(kvElasticity::LameLambda(young, poisson)));
  EXPECT_DOUBLE_EQ(young / 3, kvElasticity::ShearModulus(young, poisson));
  Matrix6 solid;
  Matrix3 strain;
  Matrix3 stress;
  EXPECT_FALSE(kvElasticity::IsotropicStiffness3d(young, poisson, solid));
  EXPECT_FALSE(kvElasticity::PlaneStrainStiffness(young, poisson, strain));
  EXPECT_TRUE(kvElasticity::PlaneStressStiffness(young, poisson, stress));
  EXPECT_TRUE(AllNaN(solid));
  EXPECT_TRUE(AllNaN(strain));
}

TEST(Elasticity_PlaneStress, IsTheIsotropicShearKindsRecordWithoutAxialReduction) {
  for (double poisson : {0.0, 0.3, 0.49, -0.4, 0.8}) {
    SCOPED_TRACE(testing::Message() << "nu " << poisson);
    const kvMaterialIsotropicShear plate(7.85e-9, 0.0, 0.0, 210000.0, poisson, 1.0, false);
    const auto converted = plate.CreateAnisotropicMaterialWithAxes(vec3d(1, 0, 0));
    Matrix3 record;
    static_cast<const kvMaterialAnisotropic2d1order&>(*converted).GetFullMaterialMatrix(record);
    Matrix3 stress;
    ASSERT_TRUE(kvElasticity::PlaneStressStiffness(210000.0, poisson, stress));
    for (std::size_t i = 0; i < 9; ++i)
      EXPECT_TRUE(Near(stress.data()[i], record.data()[i], stress(0, 0)));
  }
}

TEST(Elasticity_ElasticMaterial, GivesTheFunctionsOfItsYoungAndPoisson) {
  const kvMaterialElastic steel(7.85e-9, 0.0, 0.0, 210000.0, 0.3, 0, 0.0);
  EXPECT_EQ(kvElasticity::ShearModulus(210000.0, 0.3), steel.ShearModulus());
  EXPECT_EQ(kvElasticity::BulkModulus(210000.0, 0.3), steel.BulkModulus());
  EXPECT_EQ(kvElasticity::LameLambda(210000.0, 0.3), steel.LameLambda());
  Matrix6 solid;
  Matrix6 expected;
  EXPECT_TRUE(steel.IsotropicStiffness3d(solid));
  kvElasticity::IsotropicStiffness3d(210000.0, 0.3, expected);
  for (std::size_t i = 0; i < 36; ++i) EXPECT_EQ(expected.data()[i], solid.data()[i]);
  Matrix3 strain;
  Matrix3 stress;
  EXPECT_TRUE(steel.PlaneStrainStiffness(strain));
  EXPECT_TRUE(steel.PlaneStressStiffness(stress));
  EXPECT_DOUBLE_EQ(solid(0, 0), strain(0, 0));
  EXPECT_DOUBLE_EQ(210000.0 / 0.91, stress(0, 0));

  // The default material has E = 0: outside the range.
  const kvMaterialElastic empty;
  EXPECT_TRUE(std::isnan(empty.ShearModulus()));
  EXPECT_FALSE(empty.IsotropicStiffness3d(solid));
  EXPECT_TRUE(AllNaN(solid));
}

TEST(AnisotropicMaterials_FullMaterialMatrix, WritesBothTrianglesOfTheRecord) {
  kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes record = {};
  record.d11 = 1;
  record.d21 = 2;
  record.d22 = 3;
  record.d31 = 4;
  record.d32 = 5;
  record.d33 = 6;
  record.poisson1 = record.poisson2 = 7;  // not part of the matrix
  const kvMaterialAnisotropic2d1order first(1.0, vec3d(1, 0, 0), record);
  Matrix3 m3;
  first.GetFullMaterialMatrix(m3);
  const double expected3[9] = {1, 2, 4, 2, 3, 5, 4, 5, 6};
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(expected3[i], m3.data()[i]) << i;

  // Layer entries d(r)(c) = 10 r + c, so each element names its place; the second layer adds
  // 100, and the layer count (3) is not the length of the list (2).
  const kvMaterialAnisotropic2d2order::LayerList layers = {NamedLayer(0), NamedLayer(100)};
  const kvMaterialAnisotropic2d2order second(1.0, 3, vec3d(0, 1, 0), layers);
  for (std::size_t l = 0; l < 2; ++l) {
    matrix2d<5, 5, double> m5;
    ASSERT_TRUE(second.GetFullMaterialMatrix(l, m5));
    for (std::size_t r = 0; r < 5; ++r) {
      for (std::size_t c = 0; c < 5; ++c) {
        const std::size_t hi = r > c ? r : c;
        const std::size_t lo = r > c ? c : r;
        EXPECT_EQ(100.0 * l + 10.0 * (hi + 1) + (lo + 1), m5(r, c)) << l << ": " << r << ", " << c;
      }
    }
  }
  matrix2d<5, 5, double> untouched;
  untouched(2, 2) = -777.0;
  EXPECT_FALSE(second.GetFullMaterialMatrix(2, untouched));
  EXPECT_EQ(-777.0, untouched(2, 2));
  EXPECT_EQ(0.0, untouched(0, 0));
}
