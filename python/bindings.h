#ifndef KVMATERIALS_PYTHON_BINDINGS_H
#define KVMATERIALS_PYTHON_BINDINGS_H

// The parts of the module kvmaterials, each binding its classes into the module. The module
// calls them in this order: a class is bound before the classes that derive from it.

#include <pybind11/pybind11.h>

#include "materials/kvMaterials.h"

namespace kvpy {

void BindSpace(pybind11::module_& m);       // the accuracy, Vec3d, is_equal (space.cpp)
void BindMaterials(pybind11::module_& m);   // kvMaterial, kvStandardMaterial (materials.cpp)
void BindElasticity(pybind11::module_& m);  // shear_modulus, ..., of numbers (elasticity.cpp)
// One per kind, in kinds/<kind>.cpp.
void BindElastic(pybind11::module_& m);
void BindAnisotropic2d1order(pybind11::module_& m);
void BindAnisotropic2d2order(pybind11::module_& m);
void BindIsotropicShear(pybind11::module_& m);  // after both anisotropic kinds, its results
void BindGeneralSpring(pybind11::module_& m);
void BindSpringToGround(pybind11::module_& m);
void BindMass(pybind11::module_& m);

// The binding of each kind of the library's table (detail/kvKinds.h): the module binds the
// kinds in the table's order, and a kind of the table without a binding does not compile.
template <class K>
struct KindBinding;
#define KV_KIND_BINDING(K, bind)                        \
  template <>                                           \
  struct KindBinding<Nelvar::Kivo::Materials::K> {      \
    static void Bind(pybind11::module_& m) { bind(m); } \
  };
KV_KIND_BINDING(kvMaterialAnisotropic2d1order, BindAnisotropic2d1order)
KV_KIND_BINDING(kvMaterialAnisotropic2d2order, BindAnisotropic2d2order)
KV_KIND_BINDING(kvMaterialElastic, BindElastic)
KV_KIND_BINDING(kvMaterialGeneralSpring, BindGeneralSpring)
KV_KIND_BINDING(kvMaterialIsotropicShear, BindIsotropicShear)
KV_KIND_BINDING(kvMaterialMass, BindMass)
KV_KIND_BINDING(kvMaterialSpringToGround, BindSpringToGround)
#undef KV_KIND_BINDING

// kvMaterialTolerance, equal (tolerance.cpp), after the kinds, before the catalog that takes one
void BindTolerance(pybind11::module_& m);
void BindCatalog(pybind11::module_& m);  // kvMaterialCatalog (catalog.cpp), after the kinds
void BindCheck(pybind11::module_& m);    // check, kvMaterialFinding (check.cpp), after the kinds
void BindRecords(pybind11::module_& m);  // to_record, from_record, ... (records.cpp), last

}  // namespace kvpy

#endif  // KVMATERIALS_PYTHON_BINDINGS_H
