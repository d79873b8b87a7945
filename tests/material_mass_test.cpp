// The point mass: the scalar and packed constructors, SetMassMatrix, and the expansion of the
// packed terms into a full 6 x 6 matrix.

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "materials/kvMaterialMass.h"
#include "support/test_support.h"

using kvtest::ScopedAccuracy;
using Nelvar::Kivo::Materials::kvMaterialMass;
using Nelvar::Kivo::Materials::matrix2d;

namespace {

using Matrix = matrix2d<6, 6, double>;

const long kMinLong32 = -2147483647L - 1;
const long kMaxLong32 = 2147483647L;

// A value no expansion writes: elements outside the block must keep it.
const double kUntouched = -777.0;

// Position, counted from 1, of element (r, c), 1 <= r <= c <= n, in the packed layout of an
// n x n matrix: the upper triangle row by row, each row from its diagonal.
int PackedPosition(int n, int r, int c) {
  return (r - 1) * n - (r - 1) * (r - 2) / 2 + (c - r) + 1;
}

// The size of the block a count expands to: the count up to 6, 6 above, none for 0 or below.
int BlockOf(long ndof) {
  return ndof <= 0 ? 0 : static_cast<int>(std::min(ndof, 6L));
}

Matrix Filled(double value) {
  Matrix m;
  for (std::size_t r = 0; r < 6; ++r)
    for (std::size_t c = 0; c < 6; ++c) m(r, c) = value;
  return m;
}

// Packed term at position p is 100 + p.
std::vector<double> NamedTerms() {
  std::vector<double> t(21);
  for (int p = 1; p <= 21; ++p) t[p - 1] = 100.0 + p;
  return t;
}

}  // namespace

TEST(MaterialMass_ScalarConstructor, PutsTheMassOnTheDiagonalOfTheLayoutItsCountUses) {
  struct Case {
    long ndof;
    std::set<int> positions;  // counted from 1
  };
  const Case cases[] = {
      {1, {1}},        {2, {1, 3}},      {3, {1, 4, 6}},           {4, {1, 5, 8}},
      {5, {1, 6, 10}}, {6, {1, 7, 12}},  {7, {1, 7, 12}},          {kMaxLong32, {1, 7, 12}},
      {0, {1, 7, 12}}, {-1, {1, 7, 12}}, {kMinLong32, {1, 7, 12}},
  };
  const double mass = 2.5;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.ndof);
    const kvMaterialMass m(c.ndof, mass);
    EXPECT_EQ(c.ndof, m.Ndof());
    EXPECT_EQ("MaterialMass(2.5, )", m.Description());
    for (int p = 1; p <= 21; ++p) {
      EXPECT_EQ(c.positions.count(p) ? mass : 0.0, m.Mass()[p - 1]) << "position " << p;
    }
    // The positions are the diagonal (r, r), r = 1 .. min(3, n), of the layout used.
    const int layout = c.ndof >= 1 && c.ndof <= 6 ? static_cast<int>(c.ndof) : 6;
    std::set<int> diagonal;
    for (int r = 1; r <= std::min(3, layout); ++r) diagonal.insert(PackedPosition(layout, r, r));
    EXPECT_EQ(c.positions, diagonal);
  }
}

TEST(MaterialMass_Expansion, ScalarMassLandsOnTheFirstThreeDiagonalElements) {
  const long counts[] = {1, 2, 3, 4, 5, 6, 7, kMaxLong32, 0, -1, kMinLong32};
  const double mass = 2.5;
  for (long ndof : counts) {
    SCOPED_TRACE(testing::Message() << "count " << ndof);
    kvMaterialMass m(ndof, mass);
    Matrix full = Filled(kUntouched);
    m.GetFullMassMatrix(full);
    const int block = BlockOf(ndof);
    for (int r = 0; r < 6; ++r) {
      for (int c = 0; c < 6; ++c) {
        const double expected =
            r >= block || c >= block ? kUntouched : (r == c && r < 3 ? mass : 0.0);
        EXPECT_EQ(expected, full(r, c)) << "element (" << r + 1 << ", " << c + 1 << ")";
      }
    }
  }
}

TEST(MaterialMass_Expansion, PackedTermsFillBothTrianglesOfTheBlock) {
  std::vector<double> t = NamedTerms();
  const long counts[] = {1, 2, 3, 4, 5, 6, 7, 100, kMaxLong32, 0, -1, kMinLong32};
  for (long ndof : counts) {
    SCOPED_TRACE(testing::Message() << "count " << ndof);
    kvMaterialMass m(ndof, t.data());
    Matrix full = Filled(kUntouched);
    m.GetFullMassMatrix(full);
    const int n = BlockOf(ndof);
    for (int r = 1; r <= 6; ++r) {
      for (int c = 1; c <= 6; ++c) {
        const double expected =
            r > n || c > n ? kUntouched : t[PackedPosition(n, std::min(r, c), std::max(r, c)) - 1];
        EXPECT_EQ(expected, full(r - 1, c - 1)) << "element (" << r << ", " << c << ")";
      }
    }
  }

  // Elements of the 6 x 6 table and of the closed-up 3 x 3 layout, as positions.
  kvMaterialMass six(6, t.data());
  Matrix full;
  six.GetFullMassMatrix(full);
  EXPECT_EQ(100.0 + 6, full(0, 5));
  EXPECT_EQ(100.0 + 7, full(1, 1));
  EXPECT_EQ(100.0 + 12, full(2, 2));
  EXPECT_EQ(100.0 + 17, full(3, 4));
  EXPECT_EQ(100.0 + 17, full(4, 3));
  EXPECT_EQ(100.0 + 21, full(5, 5));
  kvMaterialMass three(3, t.data());
  three.GetFullMassMatrix(full);
  EXPECT_EQ(100.0 + 4, full(1, 1));
  EXPECT_EQ(100.0 + 5, full(2, 1));
  EXPECT_EQ(100.0 + 6, full(2, 2));
}

TEST(MaterialMass_Expansion, DefaultMassWritesNothing) {
  kvMaterialMass m;
  Matrix full = Filled(kUntouched);
  m.GetFullMassMatrix(full);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) EXPECT_EQ(kUntouched, full(r, c));
}

TEST(MaterialMass_PackedConstructor, DescribesItselfAsMinusOneWhateverTheTerms) {
  std::vector<double> t = NamedTerms();
  EXPECT_EQ("MaterialMass(-1, )", kvMaterialMass(6, t.data()).Description());
  t.assign(21, kvtest::kNaN);
  EXPECT_EQ("MaterialMass(-1, )", kvMaterialMass(-4, t.data()).Description());
  EXPECT_EQ("MaterialMass(-1, )", kvMaterialMass(3, static_cast<double*>(nullptr)).Description());
}

TEST(MaterialMass_SetMassMatrix, ReplacesTheTermsAndKeepsCountAndScalar) {
  std::vector<double> t = NamedTerms();
  const std::vector<double> given = t;
  kvMaterialMass m(4, 2.5);
  m.SetMassMatrix(t.data());
  EXPECT_EQ(given, t);
  EXPECT_EQ(given, std::vector<double>(m.Mass(), m.Mass() + 21));
  EXPECT_EQ(4, m.Ndof());
  EXPECT_EQ("MaterialMass(2.5, )", m.Description());

  m.SetMassMatrix(nullptr);
  EXPECT_EQ(given, std::vector<double>(m.Mass(), m.Mass() + 21));
  EXPECT_EQ(4, m.Ndof());
  EXPECT_EQ("MaterialMass(2.5, )", m.Description());

  kvMaterialMass packed(6, t.data());
  std::vector<double> other(21, 1.5);
  packed.SetMassMatrix(other.data());
  EXPECT_EQ(other, std::vector<double>(packed.Mass(), packed.Mass() + 21));
  EXPECT_EQ("MaterialMass(-1, )", packed.Description());
}

TEST(MaterialMass_PackedConstructor, TakesAConstTableAndNull) {
  static const double kTable[21] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                    12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
  std::vector<double> t(kTable, kTable + 21);
  const kvMaterialMass fromConst(6, kTable);
  const kvMaterialMass fromMutable(6, t.data());
  EXPECT_EQ(t, std::vector<double>(fromConst.Mass(), fromConst.Mass() + 21));
  EXPECT_EQ(fromMutable.Description(), fromConst.Description());
  EXPECT_FALSE(fromConst < fromMutable || fromMutable < fromConst);

  // A literal null still picks no scalar: terms of 0 and the packed constructor's scalar.
  const kvMaterialMass none(6, nullptr);
  EXPECT_EQ(std::vector<double>(21, 0.0), std::vector<double>(none.Mass(), none.Mass() + 21));
  EXPECT_EQ("MaterialMass(-1, )", none.Description());

  // A literal mass of zero written as a double is the scalar constructor.
  EXPECT_EQ("MaterialMass(0, )", kvMaterialMass(3, 0.0).Description());

  kvMaterialMass set(3, 2.5);
  set.SetMassMatrix(kTable);
  EXPECT_EQ(t, std::vector<double>(set.Mass(), set.Mass() + 21));
  set.SetMassMatrix(nullptr);
  EXPECT_EQ(t, std::vector<double>(set.Mass(), set.Mass() + 21));
  EXPECT_EQ("MaterialMass(2.5, )", set.Description());
}

TEST(MaterialMass_Copies, KeepTheScalar) {
  const kvMaterialMass source(6, 2.5);
  const kvMaterialMass copy(source);
  kvMaterialMass assigned;
  assigned = source;
  const std::unique_ptr<kvMaterialMass> clone(source.Clone());
  for (const kvMaterialMass* m : {&copy, static_cast<const kvMaterialMass*>(&assigned),
                                  static_cast<const kvMaterialMass*>(clone.get())}) {
    EXPECT_EQ("MaterialMass(2.5, )", m->Description());
    EXPECT_EQ(6, m->Ndof());
  }
}

TEST(MaterialMass_Equality, ComparesTheTermsOnly) {
  ScopedAccuracy accuracy(1e-6);
  const double mass = 2.5;
  const kvMaterialMass scalar(6, mass);
  std::vector<double> t(21, 0.0);
  t[0] = t[6] = t[11] = mass;  // positions 1, 7, 12
  const kvMaterialMass packedSix(6, t.data());
  const kvMaterialMass packedThree(3, t.data());

  // Same terms: equal whatever the scalar and the count; ordered by the count alone.
  EXPECT_TRUE(scalar == packedSix);
  EXPECT_TRUE(packedSix == scalar);
  EXPECT_FALSE(scalar < packedSix);
  EXPECT_FALSE(packedSix < scalar);
  EXPECT_TRUE(scalar == packedThree);
  EXPECT_TRUE(packedThree == scalar);
  EXPECT_TRUE(packedThree < scalar);
  EXPECT_FALSE(scalar < packedThree);

  // The same scalar for another count fills other positions, so the terms differ.
  const kvMaterialMass scalarThree(3, mass);
  EXPECT_FALSE(scalarThree == scalar);
  EXPECT_TRUE(scalarThree < scalar);
  // Counts above 6 expand as 6 but are kept and ordered as given.
  const kvMaterialMass scalarSeven(7, mass);
  EXPECT_TRUE(scalarSeven == scalar);
  EXPECT_TRUE(scalar < scalarSeven);
  EXPECT_FALSE(scalarSeven < scalar);
}
