#ifndef KVMATERIALS_BENCH_KVPLAIN_H
#define KVMATERIALS_BENCH_KVPLAIN_H

// The baselines of the benchmarks: plain structs holding the same values as the library's
// kinds, compared, copied and written by hand. Every function here is defined in its own
// translation unit, so the compiler cannot inline it into the benchmark loop, just as it
// cannot inline a call into the shared library.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvbench {

struct PlainVec {
  double x, y, z;
};

struct PlainElastic {
  double density, damp, alpha, young, poisson;
  long iyld;
  double yield;
};

struct PlainAnisotropic1 {
  double density, damp, alpha;
  PlainVec axes;
  double d11, d21, d22, d31, d32, d33, poisson1, poisson2, pairA1, pairA2, pairB1, pairB2;
};

struct PlainLayer {
  double param1, param2, d11, d21, d22, d31, d32, d33, d41, d42, d43, d44, d51, d52, d53, d54, d55,
      pairA1, pairA2, pairB1, pairB2;
};

struct PlainAnisotropic2 {
  double density, damp, alpha;
  long numLay;
  PlainVec axes;
  std::vector<PlainLayer> layers;
};

struct PlainGeneralSpring {
  long matknd, ndof1, ndof2;
  double k[78];
};

struct PlainIsotropicShear {
  double density, damp, alpha;
  double records[12 + 21];  // the derived records: copied, never compared
  double secondOrder, young, poisson, axialReduction;
};

struct PlainSpringToGround {
  double density, damp, alpha;
  long ndof;
  double k[21];
};

struct PlainMass {
  long ndof;
  double scalarMass;
  double mass[21];
};

// Equality within kvSpaceBase::m_accuracy and the exact order, field by field in the orders
// of the library's kinds.
bool PlainEqual(const PlainElastic& a, const PlainElastic& b);
bool PlainEqual(const PlainAnisotropic1& a, const PlainAnisotropic1& b);
bool PlainEqual(const PlainAnisotropic2& a, const PlainAnisotropic2& b);
bool PlainEqual(const PlainGeneralSpring& a, const PlainGeneralSpring& b);
bool PlainEqual(const PlainIsotropicShear& a, const PlainIsotropicShear& b);
bool PlainEqual(const PlainSpringToGround& a, const PlainSpringToGround& b);
bool PlainEqual(const PlainMass& a, const PlainMass& b);

bool PlainLess(const PlainElastic& a, const PlainElastic& b);
bool PlainLess(const PlainAnisotropic1& a, const PlainAnisotropic1& b);
bool PlainLess(const PlainAnisotropic2& a, const PlainAnisotropic2& b);
bool PlainLess(const PlainGeneralSpring& a, const PlainGeneralSpring& b);
bool PlainLess(const PlainIsotropicShear& a, const PlainIsotropicShear& b);
bool PlainLess(const PlainSpringToGround& a, const PlainSpringToGround& b);
bool PlainLess(const PlainMass& a, const PlainMass& b);

// A plain struct tagged with its kind's position in the library's kind order, so that mixed
// sets can be sorted as the library's materials are: kind first, then values.
struct PlainMixed {
  int kind;
  virtual ~PlainMixed() = default;  // only to delete through the base; never called in a loop
};

template <class P>
struct PlainOf : PlainMixed {
  P value;
};

// Kind first, then the values of the kind; a switch in place of the library's virtual call.
bool PlainMixedLess(const PlainMixed* a, const PlainMixed* b);

// new plus copy, in this translation unit so that it is a call as Clone is.
template <class P>
PlainOf<P>* PlainClone(const PlainOf<P>& source);

// new plus copy of the inputs, the records derived anew as the isotropic shear material's copy
// does: the same arithmetic written out, first order.
PlainOf<PlainIsotropicShear>* PlainCloneDerived(const PlainOf<PlainIsotropicShear>& source);

// The 21 packed terms of a symmetric matrix of count n (at most 6) expanded into a row-major
// 6 x 6 array, the top-left n x n block.
void PlainExpand(const double* packed, long n, double* full);

// One number of a description text.
struct Number {
  double value;
  long integer;
  bool isInteger;
};

// The text prefix, the numbers, ")", with ", " between the numbers or after each, written with
// std::to_chars into a buffer on the stack and then copied into the string returned.
std::string ToCharsText(std::string_view prefix, const Number* numbers, std::size_t count,
                        bool afterEach);
// The same text written by a new std::ostringstream.
std::string StreamText(std::string_view prefix, const Number* numbers, std::size_t count,
                       bool afterEach);

}  // namespace kvbench

#endif  // KVMATERIALS_BENCH_KVPLAIN_H
