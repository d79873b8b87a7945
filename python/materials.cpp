// The two abstract bases.

#include <pybind11/eval.h>

#include "bindings.h"
#include "construct.h"
#include "support.h"

namespace kvpy {

// Has to run before the kinds and the records are bound: pybind11 needs a base class registered
// before its derived ones, and the records part looks up kvMaterial and _state_of in the module.
void BindMaterials(py::module_& m) {
  // No constructor is bound, so Python cannot create a bare kvMaterial.
  py::class_<kvMaterial, Holder<kvMaterial>> material(
      m, "kvMaterial",
      "The abstract material. == holds only between two materials of the same kind whose "
      "values are all equal within the shared accuracy; < is exact and orders different kinds "
      "by kind. Not hashable: equality within a tolerance cannot hash.");
  // With is_operator, an operand of another type gives NotImplemented and no TypeError, so
  // comparing a material with 3 by == is simply False. Only < is bound for ordering: sorted()
  // needs no more, and Python answers a > b by trying b < a, but <= and >= raise TypeError.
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
            // A negative result means that the warning filters turned the warning into an
            // exception. It is already set in Python and has to be passed on, not swallowed.
            if (PyErr_WarnEx(PyExc_DeprecationWarning,
                             "kvMaterial.Description() is deprecated: use description()", 1) < 0) {
              throw py::error_already_set();
            }
            return self.Description();
          },
          "Deprecated: description().");
  // With None here hash() raises TypeError, so a material cannot be a dict key or a member of a
  // set.
  material.attr("__hash__") = py::none();

  m.def(
      "to_arrays",
      [](const py::object& materials) {
        if (!IsSequence(materials)) {
          throw py::type_error("materials must be a sequence of materials, not " +
                               TypeName(materials));
        }
        if (PySequence_Size(materials.ptr()) == 0) {
          throw py::value_error(
              "to_arrays cannot tell the kind of no materials: <Kind>.to_arrays([]) gives the "
              "empty arrays of a kind");
        }
        const py::object first = ItemOf(materials, 0, "materials");
        // Called for its check alone: an item that is no material is reported as materials[0], and
        // not as an object lacking to_arrays.
        MaterialOf(first, "materials[0]");
        // The first item's class picks the kind, and its own to_arrays then handles the whole
        // sequence, the first item included. An object of a Python subclass finds the method by
        // inheritance.
        return py::type::of(first).attr("to_arrays")(materials);
      },
      py::arg("materials"),
      "The values of materials of one kind as numpy arrays of one row per material, under the "
      "keywords of that kind's from_arrays: <Kind>.from_arrays(**to_arrays(ms)) gives "
      "materials identical to ms. TypeError names the first material of another kind.");
  // Used by _copy_subclass below on an object fresh from __new__, whose __init__ has not run, to
  // give it the value of source. The copy is entered in memo before its state is deep-copied, so a
  // state that refers back to the object finds the copy and does not recurse without end.
  m.def("_clone_into",
        [](const py::handle target, const kvMaterial& source) { CloneInto(target.ptr(), source); });
  // The Python state of a Python subclass's object, carried by copy and pickle as they carry
  // any object's: what the class's own __getstate__ gives, or else __dict__ and the slots, and
  // given back through __setstate__, or else into __dict__ and the slots.
  py::exec(R"(
def _state_of(obj):
    if getattr(type(obj), "__getstate__", None) is not getattr(object, "__getstate__", None):
        return obj.__getstate__()
    import copyreg
    state = getattr(obj, "__dict__", None) or None
    slots = {name: getattr(obj, name) for name in copyreg._slotnames(type(obj))
             if hasattr(obj, name)}
    return (state, slots) if slots else state


def _set_state(obj, state):
    setstate = getattr(obj, "__setstate__", None)
    if setstate is not None:
        setstate(state)
        return
    slots = None
    if isinstance(state, tuple) and len(state) == 2:
        state, slots = state
    if state:
        obj.__dict__.update(state)
    for name, value in (slots or {}).items():
        setattr(obj, name, value)


def _copy_subclass(obj, memo):
    """copy.copy (memo None) or copy.deepcopy of an object of a Python subclass of a kind."""
    cls = type(obj)
    new = cls.__new__(cls)
    _clone_into(new, obj)
    if memo is not None:
        memo[id(obj)] = new
    state = _state_of(obj)
    if state is not None:
        if memo is not None:
            import copy
            state = copy.deepcopy(state, memo)
        _set_state(new, state)
    return new
)",
           m.attr("__dict__"));

  py::class_<kvStandardMaterial, kvMaterial, Holder<kvStandardMaterial>> standard(
      m, "kvStandardMaterial",
      "The abstract base of the kinds with density, damping and alpha, which may be set: "
      "each alone, nothing else changes (an anisotropic kind's pairs stay as they are).");
  // AssignStandard takes all three values together, so each setter passes the current ones for the
  // two it leaves alone. With density 7850, damp 0.02 and alpha 0, setting Damp to 0.05 passes
  // 7850, 0.05, 0. The value arrives as a plain object so that ToReal can name the property in its
  // error.
  standard
      .def_property("Density", &kvStandardMaterial::Density,
                    [](kvStandardMaterial& self, const py::object& value) {
                      AssignStandard(self, ToReal(value, "Density"), self.Damp(), self.Alpha());
                    })
      .def_property("Damp", &kvStandardMaterial::Damp,
                    [](kvStandardMaterial& self, const py::object& value) {
                      AssignStandard(self, self.Density(), ToReal(value, "Damp"), self.Alpha());
                    })
      .def_property("Alpha", &kvStandardMaterial::Alpha,
                    [](kvStandardMaterial& self, const py::object& value) {
                      AssignStandard(self, self.Density(), self.Damp(), ToReal(value, "Alpha"));
                    });
}

}  // namespace kvpy
