#include "bindings.h"
#include "support.h"

namespace kvpy {

typedef kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes Layer;

namespace {

// The fields in declaration order.
const Field<Layer> kFields[] = {
    {"param1", &Layer::param1}, {"param2", &Layer::param2}, {"d11", &Layer::d11},
    {"d21", &Layer::d21},       {"d22", &Layer::d22},       {"d31", &Layer::d31},
    {"d32", &Layer::d32},       {"d33", &Layer::d33},       {"d41", &Layer::d41},
    {"d42", &Layer::d42},       {"d43", &Layer::d43},       {"d44", &Layer::d44},
    {"d51", &Layer::d51},       {"d52", &Layer::d52},       {"d53", &Layer::d53},
    {"d54", &Layer::d54},       {"d55", &Layer::d55},       {"pairA1", &Layer::pairA1},
    {"pairA2", &Layer::pairA2}, {"pairB1", &Layer::pairB1}, {"pairB2", &Layer::pairB2},
};

}  // namespace

void BindAnisotropic2d2order(py::module_& m) {
  auto cls = BindKind<kvMaterialAnisotropic2d2order, kvStandardMaterial>(
      m, "kvMaterialAnisotropic2d2order",
      "The two-dimensional anisotropic material of second order, built of layers. NumLay is "
      "stored as given, never derived from the list; an empty list is taken as one layer of "
      "zeros.");
  BindRecord(cls, "Anisotropic2d2orderAttributes", kFields,
             "One layer of the second order; a copy, not a view of a material.");
  m.attr("Anisotropic2d2orderAttributes") = cls.attr("Anisotropic2d2orderAttributes");
  cls.def(py::init([](const py::object& density, long numLay, const py::object& axes,
                      const py::object& attributes) {
            return new kvMaterialAnisotropic2d2order(ToReal(density, "density"), numLay,
                                                     ToVec3d(axes, "axes"),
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
            for (const Layer& layer : self.Attributes()) layers.append(layer);
            return layers;
          },
          "The layers as a new list of record copies, first layer first.")
      .def(
          "get_full_material_matrix",
          [](const kvMaterialAnisotropic2d2order& self, const py::object& layer) {
            if (!PyIndex_Check(layer.ptr())) {
              throw py::type_error("layer must be an integer, not " + TypeName(layer));
            }
            // Any integer: one beyond Py_ssize_t is out of range like any other.
            const Py_ssize_t i = PyNumber_AsSsize_t(layer.ptr(), PyExc_IndexError);
            if (i == -1 && PyErr_Occurred()) PyErr_Clear();
            Nelvar::Kivo::Space::matrix2d<5, 5, double> full;
            if (i < 0 || !self.GetFullMaterialMatrix(static_cast<std::size_t>(i), full)) {
              throw py::index_error("layer " + std::string(py::str(layer)) +
                                    " is not in a list of " +
                                    std::to_string(self.Attributes().size()) + " layers");
            }
            return MatrixArray(full);
          },
          py::arg("layer"),
          "The symmetric 5 x 5 material matrix whose lower triangle d11 ... d55 the layer "
          "(0: the first of the list) holds, both triangles. IndexError for a layer the list "
          "does not hold.");
  RefuseSecondInit(cls);
}

}  // namespace kvpy
