#ifndef KVMATERIALS_KVMATERIALANISOTROPIC2D1ORDER_H
#define KVMATERIALS_KVMATERIALANISOTROPIC2D1ORDER_H

#include "materials/kvStandardMaterial.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

// A two-dimensional anisotropic material of first order: the standard values, material axes
// and one attribute record. The value constructor takes Alpha() as the mean of pair A and
// Damp() as the mean of pair B; from then on both are stored values, copied as they are and
// never recomputed from the record.
//
// operator== compares the axes (isEqual), the twelve record fields in declaration order and
// the standard values, all within the accuracy. operator< orders the axes exactly (a
// difference by vec3d::operator!= decides by vec3d::operator<), then d11, d22, d33,
// poisson1, poisson2, d21, d31, d32, then the standard values: the pairs are compared but
// never ordered. Described as "MaterialAnisotropic2d1order(" with the standard values, the
// axes, the d-fields, the Poisson values and the pairs interleaved A1, B1, A2, B2.
class KVMATERIALS_EXPORT kvMaterialAnisotropic2d1order : public kvStandardMaterial {
 public:
  // A plain aggregate: Anisotropic2d1orderAttributes r{}; holds zeros.
  struct Anisotropic2d1orderAttributes {
    double d11;  // the lower triangle, by rows, of a symmetric 3 x 3 material matrix
    double d21;
    double d22;
    double d31;
    double d32;
    double d33;
    double poisson1;
    double poisson2;
    double pairA1;  // pair A: its mean is the alpha coefficient
    double pairA2;
    double pairB1;  // pair B: its mean is the damping
    double pairB2;
  };

  kvMaterialAnisotropic2d1order();
  kvMaterialAnisotropic2d1order(const double& density, const vec3d& axes,
                                const Anisotropic2d1orderAttributes& attributes);
  kvMaterialAnisotropic2d1order(const kvMaterialAnisotropic2d1order& other);
  ~kvMaterialAnisotropic2d1order() override;

  kvMaterialAnisotropic2d1order& operator=(const kvMaterialAnisotropic2d1order& other);

  const vec3d& Axes() const { return m_axes; }
  const Anisotropic2d1orderAttributes& Attributes() const { return m_attributes; }
  // The symmetric 3 x 3 material matrix whose lower triangle the record holds, written whole:
  // element (r, c) and (c, r), 0-based, both hold d(r+1)(c+1) for c <= r.
  void GetFullMaterialMatrix(matrix2d<3, 3, double>& full) const;

  kvMaterialAnisotropic2d1order* Clone() const override;
  bool operator==(const kvMaterial& other) const override;
  bool operator<(const kvMaterial& other) const override;
  std::string Description() const override;

 private:
  vec3d m_axes;
  Anisotropic2d1orderAttributes m_attributes;
};

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar

#endif  // KVMATERIALS_KVMATERIALANISOTROPIC2D1ORDER_H
