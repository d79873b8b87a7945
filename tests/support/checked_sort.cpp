// Compiled with _GLIBCXX_DEBUG. Only pointers and the library's abstract base cross into this
// file, so the checked containers it uses never meet the library's unchecked ones.

#include "support/checked_sort.h"

#include <algorithm>
#include <vector>

namespace kvtest {
namespace {

struct MaterialLess {
  bool operator()(const Nelvar::Kivo::Materials::kvMaterial* a,
                  const Nelvar::Kivo::Materials::kvMaterial* b) const {
    return *a < *b;
  }
};

}  // namespace

bool CheckedSort(const Nelvar::Kivo::Materials::kvMaterial** first, std::size_t count) {
  const Nelvar::Kivo::Materials::kvMaterial** last = first + count;
  std::sort(first, last, MaterialLess());
  std::vector<const Nelvar::Kivo::Materials::kvMaterial*> merged(2 * count);
  std::merge(first, last, first, last, merged.begin(), MaterialLess());
  for (const Nelvar::Kivo::Materials::kvMaterial** m = first; m != last; ++m) {
    const auto range = std::equal_range(first, last, *m, MaterialLess());
    if (m < range.first || m >= range.second) return false;
  }
  return true;
}

}  // namespace kvtest
