/*
 * Describes a failed read or write both as a message for people and as separate parts for code.
 * The constructors compose the text for std::runtime_error and keep the same parts in a shared
 * const Where, from which the accessors read.
 */
#include "materials/kvMaterialRecordError.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {
namespace {

// File "a.json", path "p", offset 12 and reason "x" give "a.json: p, byte 12: x"; with file and
// path empty, only "byte 12: x" remains.
std::string Message(const std::string& file, const std::string& path, std::size_t offset,
                    const std::string& what) {
  std::string text = file.empty() ? std::string() : file + ": ";
  if (!path.empty()) text += path + ", ";
  text += "byte " + std::to_string(offset) + ": " + what;
  return text;
}

}  // namespace

// Shared by the copies of an error, so copying one while it is thrown allocates no strings for
// these parts.
struct kvMaterialRecordError::Where {
  std::string file;
  std::string path;
  std::size_t offset;
  std::string reason;
};

kvMaterialRecordError::kvMaterialRecordError(const std::string& path, std::size_t offset,
                                             const std::string& what)
    : kvMaterialRecordError(std::string(), path, offset, what) {}

kvMaterialRecordError::kvMaterialRecordError(const std::string& file, const std::string& path,
                                             std::size_t offset, const std::string& what)
    : std::runtime_error(Message(file, path, offset, what)),
      m_where(std::make_shared<const Where>(Where{file, path, offset, what})) {}

// For faults of the file as a whole: the message names no byte, and Offset() returns 0 merely as a
// filler.
kvMaterialRecordError::kvMaterialRecordError(const std::string& file, const std::string& what)
    : std::runtime_error(file + ": " + what),
      m_where(std::make_shared<const Where>(Where{file, std::string(), 0, what})) {}

kvMaterialRecordError::kvMaterialRecordError(const kvMaterialRecordError& other) = default;

kvMaterialRecordError& kvMaterialRecordError::operator=(const kvMaterialRecordError& other) =
    default;

kvMaterialRecordError::~kvMaterialRecordError() = default;

const std::string& kvMaterialRecordError::Path() const {
  return m_where->path;
}

std::size_t kvMaterialRecordError::Offset() const {
  return m_where->offset;
}

const std::string& kvMaterialRecordError::File() const {
  return m_where->file;
}

const std::string& kvMaterialRecordError::Reason() const {
  return m_where->reason;
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
