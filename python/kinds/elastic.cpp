#include "bindings.h"
#include "support.h"

namespace kvpy {

using Nelvar::Kivo::Materials::kvMaterialElastic;
using Nelvar::Kivo::Space::matrix2d;

namespace {

// A method giving one of the material's stiffness matrices as a new array.
template <std::size_t N>
auto Stiffness(bool (kvMaterialElastic::*stiffness)(matrix2d<N, N, double>&) const) {
  return [stiffness](const kvMaterialElastic& self) {
    matrix2d<N, N, double> c;
    (self.*stiffness)(c);
    return MatrixArray(c);
  };
}

}  // namespace

void BindElastic(py::module_& m) {
  auto cls = BindKind<kvMaterialElastic, kvStandardMaterial>(
      m, "kvMaterialElastic",
      "The isotropic elastic material. 'yield' is a Python keyword: its argument is yield_.");
  cls.def(py::init([](const py::object& density, const py::object& damp, const py::object& alpha,
                      const py::object& young, const py::object& poisson, long iyld,
                      const py::object& yield) {
            return new kvMaterialElastic(ToReal(density, "density"), ToReal(damp, "damp"),
                                         ToReal(alpha, "alpha"), ToReal(young, "young"),
                                         ToReal(poisson, "poisson"), iyld, ToReal(yield, "yield_"));
          }),
          py::arg("density"), py::arg("damp"), py::arg("alpha"), py::arg("young"),
          py::arg("poisson"), py::arg("iyld"), py::arg("yield_"))
      .def_property_readonly("Young", &kvMaterialElastic::Young)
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
  RefuseSecondInit(cls);
}

}  // namespace kvpy
