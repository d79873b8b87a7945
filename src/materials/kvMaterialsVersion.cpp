#include "materials/kvMaterialsVersion.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

const char* kvMaterialsVersion() {
  return KVMATERIALS_VERSION_STRING;
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
