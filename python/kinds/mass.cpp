/*
 * Binds the point mass, whose mass argument may be one scalar or 21 packed terms. MassField
 * recognises the form, for a single material and for arrays of many, and reduces both to a
 * MassValue; Mass::Build then picks the constructor from it. Arrays written out hold the packed
 * terms, with the scalar in a field of its own, so Build has a case that restores both. The
 * pointers in a MassValue are borrowed from the storage MassField filled.
 */
#include <algorithm>

#include "bindings.h"
#include "construct.h"
#include "support.h"

namespace kvpy {

using Nelvar::Kivo::Space::matrix2d;

namespace {

constexpr std::size_t kTerms = kvMaterialMass::kTermCount;

// The mass of the constructor: a real number, placed on the first three diagonal elements,
// or the 21 packed terms.
struct MassValue {
  // Tells which of the other two members counts. Test this and not terms: Pass sets terms for a
  // scalar too, while At leaves it null.
  bool packed;
  double scalar;
  // Not owned: it points into a Stored or a Cells, which must outlive the call to Build.
  const double* terms;
};

// The mass argument. In arrays: one number per material (an array of one dimension), or the
// packed terms of each (an array of shape (n, 21)); to_arrays gives the terms.
struct MassField {
  struct Stored {
    bool packed;
    double scalar;
    std::array<double, kTerms> terms;
  };
  typedef MassValue Arg;
  struct Cells {
    bool packed = false;
    Column<double> values;
    bool Given() const { return values.Given(); }
    bool Broadcast() const { return values.Broadcast(); }
    std::size_t Rows() const { return values.Rows(); }
  };
  const char* name;
  bool optional = false;
  static constexpr FieldRole kRole = kConstructor;
  static constexpr const char* kExtra = nullptr;

  Stored FromArgument(PyObject* a) const {
    // Starts as a scalar of 0 with 21 zero terms; one of the branches below then fills in the form
    // that was given.
    Stored s{false, 0.0, {}};
    const py::handle h(a);
    if (IsSequence(h)) {
      s.packed = true;
      ReadTerms(h, name, kTerms, s.terms.data());
    } else if (h.is_none() || IsText(h)) {
      throw py::type_error("mass must be a real number or a sequence of 21 real numbers, not " +
                           TypeName(h));
    } else {
      s.scalar = ToReal(h, Where{name});
    }
    return s;
  }
  static Arg Pass(const Stored& s) { return {s.packed, s.scalar, s.terms.data()}; }
  Cells Read(PyObject* a, PyObject*) const {
    // ensure gives an empty handle and clears the Python error when the object does not convert.
    // The original object then goes to ReadReals, which reports under the field's name.
    const py::array terms = py::array::ensure(a);
    Cells cells;
    // The number of dimensions decides: shape (5,) is five scalars, shape (5, 21) is five rows of
    // packed terms.
    cells.packed = terms && terms.ndim() == 2;
    cells.values =
        ReadReals(terms ? py::handle(terms) : py::handle(a), name, cells.packed ? kTerms : 0);
    return cells;
  }
  Arg At(const Cells& c, std::size_t i) const {
    if (c.packed) return {true, 0.0, c.values.Row(i)};
    return {false, *c.values.Row(i), nullptr};
  }
  void Write(py::dict& out, const std::vector<const kvMaterialMass*>& ms) const {
    // The terms are written even for a mass built from a scalar. A scalar 2.5 gives a row with 2.5
    // at positions 0, 6 and 11, the first three diagonal places of an upper triangle stored by
    // rows of 6, 5, 4 and so on.
    out[name] = NewArray<double>(ms.size(), kTerms, [&](std::size_t i, double* v) {
      std::copy(ms[i]->Mass(), ms[i]->Mass() + kTerms, v);
    });
  }
};

// The scalar mass is arrays-only: a mass built from a scalar holds it and its terms, which
// set_mass_matrix may change afterwards.
struct Mass {
  typedef kvMaterialMass T;
  static auto Fields() {
    return std::make_tuple(Count<T>{"ndof", [](const T& m) { return m.Ndof(); }}, MassField{"mass"},
                           HeldReal<T>{"scalarMass", [](const T& m) { return m.ScalarMass(); }});
  }
  template <class Make>
  static auto Build(Make&& make, long ndof, const MassValue& mass, const double* scalarMass) {
    // A scalar mass already says what scalarMass would, so giving both is refused.
    if (!mass.packed) {
      if (scalarMass != nullptr) {
        throw py::value_error(
            "scalarMass goes with mass given as packed terms (an array of shape (n, 21))");
      }
      return make(ndof, mass.scalar);
    }
    if (scalarMass == nullptr) return make(ndof, mass.terms);
    // The order matters: the constructor stores the scalar and derives the terms from it, then
    // SetMassMatrix puts the given terms in their place.
    auto m = make(ndof, *scalarMass);
    m->SetMassMatrix(mass.terms);
    return m;
  }
};

}  // namespace

void BindMass(py::module_& m) {
  auto cls = BindKind<kvMaterialMass, kvMaterial>(
      m, "kvMaterialMass",
      "The property set of a point mass: a symmetric mass matrix held as 21 packed terms, the "
      "upper triangle row by row. mass: a scalar, placed on the first three diagonal "
      "elements, or the 21 packed terms.");
  Construction<Mass>::Bind(cls);
  cls.def_property_readonly("Ndof", &kvMaterialMass::Ndof)
      .def_property_readonly(
          "Mass", [](const kvMaterialMass& self) { return ReadOnlyArray(self.Mass(), kTerms); },
          "The 21 packed terms, a read-only copy.")
      .def(
          "set_mass_matrix",
          [](kvMaterialMass& self, const py::object& mass) {
            // The terms are read completely before the material is touched, so a wrong length or
            // value leaves the old mass in place.
            std::array<double, kTerms> terms = ToTerms<kTerms>(mass, "mass");
            self.SetMassMatrix(terms.data());
          },
          py::arg("mass"), "Replaces the 21 packed terms; the count stays.")
      .def(
          "get_full_mass_matrix",
          [](const kvMaterialMass& self) {
            matrix2d<6, 6, double> full;  // zeros outside the block the count covers
            self.GetFullMassMatrix(full);
            py::array_t<double> a({6, 6});
            // Copies all 36 values into an array of its own, so writing to it in Python does not
            // change the material.
            std::copy(full.data(), full.data() + 36, a.mutable_data());
            return a;
          },
          "The expanded 6 x 6 matrix, both triangles; zero outside the top-left block of the "
          "count.")
      .attr("kTermCount") = static_cast<int>(kTerms);
}

}  // namespace kvpy
