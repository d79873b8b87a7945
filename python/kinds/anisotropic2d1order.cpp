/*
 * Binds the first-order anisotropic material to Python, with its record of twelve numbers and its
 * constructor. One table of fields drives both the record class and the array form of the
 * attributes. The Anisotropic2d1order struct tells Construction which values a material consists
 * of, how to read each from an existing one and how to build a new one from them. The bind
 * function registers the class first, then the record, the construction and the accessors.
 */
#include "bindings.h"
#include "construct.h"
#include "support.h"

namespace kvpy {

typedef kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes Record;

namespace {

// The fields in declaration order.
const Field<Record> kFields[] = {
    {"d11", &Record::d11},           {"d21", &Record::d21},           {"d22", &Record::d22},
    {"d31", &Record::d31},           {"d32", &Record::d32},           {"d33", &Record::d33},
    {"poisson1", &Record::poisson1}, {"poisson2", &Record::poisson2}, {"pairA1", &Record::pairA1},
    {"pairA2", &Record::pairA2},     {"pairB1", &Record::pairB1},     {"pairB2", &Record::pairB2},
};

// Damping and alpha are arrays-only: the constructor takes them from the pairs, a material may
// hold others.
struct Anisotropic2d1order {
  typedef kvMaterialAnisotropic2d1order T;
  // The order here is the order of Build's parameters after make, so a change to one needs the
  // same change in the other. The 12 must stay the length of kFields. The attributes getter spells
  // out its reference return type, since a plain lambda would return a copy.
  static auto Fields() {
    return std::make_tuple(
        Real<T>{"density", [](const T& m) { return m.Density(); }},
        Axes<T>{"axes", [](const T& m) { return m.Axes(); }},
        AttributeRecord<T, Record, 12>{
            "attributes", [](const T& m) -> const Record& { return m.Attributes(); }, &kFields},
        HeldReal<T>{"damp", [](const T& m) { return m.Damp(); }},
        HeldReal<T>{"alpha", [](const T& m) { return m.Alpha(); }});
  }
  template <class Make>
  static auto Build(Make&& make, double density, const vec3d& axes, const Record& attributes,
                    const double* damp, const double* alpha) {
    auto m = make(density, axes, attributes);
    // A null pointer means the value was not given, and the one the constructor derived is kept.
    // With damp pointing to 0.05 and alpha null, AssignStandard gets 0.05 and the material's own
    // Alpha(). With both null the material is left as built.
    if (damp != nullptr || alpha != nullptr) {
      AssignStandard(*m, density, damp != nullptr ? *damp : m->Damp(),
                     alpha != nullptr ? *alpha : m->Alpha());
    }
    return m;
  }
};

}  // namespace

void BindAnisotropic2d1order(py::module_& m) {
  auto cls = BindKind<kvMaterialAnisotropic2d1order, kvStandardMaterial>(
      m, "kvMaterialAnisotropic2d1order",
      "The two-dimensional anisotropic material of first order: Alpha is the mean of pair A "
      "and Damp the mean of pair B of the record.");
  BindRecord(cls, "Anisotropic2d1orderAttributes", kFields,
             "The attribute record of the first order; a copy, not a view of a material.");
  // The module name and the class attribute are one and the same type; the lookup needs the record
  // to be bound already.
  m.attr("Anisotropic2d1orderAttributes") = cls.attr("Anisotropic2d1orderAttributes");
  Construction<Anisotropic2d1order>::Bind(cls);
  // These lambdas return by value, so changing the result in Python leaves the material as it was.
  cls.def_property_readonly("Axes",
                            [](const kvMaterialAnisotropic2d1order& self) { return self.Axes(); })
      .def_property_readonly(
          "Attributes", [](const kvMaterialAnisotropic2d1order& self) { return self.Attributes(); })
      .def(
          "get_full_material_matrix",
          [](const kvMaterialAnisotropic2d1order& self) {
            Nelvar::Kivo::Space::matrix2d<3, 3, double> full;
            self.GetFullMaterialMatrix(full);
            return MatrixArray(full);
          },
          "The symmetric 3 x 3 material matrix whose lower triangle d11 ... d33 the record "
          "holds, both triangles.");
}

}  // namespace kvpy
