#ifndef KVMATERIALS_PYTHON_SUPPORT_H
#define KVMATERIALS_PYTHON_SUPPORT_H

// What the parts of the module kvmaterials share: the holder, the checked conversions of
// Python arguments, and the binding of records and kinds.
//
// Naming, one rule: classes, constructor keywords and the accessors keep their C++ names, the
// accessors as read-only properties (Density, Young, GetYield, K); every operation is a
// method in snake_case (clone, description, create_anisotropic_material_with_axes,
// get_full_mass_matrix). Python keywords get a trailing underscore (yield_).
//
// Arguments are checked before any library call: a value of the wrong type raises TypeError
// and a sequence of the wrong length ValueError, each naming the argument.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <cstddef>
#include <string>

#include <boost/shared_ptr.hpp>

#include "materials/kvMaterials.h"

PYBIND11_DECLARE_HOLDER_TYPE(T, boost::shared_ptr<T>)

namespace kvpy {

namespace py = pybind11;

using Nelvar::Kivo::Materials::kvMaterial;
using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d2order;
using Nelvar::Kivo::Materials::kvStandardMaterial;
using Nelvar::Kivo::Space::vec3d;

// Every material lives in a boost::shared_ptr holder, so a material that the library hands
// back under shared ownership (the anisotropic conversion) is shared with Python, not copied.
template <class T>
using Holder = boost::shared_ptr<T>;

std::string TypeName(py::handle h);
bool IsText(py::handle h);
// A sequence of values: not text, not a number, not a 0-d array.
bool IsSequence(py::handle h);

// A real number: an int, a bool, a float, or any object with __float__ or __index__ (numpy
// scalars among them). Text is refused, never parsed, and so is a complex number, numpy's
// included. Raises TypeError naming `what`.
double ToReal(py::handle h, const std::string& what);

// A bool or a numpy bool, nothing else (not None, not a number). Raises TypeError naming `what`.
bool ToBool(py::handle h, const std::string& what);

// The length of a sequence argument. A TypeError naming `what` when it has none (a 0-d array,
// a number) or when len() fails.
std::size_t LengthOf(py::handle h, const std::string& what, const std::string& expected);

// Item i of a sequence argument whose len() was at least i + 1: a ValueError naming `what`
// when it cannot be read (a len() that lies).
py::object ItemOf(py::handle h, std::size_t i, const std::string& what);

// Exactly N real numbers from a sequence (a list, a tuple, a one-dimensional numpy array).
template <std::size_t N>
std::array<double, N> ToTerms(py::handle h, const std::string& what) {
  const std::string expected = "a sequence of " + std::to_string(N) + " real numbers";
  if (!IsSequence(h)) throw py::type_error(what + " must be " + expected + ", not " + TypeName(h));
  const std::size_t size = LengthOf(h, what, expected);
  if (size != N) {
    throw py::value_error(what + " must hold exactly " + std::to_string(N) + " values, got " +
                          std::to_string(size));
  }
  std::array<double, N> terms;
  for (std::size_t i = 0; i < N; ++i) {
    terms[i] = ToReal(ItemOf(h, i, what), what + "[" + std::to_string(i) + "]");
  }
  return terms;
}

// A Vec3d, or any sequence of three real numbers.
vec3d ToVec3d(py::handle h, const std::string& what);

// A sequence of layer records, first layer first.
kvMaterialAnisotropic2d2order::LayerList ToLayers(py::handle h, const std::string& what);

// A read-only one-dimensional copy of n terms.
py::array_t<double> ReadOnlyArray(const double* data, std::size_t n);

std::string ReprReal(double v);

// Makes a second call of __init__ on a live object raise TypeError instead of doing nothing.
void RefuseSecondInit(py::handle cls);

// One double field of an attribute record, under its C++ name.
template <class Record>
struct Field {
  const char* name;
  double Record::*member;
};

// The record class: fields read and written under their C++ names, built from keywords only
// (every field not given is 0.0), shown with every field, compared by value (== is exact on
// every field, as between two named tuples of floats) and listed by _fields and _asdict().
template <class Record, std::size_t N>
void BindRecord(py::handle scope, const char* name, const Field<Record> (&fields)[N],
                const char* doc) {
  py::class_<Record> cls(scope, name, doc);
  cls.def(py::init([name, &fields](const py::kwargs& kwargs) {
            Record r{};
            for (const auto& item : kwargs) {
              const std::string key = py::str(item.first);
              const Field<Record>* field = nullptr;
              for (const Field<Record>& f : fields) {
                if (key == f.name) field = &f;
              }
              if (field == nullptr) {
                throw py::type_error(std::string(name) + "() got an unexpected keyword argument '" +
                                     key + "'");
              }
              r.*(field->member) = ToReal(item.second, key);
            }
            return r;
          }),
          "Every field is a keyword argument; the fields not given are 0.0.");
  py::list names;
  for (const Field<Record>& f : fields) {
    cls.def_property(
        f.name, [&f](const Record& r) { return r.*(f.member); },
        [&f](Record& r, const py::object& value) { r.*(f.member) = ToReal(value, f.name); });
    names.append(f.name);
  }
  cls.attr("_fields") = py::tuple(names);
  cls.def("__repr__", [name, &fields](const Record& r) {
    std::string text = std::string(name) + "(";
    for (std::size_t i = 0; i < N; ++i) {
      if (i != 0) text += ", ";
      text += std::string(fields[i].name) + "=" + ReprReal(r.*(fields[i].member));
    }
    return text + ")";
  });
  cls.def(
      "__eq__",
      [&fields](const Record& a, const Record& b) {
        for (const Field<Record>& f : fields) {
          if (!(a.*(f.member) == b.*(f.member))) return false;
        }
        return true;
      },
      py::is_operator());
  cls.def(
      "__ne__",
      [&fields](const Record& a, const Record& b) {
        for (const Field<Record>& f : fields) {
          if (!(a.*(f.member) == b.*(f.member))) return true;
        }
        return false;
      },
      py::is_operator());
  // Mutable: not hashable, as a mutable record cannot be.
  cls.attr("__hash__") = py::none();
  cls.def(
      "_asdict",
      [&fields](const Record& r) {
        py::dict d;
        for (const Field<Record>& f : fields) d[f.name] = r.*(f.member);
        return d;
      },
      "The fields and their values, in field order.");
  cls.def("__copy__", [](const Record& r) { return r; });
  cls.def("__deepcopy__", [](const Record& r, const py::dict&) { return r; });
  RefuseSecondInit(cls);
}

// What every kind has: the default constructor, clone and the copy protocol, each giving a
// new object of the kind. Each kind calls RefuseSecondInit once its constructors are defined.
template <class T, class Base>
py::class_<T, Base, Holder<T>> BindKind(py::module_& m, const char* name, const char* doc) {
  py::class_<T, Base, Holder<T>> cls(m, name, doc);
  cls.def(py::init<>(), "The default material of the kind.");
  cls.def(
      "clone", [](const T& self) { return Holder<T>(self.Clone()); },
      "A new material of the same kind, copied from this one.");
  cls.def("__copy__", [](const T& self) { return Holder<T>(self.Clone()); });
  cls.def("__deepcopy__", [](const T& self, const py::dict&) { return Holder<T>(self.Clone()); });
  return cls;
}

}  // namespace kvpy

#endif  // KVMATERIALS_PYTHON_SUPPORT_H
