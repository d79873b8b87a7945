#include "bindings.h"
#include "support.h"

namespace kvpy {

using Nelvar::Kivo::Materials::kvMaterialElastic;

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
      .def_property_readonly("GetYield", &kvMaterialElastic::GetYield);
  RefuseSecondInit(cls);
}

}  // namespace kvpy
