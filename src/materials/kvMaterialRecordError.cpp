#include "materials/kvMaterialRecordError.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {
namespace {

std::string Message(const std::string& path, std::size_t offset, const std::string& what) {
  std::string text = path;
  if (!text.empty()) text += ", ";
  text += "byte " + std::to_string(offset) + ": " + what;
  return text;
}

}  // namespace

struct kvMaterialRecordError::Where {
  std::string path;
  std::size_t offset;
};

kvMaterialRecordError::kvMaterialRecordError(const std::string& path, std::size_t offset,
                                             const std::string& what)
    : std::runtime_error(Message(path, offset, what)),
      m_where(std::make_shared<const Where>(Where{path, offset})) {}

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

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
