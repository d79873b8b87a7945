#include "materials/kvMaterialRecord.h"

#include <string>

#include "detail/kvRecordFormat.h"
#include "detail/kvRecordReader.h"
#include "detail/kvRecordWriter.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

const char* kvMaterialRecord::FormatName() {
  return detail::kFormatName;
}

int kvMaterialRecord::VersionMajor() {
  return detail::kVersionMajor;
}

int kvMaterialRecord::VersionMinor() {
  return detail::kVersionMinor;
}

std::string kvMaterialRecord::Write(const kvMaterial& material) {
  std::string text;
  detail::WriteRecord(material, text);
  return text;
}

std::string kvMaterialRecord::WriteDocument(const kvMaterial* const* materials, std::size_t count) {
  std::string text;
  detail::WriteDocument(materials, count, text);
  return text;
}

void kvMaterialRecord::WriteDocument(const kvMaterial* const* materials, std::size_t count,
                                     std::string& text) {
  detail::WriteDocument(materials, count, text);
}

std::unique_ptr<kvMaterial> kvMaterialRecord::Read(const char* text, std::size_t size) {
  return detail::ReadRecord(text, size);
}

std::vector<std::unique_ptr<kvMaterial>> kvMaterialRecord::ReadDocument(const char* text,
                                                                        std::size_t size) {
  return detail::ReadDocument(text, size);
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
