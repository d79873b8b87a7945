// kvmaterials.kvMaterialCatalog: the catalog of libkvMaterialsR for Python.

#include <cstddef>
#include <vector>

#include <pybind11/stl.h>

#include "bindings.h"
#include "construct.h"
#include "materials/kvMaterialCatalog.h"
#include "support.h"

namespace kvpy {
namespace {

using Nelvar::Kivo::Materials::kvMaterialCatalog;
using Nelvar::Kivo::Materials::kvMaterialTolerance;

// A copy of the material at index (negative from the end): the catalog keeps its own. An
// integer beyond any index, however large, is out of range.
py::object CopyAt(const kvMaterialCatalog& c, const py::object& index) {
  // Accepts any object that implements __index__, numpy integers as well as int; a float, a string
  // or a slice raises TypeError here.
  if (!PyIndex_Check(index.ptr())) {
    throw py::type_error("kvMaterialCatalog indices must be integers, not " + TypeName(index));
  }
  // Passing PyExc_IndexError makes a too large integer raise instead of being clipped to the
  // Py_ssize_t range. The result -1 is both the error marker and the valid index of the last
  // material, so only PyErr_Occurred tells the two apart.
  Py_ssize_t i = PyNumber_AsSsize_t(index.ptr(), PyExc_IndexError);
  if (i == -1 && PyErr_Occurred()) {
    // The pending Python error is cleared before the C++ exception is thrown, so that every
    // integer out of range ends in the same message.
    PyErr_Clear();
    throw py::index_error("kvMaterialCatalog index out of range");
  }
  const auto size = static_cast<Py_ssize_t>(c.Size());
  // With 3 materials held, -1 becomes 2, the last one, while -4 becomes -1 and is refused by the
  // next test. The size is made signed above so that these sums and comparisons can go below zero.
  if (i < 0) i += size;
  if (i < 0 || i >= size) throw py::index_error("kvMaterialCatalog index out of range");
  return WrapAny(Holder<kvMaterial>(c.At(static_cast<std::size_t>(i)).Clone()));
}

[[noreturn]] void RefuseSubclass(py::handle material, const std::string& what) {
  throw py::type_error(what + ": " + SubclassText(material) +
                       ", is not one of the library's kinds: the catalog holds copies of "
                       "the library's kinds only");
}

// A material the catalog may take: one of the library's kinds. The catalog holds copies of
// the library's values and would hand an object of a Python subclass back as its base.
const kvMaterial& Candidate(const py::object& material, const char* what) {
  const kvMaterial& m = MaterialOf(material, what);
  if (!IsBoundClass(material)) RefuseSubclass(material, what);
  return m;
}

// Callers in Python must test the result with "is None": index 0 is a valid answer and counts as
// false.
py::object IndexOrNone(std::size_t index) {
  if (index == kvMaterialCatalog::kNone) return py::none();
  return py::int_(index);
}

}  // namespace

// Methods that take material objects check them all before the catalog is called, so a TypeError
// from those checks leaves the catalog as it was.
void BindCatalog(py::module_& m) {
  py::class_<kvMaterialCatalog>(
      m, "kvMaterialCatalog",
      "Materials held in insertion order, with an index that finds the earliest held material "
      "h with h == m without comparing m with every one. Answers follow the shared accuracy "
      "at each call; kvMaterialCatalog(tolerance) compares by equal(h, m, tolerance) instead. "
      "Holds copies: insert stores a clone, indexing and iteration give copies. Takes the "
      "library's kinds only: an object of a Python subclass raises TypeError.")
      .def(py::init([](const py::object& tolerance) {
             // The factory returns a raw pointer, which pybind11 takes over and deletes with the
             // Python object.
             if (tolerance.is_none()) return new kvMaterialCatalog();
             if (!py::isinstance<kvMaterialTolerance>(tolerance)) {
               throw py::type_error("tolerance must be a kvMaterialTolerance or None, not " +
                                    TypeName(tolerance));
             }
             return new kvMaterialCatalog(tolerance.cast<const kvMaterialTolerance&>());
           }),
           py::arg("tolerance") = py::none())
      .def("__len__", &kvMaterialCatalog::Size)
      .def("__getitem__", CopyAt, py::arg("index"))
      .def("__iter__",
           [](const kvMaterialCatalog& c) {
             // The copies are all made before the first step of the iteration, so a loop may
             // insert into the catalog without disturbing it, at the cost of cloning every
             // material even when the loop stops early. The list iterator keeps the list alive.
             py::list copies;
             for (const kvMaterial& h : c) copies.append(WrapAny(Holder<kvMaterial>(h.Clone())));
             return py::iter(copies);
           })
      .def(
          "__contains__",
          [](const kvMaterialCatalog& c, const py::object& material) {
            return c.Contains(Candidate(material, "material"));
          },
          py::arg("material"))
      .def(
          "insert",
          [](kvMaterialCatalog& c, const py::object& material) {
            return c.Insert(Candidate(material, "material"));
          },
          py::arg("material"),
          "The index of the earliest held material equal to material; when none is, stores a "
          "copy of it and returns its new index, len(self) - 1.")
      .def(
          "insert_all",
          [](kvMaterialCatalog& c, const py::object& sequence) {
            // Kept in a named local because the pointers below come from it and are used until
            // InsertAll returns.
            const HeldMaterials held =
                MaterialsOf(sequence, "materials", [](std::size_t i, py::handle item) {
                  RefuseSubclass(item, "materials[" + std::to_string(i) + "]");
                });
            const std::vector<const kvMaterial*>& materials = held.materials;
            // None arrives here as a null pointer. The whole list is checked before anything is
            // inserted, so [a, b, None] raises for materials[2] and stores neither a nor b.
            for (std::size_t i = 0; i < materials.size(); ++i) {
              if (materials[i] == nullptr) {
                throw py::type_error("materials[" + std::to_string(i) +
                                     "] must be a kvMaterial, not None");
              }
            }
            // InsertAll writes one index per material into this buffer, so it must have its full
            // size beforehand. Equal materials share an index: in an empty catalog [a, b, a] gives
            // [0, 1, 0] when a equals itself and not b.
            std::vector<std::size_t> indexes(materials.size());
            c.InsertAll(materials.data(), materials.size(), indexes.data());
            return indexes;
          },
          py::arg("materials"),
          "insert of each material of a sequence in turn, faster: the list of their indexes.")
      .def(
          "insert_arrays",
          [](kvMaterialCatalog& c, const py::handle kind, const py::kwargs& columns) {
            // The cast to PyTypeObject is valid only for a class, hence PyType_Check first. An
            // instance or a string leaves insert null and so gets the same TypeError as a class
            // for which no insert function is found.
            const ArraysInsert insert =
                PyType_Check(kind.ptr())
                    ? FindArraysInsert(reinterpret_cast<PyTypeObject*>(kind.ptr()))
                    : nullptr;
            if (insert == nullptr) {
              throw py::type_error("kind must be one of the library's kinds, not " +
                                   py::repr(kind).cast<std::string>());
            }
            return insert(c, columns);
          },
          py::arg("kind"),
          "insert_all(kind.from_arrays(**columns)) without making the Python objects: the "
          "indexes, a numpy array of one per row.")
      .def(
          "find",
          [](const kvMaterialCatalog& c, const py::object& material) {
            return IndexOrNone(c.Find(Candidate(material, "material")));
          },
          py::arg("material"),
          "The index of the earliest held material h with h == material (or equal under the "
          "catalog's tolerance), or None.")
      .def("reserve", &kvMaterialCatalog::Reserve, py::arg("count"),
           "Makes room for count materials in all.");
}

}  // namespace kvpy
