// libFuzzer harness of the record reader: any bytes, read as one record (first byte even) or
// as a document with its names (first byte odd), give materials or kvMaterialRecordError,
// never another exception, a crash, a hang or a leak. A document is read from a stream too,
// with the same result. What is read is written and read again, and must give the same text:
// a record read back is the material it was written from, a name the name. The library, built
// for fuzzing, also reads every record both ways of its reader and aborts where they disagree.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "materials/kvMaterialRecord.h"

using Nelvar::Kivo::Materials::kvMaterial;
using Nelvar::Kivo::Materials::kvMaterialNames;
using Nelvar::Kivo::Materials::kvMaterialRecord;
using Nelvar::Kivo::Materials::kvMaterialRecordError;

namespace {

void Require(bool law, const char* what) {
  if (!law) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

std::vector<std::unique_ptr<kvMaterial>> ReadAny(bool document, const char* text, std::size_t size,
                                                 kvMaterialNames& names) {
  std::vector<std::unique_ptr<kvMaterial>> materials;
  if (document) return kvMaterialRecord::ReadDocument(text, size, names);
  materials.push_back(kvMaterialRecord::Read(text, size));
  return materials;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool document = (data[0] & 1) != 0;
  const char* text = reinterpret_cast<const char*>(data + 1);
  std::vector<std::unique_ptr<kvMaterial>> materials;
  kvMaterialNames names;
  try {
    materials = ReadAny(document, text, size - 1, names);
  } catch (const kvMaterialRecordError&) {
    return 0;
  }
  std::vector<const kvMaterial*> pointers;
  for (const auto& m : materials) {
    Require(m != nullptr, "a read gave no material");
    pointers.push_back(m.get());
  }
  const std::string written = kvMaterialRecord::WriteDocument(pointers, names);
  if (document) {
    std::istringstream stream(std::string(text, size - 1));
    kvMaterialNames streamNames;
    const std::vector<std::unique_ptr<kvMaterial>> fromStream =
        kvMaterialRecord::ReadDocument(stream, streamNames);
    Require(kvMaterialRecord::WriteDocument(fromStream, streamNames) == written,
            "a document read from a stream is the document read from its text");
  }
  kvMaterialNames againNames;
  const std::vector<std::unique_ptr<kvMaterial>> again =
      kvMaterialRecord::ReadDocument(written, againNames);
  Require(again.size() == materials.size(), "a document read back holds as many materials");
  Require(kvMaterialRecord::WriteDocument(again, againNames) == written,
          "a document read back is written as the same text");
  for (std::size_t i = 0; i < again.size(); ++i) {
    Require(kvMaterialRecord::Identical(*again[i], *materials[i]),
            "a material read back is identical");
    Require(!(*again[i] < *materials[i]) && !(*materials[i] < *again[i]),
            "a material read back is not ordered before or after itself");
    Require(againNames.Name(i) == names.Name(i), "a name read back is the name");
  }
  return 0;
}
