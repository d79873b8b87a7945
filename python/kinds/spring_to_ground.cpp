#include "bindings.h"
#include "support.h"

namespace kvpy {

using Nelvar::Kivo::Materials::kvMaterialSpringToGround;

void BindSpringToGround(py::module_& m) {
  constexpr std::size_t kTerms = kvMaterialSpringToGround::kTermCount;
  auto cls = BindKind<kvMaterialSpringToGround, kvStandardMaterial>(
      m, "kvMaterialSpringToGround",
      "The property set of a spring to ground: 21 stiffness terms in the order given.");
  cls.def(py::init([](long ndof, const py::object& k, const py::object& density,
                      const py::object& damp, const py::object& alpha) {
            std::array<double, kTerms> terms{};
            if (!k.is_none()) terms = ToTerms<kTerms>(k, "k");
            return new kvMaterialSpringToGround(ToReal(density, "density"), ToReal(damp, "damp"),
                                                ToReal(alpha, "alpha"), ndof,
                                                k.is_none() ? nullptr : terms.data());
          }),
          py::arg("ndof"), py::arg("k"), py::arg("density") = 0.0, py::arg("damp") = 0.0,
          py::arg("alpha") = 0.0, "k: 21 real numbers, or None for zeros.")
      .def_property_readonly("Ndof", &kvMaterialSpringToGround::Ndof)
      .def_property_readonly(
          "K", [](const kvMaterialSpringToGround& self) { return ReadOnlyArray(self.K(), kTerms); },
          "The 21 terms, a read-only copy.")
      .attr("kTermCount") = static_cast<int>(kTerms);
  RefuseSecondInit(cls);
}

}  // namespace kvpy
