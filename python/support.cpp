#include "support.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace kvpy {

namespace {

// Whether numpy says h holds complex values (a numpy complex scalar or array).
bool IsNumpyComplex(py::handle h) {
  if (!PyObject_HasAttrString(h.ptr(), "dtype")) return false;
  const py::object dtype = py::reinterpret_borrow<py::object>(h).attr("dtype");
  return PyObject_HasAttrString(dtype.ptr(), "kind") &&
         py::str(dtype.attr("kind")).cast<std::string>() == "c";
}

// The test pybind11's own constructor dispatch makes before it skips an object already built.
bool IsInitialised(py::handle self) {
  auto* instance = reinterpret_cast<py::detail::instance*>(self.ptr());
  for (const py::detail::value_and_holder& vh : py::detail::values_and_holders(instance)) {
    if (vh.instance_registered()) return true;
  }
  return false;
}

}  // namespace

std::string TypeName(py::handle h) {
  return Py_TYPE(h.ptr())->tp_name;
}

bool IsBoundClass(py::handle obj) {
  const std::vector<py::detail::type_info*>& bound = py::detail::all_type_info(Py_TYPE(obj.ptr()));
  return bound.size() == 1 && bound.front()->type == Py_TYPE(obj.ptr());
}

std::string SubclassText(py::handle obj) {
  std::string text = "the class " + TypeName(obj) + ", a Python subclass of ";
  const std::vector<py::detail::type_info*>& bound = py::detail::all_type_info(Py_TYPE(obj.ptr()));
  for (std::size_t i = 0; i < bound.size(); ++i) {
    if (i != 0) text += " and ";
    text += bound[i]->type->tp_name;
  }
  return text;
}

const kvMaterial* AsMaterial(py::handle obj) {
  py::detail::make_caster<const kvMaterial*> material;
  if (obj.is_none() || !material.load(obj, false)) return nullptr;
  return py::detail::cast_op<const kvMaterial*>(material);
}

const kvMaterial& MaterialOf(py::handle obj, const std::string& what) {
  const kvMaterial* material = AsMaterial(obj);
  if (material == nullptr) {
    throw py::type_error(what + " must be a kvMaterial, not " + TypeName(obj));
  }
  return *material;
}

void PlaceValue(py::handle obj, const std::type_info& type, void* value, const void* holder) {
  py::detail::type_info* bound = py::detail::get_type_info(type, /*throw_if_missing=*/true);
  if (!PyType_IsSubtype(Py_TYPE(obj.ptr()), bound->type)) {
    throw py::type_error(TypeName(obj) + " is not a " + bound->type->tp_name);
  }
  auto* instance = reinterpret_cast<py::detail::instance*>(obj.ptr());
  py::detail::value_and_holder v_h = instance->get_value_and_holder(bound);
  if (v_h.value_ptr() != nullptr || v_h.holder_constructed()) {
    throw py::type_error(TypeName(obj) + " already holds a value");
  }
  v_h.value_ptr() = value;
  // Registers the object and copies the holder into it, as pybind11's constructors do.
  bound->init_instance(instance, holder);
}

void CloneInto(py::handle target, const kvMaterial& source) {
  const bool known = VisitKind(
      source,
      [target](const auto& kind) {
        typedef std::decay_t<decltype(kind)> K;
        Place(target, Holder<K>(kind.Clone()));
      },
      LibraryKinds());
  if (!known) throw py::type_error("a material of an unexpected kind");
}

py::object CopyOfSubclass(py::handle self, py::handle memo) {
  return py::module_::import("kvmaterials").attr("_copy_subclass")(self, memo);
}

bool IsText(py::handle h) {
  return PyUnicode_Check(h.ptr()) || PyBytes_Check(h.ptr()) || PyByteArray_Check(h.ptr());
}

bool IsSequence(py::handle h) {
  if (IsText(h) || !PySequence_Check(h.ptr())) return false;
  // numpy's 0-d arrays offer the sequence protocol but have no length.
  if (PyObject_HasAttrString(h.ptr(), "ndim")) {
    const py::object ndim = py::reinterpret_borrow<py::object>(h).attr("ndim");
    if (PyLong_Check(ndim.ptr()) && PyLong_AsLong(ndim.ptr()) == 0) return false;
  }
  return true;
}

double ToReal(py::handle h, const std::string& what) {
  if (!IsText(h) && !PyComplex_Check(h.ptr()) && !IsNumpyComplex(h)) {
    const double value = PyFloat_AsDouble(h.ptr());
    if (!(value == -1.0 && PyErr_Occurred())) return value;
    if (!PyErr_ExceptionMatches(PyExc_TypeError)) throw py::error_already_set();
    PyErr_Clear();
  }
  throw py::type_error(what + " must be a real number, not " + TypeName(h));
}

bool ToBool(py::handle h, const std::string& what) {
  if (PyBool_Check(h.ptr())) return h.ptr() == Py_True;
  const std::string type = TypeName(h);
  if (type == "numpy.bool_" || type == "numpy.bool") return PyObject_IsTrue(h.ptr()) == 1;
  throw py::type_error(what + " must be a bool, not " + type);
}

std::size_t LengthOf(py::handle h, const std::string& what, const std::string& expected) {
  const Py_ssize_t size = PySequence_Size(h.ptr());
  if (size < 0) {
    const py::error_already_set error;
    throw py::type_error(what + " must be " + expected +
                         ", but its length cannot be read: " + error.what());
  }
  return static_cast<std::size_t>(size);
}

py::object ItemOf(py::handle h, std::size_t i, const std::string& what) {
  PyObject* item = PySequence_GetItem(h.ptr(), static_cast<Py_ssize_t>(i));
  if (item == nullptr) {
    const py::error_already_set error;
    throw py::value_error(what + "[" + std::to_string(i) + "] cannot be read although len(" + what +
                          ") says it exists: " + error.what());
  }
  return py::reinterpret_steal<py::object>(item);
}

vec3d ToVec3d(py::handle h, const std::string& what) {
  if (py::isinstance<vec3d>(h)) return h.cast<vec3d>();
  if (!IsSequence(h)) {
    throw py::type_error(what + " must be a Vec3d or a sequence of 3 real numbers, not " +
                         TypeName(h));
  }
  const std::array<double, 3> c = ToTerms<3>(h, what);
  return vec3d(c[0], c[1], c[2]);
}

kvMaterialAnisotropic2d2order::LayerList ToLayers(py::handle h, const std::string& what) {
  typedef kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes Layer;
  const std::string expected = "a list of Anisotropic2d2orderAttributes";
  if (!IsSequence(h)) throw py::type_error(what + " must be " + expected + ", not " + TypeName(h));
  const std::size_t size = LengthOf(h, what, expected);
  kvMaterialAnisotropic2d2order::LayerList layers;
  // len() may lie: memory grows with the layers actually read.
  layers.reserve(std::min<std::size_t>(size, 64));
  for (std::size_t i = 0; i < size; ++i) {
    const py::object item = ItemOf(h, i, what);
    if (!py::isinstance<Layer>(item)) {
      throw py::type_error(what + "[" + std::to_string(i) +
                           "] must be an Anisotropic2d2orderAttributes, not " + TypeName(item));
    }
    layers.push_back(item.cast<const Layer&>());
  }
  return layers;
}

py::array_t<double> ReadOnlyArray(const double* data, std::size_t n) {
  py::array_t<double> a(static_cast<py::ssize_t>(n));
  std::copy(data, data + n, a.mutable_data());
  a.attr("setflags")(py::arg("write") = false);
  return a;
}

std::string ReprReal(double v) {
  return py::repr(py::float_(v));
}

void RefuseSecondInit(py::handle cls) {
  const py::object original = cls.attr("__init__");
  const std::string name = py::str(cls.attr("__name__"));
  const std::string doc = py::str(original.attr("__doc__"));
  cls.attr("__init__") = py::cpp_function(
      [original, name](py::handle self, const py::args& args, const py::kwargs& kwargs) {
        if (IsInitialised(self)) {
          throw py::type_error(name +
                               ".__init__() called on an object already built: build a "
                               "new " +
                               name + " instead");
        }
        original(self, *args, **kwargs);
      },
      // Not named __init__: pybind11 would then skip it on a built object, as it skips the
      // original.
      py::name("checked_init"), py::is_method(cls), py::doc(doc.c_str()));
}

}  // namespace kvpy
