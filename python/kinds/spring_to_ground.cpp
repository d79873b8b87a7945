#include "bindings.h"
#include "support.h"

namespace kvpy {

using Nelvar::Kivo::Materials::kvMaterialSpringToGround;

void BindSpringToGround(py::module_& m) {
  constexpr std::size_t kTerms = kvMaterialSpringToGround::kTermCount;
  auto cls = BindKind<kvMaterialSpringToGround, kvStandardMaterial>(
      m, "kvMaterialSpringToGround",
      "The property set of a spring to ground: 21 stiffness terms in the order given.");
  cls.def(py::init([](long ndof, const py::object& k) {
            if (k.is_none()) return new kvMaterialSpringToGround(ndof, nullptr);
            const std::array<double, kTerms> terms = ToTerms<kTerms>(k, "k");
            return new kvMaterialSpringToGround(ndof, terms.data());
          }),
          py::arg("ndof"), py::arg("k"), "k: 21 real numbers, or None for zeros.")
      .def_property_readonly("Ndof", &kvMaterialSpringToGround::Ndof)
      .def_property_readonly(
          "K", [](const kvMaterialSpringToGround& self) { return ReadOnlyArray(self.K(), kTerms); },
          "The 21 terms, a read-only copy.")
      .attr("kTermCount") = static_cast<int>(kTerms);
  RefuseSecondInit(cls);
}

}  // namespace kvpy
