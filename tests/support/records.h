#ifndef KVMATERIALS_TESTS_SUPPORT_RECORDS_H
#define KVMATERIALS_TESTS_SUPPORT_RECORDS_H

// The fields of the two anisotropic attribute records, named, in declaration order: the one
// list the tests, the recipes and the fuzz harness take record fields from. Positions of a
// field in a flat list of values derive from it (FieldIndex).

#include <cstddef>
#include <cstdlib>
#include <vector>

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

// The position of a field in declaration order.
template <class Record>
std::size_t FieldIndex(double Record::*member) {
  const std::vector<Field<Record>>& fields = DeclaredFields<Record>();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].member == member) return i;
  }
  std::abort();  // every field is in the list
}

// The record whose fields, in declaration order, are values[at], values[at + 1], ...
template <class Record>
Record RecordAt(const std::vector<double>& values, std::size_t at) {
  Record record = {};
  const std::vector<Field<Record>>& fields = DeclaredFields<Record>();
  for (std::size_t i = 0; i < fields.size(); ++i) record.*fields[i].member = values[at + i];
  return record;
}

}  // namespace kvtest

#endif  // KVMATERIALS_TESTS_SUPPORT_RECORDS_H
