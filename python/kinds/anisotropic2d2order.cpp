/*
 * Binds the second-order anisotropic material, which holds a list of layers of 21 numbers each.
 * Because materials may differ in their number of layers, LayersField stores them for arrays as
 * one flat table of rows plus offsets that mark where each material begins. Read builds that table
 * from the accepted shapes, At cuts out the layers of one material, and Write does the reverse for
 * a set of materials. The Anisotropic2d2order struct joins this field with the plain ones for
 * Construction, and the bind function adds the record and the accessors.
 */
#include <cstdint>

#include "bindings.h"
#include "construct.h"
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

// Comes to 21, a number the messages and docstrings spell out by hand. The table's order is also
// the column order of the arrays, so moving an entry changes what existing arrays mean.
constexpr std::size_t kLayerFields = sizeof(kFields) / sizeof(kFields[0]);
typedef kvMaterialAnisotropic2d2order::LayerList LayerList;

// Reads kLayerFields consecutive doubles, so values must point to the start of a full row.
Layer LayerOf(const double* values) {
  Layer layer{};
  for (std::size_t f = 0; f < kLayerFields; ++f) layer.*(kFields[f].member) = values[f];
  return layer;
}

// The layers: a sequence of layer records. In arrays, the rows of `attributes` (its fields in
// order, one row per layer) with `layers` the number of rows each material takes, in order;
// without `layers`, an array of shape (n, 21) gives each material one layer, (n, L, 21) L
// layers each, and 21 numbers one layer to all.
struct LayersField {
  typedef LayerList Stored;
  typedef LayerList Arg;
  // Material i owns the rows from first[i] up to but not including first[i + 1], so n materials
  // need n + 1 offsets. Zero materials still leave one offset, which keeps that case apart from
  // broadcast.
  struct Cells {
    Column<double> values;           // one row per layer
    std::vector<std::size_t> first;  // each material's first row, then the end; empty: broadcast
    bool Given() const { return true; }
    bool Broadcast() const { return first.empty(); }
    // Meaningful only when Broadcast() is false: with no offsets the subtraction would wrap
    // around.
    std::size_t Rows() const { return first.size() - 1; }
  };
  const char* name;
  bool optional = false;
  static constexpr FieldRole kRole = kConstructor;
  static constexpr const char* kExtra = "layers";

  Stored FromArgument(PyObject* a) const { return ToLayers(a, name); }
  static Arg Pass(const Stored& s) { return s; }
  // The presence of counts and the number of dimensions choose the case. Whichever is taken, the
  // offsets returned never reach past the rows that were read.
  Cells Read(PyObject* a, PyObject* counts) const {
    Cells c;
    py::array given = py::array::ensure(a);
    if (counts == nullptr && given && given.ndim() == 3) {
      // (n, L, 21): the layers of each material in turn.
      const auto n = static_cast<std::size_t>(given.shape(0));
      const auto per = static_cast<std::size_t>(given.shape(1));
      if (static_cast<std::size_t>(given.shape(2)) != kLayerFields) {
        throw py::value_error(std::string(name) + " must be of shape (n, layers, 21), not (" +
                              std::to_string(n) + ", " + std::to_string(per) + ", " +
                              std::to_string(given.shape(2)) + ")");
      }
      // Row-major order keeps the layers of a material together. Shape (2, 3, 21) becomes 6 rows
      // with offsets 0, 3, 6; with no layers per material all offsets are 0 and each list is
      // empty.
      given = given.attr("reshape")(n * per, kLayerFields);
      c.values = ReadReals(given, name, kLayerFields);
      for (std::size_t i = 0; i <= n; ++i) c.first.push_back(i * per);
      return c;
    }
    // When ensure could not make an array, the original object goes to ReadReals instead of a null
    // handle.
    c.values = ReadReals(given ? py::handle(given) : py::handle(a), name, kLayerFields);
    if (counts == nullptr) {
      // One layer each: row i belongs to material i. A broadcast row leaves first empty, which
      // marks the whole field as broadcast.
      if (!c.values.Broadcast()) {
        for (std::size_t i = 0; i <= c.values.Rows(); ++i) c.first.push_back(i);
      }
      return c;
    }
    const Column<long> layers = ReadCounts(counts, kExtra);
    if (layers.Broadcast() || c.values.Broadcast()) {
      throw py::value_error(
          "with layers (the rows of attributes each material takes), attributes must be an "
          "array of shape (m, 21) and layers an array of one dimension");
    }
    c.first.push_back(0);
    for (std::size_t i = 0; i < layers.Rows(); ++i) {
      const long count = *layers.Row(i);
      // Checked before the cast below, which would turn a negative count into a huge unsigned one.
      if (count < 0) {
        throw py::value_error("layers[" + std::to_string(i) + "] must not be negative, not " +
                              std::to_string(count));
      }
      // A sum beyond every size would wrap around, perhaps to the rows of attributes.
      if (static_cast<std::size_t>(count) > SIZE_MAX - c.first.back()) {
        throw py::value_error("layers add up to more rows than attributes can have");
      }
      c.first.push_back(c.first.back() + static_cast<std::size_t>(count));
    }
    // Counts 2, 0, 3 give offsets 0, 2, 2, 5 and need exactly 5 rows. A larger sum would send At
    // past the table, a smaller one would silently drop rows.
    if (c.first.back() != c.values.Rows()) {
      throw py::value_error("layers add up to " + std::to_string(c.first.back()) +
                            " rows, but attributes has " + std::to_string(c.values.Rows()));
    }
    return c;
  }
  // In the broadcast case every i gets the single row 0. Equal neighbouring offsets give an empty
  // list.
  Arg At(const Cells& c, std::size_t i) const {
    const std::size_t begin = c.Broadcast() ? 0 : c.first[i];
    const std::size_t end = c.Broadcast() ? 1 : c.first[i + 1];
    LayerList layers;
    layers.reserve(end - begin);
    for (std::size_t r = begin; r < end; ++r) layers.push_back(LayerOf(c.values.Row(r)));
    return layers;
  }
  // Two passes: the first adds up layer counts to size the table, the second fills it. The counts
  // go out under the extra key, since the rows alone do not show where a material ends.
  void Write(py::dict& out, const std::vector<const kvMaterialAnisotropic2d2order*>& ms) const {
    std::vector<std::size_t> first{0};
    for (const kvMaterialAnisotropic2d2order* m : ms) {
      first.push_back(first.back() + m->Attributes().size());
    }
    py::array_t<double> rows(std::vector<py::ssize_t>{static_cast<py::ssize_t>(first.back()),
                                                      static_cast<py::ssize_t>(kLayerFields)});
    // The new array is not zeroed. The loops write one value per field for each counted layer,
    // which fills it exactly.
    double* v = rows.mutable_data();
    for (const kvMaterialAnisotropic2d2order* m : ms) {
      for (const Layer& layer : m->Attributes()) {
        for (std::size_t f = 0; f < kLayerFields; ++f) *v++ = layer.*(kFields[f].member);
      }
    }
    out[name] = rows;
    out[kExtra] = NewArray<std::int64_t>(ms.size(), 0, [&](std::size_t i, std::int64_t* n) {
      *n = static_cast<std::int64_t>(first[i + 1] - first[i]);
    });
  }
};

// Damping and alpha are arrays-only: the constructor takes them from the first layer's pairs,
// a material may hold others.
struct Anisotropic2d2order {
  typedef kvMaterialAnisotropic2d2order T;
  static auto Fields() {
    return std::make_tuple(Real<T>{"density", [](const T& m) { return m.Density(); }},
                           Count<T>{"numLay", [](const T& m) { return m.NumLay(); }},
                           Axes<T>{"axes", [](const T& m) { return m.Axes(); }},
                           LayersField{"attributes"},
                           HeldReal<T>{"damp", [](const T& m) { return m.Damp(); }},
                           HeldReal<T>{"alpha", [](const T& m) { return m.Alpha(); }});
  }
  template <class Make>
  static auto Build(Make&& make, double density, long numLay, const vec3d& axes,
                    const LayerList& layers, const double* damp, const double* alpha) {
    // numLay is handed on without comparing it with the size of layers, so the two may differ.
    auto m = make(density, numLay, axes, layers);
    // AssignStandard sets both values together, so the one not given is read back from the new
    // material.
    if (damp != nullptr || alpha != nullptr) {
      AssignStandard(*m, density, damp != nullptr ? *damp : m->Damp(),
                     alpha != nullptr ? *alpha : m->Alpha());
    }
    return m;
  }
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
  Construction<Anisotropic2d2order>::Bind(cls);
  cls.def_property_readonly("NumLay", &kvMaterialAnisotropic2d2order::NumLay)
      .def_property_readonly("Axes",
                             [](const kvMaterialAnisotropic2d2order& self) { return self.Axes(); })
      .def_property_readonly(
          "Attributes",
          [](const kvMaterialAnisotropic2d2order& self) {
            // Each append converts a layer to its own Python record, so editing the list or its
            // records does not reach the material.
            py::list layers;
            for (const Layer& layer : self.Attributes()) layers.append(layer);
            return layers;
          },
          "The layers as a new list of record copies, first layer first.")
      .def(
          "get_full_material_matrix",
          [](const kvMaterialAnisotropic2d2order& self, const py::object& layer) {
            // Accepts whatever has __index__, numpy integers included, and turns away floats such
            // as 1.0.
            if (!PyIndex_Check(layer.ptr())) {
              throw py::type_error("layer must be an integer, not " + TypeName(layer));
            }
            // Any integer: one beyond Py_ssize_t is out of range like any other.
            const Py_ssize_t i = PyNumber_AsSsize_t(layer.ptr(), PyExc_IndexError);
            // A failed conversion returns -1 with an error set. Clearing it lets the test below
            // raise the IndexError that names the layer and the list size.
            if (i == -1 && PyErr_Occurred()) PyErr_Clear();
            Nelvar::Kivo::Space::matrix2d<5, 5, double> full;
            // The sign is tested first, so the cast never sees a negative number. Negative indices
            // do not count from the end: -1 is an error here, unlike in a Python list.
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
}

}  // namespace kvpy
