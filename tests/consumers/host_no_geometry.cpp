// A host that uses material classes only and names nothing of the geometry library, so a
// linker that drops unused libraries (--as-needed) does not list libkvSpaceR for it: the
// material library must find its sibling by itself. Exits with 0 when every check holds.

#include <cstring>
#include <iostream>
#include <memory>

#include "materials/kvMaterialElastic.h"
#include "materials/kvMaterialsVersion.h"

using namespace Nelvar::Kivo::Materials;

int main() {
  const kvMaterialElastic steel(7.85, 0.05, 0.5, 210.0, 0.3, 1, 0.355);
  const std::unique_ptr<kvMaterial> copy(steel.Clone());
  const bool ok = *copy == steel && copy->Description() == steel.Description() &&
                  std::strcmp(kvMaterialsVersion(), KVMATERIALS_VERSION_STRING) == 0;
  std::cout << (ok ? "host_no_geometry: all checks passed" : "host_no_geometry: FAILED") << "\n";
  return ok ? 0 : 1;
}
