#ifndef KVMATERIALS_KVMATERIALFINDING_H
#define KVMATERIALS_KVMATERIALFINDING_H

#include <memory>
#include <string>

#include "materials/kvMaterialsExport.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

// One finding of kvMaterialCheck::Check (materials/kvMaterialCheck.h): a value of a material
// that a solver or a comparison would not take as the host most likely meant it.
//
// Path() names the value as the material records do ("young", "axes[2]", "attributes.d21",
// "attributes[1].d44", "mass[6]"; materials/kvMaterialRecord.h), or the whole of a matrix
// or list ("attributes", "attributes[1]", "mass") for a finding about a matrix. Value() is the
// value found; for a matrix, its smallest eigenvalue. Reason() says what is wrong, in words,
// for people; GetProblem() says it for programs.
//
// A finding is immutable; copying it never throws.
class KVMATERIALS_EXPORT kvMaterialFinding {
 public:
  // New problems may be added at the end.
  enum Problem {
    kNotFinite,                // a NaN or an infinity
    kBelowAccuracy,            // non-zero, yet smaller in magnitude than the shared accuracy,
                               // so that == takes it for 0
    kOutOfRange,               // outside the range of its quantity (a Young's modulus <= 0, ...)
    kNotPositiveDefinite,      // a stiffness matrix that is not positive definite
    kNotPositiveSemiDefinite,  // a mass matrix that is not positive semi-definite
    kLayerCount                // a layer count that is not the length of the layer list
  };

  kvMaterialFinding(Problem problem, const std::string& path, double value,
                    const std::string& reason);
  kvMaterialFinding(const kvMaterialFinding& other);
  kvMaterialFinding& operator=(const kvMaterialFinding& other);
  ~kvMaterialFinding();

  Problem GetProblem() const;
  const std::string& Path() const;
  double Value() const;
  const std::string& Reason() const;

 private:
  struct Data;
  std::shared_ptr<const Data> m_data;
};

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar

#endif  // KVMATERIALS_KVMATERIALFINDING_H
