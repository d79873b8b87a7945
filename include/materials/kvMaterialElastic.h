#ifndef KVMATERIALS_KVMATERIALELASTIC_H
#define KVMATERIALS_KVMATERIALELASTIC_H

#include "materials/kvElasticity.h"
#include "materials/kvStandardMaterial.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

// The isotropic elastic material: the standard values, Young's modulus, Poisson's ratio, an
// integer yield indicator and a yield value, stored as given; nothing is derived.
//
// operator== compares Young's modulus, Poisson's ratio, the indicator and the yield value
// within the accuracy, then the standard values; operator< orders the same four
// exactly (the indicator as an integer), then the standard values. Described as
// "MaterialElastic(density, damp, alpha, young, poisson, iyld, yield)".
class KVMATERIALS_EXPORT kvMaterialElastic : public kvStandardMaterial {
 public:
  kvMaterialElastic();
  kvMaterialElastic(const double& density, const double& damp, const double& alpha,
                    const double& young, const double& poisson, const long& iyld,
                    const double& yield);
  kvMaterialElastic(const kvMaterialElastic& other);
  ~kvMaterialElastic() override;

  kvMaterialElastic& operator=(const kvMaterialElastic& other);

  const double& Young() const { return m_young; }
  const double& Poisson() const { return m_poisson; }
  const long& Iyld() const { return m_iyld; }
  const double& GetYield() const { return m_yield; }

  // The elasticity of Young() and Poisson(), as kvElasticity (materials/kvElasticity.h) gives
  // it for these two numbers, with its orders, units and valid range: NaN outside the range,
  // where a matrix is NaN in every entry and the function returns false.
  double ShearModulus() const;
  double BulkModulus() const;
  double LameLambda() const;
  bool IsotropicStiffness3d(matrix2d<6, 6, double>& stiffness) const;
  bool PlaneStrainStiffness(matrix2d<3, 3, double>& stiffness) const;
  bool PlaneStressStiffness(matrix2d<3, 3, double>& stiffness) const;

  kvMaterialElastic* Clone() const override;
  bool operator==(const kvMaterial& other) const override;
  bool operator<(const kvMaterial& other) const override;
  std::string Description() const override;

 private:
  double m_young;
  double m_poisson;
  long m_iyld;
  double m_yield;
};

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar

#endif  // KVMATERIALS_KVMATERIALELASTIC_H
