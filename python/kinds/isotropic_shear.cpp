#include <boost/pointer_cast.hpp>

#include "bindings.h"
#include "support.h"

namespace kvpy {

using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d1order;
using Nelvar::Kivo::Materials::kvMaterialIsotropicShear;

namespace {

// The material the conversion hands back through its base, as the Python object of its kind,
// sharing ownership with the library's pointer.
py::object ToPython(const Holder<kvMaterial>& material) {
  if (const Holder<kvMaterialAnisotropic2d1order> a =
          boost::dynamic_pointer_cast<kvMaterialAnisotropic2d1order>(material)) {
    return py::cast(a);
  }
  if (const Holder<kvMaterialAnisotropic2d2order> a =
          boost::dynamic_pointer_cast<kvMaterialAnisotropic2d2order>(material)) {
    return py::cast(a);
  }
  throw py::type_error("the conversion returned a material of an unexpected kind");
}

}  // namespace

void BindIsotropicShear(py::module_& m) {
  auto cls = BindKind<kvMaterialIsotropicShear, kvStandardMaterial>(
      m, "kvMaterialIsotropicShear",
      "The isotropic material with axial reduction, which converts into an anisotropic one.");
  cls.def(py::init([](const py::object& density, const py::object& damp, const py::object& alpha,
                      const py::object& young, const py::object& poisson,
                      const py::object& axialReduction, const py::object& secondOrder) {
            return new kvMaterialIsotropicShear(
                ToReal(density, "density"), ToReal(damp, "damp"), ToReal(alpha, "alpha"),
                ToReal(young, "young"), ToReal(poisson, "poisson"),
                ToReal(axialReduction, "axialReduction"), ToBool(secondOrder, "secondOrder"));
          }),
          py::arg("density"), py::arg("damp"), py::arg("alpha"), py::arg("young"),
          py::arg("poisson"), py::arg("axialReduction"), py::arg("secondOrder"))
      .def_property_readonly("Young", &kvMaterialIsotropicShear::Young)
      .def_property_readonly("Poisson", &kvMaterialIsotropicShear::Poisson)
      .def_property_readonly("AxialReduction", &kvMaterialIsotropicShear::AxialReduction)
      .def_property_readonly("SecondOrder", &kvMaterialIsotropicShear::SecondOrder,
                             "True when the material converts to the second order.")
      .def(
          "create_anisotropic_material_with_axes",
          [](const kvMaterialIsotropicShear& self, const py::object& axes) {
            return ToPython(self.CreateAnisotropicMaterialWithAxes(ToVec3d(axes, "axes")));
          },
          py::arg("axes"),
          "A new kvMaterialAnisotropic2d1order (first order) or kvMaterialAnisotropic2d2order "
          "(second order, one layer) with these axes, this density, damping and alpha, shared "
          "with the library's result.");
  RefuseSecondInit(cls);
}

}  // namespace kvpy
