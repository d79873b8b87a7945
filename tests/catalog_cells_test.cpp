// The invariant the catalog's index rests on, checked on its cells directly: every value equal
// to a candidate's lies in a cell of the candidate's span, and in the one cell the short way
// gives where it takes it. The catalog tests against the scan
// see a border of the cells only by chance; here the borders are found by bisection on the
// cells themselves (the map is monotone), and candidates and partners are placed on and beside
// them, at the bounds of the comparison.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "detail/kvCatalogCells.h"
#include "materials/kvMaterialTolerance.h"

namespace {

using Nelvar::Kivo::Materials::kvMaterialTolerance;
using Nelvar::Kivo::Materials::detail::catalog::AccuracyCells;
using Nelvar::Kivo::Materials::detail::catalog::kMultipliers;
using Nelvar::Kivo::Materials::detail::catalog::Span;
using Nelvar::Kivo::Materials::detail::catalog::ToleranceCells;

const double kInf = std::numeric_limits<double>::infinity();

double Step(double x, int steps) {
  for (; steps > 0; --steps) x = std::nextafter(x, kInf);
  for (; steps < 0; ++steps) x = std::nextafter(x, -kInf);
  return x;
}

// The doubles in the order of their values as integers: -0.0 and 0.0 apart, neighbours one
// apart.
std::int64_t Ordered(double x) {
  std::int64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b < 0 ? std::numeric_limits<std::int64_t>::min() - b : b;
}
double FromOrdered(std::int64_t o) {
  const std::int64_t b = o < 0 ? std::numeric_limits<std::int64_t>::min() - o : o;
  double x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

// The last double of x's cell towards `far`: a border, found by bisection on the doubles (the
// cell being monotone); x itself when far lies in the same cell.
template <class Cells>
double BorderBetween(const Cells& cells, double x, double far) {
  std::int64_t inside = Ordered(x), outside = Ordered(far);
  const std::uint64_t cell = cells.Of(x);
  if (cells.Of(far) == cell) return x;
  // The distance as unsigned: the two may lie 2^63 or more apart.
  const auto apart = [](std::int64_t a, std::int64_t b) {
    return a > b ? static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b)
                 : static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
  };
  while (apart(inside, outside) > 1) {
    const std::int64_t middle = inside / 2 + outside / 2 + (inside % 2 + outside % 2) / 2;
    (cells.Of(FromOrdered(middle)) == cell ? inside : outside) = middle;
  }
  return FromOrdered(inside);
}

bool InSpan(const Span& span, std::uint64_t cell) {
  return span.many || cell == span.low || cell == span.high;
}

// Candidates on and beside the borders of the cells around each base value, against partners
// at the bounds of the comparison from them.
//
// Candidates lie on and beside the borders, and at fractions of the comparison's reaches
// there (`reaches(x)`: the distances it allows around x) on either side of them.
template <class Cells, class Equal, class Bounds, class Reaches>
void CheckSpans(const Cells& cells, const std::vector<double>& bases, const Equal& equal,
                const Bounds& bounds, const Reaches& reaches) {
  for (double base : bases) {
    std::vector<double> candidates = {base};
    for (double far :
         {base * 2 + 1, base / 2 - 1, -base * 4 - 1, std::fabs(base) * 1.001 + 1e-300}) {
      if (std::isinf(far) || std::isnan(far)) continue;
      const double border = BorderBetween(cells, base, far);
      for (int s = -3; s <= 3; ++s) candidates.push_back(Step(border, s));
      for (double reach : reaches(border)) {
        for (double f : {0.5, 0.99, 1.0, 1.01, 2.0}) {
          candidates.push_back(border - f * reach);
          candidates.push_back(border + f * reach);
        }
      }
    }
    for (double x : candidates) {
      if (std::isnan(x)) continue;
      const Span span = cells.Around(x);
      // The short way, for one value and for two at a time, gives the cell every equal value
      // has, or declines.
      std::uint64_t one = 0, two = 0;
      const double pair[2] = {x, x};
      const bool shortOne = cells.ShortKey(&x, 1, one);
      const bool shortTwo = cells.ShortKey(pair, 2, two);
      EXPECT_EQ(shortOne, shortTwo) << std::hexfloat << x;
      std::vector<double> partners;
      for (double b : bounds(x)) {
        for (int s = -2; s <= 2; ++s) partners.push_back(Step(b, s));
      }
      for (double y : partners) {
        if (!equal(y, x)) continue;
        const std::uint64_t cell = cells.Of(y);
        EXPECT_TRUE(InSpan(span, cell))
            << "held " << y << " (bits " << std::hexfloat << y << std::defaultfloat
            << ") equal to candidate " << std::hexfloat << x << std::defaultfloat;
        if (shortOne) {
          EXPECT_EQ(one, cell * kMultipliers.of[0])
              << "short way, held " << std::hexfloat << y << ", candidate " << x;
        }
        if (shortTwo) {
          EXPECT_EQ(two, cell * (kMultipliers.of[0] + kMultipliers.of[1]))
              << "short way, held " << std::hexfloat << y << ", candidate " << x;
        }
      }
    }
  }
}

std::vector<double> Bases() {
  return {0.0,       -0.0,  1.0,     -1.0,   7.85e-9, 7.605e-9, 7.8e-11, 210000.0,
          -210000.0, 0.3,   1e-12,   4096.0, 0x1p60,  0x1p-60,  DBL_MIN, 4.9e-324,
          1e-310,    1e300, -1e-300, 3.0,    1e-6,    0x1p52,   1e-20};
}

TEST(CatalogCells, EveryValueEqualUnderAToleranceLiesInTheSpanOfTheCandidate) {
  for (double relative : {0.0, 0x1p-54, 1e-15, 1e-12, 1e-9, 1e-6, 1e-3, 0.1}) {
    for (double absolute : {0.0, 4.9e-324, 1e-300, 1e-20, 1e-12, 1e-6, 1.0, 1e10}) {
      SCOPED_TRACE(::testing::Message() << "relative " << relative << ", absolute " << absolute);
      const ToleranceCells cells(relative, absolute);
      ASSERT_TRUE(cells.Usable());
      const kvMaterialTolerance t = kvMaterialTolerance::Relative(relative, absolute);
      std::vector<double> bases = Bases();
      if (relative > 0 && absolute > 0) {
        // Around the end of the absolute cells.
        const double limit = absolute * (1 - relative) / relative;
        for (double k : {0.5, 1.0, 2.0}) bases.push_back(limit * k);
      }
      CheckSpans(
          cells, bases, [&t](double y, double x) { return t.Equal(y, x); },
          [relative, absolute](double x) {
            const double m = std::fabs(x);
            return std::vector<double>{
                x / (1 - relative), x * (1 - relative), x + absolute, x - absolute,
                x + relative * m,   x - relative * m,   -x,           x + absolute * 0.5};
          },
          [relative, absolute](double x) {
            return std::vector<double>{absolute, relative * std::fabs(x)};
          });
    }
  }
}

TEST(CatalogCells, EveryValueEqualWithinAnAccuracyLiesInTheSpanOfTheCandidate) {
  for (double accuracy : {1e-6, 0.5, 1.0, 3.0, 1e-300, 4.9e-324, 1e250}) {
    SCOPED_TRACE(::testing::Message() << "accuracy " << accuracy);
    const AccuracyCells cells(accuracy);
    CheckSpans(
        cells, Bases(),
        [accuracy](double y, double x) { return y - x < accuracy && x - y < accuracy; },
        [accuracy](double x) {
          return std::vector<double>{x + accuracy, x - accuracy, x + accuracy / 2, -x};
        },
        [accuracy](double) { return std::vector<double>{accuracy}; });
  }
}

}  // namespace
