// The Python module kvmaterials: the material kinds of libkvMaterialsR, the shared accuracy
// and vec3d, for scripts and notebooks. Each part binds its classes (bindings.h); the
// conventions they share are in support.h.

#include <pybind11/pybind11.h>

#include "bindings.h"
#include "materials/kvMaterialsVersion.h"
#include "support.h"

namespace kvpy {
namespace {

using namespace Nelvar::Kivo::Materials;

// The isotropic shear kind's conversion returns both anisotropic kinds, which are bound first.
static_assert(detail::kKindIndex<kvMaterialIsotropicShear> >
                      detail::kKindIndex<kvMaterialAnisotropic2d1order> &&
                  detail::kKindIndex<kvMaterialIsotropicShear> >
                      detail::kKindIndex<kvMaterialAnisotropic2d2order>,
              "a class is bound after the classes its methods return");

template <class... K>
void BindKinds(py::module_& m, KindList<K...>) {
  (KindBinding<K>::Bind(m), ...);
}

}  // namespace
}  // namespace kvpy

PYBIND11_MODULE(kvmaterials, m) {
  m.doc() =
      "The material and property definitions of libkvMaterialsR: seven kinds that compare "
      "within one shared accuracy, order exactly, describe themselves and convert.";
  m.attr("__version__") = Nelvar::Kivo::Materials::kvMaterialsVersion();

  kvpy::BindSpace(m);
  kvpy::BindMaterials(m);
  kvpy::BindElasticity(m);
  kvpy::BindKinds(m, kvpy::LibraryKinds());
  kvpy::BindTolerance(m);
  kvpy::BindCatalog(m);
  kvpy::BindCheck(m);
  kvpy::BindRecords(m);
  kvpy::GuardClasses(m);
}
