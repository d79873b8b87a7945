#ifndef KVMATERIALS_TESTS_TEST_SUPPORT_H
#define KVMATERIALS_TESTS_TEST_SUPPORT_H

// Small helpers every test file may share; none needs GoogleTest, so the fuzz harness uses
// them too.

#include <cxxabi.h>

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <memory>
#include <string>
#include <typeinfo>

#include "space/kvSpace.h"

namespace kvtest {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The same double: both NaN, or equal with the same sign (so -0.0 is not +0.0). Checked with
// EXPECT_PRED2(SameDouble, expected, actual), a failure shows both values.
inline bool SameDouble(double expected, double actual) {
  if (std::isnan(expected)) return std::isnan(actual);
  return expected == actual && std::signbit(expected) == std::signbit(actual);
}

// Sets the shared accuracy for one scope and restores the previous value.
class ScopedAccuracy {
 public:
  explicit ScopedAccuracy(double accuracy) : m_saved(Nelvar::Kivo::Space::kvSpaceBase::m_accuracy) {
    Nelvar::Kivo::Space::kvSpaceBase::m_accuracy = accuracy;
  }
  ~ScopedAccuracy() { Nelvar::Kivo::Space::kvSpaceBase::m_accuracy = m_saved; }
  ScopedAccuracy(const ScopedAccuracy&) = delete;
  ScopedAccuracy& operator=(const ScopedAccuracy&) = delete;

 private:
  double m_saved;
};

// A decimal comma and digit grouping by threes, as some host locales have: a default stream
// then writes 1234.5 as "1.234,5".
class CommaDecimals : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

// The classic locale with CommaDecimals.
inline std::locale CommaLocale() {
  return std::locale(std::locale::classic(), new CommaDecimals);
}

// Sets the global locale for one scope and restores the previous one.
class ScopedGlobalLocale {
 public:
  explicit ScopedGlobalLocale(const std::locale& locale) : m_saved(std::locale::global(locale)) {}
  ~ScopedGlobalLocale() { std::locale::global(m_saved); }
  ScopedGlobalLocale(const ScopedGlobalLocale&) = delete;
  ScopedGlobalLocale& operator=(const ScopedGlobalLocale&) = delete;

 private:
  std::locale m_saved;
};

// Sets the rounding mode for one scope and restores the previous one.
class ScopedRounding {
 public:
  explicit ScopedRounding(int mode) : m_saved(std::fegetround()) { std::fesetround(mode); }
  ~ScopedRounding() { std::fesetround(m_saved); }
  ScopedRounding(const ScopedRounding&) = delete;
  ScopedRounding& operator=(const ScopedRounding&) = delete;

 private:
  int m_saved;
};

// "class " and the demangled name of the actual class of an object, as a host computes it.
template <class T>
std::string ReadableName(const T& object) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status), std::free);
  return std::string("class ") + name.get();
}

}  // namespace kvtest

#endif  // KVMATERIALS_TESTS_TEST_SUPPORT_H
