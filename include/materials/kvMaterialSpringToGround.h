#ifndef KVMATERIALS_KVMATERIALSPRINGTOGROUND_H
#define KVMATERIALS_KVMATERIALSPRINGTOGROUND_H

#include "materials/kvStandardMaterial.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

// The property set of a spring to ground: a count of degrees of freedom and 21 stiffness terms
// (one triangle of a symmetric 6 x 6 matrix, in the host's own convention), held inside the
// object in the order given, with the standard values. The constructor from the count and the
// terms alone leaves density, damping and alpha at 0.0.
//
// operator== compares the count, the 21 terms and the standard values within
// the accuracy; operator< orders the count (as a signed integer), the terms and the standard
// values exactly. Described as "MaterialSpringToGround(" with the count and each term
// followed by ", ", then ")"; the standard values are not described.
class KVMATERIALS_EXPORT kvMaterialSpringToGround : public kvStandardMaterial {
 public:
  enum { kTermCount = 21 };

  kvMaterialSpringToGround();
  // Requires: k addresses at least 21 readable doubles, or is null (the terms are then 0.0).
  kvMaterialSpringToGround(const long& ndof, const double* const k);
  // The same with the standard values. Requires: as above.
  kvMaterialSpringToGround(const double& density, const double& damp, const double& alpha,
                           const long& ndof, const double* const k);
  kvMaterialSpringToGround(const kvMaterialSpringToGround& other);
  ~kvMaterialSpringToGround() override;

  kvMaterialSpringToGround& operator=(const kvMaterialSpringToGround& other);

  const long& Ndof() const { return m_ndof; }
  // The 21 terms inside the object, valid while it lives.
  const double* K() const { return m_k; }

  kvMaterialSpringToGround* Clone() const override;
  bool operator==(const kvMaterial& other) const override;
  bool operator<(const kvMaterial& other) const override;
  std::string Description() const override;

 private:
  long m_ndof;
  double m_k[kTermCount];
};

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar

#endif  // KVMATERIALS_KVMATERIALSPRINGTOGROUND_H
