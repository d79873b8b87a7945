#ifndef KVMATERIALS_KVMATERIALTOLERANCE_H
#define KVMATERIALS_KVMATERIALTOLERANCE_H

#include <memory>

#include "materials/kvMaterial.h"
#include "materials/kvMaterialsExport.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

// A tolerance scaled to the values it compares, for the models whose values span many orders
// of magnitude (densities of 7.85e-9 beside moduli of 210000): beside operator==, which
// compares within the one absolute kvSpaceBase::m_accuracy and stays as it is
// (docs/accuracy.md says when to use which).
//
// Under it, two doubles x and y are equal iff
//   x == y,  or  |x - y| < max(absolute, relative * max(|x|, |y|)),
// the right-hand test holding for the exact values, not for their roundings: no pair whose
// exact distance is not below the bound is equal, in any rounding mode. Hence +0.0 equals
// -0.0, an infinity equals only itself, a NaN equals nothing, and values of opposite signs
// are equal only when |x| + |y| < absolute. (Where the processor flushes subnormal numbers to
// zero, they compare as its arithmetic makes them.) Integers and flags are equal only when
// identical. The shared accuracy takes no part. The rule is not transitive: 1, 1 + 0.6r and
// 1 + 1.2r.
//
// Immutable and intentionally copyable: a copy shares the values, costs no allocation and
// never throws. May be used from any number of threads at once.
class KVMATERIALS_EXPORT kvMaterialTolerance {
 public:
  // The tolerance of the given relative and absolute parts; Relative(0.0, a) is a bare
  // absolute tolerance, Relative(0.0) makes only identical values equal.
  // Requires 0 <= relative < 1 and 0 <= absolute < infinity; throws std::invalid_argument,
  // naming the argument and its value, for any other value, NaN included. Throws
  // std::bad_alloc when memory runs out.
  static kvMaterialTolerance Relative(double relative, double absolute = 0.0);

  kvMaterialTolerance(const kvMaterialTolerance& other);
  kvMaterialTolerance& operator=(const kvMaterialTolerance& other);
  ~kvMaterialTolerance();

  double GetRelative() const;
  double GetAbsolute() const;

  // Whether x and y are equal under the rule above.
  bool Equal(double x, double y) const;

  // Whether a and b are interchangeable within the tolerance: true iff both are of the same
  // kind of the library (the same actual class) and every value that kind stores is equal
  // in a and in b under the rule above. Every value the kind's record holds takes part, the
  // isotropic shear kind's order flag, the counts and each value of every layer included; two
  // layer lists are equal only when they are equally long. An object of a class the library
  // does not define (a host class, even one derived from a kind) is equal to no object,
  // itself included: the library cannot know what such a class stores. Never throws.
  bool Equal(const kvMaterial& a, const kvMaterial& b) const;

 private:
  struct Values;
  explicit kvMaterialTolerance(const std::shared_ptr<const Values>& values);

  std::shared_ptr<const Values> m_values;
};

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar

#endif  // KVMATERIALS_KVMATERIALTOLERANCE_H
