// The shared accuracy as host code written for a static double uses it.

#include <algorithm>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "space/kvSpace.h"
#include "support/test_support.h"

using Nelvar::Kivo::Space::isEqual;
using Nelvar::Kivo::Space::kvSpaceBase;

TEST(Accuracy_HostCode, IsAStaticDouble) {
  const kvtest::ScopedAccuracy restore(1e-6);
  double& reference = kvSpaceBase::m_accuracy;
  double* pointer = &kvSpaceBase::m_accuracy;
  EXPECT_EQ(pointer, &reference);
  // std::max deduces one type from both arguments, so this compiles only while the member is a
  // plain double.
  EXPECT_EQ(1e-6, std::max(kvSpaceBase::m_accuracy, 1e-9));
  char text[32];
  std::snprintf(text, sizeof text, "%g", kvSpaceBase::m_accuracy);
  EXPECT_EQ(std::string("1e-06"), text);
  kvSpaceBase::m_accuracy *= 10;
  // Repeats the multiplication instead of writing 1e-5, so that both sides round alike.
  EXPECT_EQ(1e-6 * 10, kvSpaceBase::m_accuracy);
  reference = 0.5;
  // The values differ by 0.25, within the accuracy of 0.5 just written through the reference.
  EXPECT_TRUE(isEqual(1.0, 1.25));
  EXPECT_EQ(0.5, kvSpaceBase::Accuracy());
}

TEST(Accuracy_Setter, StoresWhatEveryLaterTestReads) {
  const kvtest::ScopedAccuracy restore(1e-6);
  kvSpaceBase::SetAccuracy(0.5);
  EXPECT_EQ(0.5, kvSpaceBase::m_accuracy);
  EXPECT_EQ(0.5, kvSpaceBase::Accuracy());
  EXPECT_TRUE(isEqual(1.0, 1.25));
  // The comparison is strict: a difference of 0 is not below an accuracy of 0, so even identical
  // values are unequal.
  kvSpaceBase::SetAccuracy(0.0);
  EXPECT_FALSE(isEqual(1.0, 1.0));
}
