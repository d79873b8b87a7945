#ifndef KVMATERIALS_KVMATERIALCHECK_H
#define KVMATERIALS_KVMATERIALCHECK_H

#include <vector>

#include "materials/kvMaterial.h"
#include "materials/kvMaterialFinding.h"
#include "materials/kvMaterialsExport.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

// A check that reports implausible values and never changes them: construction stays
// unchecked, and a host asks when it wants to know.
class KVMATERIALS_EXPORT kvMaterialCheck {
 public:
  // The findings about the values the material stores, none when all are plausible:
  // - kNotFinite: every value that is a NaN or an infinity;
  // - kBelowAccuracy: every value that == compares within kvSpaceBase::m_accuracy (read once,
  //   at the call) and that is not 0 but smaller in magnitude than the accuracy, so that it
  //   compares equal to 0: a density in t/mm^3 under the default accuracy, for instance;
  // - kOutOfRange: a Young's modulus <= 0 or a Poisson's ratio outside (-1, 0.5) of the
  //   elastic and the isotropic shear kind, an axial reduction <= 0 (the isotropic shear
  //   kind divides by it), a negative density or damping of the kinds on kvStandardMaterial,
  //   a negative scalar mass other than -1 (the mark of a mass built from a matrix);
  // - kNotPositiveDefinite: the 3 x 3 matrix of the first-order anisotropic kind or the
  //   5 x 5 matrix of a layer of the second order, when its smallest eigenvalue is not above
  //   the rounding of the largest (n * 2^-52 times its magnitude);
  // - kNotPositiveSemiDefinite: the block of the mass matrix its count expands to
  //   (GetFullMassMatrix), when its smallest eigenvalue lies below minus that rounding;
  // - kLayerCount: a second-order layer count that differs from the length of the list.
  // A range is checked only on a finite value, and a matrix only when all its entries are
  // finite: a NaN or an infinity is reported once, as not finite.
  //
  // Order: the findings about single values in the order of the material's record, then those
  // about ranges, matrices and counts in the same order.
  //
  // An object of a host class derived from a kind is checked as that kind (its own values
  // are not the library's to know); one derived from kvStandardMaterial alone, on its standard
  // values; any other has no findings. May be called concurrently; throws only when memory
  // runs out.
  static std::vector<kvMaterialFinding> Check(const kvMaterial& material);

 private:
  kvMaterialCheck();
};

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar

#endif  // KVMATERIALS_KVMATERIALCHECK_H
