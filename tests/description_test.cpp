// Description numbers are the bytes a default std::ostringstream writes in the classic
// locale, whatever global locale the host has set.

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "materials/kvMaterialElastic.h"
#include "support/test_support.h"

using Nelvar::Kivo::Materials::kvMaterialElastic;

namespace {

// Repeats density in the fourth and last places and zeros the rest, matching how the test below
// fills its material. The stream takes the global locale when constructed, so this is a reference
// only while that locale is classic.
std::string StreamText(double density, long iyld) {
  std::ostringstream s;
  s << "MaterialElastic(" << density << ", " << 0.0 << ", " << 0.0 << ", " << density << ", " << 0.0
    << ", " << iyld << ", " << density << ")";
  return s.str();
}

}  // namespace

TEST(Description_Numbers, SameBytesAsADefaultStream) {
  const double values[] = {
      1.0 / 3,
      1e-5,
      1e-4,
      1e100,
      999999.5,
      123456.5,
      100,
      2.5,
      -0.0,
      kvtest::kInf,
      -kvtest::kInf,
      kvtest::kNaN,
      -kvtest::kNaN,
      std::numeric_limits<double>::denorm_min(),
      -std::numeric_limits<double>::denorm_min(),
      std::numeric_limits<double>::min(),
      std::numeric_limits<double>::max(),
      -std::numeric_limits<double>::max(),
      0.1 + 0.2,
      -1.234567e-300,
  };
  // The ends of the 32-bit range; the lowest is written as a subtraction because 2147483648 does
  // not fit a 32-bit long.
  const long counts[] = {0, -1, 2147483647, -2147483647L - 1};
  for (double value : values) {
    for (long count : counts) {
      SCOPED_TRACE(::testing::Message() << value << ", " << count);
      const kvMaterialElastic m(value, 0, 0, value, 0, count, value);
      EXPECT_EQ(StreamText(value, count), m.Description());
    }
  }
}

TEST(Description_Numbers, GlobalLocaleIsIgnored) {
  // 1234.5, 210000 and 12345 are long enough for digit grouping to show, and 0.355 has a decimal
  // point to replace.
  const kvMaterialElastic m(1234.5, 0, 0, 210000, 0.3, 12345, 0.355);
  const std::string classic = m.Description();
  EXPECT_EQ("MaterialElastic(1234.5, 0, 0, 210000, 0.3, 12345, 0.355)", classic);

  const kvtest::ScopedGlobalLocale comma(kvtest::CommaLocale());
  // Constructed after the locale change, since a stream keeps the global locale it was created
  // under.
  std::ostringstream stream;
  stream << 1234.5;
  // Stops here if the locale has no effect, as the last comparison would then prove nothing.
  ASSERT_EQ("1.234,5", stream.str()) << "the locale must change what a default stream writes";
  EXPECT_EQ(classic, m.Description());
}
