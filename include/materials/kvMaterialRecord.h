#ifndef KVMATERIALS_KVMATERIALRECORD_H
#define KVMATERIALS_KVMATERIALRECORD_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "materials/kvMaterial.h"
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
// A reader reads every version of its major version (1) and refuses a newer one. The writer
// writes members in the orders shown; a reader takes them in any order, each once.
//
// Errors: any text that is not a record (or document) of this form raises
// kvMaterialRecordError naming the field path and the byte offset: malformed JSON, bytes
// after the end, an unknown kind, a missing, duplicate or unknown field, a value of the
// wrong type, a term list of the wrong length, an integer outside the signed 32-bit range.
// A failed read hands back nothing. Running out of memory raises std::bad_alloc instead, as
// everywhere in the library. Names and strings may hold JSON's escapes and mean what they
// spell. A document's format and version are checked before any of its records is read,
// wherever they stand. Writing a material whose actual class is not one of the
// library's kinds (a host class, even one derived from a kind) raises the same error: its
// values are not the library's to know, and it is never written as the kind it derives from.
//
// Ownership: each material read is a new object owned by the caller alone, as with Clone;
// the std::unique_ptr says so and deletes it on every path, and hands it over to a shared
// owner where the host wants one.
//
// All functions may be called concurrently; each keeps its state to itself.
class KVMATERIALS_EXPORT kvMaterialRecord {
 public:
  // The format name and the version a writer gives every document.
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

  static std::unique_ptr<kvMaterial> Read(const char* text, std::size_t size);
  static std::unique_ptr<kvMaterial> Read(const std::string& text) {
    return Read(text.data(), text.size());
  }
  // The materials in document order.
  static std::vector<std::unique_ptr<kvMaterial> > ReadDocument(const char* text, std::size_t size);
  static std::vector<std::unique_ptr<kvMaterial> > ReadDocument(const std::string& text) {
    return ReadDocument(text.data(), text.size());
  }

 private:
  kvMaterialRecord();
};

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar

#endif  // KVMATERIALS_KVMATERIALRECORD_H
