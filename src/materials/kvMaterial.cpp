/*
 * Gives the base of the materials an assignment that changes nothing and a != that is the plain
 * negation of ==, so the two agree.
 */
#include "materials/kvMaterial.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

kvMaterial::kvMaterial() = default;

kvMaterial::kvMaterial(const kvMaterial& /*other*/) = default;

kvMaterial::~kvMaterial() = default;

kvMaterial& kvMaterial::operator=(const kvMaterial& /*other*/) {
  return *this;
}

bool kvMaterial::operator!=(const kvMaterial& other) const {
  return !(*this == other);
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
