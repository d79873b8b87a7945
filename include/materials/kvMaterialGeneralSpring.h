#ifndef KVMATERIALS_KVMATERIALGENERALSPRING_H
#define KVMATERIALS_KVMATERIALGENERALSPRING_H

#include "materials/kvMaterial.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

// The property set of a general two-node spring: a kind code, a count of degrees of freedom
// per node and 78 stiffness terms (one triangle of a symmetric 12 x 12 matrix, in the host's
// own convention), held inside the object in the order given. Nothing ties the integers to
// each other or to the terms; no term is read by position.
//
// operator== compares the kind code and the two counts, then the 78 terms, all
// within the accuracy; operator< orders the same values exactly, the integers as signed
// integers. Described as "MaterialGeneralSpring(" with each of the 81 numbers followed by
// ", ", then ")".
class KVMATERIALS_EXPORT kvMaterialGeneralSpring : public kvMaterial {
 public:
  enum { kTermCount = 78 };

  kvMaterialGeneralSpring();
  // Requires: k addresses at least 78 readable doubles, or is null (the terms are then 0.0).
  kvMaterialGeneralSpring(const long& matknd, const long& ndof1, const long& ndof2,
                          const double* const k);
  kvMaterialGeneralSpring(const kvMaterialGeneralSpring& other);
  ~kvMaterialGeneralSpring() override;

  kvMaterialGeneralSpring& operator=(const kvMaterialGeneralSpring& other);

  const long& Matknd() const { return m_matknd; }
  const long& Ndof1() const { return m_ndof1; }
  const long& Ndof2() const { return m_ndof2; }
  // The 78 terms inside the object, valid while it lives.
  const double* K() const { return m_k; }

  kvMaterialGeneralSpring* Clone() const override;
  bool operator==(const kvMaterial& other) const override;
  bool operator<(const kvMaterial& other) const override;
  std::string Description() const override;

 private:
  long m_matknd;
  long m_ndof1;
  long m_ndof2;
  double m_k[kTermCount];
};

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar

#endif  // KVMATERIALS_KVMATERIALGENERALSPRING_H
