#ifndef KVMATERIALS_KVMATERIALANISOTROPIC2D2ORDER_H
#define KVMATERIALS_KVMATERIALANISOTROPIC2D2ORDER_H

#include <cstddef>
#include <vector>

#include "materials/kvStandardMaterial.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

// A two-dimensional anisotropic material of second order, built of layers: the standard
// values, a layer count, material axes and a list of layer records, held by value. The value
// constructor takes Alpha() as the mean of pair A and Damp() as the mean of pair B of the
// first layer; from then on both are stored values.
//
// Invariants: the list holds at least one layer (an empty list given to the value constructor
// is taken as one layer of zeros). The layer count is stored as given and never derived from
// the list or checked against it: comparisons test the count, while the layer comparisons and
// the description walk the list.
//
// operator== compares the counts exactly, the axes (isEqual), then for each layer that both
// lists hold the 19 fields from d11 to pairB2 within the accuracy (param1 and param2 are not
// compared), then the standard values. operator< orders the counts, the axes (as the first
// order does), then layer by layer d11, d22, d33, d41, d42, d43, d44, d51, d52, d53, d54,
// d55, param1, param2, d21, d31, d32 (the pairs are never ordered), then the standard values.
// Walking only the common layers keeps both directions of a comparison in agreement.
// Described as "MaterialAnisotropic2d2order(" with the standard values, the axes, then for
// each layer of the list the d-fields, param1, param2 and the pairs interleaved A1, B1, A2,
// B2; the layer count is not described.
class KVMATERIALS_EXPORT kvMaterialAnisotropic2d2order : public kvStandardMaterial {
 public:
  // One layer. A plain aggregate: Anisotropic2d2orderAttributes r{}; holds zeros.
  struct Anisotropic2d2orderAttributes {
    double param1;  // layer parameters
    double param2;
    double d11;  // the lower triangle, by rows, of a symmetric 5 x 5 material matrix
    double d21;
    double d22;
    double d31;
    double d32;
    double d33;
    double d41;
    double d42;
    double d43;
    double d44;
    double d51;
    double d52;
    double d53;
    double d54;
    double d55;
    double pairA1;  // pair A: its mean (first layer) is the alpha coefficient
    double pairA2;
    double pairB1;  // pair B: its mean (first layer) is the damping
    double pairB2;
  };
  // The layers, first layer first.
  typedef std::vector<Anisotropic2d2orderAttributes> LayerList;

  kvMaterialAnisotropic2d2order();
  kvMaterialAnisotropic2d2order(const double& density, const long& numLay, const vec3d& axes,
                                const LayerList& attributes);
  kvMaterialAnisotropic2d2order(const kvMaterialAnisotropic2d2order& other);
  ~kvMaterialAnisotropic2d2order() override;

  // Replaces the target's layers with the source's, whatever their number.
  kvMaterialAnisotropic2d2order& operator=(const kvMaterialAnisotropic2d2order& other);

  const long& NumLay() const { return m_numLay; }
  const vec3d& Axes() const { return m_axes; }
  const LayerList& Attributes() const { return m_attributes; }
  // The symmetric 5 x 5 material matrix of layer `layer` of the list (0 is the first), whose
  // lower triangle d11 ... d55 the layer holds, written whole: element (r, c) and (c, r),
  // 0-based, both hold d(r+1)(c+1) for c <= r. Returns false and writes nothing when the list
  // holds no such layer.
  bool GetFullMaterialMatrix(std::size_t layer, matrix2d<5, 5, double>& full) const;

  kvMaterialAnisotropic2d2order* Clone() const override;
  bool operator==(const kvMaterial& other) const override;
  bool operator<(const kvMaterial& other) const override;
  std::string Description() const override;

 private:
  long m_numLay;
  vec3d m_axes;
  LayerList m_attributes;
};

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar

#endif  // KVMATERIALS_KVMATERIALANISOTROPIC2D2ORDER_H
