#ifndef KVMATERIALS_KVMATERIALRECORDERROR_H
#define KVMATERIALS_KVMATERIALRECORDERROR_H

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include "materials/kvMaterialsExport.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

// The one error of the material records (kvMaterialRecord.h): a text that is not a record or
// a document the library reads, or a material the library cannot write. what() names where
// and what is wrong, for example
//   materials[3].young, byte 1234: expected a number
// Path() is the field path ("materials[3].young"; empty for the whole text) and Offset() the
// byte offset in the text being read, or, when writing, the length of the text written so
// far. A path holds names of the format, indexes and plain names (ASCII letters, digits, '_');
// what else the text holds appears only in the reason, quoted with JSON's escapes and cut, so
// that what() is printable UTF-8 of bounded length. Copying never throws.
class KVMATERIALS_EXPORT kvMaterialRecordError : public std::runtime_error {
 public:
  kvMaterialRecordError(const std::string& path, std::size_t offset, const std::string& what);
  // The same in a file: what() begins with the file's name, "model.json: materials[3]...".
  kvMaterialRecordError(const std::string& file, const std::string& path, std::size_t offset,
                        const std::string& what);
  // A file that cannot be opened, read or written: "model.json: cannot be opened: <reason>",
  // with an empty path and offset 0.
  kvMaterialRecordError(const std::string& file, const std::string& what);
  kvMaterialRecordError(const kvMaterialRecordError& other);
  kvMaterialRecordError& operator=(const kvMaterialRecordError& other);
  ~kvMaterialRecordError() override;

  const std::string& Path() const;
  std::size_t Offset() const;
  // The file read or written, or "" for a text or a stream.
  const std::string& File() const;
  // What is wrong, without where: what() less the file, the path and the offset.
  const std::string& Reason() const;

 private:
  struct Where;
  std::shared_ptr<const Where> m_where;
};

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar

#endif  // KVMATERIALS_KVMATERIALRECORDERROR_H
