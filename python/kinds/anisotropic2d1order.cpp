#include "bindings.h"
#include "support.h"

namespace kvpy {

using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d1order;
typedef kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes Record;

namespace {

// The fields in declaration order.
const Field<Record> kFields[] = {
    {"d11", &Record::d11},           {"d21", &Record::d21},           {"d22", &Record::d22},
    {"d31", &Record::d31},           {"d32", &Record::d32},           {"d33", &Record::d33},
    {"poisson1", &Record::poisson1}, {"poisson2", &Record::poisson2}, {"pairA1", &Record::pairA1},
    {"pairA2", &Record::pairA2},     {"pairB1", &Record::pairB1},     {"pairB2", &Record::pairB2},
};

}  // namespace

void BindAnisotropic2d1order(py::module_& m) {
  auto cls = BindKind<kvMaterialAnisotropic2d1order, kvStandardMaterial>(
      m, "kvMaterialAnisotropic2d1order",
      "The two-dimensional anisotropic material of first order: Alpha is the mean of pair A "
      "and Damp the mean of pair B of the record.");
  BindRecord(cls, "Anisotropic2d1orderAttributes", kFields,
             "The attribute record of the first order; a copy, not a view of a material.");
  m.attr("Anisotropic2d1orderAttributes") = cls.attr("Anisotropic2d1orderAttributes");
  cls.def(py::init(
              [](const py::object& density, const py::object& axes, const py::object& attributes) {
                if (!py::isinstance<Record>(attributes)) {
                  throw py::type_error("attributes must be an Anisotropic2d1orderAttributes, not " +
                                       TypeName(attributes));
                }
                return new kvMaterialAnisotropic2d1order(ToReal(density, "density"),
                                                         ToVec3d(axes, "axes"),
                                                         attributes.cast<const Record&>());
              }),
          py::arg("density"), py::arg("axes"), py::arg("attributes"))
      .def_property_readonly("Axes",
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
  RefuseSecondInit(cls);
}

}  // namespace kvpy
