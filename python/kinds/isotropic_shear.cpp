/*
 * Binds the isotropic material with axial reduction and its conversion into an anisotropic one.
 * The description struct lists the readers of the constructor values in the order in which Build
 * passes them on, and the class gets read-only properties on top. The conversion can give either
 * of two kinds, so its result is wrapped by the kind it turns out to have, and both result classes
 * must be bound before this one.
 */
#include "bindings.h"
#include "construct.h"
#include "support.h"

namespace kvpy {

namespace {

struct IsotropicShear {
  typedef kvMaterialIsotropicShear T;
  static auto Fields() {
    // secondOrder is described as a Flag to match the bool of Build; SecondOrder() later reports
    // it as the order the material converts to.
    return std::make_tuple(Real<T>{"density", [](const T& m) { return m.Density(); }},
                           Real<T>{"damp", [](const T& m) { return m.Damp(); }},
                           Real<T>{"alpha", [](const T& m) { return m.Alpha(); }},
                           Real<T>{"young", [](const T& m) { return m.Young(); }},
                           Real<T>{"poisson", [](const T& m) { return m.Poisson(); }},
                           Real<T>{"axialReduction", [](const T& m) { return m.AxialReduction(); }},
                           Flag<T>{"secondOrder", [](const T& m) { return m.SecondOrder(); }});
  }
  template <class Make>
  static auto Build(Make&& make, double density, double damp, double alpha, double young,
                    double poisson, double axialReduction, bool secondOrder) {
    return make(density, damp, alpha, young, poisson, axialReduction, secondOrder);
  }
};

}  // namespace

void BindIsotropicShear(py::module_& m) {
  auto cls = BindKind<kvMaterialIsotropicShear, kvStandardMaterial>(
      m, "kvMaterialIsotropicShear",
      "The isotropic material with axial reduction, which converts into an anisotropic one.");
  Construction<IsotropicShear>::Bind(cls);
  cls.def_property_readonly("Young", &kvMaterialIsotropicShear::Young)
      .def_property_readonly("Poisson", &kvMaterialIsotropicShear::Poisson)
      .def_property_readonly("AxialReduction", &kvMaterialIsotropicShear::AxialReduction)
      .def_property_readonly("SecondOrder", &kvMaterialIsotropicShear::SecondOrder,
                             "True when the material converts to the second order.")
      .def(
          "create_anisotropic_material_with_axes",
          [](const kvMaterialIsotropicShear& self, const py::object& axes) {
            // ToVec3d runs first, so bad axes raise an error under the name axes before the
            // library is called.
            return WrapAny(self.CreateAnisotropicMaterialWithAxes(ToVec3d(axes, "axes")));
          },
          py::arg("axes"),
          "A new kvMaterialAnisotropic2d1order (first order) or kvMaterialAnisotropic2d2order "
          "(second order, one layer) with these axes, this density, damping and alpha, shared "
          "with the library's result.");
}

}  // namespace kvpy
