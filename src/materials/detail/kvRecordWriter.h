#ifndef KVMATERIALS_SRC_DETAIL_KVRECORDWRITER_H
#define KVMATERIALS_SRC_DETAIL_KVRECORDWRITER_H

// The writer of the material records (kvMaterialRecordWriter.cpp). Internal to the library.

#include <cstddef>
#include <string>

#include "materials/kvMaterial.h"

namespace Nelvar::Kivo::Materials::detail {

// Appends the record of material to text. On an error text holds what it held.
void WriteRecord(const kvMaterial& material, std::string& text);

// Appends the document of materials[0 .. count) to text. On an error text holds what it held.
void WriteDocument(const kvMaterial* const* materials, std::size_t count, std::string& text);

}  // namespace Nelvar::Kivo::Materials::detail

#endif  // KVMATERIALS_SRC_DETAIL_KVRECORDWRITER_H
