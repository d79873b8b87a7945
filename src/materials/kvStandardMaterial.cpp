#include "materials/kvStandardMaterial.h"

#include "detail/kvComparison.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

kvStandardMaterial::kvStandardMaterial() : m_density(0.0), m_damp(0.0), m_alpha(0.0) {}

kvStandardMaterial::kvStandardMaterial(const double& density, const double& damp,
                                       const double& alpha)
    : m_density(density), m_damp(damp), m_alpha(alpha) {}

kvStandardMaterial::kvStandardMaterial(const kvStandardMaterial& other) = default;

kvStandardMaterial::~kvStandardMaterial() = default;

kvStandardMaterial& kvStandardMaterial::operator=(const kvStandardMaterial& other) {
  if (this != &other) {
    m_density = other.m_density;
    m_damp = other.m_damp;
    m_alpha = other.m_alpha;
  }
  return *this;
}

bool kvStandardMaterial::operator==(const kvStandardMaterial& other) const {
  return detail::StandardEqual(*this, other);
}

bool kvStandardMaterial::operator<(const kvStandardMaterial& other) const {
  return detail::FieldOrder().ByStandard(*this, other).Less();
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
