#ifndef KVMATERIALS_KVMATERIALRECORD_H
#define KVMATERIALS_KVMATERIALRECORD_H

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "materials/kvMaterial.h"
#include "materials/kvMaterialList.h"
#include "materials/kvMaterialNames.h"
#include "materials/kvMaterialRecordError.h"
#include "materials/kvMaterialsExport.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

// Material records: a material as JSON text that any strict JSON parser reads, and back,
// without loss. Reading gives a new material whose every stored value has the bits of the
// one written (NaN payloads aside), with the same Description(), neither < the other, and
// == to it exactly when the one written is == to its own clone (the accuracy above 0, no
// compared value NaN or infinite).
//
// A record is one object: "kind", the class name, then every value the object stores under
// the name of its accessor, for example
//   {"kind":"kvMaterialElastic","density":7.85,"damp":0.05,"alpha":0.5,"young":210.0,
//    "poisson":0.3,"iyld":1,"yield":0.355}
// - doubles in the shortest form that reads back to the same bits, always with a "." or an
//   exponent ("210.0", "-0.0", "1e+300"); NaN, -NaN (NaN with the sign bit set), Infinity
//   and -Infinity as the strings "NaN", "-NaN", "Infinity" and "-Infinity";
// - integers (iyld, numLay, ndof, ...) in decimal, within the signed 32-bit range;
// - axes as [x, y, z]; term arrays as arrays of exactly their count (k: 78 or 21, mass: 21);
// - an attribute record as an object of its fields ("attributes":{"d11":...,...}); the
//   second-order kind's layers as an array of such objects, as many as the list holds,
//   whatever numLay says;
// - the anisotropic kinds store damp and alpha as held, which need not be the means of the
//   pairs; the isotropic shear kind stores its inputs and "secondOrder" (true or false) and
//   derives its attribute records again on reading, as its copy constructor does.
//
// A document is an object of three members:
//   {"format":"kvMaterials","version":"1.0","materials":[record, record, ...]}
// The writer writes members in the orders shown; a reader takes them in any order, each once.
// A record in a document may also hold "name", the material's name, after "kind"
// (kvMaterialNames.h); a record read or written alone has none.
//
// Versions: a minor version may add a member with a stated default, or a new kind; nothing
// else changes within a major version. A reader reads documents of its own minor version
// (VersionMinor()) and of every older one, where a member added since holds its default. A
// writer leaves out every added member that holds its default, bit for bit, and gives the
// document the oldest version that holds what remains, so that an older reader reads every
// document it can represent exactly. A document of a newer minor version is read when it
// holds only what this reader knows; a member or kind it does not know is refused with its
// path, naming the document's version, never dropped. A newer major version is refused.
//
// Errors: any text that is not a record (or document) of this form raises
// kvMaterialRecordError naming the field path and the byte offset: malformed JSON, bytes
// after the end, an unknown kind, a missing, duplicate or unknown field, a value of the
// wrong type, a term list of the wrong length, an integer outside the signed 32-bit range.
// A failed read hands back nothing and changes no argument. Running out of memory raises
// std::bad_alloc instead, as everywhere in the library. Names and strings may hold JSON's
// escapes and mean what they spell. A document's format and version are checked before any
// of its records is read, wherever they stand. Writing a material whose actual class is not
// one of the library's kinds (a host class, even one derived from a kind) raises the same
// error: its values are not the library's to know, and it is never written as the kind it
// derives from. Errors of the functions with a file name the file in what() and File(); a
// file that cannot be opened, read or written raises the same error.
//
// Ownership: each material read is a new object owned by the caller alone, as with Clone;
// the std::unique_ptr says so and deletes it on every path, and hands it over to a shared
// owner where the host wants one.
//
// All functions may be called concurrently; each keeps its state to itself.
class KVMATERIALS_EXPORT kvMaterialRecord {
 public:
  // The format name, its major version and the newest minor version this library reads and
  // writes. A document is written with the oldest minor version that holds what it holds.
  static const char* FormatName();
  static int VersionMajor();
  static int VersionMinor();

  static std::string Write(const kvMaterial& material);
  static std::string WriteDocument(const kvMaterial* const* materials, std::size_t count);
  // The same, appended to text: a host that writes documents again and again keeps one
  // buffer. On an error, text is as it was.
  static void WriteDocument(const kvMaterial* const* materials, std::size_t count,
                            std::string& text);
  static std::string WriteDocument(const std::vector<const kvMaterial*>& materials) {
    return WriteDocument(materials.empty() ? NULL : &materials[0], materials.size());
  }
  // A document of any list of materials (kvMaterialList.h): what ReadDocument returns, the
  // materials of a catalog, ...; with their names, names.Name(i) naming material i.
  static std::string WriteDocument(const kvMaterialList& materials);
  static std::string WriteDocument(const kvMaterialList& materials, const kvMaterialNames& names);
  static void WriteDocument(const kvMaterialList& materials, const kvMaterialNames& names,
                            std::string& text);
  // The document written to a stream, or to a file that it replaces. A document that cannot
  // be written (a host class among the materials) raises before anything is written.
  static void WriteDocument(std::ostream& out, const kvMaterialList& materials);
  static void WriteDocument(std::ostream& out, const kvMaterialList& materials,
                            const kvMaterialNames& names);
  static void WriteDocumentFile(const std::string& path, const kvMaterialList& materials);
  static void WriteDocumentFile(const std::string& path, const kvMaterialList& materials,
                                const kvMaterialNames& names);

  static std::unique_ptr<kvMaterial> Read(const char* text, std::size_t size);
  static std::unique_ptr<kvMaterial> Read(const std::string& text) {
    return Read(text.data(), text.size());
  }
  // The materials in document order. A document's names are read and left out; the
  // overloads with names give them: names becomes the names of the materials read.
  static std::vector<std::unique_ptr<kvMaterial> > ReadDocument(const char* text, std::size_t size);
  static std::vector<std::unique_ptr<kvMaterial> > ReadDocument(const std::string& text) {
    return ReadDocument(text.data(), text.size());
  }
  static std::vector<std::unique_ptr<kvMaterial> > ReadDocument(const char* text, std::size_t size,
                                                                kvMaterialNames& names);
  static std::vector<std::unique_ptr<kvMaterial> > ReadDocument(const std::string& text,
                                                                kvMaterialNames& names) {
    return ReadDocument(text.data(), text.size(), names);
  }
  // The document read from a stream to its end, or from a file; offsets count from the
  // stream's position at the call, or from the file's start.
  static std::vector<std::unique_ptr<kvMaterial> > ReadDocument(std::istream& in);
  static std::vector<std::unique_ptr<kvMaterial> > ReadDocument(std::istream& in,
                                                                kvMaterialNames& names);
  static std::vector<std::unique_ptr<kvMaterial> > ReadDocumentFile(const std::string& path);
  static std::vector<std::unique_ptr<kvMaterial> > ReadDocumentFile(const std::string& path,
                                                                    kvMaterialNames& names);

  // Whether a and b are identical: of the same class, one of the library's kinds, and every
  // value the class stores (the values of its record) the same bits, NaN payloads and the
  // signs of zeros included, the whole layer list of the second order too. A record read
  // back is identical to the material written unless a NaN of it has a payload other than
  // the default one. False for any object of a class the library does not know.
  static bool Identical(const kvMaterial& a, const kvMaterial& b);

 private:
  kvMaterialRecord();
};

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar

#endif  // KVMATERIALS_KVMATERIALRECORD_H
