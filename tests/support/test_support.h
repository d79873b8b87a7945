#ifndef KVMATERIALS_TESTS_TEST_SUPPORT_H
#define KVMATERIALS_TESTS_TEST_SUPPORT_H

#include <cxxabi.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>

#include "space/kvSpace.h"

namespace kvtest {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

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
