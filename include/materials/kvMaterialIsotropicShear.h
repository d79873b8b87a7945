#ifndef KVMATERIALS_KVMATERIALISOTROPICSHEAR_H
#define KVMATERIALS_KVMATERIALISOTROPICSHEAR_H

#include <boost/shared_ptr.hpp>

#include "materials/kvMaterialAnisotropic2d1order.h"
#include "materials/kvMaterialAnisotropic2d2order.h"
#include "materials/kvStandardMaterial.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

// An isotropic material with axial reduction: the standard values, Young's modulus E,
// Poisson's ratio nu, an axial reduction r and an order flag. Whenever its inputs are set (by
// a constructor or by this class's own assignment) it derives the attribute record of the
// current order: the plane-stress matrix of the isotropic material, b = E / (1 - nu^2), with
// d11 = d22 = b / r and d21 = nu * b / r; the shear entries g = b (1 - nu) / 2 are not
// reduced, and the other entries are 0 * b (so -0.0 for a negative b, NaN for an infinite
// one). The second-order record has param1 100 and param2 0. Pair A holds the alpha
// coefficient and pair B the damping.
//
// Invariants: both records start as zeros. When 1 - nu^2 is zero or NaN no record can be
// derived, and the record of the current order is reset to zeros; the inputs are kept. The
// record of the other order is neither written nor read.
//
// operator== compares E, nu and r within the accuracy, then the standard values; operator<
// orders the same, exactly. The order flag and the records take no part, and no NaN or
// infinity is refused. Described as "MaterialIsotropicShear(density, damp, alpha, E, nu, r)".
class KVMATERIALS_EXPORT kvMaterialIsotropicShear : public kvStandardMaterial {
 public:
  kvMaterialIsotropicShear();
  kvMaterialIsotropicShear(const double& density, const double& damp, const double& alpha,
                           const double& young, const double& poisson, const double& axialReduction,
                           const bool& secondOrder);
  // Copies the inputs and derives the records anew.
  kvMaterialIsotropicShear(const kvMaterialIsotropicShear& other);
  ~kvMaterialIsotropicShear() override;

  // Copies the inputs, then derives. Assignment through kvStandardMaterial& copies the
  // standard values only and derives nothing.
  kvMaterialIsotropicShear& operator=(const kvMaterialIsotropicShear& other);

  const double& Young() const { return m_young; }
  const double& Poisson() const { return m_poisson; }
  const double& AxialReduction() const { return m_axialReduction; }
  // True when the material converts to the second order, as the constructor's flag said.
  bool SecondOrder() const { return m_secondOrder != 0.0; }

  kvMaterialIsotropicShear* Clone() const override;
  bool operator==(const kvMaterial& other) const override;
  bool operator<(const kvMaterial& other) const override;
  std::string Description() const override;

  // A new anisotropic material with these axes, this density and the record of the current
  // order as it stands, its pairs holding this object's current alpha (pair A) and damping
  // (pair B): first order, or second order with one layer. The new material's Damp() and
  // Alpha() are this object's, also after an assignment through kvStandardMaterial& and
  // when no record could be derived. Changes nothing here.
  boost::shared_ptr<kvMaterial> CreateAnisotropicMaterialWithAxes(const vec3d& axes) const;
  // The same; kept for hosts built against it.
  boost::shared_ptr<kvMaterial> CreateAnisotropicMaterialWithAxes(const vec3d& axes);

 private:
  // Writes the record of the current order from the inputs; resets that record to zeros
  // when 1 - nu^2 is zero or NaN.
  void ComputeAnisotropicProperties();

  kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes m_attributes1;
  kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes m_attributes2;
  // 0.0: first order; any other value: second order. A double, not a bool: its type and
  // place are part of the object layout hosts are compiled against.
  double m_secondOrder;
  double m_young;
  double m_poisson;
  double m_axialReduction;
};

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar

#endif  // KVMATERIALS_KVMATERIALISOTROPICSHEAR_H
