// Equality under a tolerance in Python: kvMaterialTolerance.relative(r, absolute=0.0) and
// equal(a, b, tolerance).

#include "materials/kvMaterialTolerance.h"

#include "bindings.h"
#include "support.h"

namespace kvpy {

using Nelvar::Kivo::Materials::kvMaterialTolerance;

// Exposes the library's tolerance to Python as a class, and a module function that compares two
// materials under it. Python numbers pass through ToReal together with their argument name before
// they reach the library, and both comparisons end in the tolerance's own Equal. A tolerance is
// created through the static factory, and unpickling goes through the same library call.
void BindTolerance(py::module_& m) {
  py::class_<kvMaterialTolerance> cls(
      m, "kvMaterialTolerance",
      "A tolerance scaled to the values it compares: x and y are equal when x == y or when "
      "|x - y| < max(absolute, relative * max(|x|, |y|)) for the exact values; integers and "
      "flags only when identical; NaN never. Made by kvMaterialTolerance.relative(). "
      "Immutable.");
  // No py::init is bound, so calling the class from Python raises TypeError and this factory is
  // the way in.
  cls.def_static(
         "relative",
         [](const py::object& relative, const py::object& absolute) {
           // No range is tested in the binding; Relative receives both parts as converted.
           return kvMaterialTolerance::Relative(ToReal(relative, "relative"),
                                                ToReal(absolute, "absolute"));
         },
         py::arg("relative"), py::arg("absolute") = 0.0,
         "The tolerance of these parts: relative in [0, 1), absolute finite and at least 0 "
         "(ValueError otherwise). relative(0.0, a) is a bare absolute tolerance.")
      .def_property_readonly("GetRelative", &kvMaterialTolerance::GetRelative)
      .def_property_readonly("GetAbsolute", &kvMaterialTolerance::GetAbsolute)
      .def(
          "equal",
          [](const kvMaterialTolerance& t, const py::object& x, const py::object& y) {
            return t.Equal(ToReal(x, "x"), ToReal(y, "y"));
          },
          py::arg("x"), py::arg("y"), "Whether two real numbers are equal under the tolerance.")
      .def("__repr__",
           [](const kvMaterialTolerance& t) {
             return "kvMaterialTolerance.relative(" + ReprReal(t.GetRelative()) +
                    ", absolute=" + ReprReal(t.GetAbsolute()) + ")";
           })
      // Copies and pickles are made again from the two parts.
      .def(py::pickle(
          [](const kvMaterialTolerance& t) {
            // The order matters: the restoring function reads index 0 as relative and index 1 as
            // absolute.
            return py::make_tuple(t.GetRelative(), t.GetAbsolute());
          },
          [](const py::tuple& parts) {
            // The size is tested before indexing, so a tuple of one or three parts gives
            // ValueError.
            if (parts.size() != 2) throw py::value_error("a kvMaterialTolerance has two parts");
            return kvMaterialTolerance::Relative(ToReal(parts[0], "relative"),
                                                 ToReal(parts[1], "absolute"));
          }));
  // With __hash__ set to None, hash() raises TypeError, so a tolerance cannot be a dict key or a
  // set member.
  cls.attr("__hash__") = py::none();

  m.def(
      "equal",
      [](const py::object& a, const py::object& b, const kvMaterialTolerance& tolerance) {
        // Both arguments are converted before the subclass test, so one that MaterialOf rejects is
        // not hidden by a false result for the other.
        const kvMaterial& ma = MaterialOf(a, "a");
        const kvMaterial& mb = MaterialOf(b, "b");
        // The library cannot know what a Python subclass stores, as it cannot for a C++ host
        // class: such an object is equal to nothing.
        if (!IsBoundClass(a) || !IsBoundClass(b)) return false;
        return tolerance.Equal(ma, mb);
      },
      py::arg("a"), py::arg("b"), py::arg("tolerance"),
      "Whether a and b are interchangeable within the tolerance: both of the same kind and "
      "every value the kind stores equal under it, the order flag, the counts and every layer "
      "(of lists of the same length) included. An object of a Python subclass is equal to "
      "nothing, itself included.");
}

}  // namespace kvpy
