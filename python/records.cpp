// The material records in Python: to_record() on every material, from_record() and the
// documents at module level, kvmaterials.RecordError for every bad input, and pickling
// through records, so that materials travel to other processes (multiprocessing,
// concurrent.futures) as their records.

#include <pybind11/eval.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bindings.h"
#include "construct.h"
#include "materials/kvMaterialRecord.h"
#include "materials/kvMaterials.h"
#include "support.h"

namespace kvpy {
namespace {

using Nelvar::Kivo::Materials::kvMaterialRecord;
using Nelvar::Kivo::Materials::kvMaterialRecordError;

// A material read from a record, as a Python object of its own kind.
py::object ToPython(std::unique_ptr<kvMaterial> material) {
  py::object result;
  VisitKind(
      *material,
      [&](auto& kind) {
        typedef std::decay_t<decltype(kind)> K;
        material.release();
        result = Wrap(Holder<K>(&kind));
      },
      LibraryKinds());
  if (!result) throw py::type_error("a record gave a material of an unexpected kind");
  return result;
}

// The record of a material of one of the library's kinds; a Python subclass has none.
std::string RecordOf(const py::handle material, const std::string& path) {
  if (!IsBoundClass(material)) {
    throw kvMaterialRecordError(path, 0,
                                SubclassText(material) +
                                    ", is not one of the library's kinds, so it has "
                                    "no record");
  }
  return kvMaterialRecord::Write(material.cast<const kvMaterial&>());
}

}  // namespace

void BindRecords(py::module_& m) {
  py::register_exception<kvMaterialRecordError>(m, "RecordError", PyExc_ValueError).doc() =
      "A text that is not a material record or document, or a material that has none. The "
      "message names the field path and the byte offset.";

  m.def(
      "_from_record",
      [](const std::string& record) { return ToPython(kvMaterialRecord::Read(record)); },
      py::arg("record"));
  // A Python function, so that pickle refers to it by its name: a function of the extension
  // itself is bound to a capsule, which pickle cannot name.
  py::exec(R"(
def from_record(record: str) -> "kvMaterial":
    """A new material from its record (a str, as to_record() gives it)."""
    return _from_record(record)
)",
           m.attr("__dict__"));
  m.def(
      "to_document",
      [](const py::object& sequence) {
        const std::vector<const kvMaterial*> materials =
            MaterialsOf(sequence, "materials", [](std::size_t i, py::handle item) {
              throw kvMaterialRecordError("materials[" + std::to_string(i) + "]", 0,
                                          SubclassText(item) +
                                              ", is not one of the library's kinds, so it has "
                                              "no record");
            });
        return kvMaterialRecord::WriteDocument(materials);
      },
      py::arg("materials"), "One document (a str) of the records of the materials, in order.");
  m.def(
      "from_document",
      [](const std::string& document) {
        std::vector<std::unique_ptr<kvMaterial>> materials =
            kvMaterialRecord::ReadDocument(document);
        py::list list;
        for (std::unique_ptr<kvMaterial>& material : materials) {
          list.append(ToPython(std::move(material)));
        }
        return list;
      },
      py::arg("document"), "The materials of a document, as a new list in document order.");

  py::object material = m.attr("kvMaterial");
  material.attr("to_record") = py::cpp_function(
      [](const py::object& self) { return RecordOf(self, ""); }, py::is_method(material),
      py::name("to_record"),
      "The record of this material: JSON text (json.loads reads it) that from_record() "
      "turns back into an identical material.");
  m.def(
      "_record_into",
      [](const py::handle target, const std::string& record) {
        std::unique_ptr<kvMaterial> material = kvMaterialRecord::Read(record);
        VisitKind(
            *material,
            [&](auto& kind) {
              typedef std::decay_t<decltype(kind)> K;
              material.release();
              Settle(target.ptr(), Holder<K>(&kind));
            },
            LibraryKinds());
      },
      py::arg("target"), py::arg("record"));
  py::exec(R"(
def _rebuild_subclass(cls, record):
    """The object of a Python subclass of a kind that pickle wrote: its value from the record
    of that kind, its state given back by pickle afterwards."""
    new = cls.__new__(cls)
    _record_into(new, record)
    return new
)",
           m.attr("__dict__"));
  // An object of a kind pickles as its record, read back by from_record; an object of a
  // Python subclass as its class, the record of its value and its Python state.
  py::object from_record = m.attr("from_record");
  py::object rebuild = m.attr("_rebuild_subclass");
  py::object state_of = m.attr("_state_of");
  material.attr("__reduce__") = py::cpp_function(
      [from_record, rebuild, state_of](const py::object& self) {
        const std::string record = kvMaterialRecord::Write(self.cast<const kvMaterial&>());
        if (IsBoundClass(self)) return py::make_tuple(from_record, py::make_tuple(record));
        return py::make_tuple(rebuild, py::make_tuple(py::type::of(self), record), state_of(self));
      },
      py::is_method(material), py::name("__reduce__"),
      "Pickles the material as its record (a Python subclass's object with its class and "
      "state).");
}

}  // namespace kvpy
