#ifndef KVSPACE_KVSPACE_H
#define KVSPACE_KVSPACE_H

// The small geometry library the materials rely on: a vector of three doubles, the one
// process-wide accuracy, equality within it, and a fixed-size matrix.

#include <cstddef>

#include "space/kvSpaceExport.h"

namespace Nelvar {
namespace Kivo {
namespace Space {

class KVSPACE_EXPORT kvSpaceBase {
 public:
  // The absolute tolerance of every equality test of the geometry and material libraries,
  // read at each test and never kept: a comparison of two materials reads it once, at its
  // start, and tests all its values under that one reading. Starts as 1e-6; hosts whose units
  // make that too coarse or too fine set their own. A value of 0 or below makes no two values
  // equal. Typical magnitudes per unit system, the traps (a density in t/mm^3 is below 1e-6)
  // and when a relative tolerance fits better: docs/accuracy.md.
  //
  // A plain double, read and written as hosts expect. The libraries read it with a relaxed
  // atomic load (Accuracy()), so a host that changes it while other threads compare stores
  // it with SetAccuracy(), which stores atomically; a plain assignment is right whenever no
  // comparison runs at the same time.
  static double m_accuracy;

  // Stores the accuracy with a relaxed atomic store: every later read, in every thread,
  // sees it, with no data race against the libraries' reads.
  static void SetAccuracy(double accuracy);

  // The accuracy, read with a relaxed atomic load.
  static double Accuracy() {
    double value;
    __atomic_load(&m_accuracy, &value, __ATOMIC_RELAXED);
    return value;
  }
};

// Equality of two numbers within the accuracy: true iff a - b < acc and b - a < acc, both
// strictly, acc being the given accuracy or, without one, kvSpaceBase::m_accuracy at the
// call. Values exactly acc apart, a NaN on either side, and two infinities of the same sign
// (their difference is NaN) are not equal.
inline bool isEqual(double a, double b, double accuracy) {
  return a - b < accuracy && b - a < accuracy;
}

inline bool isEqual(double a, double b) {
  return isEqual(a, b, kvSpaceBase::Accuracy());
}

// A vector of three doubles. Comparisons are exact: != is true iff any component differs
// (so a NaN component always differs); < is lexicographic on x, y, z, the first differing
// component deciding (false when that component is NaN on either side).
struct vec3d {
  double x;
  double y;
  double z;

  vec3d() : x(0.0), y(0.0), z(0.0) {}
  vec3d(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}

  bool operator==(const vec3d& other) const { return !(*this != other); }
  bool operator!=(const vec3d& other) const { return x != other.x || y != other.y || z != other.z; }
  bool operator<(const vec3d& other) const {
    if (x != other.x) return x < other.x;
    if (y != other.y) return y < other.y;
    return z < other.z;
  }
};

// Component-wise equality within the accuracy, x first.
inline bool isEqual(const vec3d& a, const vec3d& b) {
  return isEqual(a.x, b.x) && isEqual(a.y, b.y) && isEqual(a.z, b.z);
}

// An R x C matrix of T, stored row-major: element (r, c), 0-based, is the (C * r + c)-th
// value. Default construction sets every element to T() (0.0 for doubles). Indices are not
// checked: r < R and c < C is the caller's to keep.
template <std::size_t R, std::size_t C, class T>
class matrix2d {
 public:
  matrix2d() : m_data() {}

  T& operator()(std::size_t r, std::size_t c) { return m_data[r * C + c]; }
  const T& operator()(std::size_t r, std::size_t c) const { return m_data[r * C + c]; }

  static std::size_t rows() { return R; }
  static std::size_t cols() { return C; }
  T* data() { return m_data; }
  const T* data() const { return m_data; }

 private:
  T m_data[R * C];
};

}  // namespace Space
}  // namespace Kivo
}  // namespace Nelvar

#endif  // KVSPACE_KVSPACE_H
