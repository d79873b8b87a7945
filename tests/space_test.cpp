/*
 * Checks the vector, tolerance comparison and matrix of the space header, mostly through tables of
 * boundary values. Vector operators are tried in both operand orders and must ignore any
 * tolerance. The isEqual tests run each case with the accuracy taken from the shared
 * kvSpaceBase::m_accuracy and again with it passed as an argument, and both must agree.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "space/kvSpace.h"
#include "support/test_support.h"

using kvtest::kNaN;
using kvtest::ScopedAccuracy;
using Nelvar::Kivo::Space::isEqual;
using Nelvar::Kivo::Space::kvSpaceBase;
using Nelvar::Kivo::Space::matrix2d;
using Nelvar::Kivo::Space::vec3d;

TEST(Vec3d_Construction, DefaultIsOriginAndValuesAreKept) {
  const vec3d origin;
  EXPECT_EQ(0.0, origin.x);
  EXPECT_EQ(0.0, origin.y);
  EXPECT_EQ(0.0, origin.z);
  const vec3d v(1.5, -2.0, 3.25);
  EXPECT_EQ(1.5, v.x);
  EXPECT_EQ(-2.0, v.y);
  EXPECT_EQ(3.25, v.z);
}

TEST(Vec3d_Comparison, InequalityIsExactAndOrderIsLexicographic) {
  struct Case {
    vec3d a, b;
    bool differ, aLess, bLess;
  };
  // The closest double above 1, so a != that allowed any tolerance would fail its row.
  const double next = std::nextafter(1.0, 2.0);
  // Signed zeros count as equal. A NaN differs even from itself and is unordered: in the last row
  // y would give 0 < 5, but an x that can't be ordered must not let y decide.
  const Case cases[] = {
      {vec3d(1, 2, 3), vec3d(1, 2, 3), false, false, false},
      {vec3d(0.0, 0, 0), vec3d(-0.0, 0, 0), false, false, false},
      {vec3d(1, 0, 0), vec3d(next, 0, 0), true, true, false},
      {vec3d(1, 9, 9), vec3d(2, 0, 0), true, true, false},
      {vec3d(1, 2, 9), vec3d(1, 3, 0), true, true, false},
      {vec3d(1, 2, 3), vec3d(1, 2, 4), true, true, false},
      {vec3d(kNaN, 0, 0), vec3d(kNaN, 0, 0), true, false, false},
      {vec3d(kNaN, 0, 0), vec3d(1, 5, 0), true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a.x << "," << c.a.y << "," << c.a.z << " vs " << c.b.x
                                      << "," << c.b.y << "," << c.b.z);
    EXPECT_EQ(c.differ, c.a != c.b);
    EXPECT_EQ(c.differ, c.b != c.a);
    EXPECT_EQ(!c.differ, c.a == c.b);
    EXPECT_EQ(c.aLess, c.a < c.b);
    EXPECT_EQ(c.bLess, c.b < c.a);
  }
}

TEST(IsEqual_Accuracy, StrictInBothDirectionsOnEveryComponent) {
  struct Case {
    vec3d a, b;
    double accuracy;
    bool equal;
  };
  // The largest double below 1.5 lies just under 0.5 from 1, while 1.5 itself lies exactly 0.5
  // away and must be rejected.
  const double inside = std::nextafter(1.5, 0.0);
  // Infinity minus infinity is NaN, which is below no accuracy. With accuracy 0 or -1 even
  // identical vectors fail, since no absolute difference is less than that.
  const Case cases[] = {
      {vec3d(1, 2, 3), vec3d(1, 2, 3), 1e-6, true},
      {vec3d(1, 0, 0), vec3d(inside, 0, 0), 0.5, true},
      {vec3d(1, 0, 0), vec3d(1.5, 0, 0), 0.5, false},
      {vec3d(1.5, 0, 0), vec3d(1, 0, 0), 0.5, false},
      {vec3d(0, 0, 1), vec3d(0, 0, 1.5), 0.5, false},
      {vec3d(0.0, 0, 0), vec3d(-0.0, 0, 0), 1e-6, true},
      {vec3d(0, kNaN, 0), vec3d(0, kNaN, 0), 1.0, false},
      {vec3d(kvtest::kInf, 0, 0), vec3d(kvtest::kInf, 0, 0), 1.0, false},
      {vec3d(1, 2, 3), vec3d(1, 2, 3), 0.0, false},
      {vec3d(1, 2, 3), vec3d(1, 2, 3), -1.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "accuracy " << c.accuracy << ", a.x " << c.a.x);
    {
      // The inner block ends this object's life before the next one sets the shared value.
      ScopedAccuracy accuracy(c.accuracy);
      EXPECT_EQ(c.equal, isEqual(c.a, c.b));
    }
    // With an accuracy given, the shared one takes no part, even when it would decide otherwise.
    ScopedAccuracy other(c.equal ? 0.0 : 1e9);
    EXPECT_EQ(c.equal, isEqual(c.a.x, c.b.x, c.accuracy) && isEqual(c.a.y, c.b.y, c.accuracy) &&
                           isEqual(c.a.z, c.b.z, c.accuracy));
  }
}

TEST(Accuracy_SharedValue, ReadAnewAtEveryTest) {
  const vec3d a(1, 0, 0);
  const vec3d b(1.25, 0, 0);
  ScopedAccuracy accuracy(0.5);
  EXPECT_TRUE(isEqual(a, b));
  // The gap of 0.25 is under 0.5 but not under 0.1, so a value remembered from the first call
  // would show.
  kvSpaceBase::m_accuracy = 0.1;
  EXPECT_FALSE(isEqual(a, b));
  const double read = kvSpaceBase::m_accuracy;
  EXPECT_EQ(0.1, read);
}

TEST(Matrix2d_Storage, ZeroInitialisedAndRowMajor) {
  matrix2d<6, 6, double> m;
  for (std::size_t i = 0; i < 36; ++i) EXPECT_EQ(0.0, m.data()[i]);
  m(2, 3) = 7.0;
  // Row 2, column 3 is element 15; column-major storage would put it at 20.
  EXPECT_EQ(7.0, m.data()[6 * 2 + 3]);
  const matrix2d<6, 6, double>& view = m;
  EXPECT_EQ(7.0, view(2, 3));
  matrix2d<2, 3, int> small;
  small(1, 0) = 4;
  // A non-square shape shows that the stride is the column count: 3 * 1 + 0 = 3.
  EXPECT_EQ(4, small.data()[3]);
}
