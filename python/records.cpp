// The material records in Python: to_record() on every material, from_record() and the
// documents at module level, with the materials' names (kvMaterialNames) and as files
// (dump_document, load_document), identical(), kvmaterials.RecordError for every bad input,
// and pickling through records, so that materials travel to other processes
// (multiprocessing, concurrent.futures) as their records.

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
  // Stays empty unless the visitor runs, which is how a kind outside LibraryKinds is noticed
  // below.
  py::object result;
  VisitKind(
      *material,
      [&](auto& kind) {
        typedef std::decay_t<decltype(kind)> K;
        // kind refers to the object that material owns. Ownership is given up before the Holder
        // takes the pointer, so the object never has two owners that would both delete it.
        material.release();
        result = Wrap(Holder<K>(&kind));
      },
      LibraryKinds());
  // The visitor did not run here, so material still owns the object and frees it as the exception
  // leaves.
  if (!result) throw py::type_error("a record gave a material of an unexpected kind");
  return result;
}

using Nelvar::Kivo::Materials::kvMaterialNames;

// The names a document is written with: a kvMaterialNames, or a sequence of str or None, one
// per material (None and "" for none).
kvMaterialNames NamesOf(py::handle names) {
  if (py::isinstance<kvMaterialNames>(names)) return names.cast<kvMaterialNames>();
  if (!IsSequence(names)) {
    throw py::type_error("names must be a kvMaterialNames or a sequence of str or None, not " +
                         TypeName(names));
  }
  kvMaterialNames result;
  const std::size_t size = LengthOf(names, "names", "a sequence of str or None");
  for (std::size_t i = 0; i < size; ++i) {
    const py::object name = ItemOf(names, i, "names");
    // Skipping keeps the positions: in ['S355', None, 'Al'] the last name is still set at 2. A
    // None at the end leaves no trace, so ['S355', None] has length 1.
    if (name.is_none()) continue;
    // Checked by hand because pybind11's conversion to std::string also accepts bytes, which would
    // pass as a name.
    if (!PyUnicode_Check(name.ptr())) {
      throw py::type_error("names[" + std::to_string(i) + "] must be a str or None, not " +
                           TypeName(name));
    }
    result.SetName(i, name.cast<std::string>());
  }
  return result;
}

// An object of a Python subclass stops the whole document with a RecordError that gives its
// position, such as materials[3]. The offset is 0 because no text is being read.
HeldMaterials DocumentMaterials(const py::object& sequence) {
  return MaterialsOf(sequence, "materials", [](std::size_t i, py::handle item) {
    throw kvMaterialRecordError(
        "materials[" + std::to_string(i) + "]", 0,
        SubclassText(item) + ", is not one of the library's kinds, so it has no record");
  });
}

// Each material is moved out of the vector as it is wrapped. If one fails, the vector still owns
// the rest and frees them.
py::list ToPython(std::vector<std::unique_ptr<kvMaterial>> materials) {
  py::list list;
  for (std::unique_ptr<kvMaterial>& material : materials)
    list.append(ToPython(std::move(material)));
  return list;
}

// The record of a material of one of the library's kinds; a Python subclass has none.
std::string RecordOf(const py::handle material, const std::string& path) {
  // Writing only the library's part of a subclass object would silently drop its Python state, so
  // it is refused. Pickling, which can carry that state, does not come through here.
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
  // Derived from ValueError, so scripts that catch ValueError also catch a bad record.
  py::register_exception<kvMaterialRecordError>(m, "RecordError", PyExc_ValueError).doc() =
      "A text that is not a material record or document, or a material that has none. The "
      "message names the field path and the byte offset.";

  // Does the work for from_record below, which only passes its argument on.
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
  // Bound ahead of the functions that take it, so that their generated signatures can show its
  // Python name.
  py::class_<kvMaterialNames>(
      m, "kvMaterialNames",
      "The names of the materials of a document, by position: material i is named name(i), or "
      "'' when it has none; find(name) gives the position of the first material of that name, "
      "or None. kvMaterialNames(['S355', None, 'Al']) names materials 0 and 2.")
      .def(py::init([](const py::object& names) {
             // Another kvMaterialNames is copied, so later changes to either one do not show in
             // the other.
             return names.is_none() ? kvMaterialNames() : NamesOf(names);
           }),
           py::arg("names") = py::none())
      .def("name", &kvMaterialNames::Name, py::arg("i"),
           "The name of material i; '' when it has none.")
      .def("set_name", &kvMaterialNames::SetName, py::arg("i"), py::arg("name"),
           "Names material i; '' takes its name away.")
      .def(
          "find",
          [](const kvMaterialNames& names, const std::string& name) -> py::object {
            // kNone becomes None. Callers should test for None and not for truth, since position 0
            // is a valid answer.
            const std::size_t found = names.Find(name);
            return found == kvMaterialNames::kNone ? py::object(py::none()) : py::int_(found);
          },
          py::arg("name"), "The position of the first material named name, or None.")
      .def("clear", &kvMaterialNames::Clear)
      .def("__len__", &kvMaterialNames::Size,
           "One past the last material with a name: 0 when none has one.")
      .def(
          "__getitem__",
          [](const kvMaterialNames& names, Py_ssize_t i) {
            // Negative positions count from the end: with size 3, -1 becomes 2, while -4 becomes
            // -1 and is refused below. The sign is tested before the cast, which would turn a
            // negative number into a huge one.
            if (i < 0) i += static_cast<Py_ssize_t>(names.Size());
            if (i < 0 || static_cast<std::size_t>(i) >= names.Size()) {
              // It must be an IndexError: the class has no __iter__, so a Python for loop counts
              // up from 0 and ends at this exception.
              throw py::index_error("kvMaterialNames index out of range");
            }
            return names.Name(static_cast<std::size_t>(i));
          },
          py::arg("i"))
      .def("__repr__", [](const kvMaterialNames& names) {
        // A Python list does the quoting and escaping of the names. Unnamed positions show as '',
        // which the constructor reads as no name, so the printed text evaluates to equal names.
        py::list list;
        for (std::size_t i = 0; i < names.Size(); ++i) list.append(names.Name(i));
        return "kvMaterialNames(" + py::repr(list).cast<std::string>() + ")";
      });

  m.def(
      "to_document",
      [](const py::object& sequence, const py::object& names) {
        // Kept in a local because WriteDocument reads held.materials; the materials are checked
        // before the names.
        const HeldMaterials held = DocumentMaterials(sequence);
        if (names.is_none()) return kvMaterialRecord::WriteDocument(held.materials);
        return kvMaterialRecord::WriteDocument(held.materials, NamesOf(names));
      },
      py::arg("materials"), py::arg("names") = py::none(),
      "One document (a str) of the records of the materials, in order, with their names: a "
      "kvMaterialNames, or a sequence of str or None, one per material.");
  m.def(
      "from_document",
      [](const std::string& document, kvMaterialNames* names) {
        // None arrives as a null pointer. Otherwise names points at the caller's own object, which
        // is filled in place; a plain list is not accepted here, unlike in to_document.
        if (names == nullptr) return ToPython(kvMaterialRecord::ReadDocument(document));
        return ToPython(kvMaterialRecord::ReadDocument(document, *names));
      },
      py::arg("document"), py::arg("names") = py::none(),
      "The materials of a document, as a new list in document order; names, a "
      "kvMaterialNames, becomes the names of the materials.");
  m.def(
      "_write_document_file",
      [](const std::string& path, const py::object& sequence, const py::object& names) {
        // The materials, and below them the names, are checked before WriteDocumentFile is called,
        // so a bad argument leaves an existing file as it was. dump_document has already turned
        // bytes and path objects into a str.
        const HeldMaterials held = DocumentMaterials(sequence);
        if (names.is_none()) return kvMaterialRecord::WriteDocumentFile(path, held.materials);
        kvMaterialRecord::WriteDocumentFile(path, held.materials, NamesOf(names));
      },
      py::arg("path"), py::arg("materials"), py::arg("names"));
  m.def(
      "_read_document_file",
      [](const std::string& path, kvMaterialNames* names) {
        // As in from_document, names is the caller's object and receives the names found in the
        // file.
        if (names == nullptr) return ToPython(kvMaterialRecord::ReadDocumentFile(path));
        return ToPython(kvMaterialRecord::ReadDocumentFile(path, *names));
      },
      py::arg("path"), py::arg("names"));
  // Files as Python takes them: a path, or a file object.
  py::exec(R"(
def dump_document(materials, file, names=None):
    """Writes the document of the materials (and their names) to file: a path, which the
    document replaces, or a file object open for writing, text or binary."""
    import os
    if isinstance(file, (str, bytes, os.PathLike)):
        _write_document_file(os.fsdecode(file), materials, names)
        return
    text = to_document(materials, names)
    try:
        file.write(text)
    except TypeError:
        file.write(text.encode())

def load_document(file, names=None):
    """The materials of the document in file: a path, or a file object open for reading;
    names, a kvMaterialNames, becomes the names of the materials. Errors of a path name it."""
    import os
    if isinstance(file, (str, bytes, os.PathLike)):
        return _read_document_file(os.fsdecode(file), names)
    return from_document(file.read(), names)
)",
           m.attr("__dict__"));
  m.def(
      "identical",
      [](const py::object& a, const py::object& b) {
        // AsMaterial gives null for anything that is no material, so one error serves both
        // arguments and names the type of the first wrong one.
        const kvMaterial* x = AsMaterial(a);
        const kvMaterial* y = AsMaterial(b);
        if (x == nullptr || y == nullptr) {
          throw py::type_error("identical() takes two kvMaterial, not " +
                               TypeName(x == nullptr ? a : b));
        }
        // The class test comes first: a Python subclass can hold state that a comparison of the
        // library's values would not see. So even an object of a subclass compared with itself
        // gives False.
        return IsBoundClass(a) && IsBoundClass(b) && kvMaterialRecord::Identical(*x, *y);
      },
      py::arg("a"), py::arg("b"),
      "Whether a and b are identical: of the same kind and every value it stores the same "
      "bits, the signs of zeros and NaN payloads included. False for an object of a Python "
      "subclass, whose values are not all the library's.");

  // The methods are added to the base class after the fact, so each kind and each Python subclass
  // inherits them. They take self as a Python object because the check for a subclass needs its
  // Python class, which a C++ reference does not show.
  py::object material = m.attr("kvMaterial");
  material.attr("to_record") = py::cpp_function(
      [](const py::object& self) { return RecordOf(self, ""); }, py::is_method(material),
      py::name("to_record"),
      "The record of this material: JSON text (json.loads reads it) that from_record() "
      "turns back into an identical material.");
  // The counterpart of _clone_into for unpickling: _rebuild_subclass makes the target with __new__
  // and this gives it its value.
  m.def(
      "_record_into",
      [](const py::handle target, const std::string& record) {
        // The record is read in full before target is touched, so a bad one raises RecordError
        // with target still without a value.
        std::unique_ptr<kvMaterial> material = kvMaterialRecord::Read(record);
        VisitKind(
            *material,
            [&](auto& kind) {
              typedef std::decay_t<decltype(kind)> K;
              // Given up before the Holder takes the pointer, as in ToPython; here the value goes
              // into an object that already exists, where ToPython makes a new one.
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
  // Both functions come from py::exec in the module's own namespace, so they carry its name and
  // pickle can store them as module and function name. Pickle also checks that the name still
  // leads to the same object, so replacing from_record in the module would break pickling.
  py::object rebuild = m.attr("_rebuild_subclass");
  py::object state_of = m.attr("_state_of");
  material.attr("__reduce__") = py::cpp_function(
      [from_record, rebuild, state_of](const py::object& self) {
        // Write is called directly and not through RecordOf, which would refuse an object of a
        // Python subclass.
        const std::string record = kvMaterialRecord::Write(self.cast<const kvMaterial&>());
        // Two items are enough for a library kind: the function to call and its arguments, since
        // the record holds the whole value.
        if (IsBoundClass(self)) return py::make_tuple(from_record, py::make_tuple(record));
        // The third item is the Python state, which pickle restores after _rebuild_subclass has
        // returned. The class itself is stored by name, so it has to be importable where the
        // pickle is loaded.
        return py::make_tuple(rebuild, py::make_tuple(py::type::of(self), record), state_of(self));
      },
      py::is_method(material), py::name("__reduce__"),
      "Pickles the material as its record (a Python subclass's object with its class and "
      "state).");
}

}  // namespace kvpy
