#ifndef KVMATERIALS_SRC_DETAIL_KVRECORDREADER_H
#define KVMATERIALS_SRC_DETAIL_KVRECORDREADER_H

// The reader of the material records (kvMaterialRecordReader.cpp). Internal to the library.

#include <cstddef>
#include <memory>
#include <vector>

#include "materials/kvMaterial.h"

namespace Nelvar::Kivo::Materials::detail {

// The material of one record, text[0 .. size) holding it and nothing else but white space.
std::unique_ptr<kvMaterial> ReadRecord(const char* text, std::size_t size);

// The materials of a document, in document order.
std::vector<std::unique_ptr<kvMaterial>> ReadDocument(const char* text, std::size_t size);

}  // namespace Nelvar::Kivo::Materials::detail

#endif  // KVMATERIALS_SRC_DETAIL_KVRECORDREADER_H
