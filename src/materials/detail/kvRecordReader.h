#ifndef KVMATERIALS_SRC_DETAIL_KVRECORDREADER_H
#define KVMATERIALS_SRC_DETAIL_KVRECORDREADER_H

// The reader of the material records (kvMaterialRecordReader.cpp). Internal to the library.

#include <cstddef>
#include <memory>
#include <vector>

#include "materials/kvMaterial.h"
#include "materials/kvMaterialNames.h"

namespace Nelvar::Kivo::Materials::detail {

// The material of one record, text[0 .. size) holding it and nothing else but white space.
std::unique_ptr<kvMaterial> ReadRecord(const char* text, std::size_t size);

// The materials of a document, in document order, and, unless names is null, their names.
// names is changed only when the read succeeds.
std::vector<std::unique_ptr<kvMaterial>> ReadDocument(const char* text, std::size_t size,
                                                      kvMaterialNames* names);

}  // namespace Nelvar::Kivo::Materials::detail

#endif  // KVMATERIALS_SRC_DETAIL_KVRECORDREADER_H
