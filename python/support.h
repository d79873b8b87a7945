#ifndef KVMATERIALS_PYTHON_SUPPORT_H
#define KVMATERIALS_PYTHON_SUPPORT_H

// What the parts of the module kvmaterials share: the holder, the checked conversions of
// Python arguments, and the binding of records and kinds.
//
// Naming, one rule: classes, constructor keywords and the accessors keep their C++ names, the
// accessors as properties (Density, Young, GetYield, K), read-only but for the standard
// values, which C++ sets by assignment through kvStandardMaterial&; every operation is a
// method in snake_case (clone, description, create_anisotropic_material_with_axes,
// get_full_mass_matrix). Python keywords get a trailing underscore (yield_).
//
// Arguments are checked before any library call: a value of the wrong type raises TypeError
// and a sequence of the wrong length ValueError, each naming the argument.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "detail/kvKinds.h"
#include "materials/kvMaterials.h"

PYBIND11_DECLARE_HOLDER_TYPE(T, boost::shared_ptr<T>)

// What the module does with pybind11's objects (construct.h lays them out and replaces
// their classes' allocator and __init__; both read its type records and raise through its
// translators) follows pybind11 2.10 and its internals version 4: docs/maintainers/python.md
// lists what it relies on. Check another version against that list before allowing it here
// and in CMakeLists.txt.
static_assert(PYBIND11_VERSION_MAJOR == 2 && PYBIND11_VERSION_MINOR == 10 &&
                  PYBIND11_INTERNALS_VERSION == 4,
              "the module builds on the internals of pybind11 2.10 only");

namespace kvpy {

namespace py = pybind11;

using Nelvar::Kivo::Materials::kvMaterial;
using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d1order;
using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d2order;
using Nelvar::Kivo::Materials::kvMaterialElastic;
using Nelvar::Kivo::Materials::kvMaterialGeneralSpring;
using Nelvar::Kivo::Materials::kvMaterialIsotropicShear;
using Nelvar::Kivo::Materials::kvMaterialMass;
using Nelvar::Kivo::Materials::kvMaterialSpringToGround;
using Nelvar::Kivo::Materials::kvStandardMaterial;
using Nelvar::Kivo::Space::vec3d;

// Every material lives in a boost::shared_ptr holder, so a material that the library hands
// back under shared ownership (the anisotropic conversion) is shared with Python, not copied.
template <class T>
using Holder = boost::shared_ptr<T>;

std::string TypeName(py::handle h);

// The library's kinds, each once, from the library's table of kinds, for the parts that
// visit every kind.
using Nelvar::Kivo::Materials::detail::KindList;
using Nelvar::Kivo::Materials::detail::LibraryKinds;

// Calls visit(static_cast<K&>(m)) (const K& for a const m) for the kind K of LibraryKinds
// that m is exactly, and returns whether there was one.
template <class M, class Visit, class... K>
bool VisitKind(M& m, Visit&& visit, KindList<K...>) {
  return ((typeid(m) == typeid(K)
               ? (visit(static_cast<std::conditional_t<std::is_const<M>::value, const K&, K&>>(m)),
                  true)
               : false) ||
          ...);
}

bool IsText(py::handle h);
// A sequence of values: not text, not a number, not a 0-d array.
bool IsSequence(py::handle h);

// Where a value comes from, for the messages: an argument ("density"), an item of one
// ("k[3]"), a value of an array argument ("k[12][3]"); formatted only for a message.
struct Where {
  const char* name;
  std::ptrdiff_t row = -1;
  std::ptrdiff_t column = -1;
  std::string Text() const;
};

double ToRealOther(py::handle h, const Where& where);

// A real number: an int, a bool, a float, or any object with __float__ or __index__ (numpy
// scalars among them). Text is refused, never parsed, and so is a complex number, numpy's
// included. Raises TypeError naming `where`.
inline double ToReal(py::handle h, const Where& where) {
  PyObject* o = h.ptr();
  if (PyFloat_Check(o)) return PyFloat_AS_DOUBLE(o);
  if (PyLong_CheckExact(o)) {
    const double value = PyLong_AsDouble(o);
    if (value == -1.0 && PyErr_Occurred()) throw py::error_already_set();  // beyond a double
    return value;
  }
  return ToRealOther(h, where);
}
inline double ToReal(py::handle h, const std::string& what) {
  return ToReal(h, Where{what.c_str()});
}

// A bool or a numpy bool, nothing else (not None, not a number). Raises TypeError naming
// `where`.
bool ToBool(py::handle h, const Where& where);
inline bool ToBool(py::handle h, const std::string& what) {
  return ToBool(h, Where{what.c_str()});
}

// The length of a sequence argument. A TypeError naming `what` when it has none (a 0-d array,
// a number) or when len() fails.
std::size_t LengthOf(py::handle h, const std::string& what, const std::string& expected);

// Item i of a sequence argument whose len() was at least i + 1: a ValueError naming `what`
// when it cannot be read (a len() that lies).
py::object ItemOf(py::handle h, std::size_t i, const std::string& what);

// Exactly n real numbers from a sequence, into out, in one pass: a list or a tuple item by
// item, a one-dimensional buffer of native doubles (a float64 numpy array, array('d'), a
// memoryview of doubles) copied whole, any other sequence (a numpy array of another dtype
// among them) through its items. TypeError naming `what` for what is no sequence (text, a
// number, a 0-d array) and for an item that is no real number, ValueError for another
// length.
void ReadTerms(py::handle h, const char* what, std::size_t n, double* out);

// The same into an array.
template <std::size_t N>
std::array<double, N> ToTerms(py::handle h, const std::string& what) {
  std::array<double, N> terms;
  ReadTerms(h, what.c_str(), N, terms.data());
  return terms;
}

// A Vec3d, or any sequence of three real numbers.
vec3d ToVec3d(py::handle h, const std::string& what);

// A sequence of layer records, first layer first.
kvMaterialAnisotropic2d2order::LayerList ToLayers(py::handle h, const std::string& what);

// Python subclasses. A class derived in Python from a kind holds a C++ value of that kind;
// what the module hands back for such an object is of the same Python class with the same
// Python state (clone, copy, pickle), and what would turn it into its base silently (records,
// the catalog) refuses it.

// Whether obj's class is one the module binds itself, not a Python subclass of one.
bool IsBoundClass(py::handle obj);

// "the class MyElastic, a Python subclass of kvMaterialElastic", for the messages of refusals.
std::string SubclassText(py::handle obj);

// The material obj holds, or null when obj is no material (None included).
const kvMaterial* AsMaterial(py::handle obj);
// The same, raising TypeError naming `what` when obj is no material.
const kvMaterial& MaterialOf(py::handle obj, const std::string& what);

// The materials of a sequence argument (any sequence but text), None as a null pointer, and
// the tuple of its items that holds each of them: whatever Python code runs while C++ reads
// them (a sequence that makes its items as they are read, an argument read later that
// empties the list), they live as long as the result. An item that is not a material raises
// TypeError naming `what` and its index; refuse(index, item) is called first for an item of a
// Python subclass, and may raise.
struct HeldMaterials {
  py::tuple items;
  std::vector<const kvMaterial*> materials;
};
template <class Refuse>
HeldMaterials MaterialsOf(py::handle sequence, const std::string& what, Refuse&& refuse) {
  if (!IsSequence(sequence)) {
    throw py::type_error(what + " must be a sequence of materials, not " + TypeName(sequence));
  }
  HeldMaterials held{py::reinterpret_steal<py::tuple>(PySequence_Tuple(sequence.ptr())), {}};
  if (!held.items) throw py::error_already_set();
  const std::size_t size = held.items.size();
  held.materials.resize(size);
  for (std::size_t i = 0; i < size; ++i) {
    const py::handle item = PyTuple_GET_ITEM(held.items.ptr(), static_cast<Py_ssize_t>(i));
    if (item.is_none()) continue;
    const kvMaterial* material = AsMaterial(item);
    if (material == nullptr) {
      throw py::type_error(what + "[" + std::to_string(i) + "] must be a kvMaterial, not " +
                           TypeName(item));
    }
    if (!IsBoundClass(item)) refuse(i, item);
    held.materials[i] = material;
  }
  return held;
}

// Sets the density, damping and alpha of m and nothing else, as C++ sets them by assignment
// through kvStandardMaterial&.
void AssignStandard(kvStandardMaterial& m, double density, double damp, double alpha);

// A read-only one-dimensional copy of n terms.
py::array_t<double> ReadOnlyArray(const double* data, std::size_t n);

// A new R x C array holding a copy of the matrix.
template <std::size_t R, std::size_t C>
py::array_t<double> MatrixArray(const Nelvar::Kivo::Space::matrix2d<R, C, double>& matrix) {
  py::array_t<double> a({R, C});
  std::copy(matrix.data(), matrix.data() + R * C, a.mutable_data());
  return a;
}

std::string ReprReal(double v);

// Makes a second call of __init__ on a live object raise TypeError instead of doing nothing.
void RefuseSecondInit(py::handle cls);

// Guards every class bound in scope (a module, and the classes nested in its classes) against
// objects read as values they do not hold:
// - __class__ refuses a class holding another C++ value: CPython would let an object of one
//   bound class take any other of the same layout. A Python subclass may still take another
//   Python class of the same bound bases, under CPython's own rules.
// - an object made by __new__ alone, whose __init__ was never called, raises TypeError when
//   a binding reads it: pybind11 would hand the binding fresh, uninitialised memory as its
//   value. __init__ still builds it.
void GuardClasses(py::handle scope);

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

}  // namespace kvpy

#endif  // KVMATERIALS_PYTHON_SUPPORT_H
