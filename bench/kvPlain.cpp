/*
 * Gives each plain struct two comparisons by overloading: PlainEqual, which sends floating-point
 * fields through a tolerance test, and PlainLess, which uses exact != and < so that it can drive a
 * sort. PlainMixedLess ranks by kind tag, then casts to the concrete type and hands over to the
 * matching PlainLess. The rest copies tagged structs onto the heap, unpacks a symmetric matrix and
 * builds description text in two ways that can be timed against each other. No state is kept
 * between calls, and the caller owns every pointer returned by the clone functions.
 */
#include "kvPlain.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include "space/kvSpace.h"

namespace kvbench {
namespace {

using Nelvar::Kivo::Space::isEqual;

bool Eq(double a, double b) {
  return isEqual(a, b);
}

bool ArraysEq(const double* a, const double* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (!Eq(a[i], b[i])) return false;
  }
  return true;
}

// Arguments run density, damp, alpha for one side, then the same for the other. All six are
// doubles, so the compiler will not catch a swapped pair.
bool StandardEq(double d1, double m1, double a1, double d2, double m2, double a2) {
  return Eq(d1, d2) && Eq(m1, m2) && Eq(a1, a2);
}

// Exact order of two arrays: the first differing element decides; 0 when all are equal, else
// 1 for less and 2 for not less.
int ArraysOrder(const double* a, const double* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    // The result has three values because a bool could not tell "greater" from "equal", and
    // callers need "equal" to move on to their next field.
    if (a[i] != b[i]) return a[i] < b[i] ? 1 : 2;
  }
  return 0;
}

// Takes damp before alpha but ranks alpha before damp. With equal densities, damp 5 and alpha 2
// sorts before damp 3 and alpha 4, since 2 < 4 decides before damp is looked at.
bool StandardLess(double d1, double m1, double a1, double d2, double m2, double a2) {
  if (d1 != d2) return d1 < d2;
  if (a1 != a2) return a1 < a2;
  return m1 < m2;
}

// param1 and param2 take no part, so layers differing only there compare equal.
bool LayerEq(const PlainLayer& a, const PlainLayer& b) {
  return Eq(a.d11, b.d11) && Eq(a.d21, b.d21) && Eq(a.d22, b.d22) && Eq(a.d31, b.d31) &&
         Eq(a.d32, b.d32) && Eq(a.d33, b.d33) && Eq(a.d41, b.d41) && Eq(a.d42, b.d42) &&
         Eq(a.d43, b.d43) && Eq(a.d44, b.d44) && Eq(a.d51, b.d51) && Eq(a.d52, b.d52) &&
         Eq(a.d53, b.d53) && Eq(a.d54, b.d54) && Eq(a.d55, b.d55) && Eq(a.pairA1, b.pairA1) &&
         Eq(a.pairA2, b.pairA2) && Eq(a.pairB1, b.pairB1) && Eq(a.pairB2, b.pairB2);
}

// 0 when equal, 1 for less, 2 for not less.
int LayerOrder(const PlainLayer& a, const PlainLayer& b) {
  // Table position is sort priority: d11, d22 and d33 come early, while d21, d31 and d32 come
  // last. Moving an entry changes the sort order. If d11 matches and d22 is 2 against 3, the
  // result is 1 whatever the later fields hold.
  const double PlainLayer::*const order[] = {
      &PlainLayer::d11,    &PlainLayer::d22,    &PlainLayer::d33, &PlainLayer::d41,
      &PlainLayer::d42,    &PlainLayer::d43,    &PlainLayer::d44, &PlainLayer::d51,
      &PlainLayer::d52,    &PlainLayer::d53,    &PlainLayer::d54, &PlainLayer::d55,
      &PlainLayer::param1, &PlainLayer::param2, &PlainLayer::d21, &PlainLayer::d31,
      &PlainLayer::d32};
  for (const auto field : order) {
    // The test is exact because a tolerance is not transitive: a could match b and b match c while
    // a and c differ, which would break the strict weak ordering that sorting requires.
    if (a.*field != b.*field) return a.*field < b.*field ? 1 : 2;
  }
  return 0;
}

}  // namespace

bool PlainEqual(const PlainElastic& a, const PlainElastic& b) {
  // The integer iyld is cast to double so that it goes through the same tolerance test as its
  // neighbours.
  return Eq(a.young, b.young) && Eq(a.poisson, b.poisson) &&
         Eq(static_cast<double>(a.iyld), static_cast<double>(b.iyld)) && Eq(a.yield, b.yield) &&
         StandardEq(a.density, a.damp, a.alpha, b.density, b.damp, b.alpha);
}

bool PlainEqual(const PlainAnisotropic1& a, const PlainAnisotropic1& b) {
  return Eq(a.axes.x, b.axes.x) && Eq(a.axes.y, b.axes.y) && Eq(a.axes.z, b.axes.z) &&
         Eq(a.d11, b.d11) && Eq(a.d21, b.d21) && Eq(a.d22, b.d22) && Eq(a.d31, b.d31) &&
         Eq(a.d32, b.d32) && Eq(a.d33, b.d33) && Eq(a.poisson1, b.poisson1) &&
         Eq(a.poisson2, b.poisson2) && Eq(a.pairA1, b.pairA1) && Eq(a.pairA2, b.pairA2) &&
         Eq(a.pairB1, b.pairB1) && Eq(a.pairB2, b.pairB2) &&
         StandardEq(a.density, a.damp, a.alpha, b.density, b.damp, b.alpha);
}

bool PlainEqual(const PlainAnisotropic2& a, const PlainAnisotropic2& b) {
  if (a.numLay != b.numLay || !Eq(a.axes.x, b.axes.x) || !Eq(a.axes.y, b.axes.y) ||
      !Eq(a.axes.z, b.axes.z)) {
    return false;
  }
  // The loop is bounded by the shorter vector, not by numLay, so indexing stays within both
  // vectors even if numLay does not match their sizes.
  const std::size_t n = std::min(a.layers.size(), b.layers.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!LayerEq(a.layers[i], b.layers[i])) return false;
  }
  return StandardEq(a.density, a.damp, a.alpha, b.density, b.damp, b.alpha);
}

bool PlainEqual(const PlainGeneralSpring& a, const PlainGeneralSpring& b) {
  return Eq(static_cast<double>(a.matknd), static_cast<double>(b.matknd)) &&
         Eq(static_cast<double>(a.ndof1), static_cast<double>(b.ndof1)) &&
         Eq(static_cast<double>(a.ndof2), static_cast<double>(b.ndof2)) && ArraysEq(a.k, b.k, 78);
}

// Only the inputs count here; secondOrder is left out of both this test and the matching
// PlainLess.
bool PlainEqual(const PlainIsotropicShear& a, const PlainIsotropicShear& b) {
  return Eq(a.young, b.young) && Eq(a.poisson, b.poisson) &&
         Eq(a.axialReduction, b.axialReduction) &&
         StandardEq(a.density, a.damp, a.alpha, b.density, b.damp, b.alpha);
}

bool PlainEqual(const PlainSpringToGround& a, const PlainSpringToGround& b) {
  return Eq(static_cast<double>(a.ndof), static_cast<double>(b.ndof)) && ArraysEq(a.k, b.k, 21) &&
         StandardEq(a.density, a.damp, a.alpha, b.density, b.damp, b.alpha);
}

bool PlainEqual(const PlainMass& a, const PlainMass& b) {
  return ArraysEq(a.mass, b.mass, 21);
}

bool PlainLess(const PlainElastic& a, const PlainElastic& b) {
  if (a.young != b.young) return a.young < b.young;
  if (a.poisson != b.poisson) return a.poisson < b.poisson;
  if (a.iyld != b.iyld) return a.iyld < b.iyld;
  if (a.yield != b.yield) return a.yield < b.yield;
  return StandardLess(a.density, a.damp, a.alpha, b.density, b.damp, b.alpha);
}

bool PlainLess(const PlainAnisotropic1& a, const PlainAnisotropic1& b) {
  // The outer test lets equal axes fall through to the stiffness terms; inside it x outranks y and
  // y outranks z.
  if (a.axes.x != b.axes.x || a.axes.y != b.axes.y || a.axes.z != b.axes.z) {
    if (a.axes.x != b.axes.x) return a.axes.x < b.axes.x;
    if (a.axes.y != b.axes.y) return a.axes.y < b.axes.y;
    return a.axes.z < b.axes.z;
  }
  if (a.d11 != b.d11) return a.d11 < b.d11;
  if (a.d22 != b.d22) return a.d22 < b.d22;
  if (a.d33 != b.d33) return a.d33 < b.d33;
  if (a.poisson1 != b.poisson1) return a.poisson1 < b.poisson1;
  if (a.poisson2 != b.poisson2) return a.poisson2 < b.poisson2;
  if (a.d21 != b.d21) return a.d21 < b.d21;
  if (a.d31 != b.d31) return a.d31 < b.d31;
  if (a.d32 != b.d32) return a.d32 < b.d32;
  return StandardLess(a.density, a.damp, a.alpha, b.density, b.damp, b.alpha);
}

bool PlainLess(const PlainAnisotropic2& a, const PlainAnisotropic2& b) {
  if (a.numLay != b.numLay) return a.numLay < b.numLay;
  if (a.axes.x != b.axes.x || a.axes.y != b.axes.y || a.axes.z != b.axes.z) {
    if (a.axes.x != b.axes.x) return a.axes.x < b.axes.x;
    if (a.axes.y != b.axes.y) return a.axes.y < b.axes.y;
    return a.axes.z < b.axes.z;
  }
  const std::size_t n = std::min(a.layers.size(), b.layers.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Zero means this layer ties and the next one is tried. Otherwise the first differing layer
    // settles the result, and code 2 becomes false.
    if (const int order = LayerOrder(a.layers[i], b.layers[i])) return order == 1;
  }
  return StandardLess(a.density, a.damp, a.alpha, b.density, b.damp, b.alpha);
}

bool PlainLess(const PlainGeneralSpring& a, const PlainGeneralSpring& b) {
  if (a.matknd != b.matknd) return a.matknd < b.matknd;
  if (a.ndof1 != b.ndof1) return a.ndof1 < b.ndof1;
  if (a.ndof2 != b.ndof2) return a.ndof2 < b.ndof2;
  // Nothing is left to compare after k, so a tie (0) and "not less" (2) both give false.
  return ArraysOrder(a.k, b.k, 78) == 1;
}

bool PlainLess(const PlainIsotropicShear& a, const PlainIsotropicShear& b) {
  if (a.young != b.young) return a.young < b.young;
  if (a.poisson != b.poisson) return a.poisson < b.poisson;
  if (a.axialReduction != b.axialReduction) return a.axialReduction < b.axialReduction;
  return StandardLess(a.density, a.damp, a.alpha, b.density, b.damp, b.alpha);
}

bool PlainLess(const PlainSpringToGround& a, const PlainSpringToGround& b) {
  if (a.ndof != b.ndof) return a.ndof < b.ndof;
  // A tie in k must not return here, because density, alpha and damp still have to be compared.
  if (const int order = ArraysOrder(a.k, b.k, 21)) return order == 1;
  return StandardLess(a.density, a.damp, a.alpha, b.density, b.damp, b.alpha);
}

bool PlainLess(const PlainMass& a, const PlainMass& b) {
  if (a.ndof != b.ndof) return a.ndof < b.ndof;
  return ArraysOrder(a.mass, b.mass, 21) == 1;
}

namespace {

// The casts are unchecked: both objects must really be PlainOf<P>, or the behaviour is undefined.
template <class P>
bool LessAs(const PlainMixed* a, const PlainMixed* b) {
  return PlainLess(static_cast<const PlainOf<P>*>(a)->value,
                   static_cast<const PlainOf<P>*>(b)->value);
}

}  // namespace

bool PlainMixedLess(const PlainMixed* a, const PlainMixed* b) {
  // Must come before the switch, which reads only a's kind and casts both pointers to the type it
  // selects.
  if (a->kind != b->kind) return a->kind < b->kind;
  switch (a->kind) {
    case 0:
      return LessAs<PlainAnisotropic1>(a, b);
    case 1:
      return LessAs<PlainAnisotropic2>(a, b);
    case 2:
      return LessAs<PlainElastic>(a, b);
    case 3:
      return LessAs<PlainGeneralSpring>(a, b);
    case 4:
      return LessAs<PlainIsotropicShear>(a, b);
    case 5:
      return LessAs<PlainMass>(a, b);
    // Kind 6 lands here, so the tag has to lie in 0 to 6. A new kind needs its own case, or it
    // would be cast to PlainSpringToGround.
    default:
      return LessAs<PlainSpringToGround>(a, b);
  }
}

// The copy constructor carries the kind tag along with the value. For PlainAnisotropic2 it also
// copies the layer vector, which costs a further allocation when there are layers.
template <class P>
PlainOf<P>* PlainClone(const PlainOf<P>& source) {
  return new PlainOf<P>(source);
}

// The template body is visible only in this file, so each type cloned elsewhere needs an
// instantiation here; without it the link fails.
template PlainOf<PlainElastic>* PlainClone(const PlainOf<PlainElastic>&);
template PlainOf<PlainAnisotropic1>* PlainClone(const PlainOf<PlainAnisotropic1>&);
template PlainOf<PlainAnisotropic2>* PlainClone(const PlainOf<PlainAnisotropic2>&);
template PlainOf<PlainGeneralSpring>* PlainClone(const PlainOf<PlainGeneralSpring>&);
template PlainOf<PlainIsotropicShear>* PlainClone(const PlainOf<PlainIsotropicShear>&);
template PlainOf<PlainSpringToGround>* PlainClone(const PlainOf<PlainSpringToGround>&);
template PlainOf<PlainMass>* PlainClone(const PlainOf<PlainMass>&);

PlainOf<PlainIsotropicShear>* PlainCloneDerived(const PlainOf<PlainIsotropicShear>& source) {
  // The empty parentheses matter: they zero the whole value, so records that are not filled below
  // read as 0.0 rather than garbage.
  PlainOf<PlainIsotropicShear>* copy = new PlainOf<PlainIsotropicShear>();
  copy->kind = source.kind;
  PlainIsotropicShear& c = copy->value;
  const PlainIsotropicShear& s = source.value;
  c.density = s.density;
  c.damp = s.damp;
  c.alpha = s.alpha;
  c.secondOrder = s.secondOrder;
  c.young = s.young;
  c.poisson = s.poisson;
  c.axialReduction = s.axialReduction;
  const double nu = c.poisson;
  const double q = 1.0 - nu * nu;
  // Skips the division when poisson is 1 or -1, where q is 0, and also when q is NaN; the records
  // then stay zero.
  if (std::fabs(q) > 0.0) {
    const double b = c.young / q;
    const double z = 0.0 * b;
    // Equals young / (2 * (1 + nu)). With young 200 and nu 0.25, q is 0.9375, b about 213.33 and g
    // 80; an axialReduction of 2 makes normal about 106.67 and cross about 26.67.
    const double g = (b * (1.0 - nu)) * 0.5;
    const double normal = b / c.axialReduction;
    const double cross = (nu * b) / c.axialReduction;
    // Reads alpha and damp from the copy, so the assignments above have to run first.
    const double record[12] = {normal, cross, normal,  z,       z,      g,
                               nu,     nu,    c.alpha, c.alpha, c.damp, c.damp};
    std::copy_n(record, 12, c.records);
  }
  return copy;
}

// Packed terms run along the upper triangle row by row, diagonal first. For n = 3, term 0 goes to
// full[0], term 1 to full[1] and full[6], term 2 to full[2] and full[12], and term 3 to full[7].
// The row stride stays 6 whatever n is, and cells outside the n x n block are left untouched.
void PlainExpand(const double* packed, long n, double* full) {
  std::size_t position = 0;
  for (long r = 0; r < n; ++r) {
    full[r * 6 + r] = packed[position++];
    for (long c = r + 1; c < n; ++c) {
      full[r * 6 + c] = packed[position];
      full[c * 6 + r] = packed[position];
      ++position;
    }
  }
}

std::string ToCharsText(std::string_view prefix, const Number* numbers, std::size_t count,
                        bool afterEach) {
  char buffer[4096];
  char* const end = buffer + sizeof buffer;
  std::memcpy(buffer, prefix.data(), prefix.size());
  char* pos = buffer + prefix.size();
  for (std::size_t i = 0; i < count; ++i) {
    // For prefix "(" and numbers 1 and 2.5, a false afterEach gives "(1, 2.5)" and a true one
    // gives "(1, 2.5, )". With no numbers, both give "()".
    if (!afterEach && i > 0) {
      *pos++ = ',';
      *pos++ = ' ';
    }
    const Number& n = numbers[i];
    // General format with precision 6 matches a stream's default for doubles, so 0.1234567 becomes
    // 0.123457 in both writers. Unlike a stream, to_chars ignores the locale.
    pos = n.isInteger ? std::to_chars(pos, end, n.integer).ptr
                      : std::to_chars(pos, end, n.value, std::chars_format::general, 6).ptr;
    if (afterEach) {
      *pos++ = ',';
      *pos++ = ' ';
    }
  }
  *pos++ = ')';
  // Built from a pointer range because to_chars writes no terminating null.
  return std::string(buffer, pos);
}

std::string StreamText(std::string_view prefix, const Number* numbers, std::size_t count,
                       bool afterEach) {
  // Constructed on every call, so its setup cost is part of what a benchmark measures, and
  // formatting flags start at their defaults.
  std::ostringstream s;
  s << prefix;
  for (std::size_t i = 0; i < count; ++i) {
    if (!afterEach && i > 0) s << ", ";
    if (numbers[i].isInteger) {
      s << numbers[i].integer;
    } else {
      s << numbers[i].value;
    }
    if (afterEach) s << ", ";
  }
  s << ')';
  return s.str();
}

}  // namespace kvbench
