// The check in Python: check(material), a list of kvMaterialFinding with path, value, reason
// and problem (a kvMaterialFinding.Problem).

#include "materials/kvMaterialCheck.h"

#include "bindings.h"
#include "support.h"

namespace kvpy {

using Nelvar::Kivo::Materials::kvMaterialCheck;
using Nelvar::Kivo::Materials::kvMaterialFinding;

// Registers the finding class, its nested problem enum and the check function on the module. The
// class comes first because the enum is scoped inside it, and both must be registered before a
// call to check can turn its results into Python objects. A call runs the C++ check on the
// material and copies the findings, in the order it yields them, into a new Python list.
void BindCheck(py::module_& m) {
  py::class_<kvMaterialFinding> cls(
      m, "kvMaterialFinding",
      "One finding of check(): the path of the value as the records name it, the value (for a "
      "matrix its smallest eigenvalue), the reason in words and the problem as a "
      "kvMaterialFinding.Problem. Made by check() only.");
  // The values are not exported into the enclosing class, so Python reaches them as
  // kvMaterialFinding.Problem.kOutOfRange and not as kvMaterialFinding.kOutOfRange.
  py::enum_<kvMaterialFinding::Problem>(cls, "Problem")
      .value("kNotFinite", kvMaterialFinding::kNotFinite)
      .value("kBelowAccuracy", kvMaterialFinding::kBelowAccuracy)
      .value("kOutOfRange", kvMaterialFinding::kOutOfRange)
      .value("kNotPositiveDefinite", kvMaterialFinding::kNotPositiveDefinite)
      .value("kNotPositiveSemiDefinite", kvMaterialFinding::kNotPositiveSemiDefinite)
      .value("kLayerCount", kvMaterialFinding::kLayerCount);
  cls.def_property_readonly("path", &kvMaterialFinding::Path)
      .def_property_readonly("value", &kvMaterialFinding::Value)
      .def_property_readonly("reason", &kvMaterialFinding::Reason)
      .def_property_readonly("problem", &kvMaterialFinding::GetProblem)
      .def("__repr__", [](const kvMaterialFinding& f) {
        return "kvMaterialFinding(path='" + f.Path() + "', value=" + ReprReal(f.Value()) +
               ", reason='" + f.Reason() + "')";
      });
  m.def(
      "check",
      [](const kvMaterial& material) {
        py::list findings;
        // Appending a const reference makes pybind11 copy the finding, so the list's objects stay
        // valid after the C++ results are gone.
        for (const kvMaterialFinding& f : kvMaterialCheck::Check(material)) findings.append(f);
        return findings;
      },
      py::arg("material"),
      "The findings about the values the material stores, a list, empty when all are "
      "plausible: values that are not finite, non-zero values below the shared accuracy, "
      "quantities outside their range, stiffness matrices that are not positive definite, "
      "mass matrices that are not positive semi-definite, and a layer count that is not the "
      "length of the layer list. The material is not changed.");
}

}  // namespace kvpy
