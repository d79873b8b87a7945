// The Python module kvmaterials: the material kinds of libkvMaterialsR, the shared accuracy
// and vec3d, for scripts and notebooks. Each part binds its classes (bindings.h); the
// conventions they share are in support.h.

#include <pybind11/pybind11.h>

#include "bindings.h"
#include "materials/kvMaterialsVersion.h"

PYBIND11_MODULE(kvmaterials, m) {
  m.doc() =
      "The material and property definitions of libkvMaterialsR: seven kinds that compare "
      "within one shared accuracy, order exactly, describe themselves and convert.";
  m.attr("__version__") = Nelvar::Kivo::Materials::kvMaterialsVersion();

  kvpy::BindSpace(m);
  kvpy::BindMaterials(m);
  kvpy::BindElasticity(m);
  kvpy::BindElastic(m);
  kvpy::BindAnisotropic2d1order(m);
  kvpy::BindAnisotropic2d2order(m);
  kvpy::BindIsotropicShear(m);
  kvpy::BindGeneralSpring(m);
  kvpy::BindSpringToGround(m);
  kvpy::BindMass(m);
  kvpy::BindCatalog(m);
  kvpy::BindRecords(m);
}
