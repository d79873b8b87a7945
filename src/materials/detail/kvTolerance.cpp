#include "kvTolerance.h"

#include <cmath>

namespace Nelvar::Kivo::Materials::detail::tolerance {

// Called when the distance d, rounded, equals absolute. Rounding is monotone, so absolute lies
// between the roundings of the bounds of d: apart, a <= d <= 2a puts it in [a, 2a]; otherwise
// a / 2 < d <= a puts it in [a / 2, a] when b < a / 2. In both cases absolute and a are within
// a factor 2 of each other, so their difference is exact (Sterbenz), and so is the test of b
// against it.
bool AtAbsolute(double a, double b, bool apart, double absolute) {
  if (apart) return b < absolute - a;  // a + b < absolute
  if (b + b >= a) return false;        // a - b was exact: d is absolute, not below it
  return a - absolute < b;             // a - b < absolute
}

// u = fu 2^eu and v = fv 2^ev with fu, fv in [1/2, 1); w scaled by the same power of two lies
// within a rounding of fu fv (or is a far larger power of two when u v is below the smallest
// subnormal), so the scaling is exact. fu fv - w' is then a multiple of 2^-106 that no
// rounding takes to zero or past it: its sign is exact whatever the rounding mode.
int SignOfProductMinus(double u, double v, double w) {
  if (w == 0.0) return 1;
  int eu = 0;
  int ev = 0;
  const double fu = std::frexp(u, &eu);
  const double fv = std::frexp(v, &ev);
  const double scaled = std::ldexp(w, -(eu + ev));
  const double difference = std::fma(fu, fv, -scaled);
  return (difference > 0.0) - (difference < 0.0);
}

}  // namespace Nelvar::Kivo::Materials::detail::tolerance
