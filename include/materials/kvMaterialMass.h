#ifndef KVMATERIALS_KVMATERIALMASS_H
#define KVMATERIALS_KVMATERIALMASS_H

#include <cstddef>

#include "materials/kvMaterial.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

// The property set of a point mass: a count n of degrees of freedom, a symmetric mass matrix
// held as 21 packed terms, and the scalar mass it was built from (-1.0 when built from a
// packed matrix, 0.0 by default).
//
// Packed layout: for 1 <= n <= 6 the first n(n+1)/2 positions hold the upper triangle of the
// n x n matrix row by row, each row from its diagonal to column n. Position of element
// (r, c), 1-based, r <= c:  (r - 1) n - (r - 1)(r - 2) / 2 + (c - r) + 1.  For n = 6:
//
//        c=1   2   3   4   5   6
//   r=1    1   2   3   4   5   6
//   r=2        7   8   9  10  11
//   r=3           12  13  14  15
//   r=4               16  17  18
//   r=5                   19  20
//   r=6                       21
//
// and for n = 3 the layout closes up: 1 2 3 / 4 5 / 6. A count above 6 is read as 6; a count
// of 0 or below has no matrix. The count is stored, compared and ordered as given.
//
// operator== compares the 21 terms within the accuracy (not the count, not the scalar);
// operator< orders the count, then the 21 terms, exactly. Described as
// "MaterialMass(<scalar>, )"; neither the count nor the terms are described.
class KVMATERIALS_EXPORT kvMaterialMass : public kvMaterial {
 public:
  enum { kTermCount = 21 };

  kvMaterialMass();
  // The packed terms as SetMassMatrix takes them (null: terms of 0); the scalar mass is -1.0.
  // The terms are only read, so a const table serves as well.
  kvMaterialMass(const long& ndof, double* mass);
  kvMaterialMass(const long& ndof, const double* mass);
  kvMaterialMass(const long& ndof, std::nullptr_t);
  // The scalar on the first three diagonal elements (fewer when n < 3) of the layout for this
  // count, zero elsewhere: positions 1, 4, 6 for n = 3, and 1, 7, 12 for n = 6 and for any
  // count outside 1 to 6. Write a literal mass as a double, kvMaterialMass(3, 0.0): the
  // integer 0 converts as well to the pointers of the packed constructors, so
  // kvMaterialMass(3, 0) is ambiguous and does not compile.
  kvMaterialMass(const long& ndof, const double& mass);
  kvMaterialMass(const kvMaterialMass& other);
  ~kvMaterialMass() override;

  kvMaterialMass& operator=(const kvMaterialMass& other);

  const long& Ndof() const { return m_ndof; }
  // The 21 packed terms inside the object, in position order, valid while it lives.
  const double* Mass() const { return m_mass; }
  // The scalar the mass was built from: -1.0 when built from a packed matrix, 0.0 by default.
  const double& ScalarMass() const { return m_scalarMass; }

  // Copies 21 terms into positions 1 to 21; the count and the scalar mass stay. Requires:
  // mass addresses at least 21 readable doubles, or is null (nothing changes).
  void SetMassMatrix(double* mass);
  void SetMassMatrix(const double* mass);
  void SetMassMatrix(std::nullptr_t);
  // Writes the top-left n x n block of the expanded matrix, both triangles, and leaves the
  // other elements as they were; n is the count, read as 6 above 6, nothing written for 0 or
  // below.
  void GetFullMassMatrix(matrix2d<6, 6, double>& full) const;
  // The same; kept for hosts built against it.
  void GetFullMassMatrix(matrix2d<6, 6, double>& full);

  kvMaterialMass* Clone() const override;
  bool operator==(const kvMaterial& other) const override;
  bool operator<(const kvMaterial& other) const override;
  std::string Description() const override;

 private:
  long m_ndof;
  double m_scalarMass;
  double m_mass[kTermCount];
};

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar

#endif  // KVMATERIALS_KVMATERIALMASS_H
