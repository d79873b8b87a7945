#ifndef KVMATERIALS_SRC_DETAIL_KVRECORDWRITER_H
#define KVMATERIALS_SRC_DETAIL_KVRECORDWRITER_H

// The writer of the material records (kvMaterialRecordWriter.cpp). Internal to the library.

#include <cstddef>
#include <string>

#include "materials/kvMaterial.h"
#include "materials/kvMaterialList.h"
#include "materials/kvMaterialNames.h"

namespace Nelvar::Kivo::Materials::detail {

// Appends the record of material to text. On an error text holds what it held.
void WriteRecord(const kvMaterial& material, std::string& text);

// Appends the document of the materials to text, with their names unless names is null. On
// an error text holds what it held.
void WriteDocument(const kvMaterialList& materials, const kvMaterialNames* names,
                   std::string& text);

}  // namespace Nelvar::Kivo::Materials::detail

#endif  // KVMATERIALS_SRC_DETAIL_KVRECORDWRITER_H
