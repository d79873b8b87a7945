// The two abstract bases.

#include "bindings.h"
#include "support.h"

namespace kvpy {

void BindMaterials(py::module_& m) {
  py::class_<kvMaterial, Holder<kvMaterial>> material(
      m, "kvMaterial",
      "The abstract material. == holds only between two materials of the same kind whose "
      "values are all equal within the shared accuracy; < is exact and orders different kinds "
      "by kind. Not hashable: equality within a tolerance cannot hash.");
  material
      .def(
          "__eq__", [](const kvMaterial& a, const kvMaterial& b) { return a == b; },
          py::is_operator())
      .def(
          "__ne__", [](const kvMaterial& a, const kvMaterial& b) { return a != b; },
          py::is_operator())
      .def(
          "__lt__", [](const kvMaterial& a, const kvMaterial& b) { return a < b; },
          py::is_operator())
      .def("__repr__", &kvMaterial::Description)
      .def("__str__", &kvMaterial::Description)
      .def("description", &kvMaterial::Description, "The one-line description text.")
      // The name scripts used before the naming rule; kept for them, with a warning.
      .def(
          "Description",
          [](const kvMaterial& self) {
            if (PyErr_WarnEx(PyExc_DeprecationWarning,
                             "kvMaterial.Description() is deprecated: use description()", 1) < 0) {
              throw py::error_already_set();
            }
            return self.Description();
          },
          "Deprecated: description().");
  material.attr("__hash__") = py::none();

  py::class_<kvStandardMaterial, kvMaterial, Holder<kvStandardMaterial>>(
      m, "kvStandardMaterial", "The abstract base of the kinds with density, damping and alpha.")
      .def_property_readonly("Density", &kvStandardMaterial::Density)
      .def_property_readonly("Damp", &kvStandardMaterial::Damp)
      .def_property_readonly("Alpha", &kvStandardMaterial::Alpha);
}

}  // namespace kvpy
