// The Python module kvmaterials: the seven material kinds of libkvMaterialsR, the shared
// accuracy and vec3d, for scripts and notebooks.
//
// Every material lives in a boost::shared_ptr holder, so a material that the library hands
// back under shared ownership (the anisotropic conversion) is shared with Python, not copied.
// Python is where arguments can be checked: term sequences of the wrong length raise
// ValueError, values of the wrong type raise TypeError, before any library call is made.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>

#include "materials/kvMaterials.h"

PYBIND11_DECLARE_HOLDER_TYPE(T, boost::shared_ptr<T>)

namespace py = pybind11;

namespace {

using Nelvar::Kivo::Materials::kvMaterial;
using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d1order;
using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d2order;
using Nelvar::Kivo::Materials::kvMaterialElastic;
using Nelvar::Kivo::Materials::kvMaterialGeneralSpring;
using Nelvar::Kivo::Materials::kvMaterialIsotropicShear;
using Nelvar::Kivo::Materials::kvMaterialMass;
using Nelvar::Kivo::Materials::kvMaterialSpringToGround;
using Nelvar::Kivo::Materials::kvStandardMaterial;
using Nelvar::Kivo::Space::kvSpaceBase;
using Nelvar::Kivo::Space::matrix2d;
using Nelvar::Kivo::Space::vec3d;

typedef kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes Attributes1;
typedef kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes Attributes2;

template <class T>
using Holder = boost::shared_ptr<T>;

// One double field of an attribute record, under its C++ name.
template <class Record>
struct Field {
  const char* name;
  double Record::*member;
};

// The fields in declaration order.
const Field<Attributes1> kFields1[] = {
    {"d11", &Attributes1::d11},           {"d21", &Attributes1::d21},
    {"d22", &Attributes1::d22},           {"d31", &Attributes1::d31},
    {"d32", &Attributes1::d32},           {"d33", &Attributes1::d33},
    {"poisson1", &Attributes1::poisson1}, {"poisson2", &Attributes1::poisson2},
    {"pairA1", &Attributes1::pairA1},     {"pairA2", &Attributes1::pairA2},
    {"pairB1", &Attributes1::pairB1},     {"pairB2", &Attributes1::pairB2},
};

const Field<Attributes2> kFields2[] = {
    {"param1", &Attributes2::param1}, {"param2", &Attributes2::param2},
    {"d11", &Attributes2::d11},       {"d21", &Attributes2::d21},
    {"d22", &Attributes2::d22},       {"d31", &Attributes2::d31},
    {"d32", &Attributes2::d32},       {"d33", &Attributes2::d33},
    {"d41", &Attributes2::d41},       {"d42", &Attributes2::d42},
    {"d43", &Attributes2::d43},       {"d44", &Attributes2::d44},
    {"d51", &Attributes2::d51},       {"d52", &Attributes2::d52},
    {"d53", &Attributes2::d53},       {"d54", &Attributes2::d54},
    {"d55", &Attributes2::d55},       {"pairA1", &Attributes2::pairA1},
    {"pairA2", &Attributes2::pairA2}, {"pairB1", &Attributes2::pairB1},
    {"pairB2", &Attributes2::pairB2},
};

std::string TypeName(py::handle h) {
  return Py_TYPE(h.ptr())->tp_name;
}

bool IsText(py::handle h) {
  return PyUnicode_Check(h.ptr()) || PyBytes_Check(h.ptr()) || PyByteArray_Check(h.ptr());
}

// A real number: an int, a float, or any object with __float__ or __index__ (numpy scalars
// among them). Text is refused, never parsed. Raises TypeError naming `what`.
double ToReal(py::handle h, const std::string& what) {
  if (!IsText(h)) {
    const double value = PyFloat_AsDouble(h.ptr());
    if (!(value == -1.0 && PyErr_Occurred())) return value;
    if (!PyErr_ExceptionMatches(PyExc_TypeError)) throw py::error_already_set();
    PyErr_Clear();
  }
  throw py::type_error(what + " must be a real number, not " + TypeName(h));
}

bool IsSequence(py::handle h) {
  return !IsText(h) && PySequence_Check(h.ptr());
}

// Exactly N real numbers from a sequence (a list, a tuple, a one-dimensional numpy array).
// Raises TypeError when h is not a sequence of numbers and ValueError naming N when it holds
// a different number of values.
template <std::size_t N>
std::array<double, N> ToTerms(py::handle h, const std::string& name) {
  if (!IsSequence(h)) {
    throw py::type_error(name + " must be a sequence of " + std::to_string(N) +
                         " real numbers, not " + TypeName(h));
  }
  const Py_ssize_t size = PySequence_Size(h.ptr());
  if (size < 0) throw py::error_already_set();
  if (static_cast<std::size_t>(size) != N) {
    throw py::value_error(name + " must hold exactly " + std::to_string(N) + " values, got " +
                          std::to_string(size));
  }
  std::array<double, N> terms;
  for (std::size_t i = 0; i < N; ++i) {
    const py::object item =
        py::reinterpret_steal<py::object>(PySequence_GetItem(h.ptr(), static_cast<Py_ssize_t>(i)));
    if (!item) throw py::error_already_set();
    terms[i] = ToReal(item, name + "[" + std::to_string(i) + "]");
  }
  return terms;
}

// A Vec3d, or any sequence of three real numbers.
vec3d ToVec3d(py::handle h, const std::string& name) {
  if (py::isinstance<vec3d>(h)) return h.cast<vec3d>();
  if (!IsSequence(h)) {
    throw py::type_error(name + " must be a Vec3d or a sequence of 3 real numbers, not " +
                         TypeName(h));
  }
  const std::array<double, 3> c = ToTerms<3>(h, name);
  return vec3d(c[0], c[1], c[2]);
}

// A sequence of layer records, first layer first.
kvMaterialAnisotropic2d2order::LayerList ToLayers(py::handle h, const std::string& name) {
  if (!IsSequence(h)) {
    throw py::type_error(name + " must be a list of Anisotropic2d2orderAttributes, not " +
                         TypeName(h));
  }
  const py::sequence seq = py::reinterpret_borrow<py::sequence>(h);
  kvMaterialAnisotropic2d2order::LayerList layers;
  layers.reserve(seq.size());
  for (std::size_t i = 0; i < seq.size(); ++i) {
    const py::object item = seq[i];
    if (!py::isinstance<Attributes2>(item)) {
      throw py::type_error(name + "[" + std::to_string(i) +
                           "] must be an Anisotropic2d2orderAttributes, not " + TypeName(item));
    }
    layers.push_back(item.cast<const Attributes2&>());
  }
  return layers;
}

// A read-only one-dimensional copy of n terms.
py::array_t<double> ReadOnlyArray(const double* data, std::size_t n) {
  py::array_t<double> a(static_cast<py::ssize_t>(n));
  std::copy(data, data + n, a.mutable_data());
  a.attr("setflags")(py::arg("write") = false);
  return a;
}

std::string ReprReal(double v) {
  return py::repr(py::float_(v));
}

// The record class: fields read and written under their C++ names, built from keywords
// only (every field not given is 0.0), shown with every field.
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
    cls.def_readwrite(f.name, f.member);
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
  cls.def("__copy__", [](const Record& r) { return r; });
  cls.def("__deepcopy__", [](const Record& r, const py::dict&) { return r; });
}

// What every kind has: clone and the copy protocol, each giving a new object of the kind.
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

// A material the library hands back through its base, as the Python object of its kind,
// sharing ownership with the library's pointer.
py::object ToPython(const Holder<kvMaterial>& material) {
  if (const Holder<kvMaterialAnisotropic2d1order> a =
          boost::dynamic_pointer_cast<kvMaterialAnisotropic2d1order>(material)) {
    return py::cast(a);
  }
  if (const Holder<kvMaterialAnisotropic2d2order> a =
          boost::dynamic_pointer_cast<kvMaterialAnisotropic2d2order>(material)) {
    return py::cast(a);
  }
  throw py::type_error("the conversion returned a material of an unexpected kind");
}

}  // namespace

namespace kvpy {
void BindCatalog(py::module_& m);  // catalog.cpp
}  // namespace kvpy

PYBIND11_MODULE(kvmaterials, m) {
  m.doc() =
      "The material and property definitions of libkvMaterialsR: seven kinds that compare "
      "within one shared accuracy, order exactly, describe themselves and convert.";

  m.def(
      "get_accuracy", []() { return static_cast<double>(kvSpaceBase::m_accuracy); },
      "The shared accuracy of every equality test (kvSpaceBase::m_accuracy).");
  m.def(
      "set_accuracy", [](double accuracy) { kvSpaceBase::m_accuracy = accuracy; },
      py::arg("accuracy"),
      "Sets the shared accuracy for every later equality test, in Python and C++ alike. A "
      "value of 0 or below makes no two values equal.");

  py::class_<vec3d> vec(m, "Vec3d",
                        "A vector of three doubles. ==, != and < are exact; < is "
                        "lexicographic on x, y, z. Wherever an axis is asked for, a sequence of "
                        "three numbers is accepted too.");
  vec.def(py::init<>())
      .def(py::init<double, double, double>(), py::arg("x"), py::arg("y"), py::arg("z"))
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
             if (i < 0) i += 3;
             if (i < 0 || i > 2) throw py::index_error("Vec3d index out of range");
             return i == 0 ? v.x : i == 1 ? v.y : v.z;
           })
      .def("__repr__",
           [](const vec3d& v) {
             return "Vec3d(" + ReprReal(v.x) + ", " + ReprReal(v.y) + ", " + ReprReal(v.z) + ")";
           })
      .def("__copy__", [](const vec3d& v) { return v; })
      .def("__deepcopy__", [](const vec3d& v, const py::dict&) { return v; });
  // Mutable, and == is exact on doubles: not hashable.
  vec.attr("__hash__") = py::none();

  m.def(
      "is_equal", [](double a, double b) { return Nelvar::Kivo::Space::isEqual(a, b); },
      py::arg("a"), py::arg("b"), "True iff a and b are equal within the shared accuracy.");
  m.def(
      "is_equal",
      [](const py::object& a, const py::object& b) {
        return Nelvar::Kivo::Space::isEqual(ToVec3d(a, "a"), ToVec3d(b, "b"));
      },
      py::arg("a"), py::arg("b"), "True iff every component is equal within the accuracy.");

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
      .def("Description", &kvMaterial::Description, "The one-line description text.");
  material.attr("__hash__") = py::none();

  py::class_<kvStandardMaterial, kvMaterial, Holder<kvStandardMaterial>>(
      m, "kvStandardMaterial", "The abstract base of the kinds with density, damping and alpha.")
      .def_property_readonly("Density", &kvStandardMaterial::Density)
      .def_property_readonly("Damp", &kvStandardMaterial::Damp)
      .def_property_readonly("Alpha", &kvStandardMaterial::Alpha);

  BindKind<kvMaterialElastic, kvStandardMaterial>(
      m, "kvMaterialElastic",
      "The isotropic elastic material. 'yield' is a Python keyword: its argument is yield_.")
      .def(py::init([](double density, double damp, double alpha, double young, double poisson,
                       long iyld, double yield) {
             return new kvMaterialElastic(density, damp, alpha, young, poisson, iyld, yield);
           }),
           py::arg("density"), py::arg("damp"), py::arg("alpha"), py::arg("young"),
           py::arg("poisson"), py::arg("iyld"), py::arg("yield_"))
      .def_property_readonly("Young", &kvMaterialElastic::Young)
      .def_property_readonly("Poisson", &kvMaterialElastic::Poisson)
      .def_property_readonly("Iyld", &kvMaterialElastic::Iyld)
      .def_property_readonly("GetYield", &kvMaterialElastic::GetYield);

  auto aniso1 = BindKind<kvMaterialAnisotropic2d1order, kvStandardMaterial>(
      m, "kvMaterialAnisotropic2d1order",
      "The two-dimensional anisotropic material of first order: Alpha is the mean of pair A "
      "and Damp the mean of pair B of the record.");
  BindRecord(aniso1, "Anisotropic2d1orderAttributes", kFields1,
             "The attribute record of the first order; a copy, not a view of a material.");
  m.attr("Anisotropic2d1orderAttributes") = aniso1.attr("Anisotropic2d1orderAttributes");
  aniso1
      .def(py::init([](double density, const py::object& axes, const py::object& attributes) {
             if (!py::isinstance<Attributes1>(attributes)) {
               throw py::type_error("attributes must be an Anisotropic2d1orderAttributes, not " +
                                    TypeName(attributes));
             }
             return new kvMaterialAnisotropic2d1order(density, ToVec3d(axes, "axes"),
                                                      attributes.cast<const Attributes1&>());
           }),
           py::arg("density"), py::arg("axes"), py::arg("attributes"))
      .def_property_readonly("Axes",
                             [](const kvMaterialAnisotropic2d1order& self) { return self.Axes(); })
      .def_property_readonly("Attributes", [](const kvMaterialAnisotropic2d1order& self) {
        return self.Attributes();
      });

  auto aniso2 = BindKind<kvMaterialAnisotropic2d2order, kvStandardMaterial>(
      m, "kvMaterialAnisotropic2d2order",
      "The two-dimensional anisotropic material of second order, built of layers. NumLay is "
      "stored as given, never derived from the list; an empty list is taken as one layer of "
      "zeros.");
  BindRecord(aniso2, "Anisotropic2d2orderAttributes", kFields2,
             "One layer of the second order; a copy, not a view of a material.");
  m.attr("Anisotropic2d2orderAttributes") = aniso2.attr("Anisotropic2d2orderAttributes");
  aniso2
      .def(py::init([](double density, long numLay, const py::object& axes,
                       const py::object& attributes) {
             return new kvMaterialAnisotropic2d2order(density, numLay, ToVec3d(axes, "axes"),
                                                      ToLayers(attributes, "attributes"));
           }),
           py::arg("density"), py::arg("numLay"), py::arg("axes"), py::arg("attributes"))
      .def_property_readonly("NumLay", &kvMaterialAnisotropic2d2order::NumLay)
      .def_property_readonly("Axes",
                             [](const kvMaterialAnisotropic2d2order& self) { return self.Axes(); })
      .def_property_readonly(
          "Attributes",
          [](const kvMaterialAnisotropic2d2order& self) {
            py::list layers;
            for (const Attributes2& layer : self.Attributes()) layers.append(layer);
            return layers;
          },
          "The layers as a new list of record copies, first layer first.");

  BindKind<kvMaterialIsotropicShear, kvStandardMaterial>(
      m, "kvMaterialIsotropicShear",
      "The isotropic material with axial reduction, which converts into an anisotropic one.")
      .def(py::init([](double density, double damp, double alpha, double young, double poisson,
                       double axialReduction, bool secondOrder) {
             return new kvMaterialIsotropicShear(density, damp, alpha, young, poisson,
                                                 axialReduction, secondOrder);
           }),
           py::arg("density"), py::arg("damp"), py::arg("alpha"), py::arg("young"),
           py::arg("poisson"), py::arg("axialReduction"), py::arg("secondOrder"))
      .def_property_readonly("Young", &kvMaterialIsotropicShear::Young)
      .def_property_readonly("Poisson", &kvMaterialIsotropicShear::Poisson)
      .def_property_readonly("AxialReduction", &kvMaterialIsotropicShear::AxialReduction)
      .def(
          "create_anisotropic_material_with_axes",
          [](kvMaterialIsotropicShear& self, const py::object& axes) {
            return ToPython(self.CreateAnisotropicMaterialWithAxes(ToVec3d(axes, "axes")));
          },
          py::arg("axes"),
          "A new kvMaterialAnisotropic2d1order (first order) or kvMaterialAnisotropic2d2order "
          "(second order, one layer) with these axes, shared with the library's result.");

  BindKind<kvMaterialGeneralSpring, kvMaterial>(
      m, "kvMaterialGeneralSpring",
      "The property set of a general two-node spring: 78 stiffness terms in the order given.")
      .def(py::init([](long matknd, long ndof1, long ndof2, const py::object& k) {
             if (k.is_none()) return new kvMaterialGeneralSpring(matknd, ndof1, ndof2, nullptr);
             const std::array<double, kvMaterialGeneralSpring::kTermCount> terms =
                 ToTerms<kvMaterialGeneralSpring::kTermCount>(k, "k");
             return new kvMaterialGeneralSpring(matknd, ndof1, ndof2, terms.data());
           }),
           py::arg("matknd"), py::arg("ndof1"), py::arg("ndof2"), py::arg("k"),
           "k: 78 real numbers, or None for zeros.")
      .def_property_readonly("Matknd", &kvMaterialGeneralSpring::Matknd)
      .def_property_readonly("Ndof1", &kvMaterialGeneralSpring::Ndof1)
      .def_property_readonly("Ndof2", &kvMaterialGeneralSpring::Ndof2)
      .def_property_readonly(
          "K",
          [](const kvMaterialGeneralSpring& self) {
            return ReadOnlyArray(self.K(), kvMaterialGeneralSpring::kTermCount);
          },
          "The 78 terms, a read-only copy.")
      .attr("kTermCount") = static_cast<int>(kvMaterialGeneralSpring::kTermCount);

  BindKind<kvMaterialSpringToGround, kvStandardMaterial>(
      m, "kvMaterialSpringToGround",
      "The property set of a spring to ground: 21 stiffness terms in the order given.")
      .def(py::init([](long ndof, const py::object& k) {
             if (k.is_none()) return new kvMaterialSpringToGround(ndof, nullptr);
             const std::array<double, kvMaterialSpringToGround::kTermCount> terms =
                 ToTerms<kvMaterialSpringToGround::kTermCount>(k, "k");
             return new kvMaterialSpringToGround(ndof, terms.data());
           }),
           py::arg("ndof"), py::arg("k"), "k: 21 real numbers, or None for zeros.")
      .def_property_readonly("Ndof", &kvMaterialSpringToGround::Ndof)
      .def_property_readonly(
          "K",
          [](const kvMaterialSpringToGround& self) {
            return ReadOnlyArray(self.K(), kvMaterialSpringToGround::kTermCount);
          },
          "The 21 terms, a read-only copy.")
      .attr("kTermCount") = static_cast<int>(kvMaterialSpringToGround::kTermCount);

  BindKind<kvMaterialMass, kvMaterial>(
      m, "kvMaterialMass",
      "The property set of a point mass: a symmetric mass matrix held as 21 packed terms, the "
      "upper triangle row by row.")
      .def(py::init([](long ndof, const py::object& mass) {
             if (IsSequence(mass)) {
               std::array<double, kvMaterialMass::kTermCount> terms =
                   ToTerms<kvMaterialMass::kTermCount>(mass, "mass");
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
          "Mass",
          [](const kvMaterialMass& self) {
            return ReadOnlyArray(self.Mass(), kvMaterialMass::kTermCount);
          },
          "The 21 packed terms, a read-only copy.")
      .def(
          "set_mass_matrix",
          [](kvMaterialMass& self, const py::object& mass) {
            std::array<double, kvMaterialMass::kTermCount> terms =
                ToTerms<kvMaterialMass::kTermCount>(mass, "mass");
            self.SetMassMatrix(terms.data());
          },
          py::arg("mass"), "Replaces the 21 packed terms; the count stays.")
      .def(
          "get_full_mass_matrix",
          [](kvMaterialMass& self) {
            matrix2d<6, 6, double> full;  // zeros outside the block the count covers
            self.GetFullMassMatrix(full);
            py::array_t<double> a({6, 6});
            std::copy(full.data(), full.data() + 36, a.mutable_data());
            return a;
          },
          "The expanded 6 x 6 matrix, both triangles; zero outside the top-left block of the "
          "count.")
      .attr("kTermCount") = static_cast<int>(kvMaterialMass::kTermCount);

  kvpy::BindCatalog(m);
}
