#include "bindings.h"
#include "support.h"

namespace kvpy {

using Nelvar::Kivo::Materials::kvMaterialGeneralSpring;

void BindGeneralSpring(py::module_& m) {
  constexpr std::size_t kTerms = kvMaterialGeneralSpring::kTermCount;
  auto cls = BindKind<kvMaterialGeneralSpring, kvMaterial>(
      m, "kvMaterialGeneralSpring",
      "The property set of a general two-node spring: 78 stiffness terms in the order given.");
  cls.def(py::init([](long matknd, long ndof1, long ndof2, const py::object& k) {
            if (k.is_none()) return new kvMaterialGeneralSpring(matknd, ndof1, ndof2, nullptr);
            const std::array<double, kTerms> terms = ToTerms<kTerms>(k, "k");
            return new kvMaterialGeneralSpring(matknd, ndof1, ndof2, terms.data());
          }),
          py::arg("matknd"), py::arg("ndof1"), py::arg("ndof2"), py::arg("k"),
          "k: 78 real numbers, or None for zeros.")
      .def_property_readonly("Matknd", &kvMaterialGeneralSpring::Matknd)
      .def_property_readonly("Ndof1", &kvMaterialGeneralSpring::Ndof1)
      .def_property_readonly("Ndof2", &kvMaterialGeneralSpring::Ndof2)
      .def_property_readonly(
          "K", [](const kvMaterialGeneralSpring& self) { return ReadOnlyArray(self.K(), kTerms); },
          "The 78 terms, a read-only copy.")
      .attr("kTermCount") = static_cast<int>(kTerms);
  RefuseSecondInit(cls);
}

}  // namespace kvpy
