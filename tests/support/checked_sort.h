#ifndef KVMATERIALS_TESTS_CHECKED_SORT_H
#define KVMATERIALS_TESTS_CHECKED_SORT_H

#include <cstddef>

#include "materials/kvMaterial.h"

namespace kvtest {

// Sorts the materials by operator< with the standard library's checked algorithms
// (_GLIBCXX_DEBUG), then hands the result to the checked merge and binary searches, which
// verify that it is sorted and partitioned around every element. A comparison those checks
// catch as invalid ends the program with the library's report. Returns true iff every
// element lies within its own equal range.
bool CheckedSort(const Nelvar::Kivo::Materials::kvMaterial** first, std::size_t count);

}  // namespace kvtest

#endif  // KVMATERIALS_TESTS_CHECKED_SORT_H
