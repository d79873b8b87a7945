/*
 * Binds the elastic material class to Python. A description struct gives the readers that take
 * each constructor value back out of a material and a Build that passes the same values, in the
 * same order, to whatever makes the object; Construction is bound from that pair. The bind
 * function then adds the read-only properties and the derived moduli and matrices. The matrix
 * methods pass through one adaptor, because the library fills a matrix argument where Python
 * expects a returned value.
 */
#include "bindings.h"
#include "construct.h"
#include "support.h"

namespace kvpy {

using Nelvar::Kivo::Space::matrix2d;

namespace {

// A method giving one of the material's stiffness matrices as a new array.
template <std::size_t N>
auto Stiffness(bool (kvMaterialElastic::*stiffness)(matrix2d<N, N, double>&) const) {
  // The member pointer is captured by value, so the lambda stays usable after Stiffness has
  // returned.
  return [stiffness](const kvMaterialElastic& self) {
    matrix2d<N, N, double> c;
    (self.*stiffness)(c);
    return MatrixArray(c);
  };
}

struct Elastic {
  typedef kvMaterialElastic T;
  static auto Fields() {
    // Iyld is the one whole number here, so it is described as a Count to match the long that
    // Build takes.
    return std::make_tuple(Real<T>{"density", [](const T& m) { return m.Density(); }},
                           Real<T>{"damp", [](const T& m) { return m.Damp(); }},
                           Real<T>{"alpha", [](const T& m) { return m.Alpha(); }},
                           Real<T>{"young", [](const T& m) { return m.Young(); }},
                           Real<T>{"poisson", [](const T& m) { return m.Poisson(); }},
                           Count<T>{"iyld", [](const T& m) { return m.Iyld(); }},
                           Real<T>{"yield_", [](const T& m) { return m.GetYield(); }});
  }
  // Make is supplied by the caller, so Build settles only which value goes where and leaves the
  // way the object is created and held to Make.
  template <class Make>
  static auto Build(Make&& make, double density, double damp, double alpha, double young,
                    double poisson, long iyld, double yield) {
    return make(density, damp, alpha, young, poisson, iyld, yield);
  }
};

}  // namespace

void BindElastic(py::module_& m) {
  auto cls = BindKind<kvMaterialElastic, kvStandardMaterial>(
      m, "kvMaterialElastic",
      "The isotropic elastic material. 'yield' is a Python keyword: its argument is yield_.");
  Construction<Elastic>::Bind(cls);
  // These four have no setter: another Young or Poisson needs a new material, while density,
  // damping and alpha can be set through kvStandardMaterial.
  cls.def_property_readonly("Young", &kvMaterialElastic::Young)
      .def_property_readonly("Poisson", &kvMaterialElastic::Poisson)
      .def_property_readonly("Iyld", &kvMaterialElastic::Iyld)
      .def_property_readonly("GetYield", &kvMaterialElastic::GetYield)
      .def("shear_modulus", &kvMaterialElastic::ShearModulus,
           "G of Young and Poisson, as the module's function of the same name gives it.")
      .def("bulk_modulus", &kvMaterialElastic::BulkModulus,
           "K of Young and Poisson, as the module's function of the same name gives it.")
      .def("lame_lambda", &kvMaterialElastic::LameLambda,
           "Lame's lambda of Young and Poisson, as the module's function of the same name gives "
           "it.")
      .def("isotropic_stiffness_3d", Stiffness<6>(&kvMaterialElastic::IsotropicStiffness3d),
           "The 6 x 6 stiffness of Young and Poisson, as the module's function of the same name "
           "gives it.")
      .def("plane_strain_stiffness", Stiffness<3>(&kvMaterialElastic::PlaneStrainStiffness),
           "The 3 x 3 plane-strain stiffness, as the module's function of the same name gives "
           "it.")
      .def("plane_stress_stiffness", Stiffness<3>(&kvMaterialElastic::PlaneStressStiffness),
           "The 3 x 3 plane-stress stiffness, as the module's function of the same name gives "
           "it.");
}

}  // namespace kvpy
