// The library's processor-specific code against its portable form: each form of a part gives
// the results of plain double arithmetic, on values that probe the edges (signed zeros,
// subnormals, infinities, NaN, the largest doubles, the rounding constants the catalog uses).
// The SSE2 form is built, and tested here, where the library builds it.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "detail/kvProcessor.h"

namespace {

using Nelvar::Kivo::Materials::detail::PortablePair;

std::uint64_t Bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

const std::vector<double>& Values() {
  static const std::vector<double> values = {0.0,
                                             -0.0,
                                             1.0,
                                             -1.0,
                                             0.5,
                                             1.0 / 3.0,
                                             -2.5e-7,
                                             4096.0,
                                             0.8819660112501051,
                                             6755399441055744.0,
                                             4294967296.0,
                                             0.5 - 1.0 / 2048.0,
                                             std::numeric_limits<double>::denorm_min(),
                                             -std::numeric_limits<double>::denorm_min(),
                                             DBL_MIN,
                                             DBL_MIN / 3,
                                             DBL_MAX,
                                             -DBL_MAX,
                                             std::numeric_limits<double>::infinity(),
                                             -std::numeric_limits<double>::infinity(),
                                             std::numeric_limits<double>::quiet_NaN()};
  return values;
}

template <class P>
class ProcessorPair : public ::testing::Test {};

#ifdef KVMATERIALS_SSE2
using Nelvar::Kivo::Materials::detail::Sse2Pair;
typedef ::testing::Types<PortablePair, Sse2Pair> Pairs;
#else
typedef ::testing::Types<PortablePair> Pairs;
#endif

struct PairNames {
  template <class P>
  static std::string GetName(int) {
    return std::is_same<P, PortablePair>::value ? "Portable" : "Sse2";
  }
};
TYPED_TEST_SUITE(ProcessorPair, Pairs, PairNames);

// Every operation, lane by lane, on every pair of values in both lanes.
TYPED_TEST(ProcessorPair, GivesTheResultsOfDoubleArithmetic) {
  typedef TypeParam P;
  for (double x : Values()) {
    for (double y : Values()) {
      SCOPED_TRACE(::testing::Message() << x << ", " << y);
      const double xy[2] = {x, y}, yx[2] = {y, x};
      const P a = P::Load(xy), b = P::Load(yx);
      const auto same = [](const P& p, double low, double high) {
        EXPECT_EQ(Bits(low), p.LowBits());
        EXPECT_EQ(Bits(high), p.HighBits());
      };
      same(a + b, x + y, y + x);
      same(a - b, x - y, y - x);
      same(a * b, x * y, y * x);
      same(Abs(a), std::fabs(x), std::fabs(y));
      same(P::Splat(x), x, x);
      // A mask is all set when both lanes are; each lane by itself through Splat.
      EXPECT_EQ((a < b).All(), x < y && y < x);
      EXPECT_EQ((P::Splat(x) < P::Splat(y)).All(), x < y);
      EXPECT_EQ(((P::Splat(x) < P::Splat(y)) & P::True()).All(), x < y);
      EXPECT_EQ(((P::Splat(x) < P::Splat(y)) & (P::Splat(y) < P::Splat(x))).All(), false);
    }
  }
}

// The mask of four bytes among 16, each byte value in every lane, at every pair of places
// the four may take (none, one, or two of them), as the plain loop over the bytes finds it.
TEST(ProcessorBytes, MaskTheFourAsThePortableFormDoes) {
  using Nelvar::Kivo::Materials::detail::Bytes;
  using Nelvar::Kivo::Materials::detail::PortableBytes;
  const char four[] = {'"', '\\', '{', '}'};
  for (unsigned shift = 0; shift < 256; ++shift) {
    char text[16];
    for (unsigned i = 0; i < 16; ++i) text[i] = static_cast<char>((shift + 17 * i) & 0xFFu);
    for (unsigned at = 0; at <= 16; ++at) {
      for (unsigned second = at; second <= 16; ++second) {
        char probe[16];
        std::memcpy(probe, text, sizeof probe);
        if (at < 16) probe[at] = four[(shift + at) % 4];
        if (second < 16) probe[second] = four[(shift + second + 1) % 4];
        unsigned expected = 0;
        for (unsigned i = 0; i < 16; ++i) {
          for (const char c : four) expected |= static_cast<unsigned>(probe[i] == c) << i;
        }
        EXPECT_EQ(Bytes::Mask16(probe, '"', '\\', '{', '}'), expected) << shift << " " << at;
        EXPECT_EQ(PortableBytes::Mask16(probe, '"', '\\', '{', '}'), expected)
            << shift << " " << at;
      }
    }
  }
}

}  // namespace
