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

// Every byte value but the four sought, in turn, so that each is seen in every lane.
std::string Filler(std::size_t length, std::size_t shift) {
  std::string text;
  for (unsigned byte = static_cast<unsigned>(shift); text.size() < length; ++byte) {
    const char c = static_cast<char>(byte & 0xFFu);
    if (c != '"' && c != '\\' && c != '{' && c != '}') text.push_back(c);
  }
  return text;
}

// The first of four bytes, at every position and every length around the sixteen bytes a
// step of the SSE2 form takes, and none found, among bytes of every other value.
TEST(ProcessorBytes, FindTheFirstOfFourAsThePortableFormDoes) {
  using Nelvar::Kivo::Materials::detail::Bytes;
  using Nelvar::Kivo::Materials::detail::PortableBytes;
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t at = 0; at <= length; ++at) {
      for (const char c : {'"', '\\', '{', '}'}) {
        std::string text = Filler(length, 7 * at + static_cast<unsigned char>(c));
        if (at < length) text[at] = c;
        if (at + 1 < length) text[at + 1] = '"';  // a later one is not the first
        const char* begin = text.data();
        const char* end = begin + text.size();
        EXPECT_EQ(Bytes::FirstOf(begin, end, '"', '\\', '{', '}') - begin, static_cast<long>(at))
            << length << " " << at << " " << c;
        EXPECT_EQ(PortableBytes::FirstOf(begin, end, '"', '\\', '{', '}') - begin,
                  static_cast<long>(at));
      }
    }
  }
}

}  // namespace
