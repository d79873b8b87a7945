#include "support.h"

#include <algorithm>
#include <cstring>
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

bool IsText(py::handle h) {
  return PyUnicode_Check(h.ptr()) || PyBytes_Check(h.ptr()) || PyByteArray_Check(h.ptr());
}

bool IsSequence(py::handle h) {
  if (PyList_CheckExact(h.ptr()) || PyTuple_CheckExact(h.ptr())) return true;
  if (py::detail::npy_api::get().PyArray_Check_(h.ptr())) {
    return py::detail::array_proxy(h.ptr())->nd != 0;
  }
  if (IsText(h) || !PySequence_Check(h.ptr())) return false;
  // numpy's 0-d arrays offer the sequence protocol but have no length, and so may other
  // arrays that say so by an ndim of 0. A buffer (array('d'), a memoryview) tells its
  // dimensions itself, sparing the lookup of ndim, which raises and clears AttributeError
  // when there is none and costs more than reading the terms.
  if (PyObject_CheckBuffer(h.ptr())) {
    Py_buffer view;
    if (PyObject_GetBuffer(h.ptr(), &view, PyBUF_STRIDES) == 0) {
      const bool dimensions = view.ndim != 0;
      PyBuffer_Release(&view);
      return dimensions;
    }
    PyErr_Clear();
  }
  if (PyObject_HasAttrString(h.ptr(), "ndim")) {
    const py::object ndim = py::reinterpret_borrow<py::object>(h).attr("ndim");
    if (PyLong_Check(ndim.ptr()) && PyLong_AsLong(ndim.ptr()) == 0) return false;
  }
  return true;
}

std::string Where::Text() const {
  std::string text = name;
  if (row >= 0) text += "[" + std::to_string(row) + "]";
  if (column >= 0) text += "[" + std::to_string(column) + "]";
  return text;
}

double ToRealOther(py::handle h, const Where& where) {
  if (!IsText(h) && !PyComplex_Check(h.ptr()) && !IsNumpyComplex(h)) {
    const double value = PyFloat_AsDouble(h.ptr());
    if (!(value == -1.0 && PyErr_Occurred())) return value;
    if (!PyErr_ExceptionMatches(PyExc_TypeError)) throw py::error_already_set();
    PyErr_Clear();
  }
  throw py::type_error(where.Text() + " must be a real number, not " + TypeName(h));
}

bool ToBool(py::handle h, const Where& where) {
  if (PyBool_Check(h.ptr())) return h.ptr() == Py_True;
  const std::string type = TypeName(h);
  if (type == "numpy.bool_" || type == "numpy.bool") return PyObject_IsTrue(h.ptr()) == 1;
  throw py::type_error(where.Text() + " must be a bool, not " + type);
}

namespace {

// numpy's native float64, made once: it lives as long as the module.
const py::dtype& DoubleType() {
  static const py::dtype* const type = new py::dtype(py::dtype::of<double>());
  return *type;
}

// Whether a buffer format names one native double.
bool IsNativeDouble(const char* format) {
  if (format == nullptr) return false;
  if (*format == '@' || *format == '=') {
    ++format;
  } else if (*format == (PY_BIG_ENDIAN ? '>' : '<')) {
    ++format;
  }
  return format[0] == 'd' && format[1] == '\0';
}

// Copies a one-dimensional buffer of n native doubles into out and returns true; false, with
// out unchanged, for any other buffer (the caller reads its items instead). ValueError for a
// buffer of doubles of another length.
bool ReadDoubleBuffer(PyObject* o, const char* what, std::size_t n, double* out) {
  Py_buffer view;
  if (PyObject_GetBuffer(o, &view, PyBUF_STRIDES | PyBUF_FORMAT) != 0) {
    PyErr_Clear();
    return false;
  }
  const bool doubles =
      view.ndim == 1 && view.itemsize == sizeof(double) && IsNativeDouble(view.format);
  const std::size_t size = doubles ? static_cast<std::size_t>(view.shape[0]) : 0;
  if (doubles && size == n) {
    const char* p = static_cast<const char*>(view.buf);
    for (std::size_t i = 0; i < n; ++i) {
      std::memcpy(out + i, p + static_cast<Py_ssize_t>(i) * view.strides[0], sizeof(double));
    }
  }
  PyBuffer_Release(&view);
  if (doubles && size != n) {
    throw py::value_error(std::string(what) + " must hold exactly " + std::to_string(n) +
                          " values, got " + std::to_string(size));
  }
  return doubles;
}

// The same for a one-dimensional numpy array of native doubles, read without the buffer
// protocol, whose export costs more than the copy.
bool ReadDoubleArray(PyObject* o, const char* what, std::size_t n, double* out) {
  const py::detail::npy_api& numpy = py::detail::npy_api::get();
  if (!numpy.PyArray_Check_(o)) return false;
  const py::detail::PyArray_Proxy* a = py::detail::array_proxy(o);
  if (a->nd != 1 || !numpy.PyArray_EquivTypes_(a->descr, DoubleType().ptr())) return false;
  const auto size = static_cast<std::size_t>(a->dimensions[0]);
  if (size != n) {
    throw py::value_error(std::string(what) + " must hold exactly " + std::to_string(n) +
                          " values, got " + std::to_string(size));
  }
  const char* p = a->data;
  for (std::size_t i = 0; i < n; ++i) {
    std::memcpy(out + i, p + static_cast<Py_ssize_t>(i) * a->strides[0], sizeof(double));
  }
  return true;
}

}  // namespace

void ReadTerms(py::handle h, const char* what, std::size_t n, double* out) {
  PyObject* o = h.ptr();
  const auto wrong_length = [&](std::size_t size) {
    return py::value_error(std::string(what) + " must hold exactly " + std::to_string(n) +
                           " values, got " + std::to_string(size));
  };
  if (PyTuple_CheckExact(o)) {
    if (static_cast<std::size_t>(PyTuple_GET_SIZE(o)) != n) {
      throw wrong_length(static_cast<std::size_t>(PyTuple_GET_SIZE(o)));
    }
    for (std::size_t i = 0; i < n; ++i) {
      out[i] = ToReal(PyTuple_GET_ITEM(o, static_cast<Py_ssize_t>(i)),
                      Where{what, static_cast<std::ptrdiff_t>(i)});
    }
    return;
  }
  if (PyList_CheckExact(o)) {
    if (static_cast<std::size_t>(PyList_GET_SIZE(o)) != n) {
      throw wrong_length(static_cast<std::size_t>(PyList_GET_SIZE(o)));
    }
    for (std::size_t i = 0; i < n; ++i) {
      // The __float__ of an item may change the list: the length is checked again for each
      // item, and an item that is no float is held while it is converted.
      if (static_cast<std::size_t>(PyList_GET_SIZE(o)) <= i) {
        throw py::value_error(std::string(what) + "[" + std::to_string(i) +
                              "] cannot be read although len(" + what + ") said it exists");
      }
      PyObject* item = PyList_GET_ITEM(o, static_cast<Py_ssize_t>(i));
      if (PyFloat_Check(item)) {
        out[i] = PyFloat_AS_DOUBLE(item);
      } else {
        out[i] = ToReal(py::reinterpret_borrow<py::object>(item),
                        Where{what, static_cast<std::ptrdiff_t>(i)});
      }
    }
    return;
  }
  if (ReadDoubleArray(o, what, n, out)) return;
  // A buffer of one dimension (never text) is a sequence: its doubles are read whole.
  if (!IsText(h) && PyObject_CheckBuffer(o) && ReadDoubleBuffer(o, what, n, out)) return;
  const std::string expected = "a sequence of " + std::to_string(n) + " real numbers";
  if (!IsSequence(h)) {
    throw py::type_error(std::string(what) + " must be " + expected + ", not " + TypeName(h));
  }
  const std::size_t size = LengthOf(h, what, expected);
  if (size != n) throw wrong_length(size);
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = ToReal(ItemOf(h, i, what), Where{what, static_cast<std::ptrdiff_t>(i)});
  }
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

void AssignStandard(kvStandardMaterial& m, double density, double damp, double alpha) {
  static_cast<kvStandardMaterial&>(m) = kvMaterialElastic(density, damp, alpha, 0.0, 0.0, 0L, 0.0);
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

namespace {

// object.__dict__["__class__"], set once with the guards; never released.
PyObject* object_class = nullptr;

PyObject* GetClass(PyObject* self, void*) {
  PyObject* type = reinterpret_cast<PyObject*>(Py_TYPE(self));
  Py_INCREF(type);
  return type;
}

int SetClass(PyObject* self, PyObject* value, void*) {
  try {
    auto* const base = reinterpret_cast<PyTypeObject*>(py::detail::get_internals().instance_base);
    if (value != nullptr && PyType_Check(value)) {
      auto* to = reinterpret_cast<PyTypeObject*>(value);
      if (!PyType_IsSubtype(to, base) ||
          py::detail::all_type_info(to) != py::detail::all_type_info(Py_TYPE(self))) {
        PyErr_Format(PyExc_TypeError,
                     "__class__ assignment: '%s' objects hold a value of another C++ class "
                     "than '%s' objects",
                     to->tp_name, Py_TYPE(self)->tp_name);
        return -1;
      }
    }
    // object's own __class__ then applies CPython's rules (layout, deallocator, deletion).
    return Py_TYPE(object_class)->tp_descr_set(object_class, self, value);
  } catch (py::error_already_set& e) {
    e.restore();
  } catch (const std::exception& e) {
    PyErr_SetString(PyExc_RuntimeError, e.what());
  }
  return -1;
}

PyGetSetDef class_getset = {"__class__", &GetClass, &SetClass,
                            "The class of the object: only another Python class of the same "
                            "bound bases may be assigned.",
                            nullptr};

// What pybind11 calls for the memory of the value of an object that holds none, to give the
// binding as the object's value, uninitialised.
void* NoValue(std::size_t) {
  throw py::type_error("the object holds no value: its __init__ was not called");
}

void GuardScope(PyObject* dict, std::vector<PyObject*>& seen) {
  PyObject* key = nullptr;
  PyObject* value = nullptr;
  std::vector<PyTypeObject*> classes;
  for (Py_ssize_t at = 0; PyDict_Next(dict, &at, &key, &value);) {
    if (!PyType_Check(value)) continue;
    auto* type = reinterpret_cast<PyTypeObject*>(value);
    py::detail::type_info* info = py::detail::get_type_info(type);
    if (info == nullptr || info->type != type) continue;
    if (std::find(seen.begin(), seen.end(), value) != seen.end()) continue;
    seen.push_back(value);
    classes.push_back(type);
    info->operator_new = &NoValue;
  }
  // Changed after the walk, so that no dict changes while it is walked.
  for (PyTypeObject* type : classes) {
    const py::object descriptor =
        py::reinterpret_steal<py::object>(PyDescr_NewGetSet(type, &class_getset));
    // Into the class's dict, as a class statement puts it: setting the attribute of the class
    // would set the class's own class.
    if (!descriptor || PyDict_SetItemString(type->tp_dict, "__class__", descriptor.ptr()) != 0) {
      throw py::error_already_set();
    }
    PyType_Modified(type);
    GuardScope(type->tp_dict, seen);
  }
}

}  // namespace

void GuardClasses(py::handle scope) {
  if (object_class == nullptr) {
    const py::object object = py::module_::import("builtins").attr("object");
    object_class = object.attr("__dict__")["__class__"].cast<py::object>().release().ptr();
  }
  std::vector<PyObject*> seen;
  GuardScope(py::getattr(scope, "__dict__").ptr(), seen);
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
