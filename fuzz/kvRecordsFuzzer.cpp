// libFuzzer harness of the record reader: any bytes, read as one record (first byte even) or
// as a document (first byte odd), give materials or kvMaterialRecordError, never another
// exception, a crash, a hang or a leak. What is read is written and read again, and must
// give the same text: a record read back is the material it was written from.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "materials/kvMaterialRecord.h"

using Nelvar::Kivo::Materials::kvMaterial;
using Nelvar::Kivo::Materials::kvMaterialRecord;
using Nelvar::Kivo::Materials::kvMaterialRecordError;

namespace {

void Require(bool law, const char* what) {
  if (!law) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

std::vector<std::unique_ptr<kvMaterial>> ReadAny(bool document, const char* text,
                                                 std::size_t size) {
  std::vector<std::unique_ptr<kvMaterial>> materials;
  if (document) return kvMaterialRecord::ReadDocument(text, size);
  materials.push_back(kvMaterialRecord::Read(text, size));
  return materials;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool document = (data[0] & 1) != 0;
  const char* text = reinterpret_cast<const char*>(data + 1);
  std::vector<std::unique_ptr<kvMaterial>> materials;
  try {
    materials = ReadAny(document, text, size - 1);
  } catch (const kvMaterialRecordError&) {
    return 0;
  }
  std::vector<const kvMaterial*> pointers;
  for (const auto& m : materials) {
    Require(m != nullptr, "a read gave no material");
    pointers.push_back(m.get());
  }
  const std::string written = kvMaterialRecord::WriteDocument(pointers);
  const std::vector<std::unique_ptr<kvMaterial>> again = kvMaterialRecord::ReadDocument(written);
  Require(again.size() == materials.size(), "a document read back holds as many materials");
  std::vector<const kvMaterial*> againPointers;
  for (const auto& m : again) againPointers.push_back(m.get());
  Require(kvMaterialRecord::WriteDocument(againPointers) == written,
          "a document read back is written as the same text");
  for (std::size_t i = 0; i < again.size(); ++i) {
    Require(again[i]->Description() == materials[i]->Description(),
            "a material read back has the same description");
    Require(!(*again[i] < *materials[i]) && !(*materials[i] < *again[i]),
            "a material read back is not ordered before or after itself");
  }
  return 0;
}
