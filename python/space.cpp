// The shared accuracy, Vec3d and is_equal.

#include "bindings.h"
#include "support.h"

namespace kvpy {

using Nelvar::Kivo::Space::kvSpaceBase;

// Registers on m the functions that read and set the shared accuracy, the Vec3d class, and
// is_equal, which compares numbers or vectors under that accuracy. Vec3d's own operators don't go
// through is_equal. Python arguments of the constructor, set_accuracy and is_equal pass through
// the checked conversions of support.h, so a wrong type raises TypeError naming the argument.
void BindSpace(py::module_& m) {
  m.def(
      "get_accuracy", []() { return kvSpaceBase::Accuracy(); },
      "The shared accuracy of every equality test (kvSpaceBase::m_accuracy).");
  // The conversion runs first, so a refused argument leaves the accuracy as it was.
  m.def(
      "set_accuracy",
      [](const py::object& accuracy) { kvSpaceBase::SetAccuracy(ToReal(accuracy, "accuracy")); },
      py::arg("accuracy"),
      "Sets the shared accuracy for every later equality test, in Python and C++ alike, also "
      "while other threads compare. A value of 0 or below makes no two values equal.");

  py::class_<vec3d> vec(m, "Vec3d",
                        "A vector of three doubles. ==, != and < are exact; < is "
                        "lexicographic on x, y, z. Wherever an axis is asked for, a sequence of "
                        "three numbers is accepted too.");
  vec.def(py::init<>())
      .def(py::init([](const py::object& x, const py::object& y, const py::object& z) {
             // No argument has a default: a call gives all three numbers or none.
             return vec3d(ToReal(x, "x"), ToReal(y, "y"), ToReal(z, "z"));
           }),
           py::arg("x"), py::arg("y"), py::arg("z"))
      .def_readwrite("x", &vec3d::x)
      .def_readwrite("y", &vec3d::y)
      .def_readwrite("z", &vec3d::z)
      .def(
          "__eq__", [](const vec3d& a, const vec3d& b) { return a == b; }, py::is_operator())
      .def(
          "__ne__", [](const vec3d& a, const vec3d& b) { return a != b; }, py::is_operator())
      .def(
          "__lt__", [](const vec3d& a, const vec3d& b) { return a < b; }, py::is_operator())
      .def("__len__", [](const vec3d&) { return 3; })
      .def("__iter__", [](const vec3d& v) { return py::iter(py::make_tuple(v.x, v.y, v.z)); })
      .def("__getitem__",
           [](const vec3d& v, py::ssize_t i) {
             // Negative indices count from the end: -1 becomes 2 and -3 becomes 0, while -4
             // becomes -1 and is refused below, as 3 is.
             if (i < 0) i += 3;
             if (i < 0 || i > 2) throw py::index_error("Vec3d index out of range");
             return i == 0 ? v.x : i == 1 ? v.y : v.z;
           })
      .def("__repr__",
           [](const vec3d& v) {
             // Components appear as Python floats: Vec3d(1, 2, 3) shows as Vec3d(1.0, 2.0, 3.0).
             return "Vec3d(" + ReprReal(v.x) + ", " + ReprReal(v.y) + ", " + ReprReal(v.z) + ")";
           })
      .def("__copy__", [](const vec3d& v) { return v; })
      .def("__deepcopy__", [](const vec3d& v, const py::dict&) { return v; });
  // Mutable, and == is exact on doubles: not hashable.
  vec.attr("__hash__") = py::none();
  // Comes after the constructors, since it wraps the __init__ the class has at this point.
  RefuseSecondInit(vec);

  m.def(
      "is_equal",
      [](const py::object& a, const py::object& b) {
        // One vector or sequence is enough to choose the vector comparison. A number is not spread
        // over three components: is_equal(1.0, (1, 1, 1)) raises TypeError for a. Text is no
        // sequence, so two strings go to ToReal, which refuses them.
        const bool vectors =
            py::isinstance<vec3d>(a) || py::isinstance<vec3d>(b) || IsSequence(a) || IsSequence(b);
        if (!vectors) return Nelvar::Kivo::Space::isEqual(ToReal(a, "a"), ToReal(b, "b"));
        return Nelvar::Kivo::Space::isEqual(ToVec3d(a, "a"), ToVec3d(b, "b"));
      },
      py::arg("a"), py::arg("b"),
      "True iff a and b are equal within the shared accuracy: two real numbers, or two vectors "
      "(a Vec3d or three numbers each) component by component.");
}

}  // namespace kvpy
