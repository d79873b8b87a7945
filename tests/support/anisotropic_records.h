#ifndef KVMATERIALS_TESTS_ANISOTROPIC_RECORDS_H
#define KVMATERIALS_TESTS_ANISOTROPIC_RECORDS_H

// An exact field-by-field check of the anisotropic attribute records that tells NaN from NaN
// and -0.0 from +0.0. The field lists are in support/records.h.

#include <gtest/gtest.h>

#include "support/records.h"
#include "support/test_support.h"

namespace kvtest {

// Every field of actual is the same double as in expected.
template <class Record>
void ExpectSameRecord(const Record& expected, const Record& actual) {
  for (const Field<Record>& f : DeclaredFields<Record>()) {
    EXPECT_PRED2(SameDouble, expected.*f.member, actual.*f.member) << "field " << f.name;
  }
}

}  // namespace kvtest

#endif  // KVMATERIALS_TESTS_ANISOTROPIC_RECORDS_H
