#ifndef KVMATERIALS_TESTS_ANISOTROPIC_RECORDS_H
#define KVMATERIALS_TESTS_ANISOTROPIC_RECORDS_H

// The fields of the two anisotropic attribute records, named, in declaration order, and an
// exact field-by-field check that tells NaN from NaN and -0.0 from +0.0.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "materials/kvMaterialAnisotropic2d1order.h"
#include "materials/kvMaterialAnisotropic2d2order.h"

namespace kvtest {

typedef Nelvar::Kivo::Materials::kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes
    Record1;
typedef Nelvar::Kivo::Materials::kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes
    Record2;

template <class Record>
struct Field {
  const char* name;
  double Record::*member;
};

#define KVTEST_FIELD(Record, name) \
  ::kvtest::Field<Record> {        \
#name, &Record::name           \
  }

inline const std::vector<Field<Record1>>& DeclaredFields(const Record1*) {
  static const std::vector<Field<Record1>> fields = {
      KVTEST_FIELD(Record1, d11),      KVTEST_FIELD(Record1, d21),
      KVTEST_FIELD(Record1, d22),      KVTEST_FIELD(Record1, d31),
      KVTEST_FIELD(Record1, d32),      KVTEST_FIELD(Record1, d33),
      KVTEST_FIELD(Record1, poisson1), KVTEST_FIELD(Record1, poisson2),
      KVTEST_FIELD(Record1, pairA1),   KVTEST_FIELD(Record1, pairA2),
      KVTEST_FIELD(Record1, pairB1),   KVTEST_FIELD(Record1, pairB2),
  };
  return fields;
}

inline const std::vector<Field<Record2>>& DeclaredFields(const Record2*) {
  static const std::vector<Field<Record2>> fields = {
      KVTEST_FIELD(Record2, param1), KVTEST_FIELD(Record2, param2), KVTEST_FIELD(Record2, d11),
      KVTEST_FIELD(Record2, d21),    KVTEST_FIELD(Record2, d22),    KVTEST_FIELD(Record2, d31),
      KVTEST_FIELD(Record2, d32),    KVTEST_FIELD(Record2, d33),    KVTEST_FIELD(Record2, d41),
      KVTEST_FIELD(Record2, d42),    KVTEST_FIELD(Record2, d43),    KVTEST_FIELD(Record2, d44),
      KVTEST_FIELD(Record2, d51),    KVTEST_FIELD(Record2, d52),    KVTEST_FIELD(Record2, d53),
      KVTEST_FIELD(Record2, d54),    KVTEST_FIELD(Record2, d55),    KVTEST_FIELD(Record2, pairA1),
      KVTEST_FIELD(Record2, pairA2), KVTEST_FIELD(Record2, pairB1), KVTEST_FIELD(Record2, pairB2),
  };
  return fields;
}

template <class Record>
const std::vector<Field<Record>>& DeclaredFields() {
  return DeclaredFields(static_cast<const Record*>(nullptr));
}

// The same double: both NaN, or equal with the same sign (so -0.0 is not +0.0).
inline ::testing::AssertionResult SameDouble(double expected, double actual) {
  if (std::isnan(expected) ? std::isnan(actual)
                           : expected == actual && std::signbit(expected) == std::signbit(actual)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

// Every field of actual is the same double as in expected.
template <class Record>
void ExpectSameRecord(const Record& expected, const Record& actual) {
  for (const Field<Record>& f : DeclaredFields<Record>()) {
    EXPECT_TRUE(SameDouble(expected.*f.member, actual.*f.member)) << "field " << f.name;
  }
}

}  // namespace kvtest

#endif  // KVMATERIALS_TESTS_ANISOTROPIC_RECORDS_H
