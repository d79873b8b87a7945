/*
 * Writes randomly generated materials, reads them back and requires the same stored bits, first
 * for a single record and then for a whole document in order. Each property builds its originals
 * from generated recipes and keeps them alive while the result is compared. A failing case is
 * reduced by the library to a smaller recipe.
 */
#include "materials/kvMaterialRecord.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/material_generators.h"
#include "support/stored_values.h"
#include "support/test_support.h"

namespace kvtest {
namespace {

using Nelvar::Kivo::Materials::kvMaterialRecord;

// 1000 cases per property, unless RC_PARAMS in the environment says otherwise.
const int kCasesSet = setenv("RC_PARAMS", "max_success=1000", 0);

// Any material of the library's kinds, NaN, infinities, signed zeros, subnormals and integers
// at the 32-bit limits included.
const Shape kAnyLibraryMaterial{kAnyValue, false, false};

RC_GTEST_PROP(MaterialRecordLaws, WritingThenReadingGivesTheMaterialBack, ()) {
  const Recipe recipe = *genRecipe(kAnyLibraryMaterial, 1e-9);
  const std::unique_ptr<kvMaterial> original = Build(recipe);
  const std::unique_ptr<kvMaterial> read =
      kvMaterialRecord::Read(kvMaterialRecord::Write(*original));
  RC_ASSERT(StoredValues(*read).Bits() == StoredValues(*original).Bits());
  RC_ASSERT(read->Description() == original->Description());
  // Neither material comes before the other, so a sorted container treats them as equivalent.
  RC_ASSERT(!(*read < *original));
  RC_ASSERT(!(*original < *read));
  const double accuracy = *genPositiveAccuracy();
  const ScopedAccuracy scoped(accuracy);
  const std::unique_ptr<kvMaterial> clone(original->Clone());
  // A clone sets the standard, because a material with NaN need not equal even its own copy. The
  // material read must give the same answer as the clone.
  RC_ASSERT((*original == *read) == (*original == *clone));
}

RC_GTEST_PROP(MaterialRecordLaws, DocumentsGiveTheirMaterialsBackInOrder, ()) {
  const std::vector<Recipe> recipes =
      *rc::gen::container<std::vector<Recipe>>(genRecipe(kAnyLibraryMaterial, 1e-9));
  std::vector<std::unique_ptr<kvMaterial>> originals;
  // These pointers borrow from originals, which must outlive the write.
  std::vector<const kvMaterial*> pointers;
  for (const Recipe& r : recipes) {
    originals.push_back(Build(r));
    pointers.push_back(originals.back().get());
  }
  const std::vector<std::unique_ptr<kvMaterial>> read =
      kvMaterialRecord::ReadDocument(kvMaterialRecord::WriteDocument(pointers));
  // The sizes are compared first, so the loop cannot index past the shorter list.
  RC_ASSERT(read.size() == originals.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    RC_ASSERT(StoredValues(*read[i]).Bits() == StoredValues(*originals[i]).Bits());
  }
}

}  // namespace
}  // namespace kvtest
