#include "materials/kvStandardMaterial.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

kvStandardMaterial::kvStandardMaterial() : m_density(0.0), m_damp(0.0), m_alpha(0.0) {}

kvStandardMaterial::kvStandardMaterial(const double& density, const double& damp,
                                       const double& alpha)
    : m_density(density), m_damp(damp), m_alpha(alpha) {}

kvStandardMaterial::kvStandardMaterial(const kvStandardMaterial& other) = default;

kvStandardMaterial::~kvStandardMaterial() = default;

kvStandardMaterial& kvStandardMaterial::operator=(const kvStandardMaterial& other) = default;

// The kinds compare their standard values through detail::EqualValues and
// FieldOrder::ByStandard, which read the accessors, so these two never recurse.
bool kvStandardMaterial::operator==(const kvStandardMaterial& other) const {
  return static_cast<const kvMaterial&>(*this) == static_cast<const kvMaterial&>(other);
}

bool kvStandardMaterial::operator<(const kvStandardMaterial& other) const {
  return static_cast<const kvMaterial&>(*this) < static_cast<const kvMaterial&>(other);
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
