#include <algorithm>

#include "bindings.h"
#include "support.h"

namespace kvpy {

using Nelvar::Kivo::Materials::kvMaterialMass;
using Nelvar::Kivo::Space::matrix2d;

void BindMass(py::module_& m) {
  constexpr std::size_t kTerms = kvMaterialMass::kTermCount;
  auto cls = BindKind<kvMaterialMass, kvMaterial>(
      m, "kvMaterialMass",
      "The property set of a point mass: a symmetric mass matrix held as 21 packed terms, the "
      "upper triangle row by row.");
  cls.def(py::init([](long ndof, const py::object& mass) {
            if (IsSequence(mass)) {
              std::array<double, kTerms> terms = ToTerms<kTerms>(mass, "mass");
              return new kvMaterialMass(ndof, terms.data());
            }
            if (mass.is_none() || IsText(mass)) {
              throw py::type_error(
                  "mass must be a real number or a sequence of 21 real numbers, not " +
                  TypeName(mass));
            }
            return new kvMaterialMass(ndof, ToReal(mass, "mass"));
          }),
          py::arg("ndof"), py::arg("mass"),
          "mass: a scalar, placed on the first three diagonal elements, or the 21 packed terms.")
      .def_property_readonly("Ndof", &kvMaterialMass::Ndof)
      .def_property_readonly(
          "Mass", [](const kvMaterialMass& self) { return ReadOnlyArray(self.Mass(), kTerms); },
          "The 21 packed terms, a read-only copy.")
      .def(
          "set_mass_matrix",
          [](kvMaterialMass& self, const py::object& mass) {
            std::array<double, kTerms> terms = ToTerms<kTerms>(mass, "mass");
            self.SetMassMatrix(terms.data());
          },
          py::arg("mass"), "Replaces the 21 packed terms; the count stays.")
      .def(
          "get_full_mass_matrix",
          [](const kvMaterialMass& self) {
            matrix2d<6, 6, double> full;  // zeros outside the block the count covers
            self.GetFullMassMatrix(full);
            py::array_t<double> a({6, 6});
            std::copy(full.data(), full.data() + 36, a.mutable_data());
            return a;
          },
          "The expanded 6 x 6 matrix, both triangles; zero outside the top-left block of the "
          "count.")
      .attr("kTermCount") = static_cast<int>(kTerms);
  RefuseSecondInit(cls);
}

}  // namespace kvpy
