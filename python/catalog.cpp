// kvmaterials.kvMaterialCatalog: the catalog of libkvMaterialsR for Python.

#include <cstddef>
#include <vector>

#include <pybind11/stl.h>

#include "bindings.h"
#include "materials/kvMaterialCatalog.h"
#include "support.h"

namespace kvpy {
namespace {

using Nelvar::Kivo::Materials::kvMaterialCatalog;

// A copy of the material at index i (negative from the end): the catalog keeps its own.
Holder<kvMaterial> CopyAt(const kvMaterialCatalog& c, py::ssize_t i) {
  const auto size = static_cast<py::ssize_t>(c.Size());
  if (i < 0) i += size;
  if (i < 0 || i >= size) throw py::index_error("kvMaterialCatalog index out of range");
  return Holder<kvMaterial>(c.At(static_cast<std::size_t>(i)).Clone());
}

py::object IndexOrNone(std::size_t index) {
  if (index == kvMaterialCatalog::kNone) return py::none();
  return py::int_(index);
}

}  // namespace

void BindCatalog(py::module_& m) {
  py::class_<kvMaterialCatalog>(
      m, "kvMaterialCatalog",
      "Materials held in insertion order, with an index that finds the earliest held material "
      "h with h == m without comparing m with every one. Answers follow the shared accuracy "
      "at each call. Holds copies: insert stores a clone, indexing and iteration give copies.")
      .def(py::init<>())
      .def("__len__", &kvMaterialCatalog::Size)
      .def("__getitem__", CopyAt, py::arg("index"))
      .def("__iter__",
           [](const kvMaterialCatalog& c) {
             py::list copies;
             for (const kvMaterial& h : c) copies.append(Holder<kvMaterial>(h.Clone()));
             return py::iter(copies);
           })
      .def("__contains__", &kvMaterialCatalog::Contains, py::arg("material"))
      .def("insert", &kvMaterialCatalog::Insert, py::arg("material"),
           "The index of the earliest held material equal to material; when none is, stores a "
           "copy of it and returns its new index, len(self) - 1.")
      .def(
          "insert_all",
          [](kvMaterialCatalog& c, const std::vector<const kvMaterial*>& materials) {
            for (const kvMaterial* m : materials) {
              if (m == nullptr) throw py::type_error("insert_all: None is not a material");
            }
            std::vector<std::size_t> indexes(materials.size());
            c.InsertAll(materials.data(), materials.size(), indexes.data());
            return indexes;
          },
          py::arg("materials"),
          "insert of each material of a sequence in turn, faster: the list of their indexes.")
      .def(
          "find",
          [](const kvMaterialCatalog& c, const kvMaterial& material) {
            return IndexOrNone(c.Find(material));
          },
          py::arg("material"),
          "The index of the earliest held material h with h == material, or None.")
      .def("reserve", &kvMaterialCatalog::Reserve, py::arg("count"),
           "Makes room for count materials in all.");
}

}  // namespace kvpy
