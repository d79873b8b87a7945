#ifndef KVMATERIALS_KVSTANDARDMATERIAL_H
#define KVMATERIALS_KVSTANDARDMATERIAL_H

#include "materials/kvMaterial.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

// The abstract base of the kinds that carry density, damping and alpha coefficient (the
// continuum kinds and the spring to ground). Any double is stored unchanged.
//
// Assignment works at three levels: through kvMaterial& nothing is copied; through
// kvStandardMaterial& the virtual assignment below copies these three values and nothing
// else, even between two objects of the same richer kind; a kind's own assignment copies all
// of its values.
// Each kind's own assignment hides the base assignments on purpose (see operator= below);
// g++ reports such hiding (-Woverloaded-virtual) at the base declaration.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
class KVMATERIALS_EXPORT kvStandardMaterial : public kvMaterial {
 public:
  kvStandardMaterial();
  kvStandardMaterial(const double& density, const double& damp, const double& alpha);
  kvStandardMaterial(const kvStandardMaterial& other);
  ~kvStandardMaterial() override;

  using kvMaterial::operator=;
  using kvMaterial::operator==;
  using kvMaterial::operator<;

  // Copies density, damping and alpha; assigning an object to itself changes nothing. Hidden
  // on purpose by each kind's own assignment, as kvMaterial's is.
  virtual kvStandardMaterial& operator=(const kvStandardMaterial& other);

  const double& Density() const { return m_density; }
  const double& Damp() const { return m_damp; }
  const double& Alpha() const { return m_alpha; }

  // The same as through kvMaterial&: the virtual operator== and operator< of the actual
  // class of *this, so that a result never depends on the static type of the operands.
  bool operator==(const kvStandardMaterial& other) const;
  bool operator<(const kvStandardMaterial& other) const;

 private:
  double m_density;
  double m_damp;
  double m_alpha;
};
#pragma GCC diagnostic pop

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar

#endif  // KVMATERIALS_KVSTANDARDMATERIAL_H
