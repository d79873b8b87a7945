// The material records in Python: to_record() on every material, from_record() and the
// documents at module level, kvmaterials.RecordError for every bad input, and pickling
// through records, so that materials travel to other processes (multiprocessing,
// concurrent.futures) as their records.

#include <pybind11/eval.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <vector>

#include "bindings.h"
#include "materials/kvMaterialRecord.h"
#include "materials/kvMaterials.h"
#include "support.h"

namespace kvpy {
namespace {

using Nelvar::Kivo::Materials::kvMaterialRecord;
using Nelvar::Kivo::Materials::kvMaterialRecordError;

template <class... K>
struct Kinds {};

// A material read from a record, as a Python object of its own kind.
template <class K, class... More>
py::object ToPython(std::unique_ptr<kvMaterial>& material, Kinds<K, More...>) {
  if (dynamic_cast<K*>(material.get()) != nullptr) {
    return py::cast(Holder<K>(static_cast<K*>(material.release())));
  }
  return ToPython(material, Kinds<More...>());
}

py::object ToPython(std::unique_ptr<kvMaterial>&, Kinds<>) {
  throw py::type_error("a record gave a material of an unexpected kind");
}

py::object ToPython(std::unique_ptr<kvMaterial> material) {
  using namespace Nelvar::Kivo::Materials;
  return ToPython(material,
                  Kinds<kvMaterialAnisotropic2d1order, kvMaterialAnisotropic2d2order,
                        kvMaterialElastic, kvMaterialGeneralSpring, kvMaterialIsotropicShear,
                        kvMaterialMass, kvMaterialSpringToGround>());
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
      [](const std::vector<const kvMaterial*>& materials) {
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
      [](const kvMaterial& self) { return kvMaterialRecord::Write(self); }, py::is_method(material),
      py::name("to_record"),
      "The record of this material: JSON text (json.loads reads it) that from_record() "
      "turns back into an identical material.");
  py::object from_record = m.attr("from_record");
  material.attr("__reduce__") = py::cpp_function(
      [from_record](const kvMaterial& self) {
        return py::make_tuple(from_record, py::make_tuple(kvMaterialRecord::Write(self)));
      },
      py::is_method(material), py::name("__reduce__"), "Pickles the material as its record.");
}

}  // namespace kvpy
