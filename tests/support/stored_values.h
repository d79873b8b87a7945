#ifndef KVMATERIALS_TESTS_STORED_VALUES_H
#define KVMATERIALS_TESTS_STORED_VALUES_H

// Every value a material stores, as its row of the table of kinds lists it (Stored in
// support/kinds.h), as bit patterns after its class: two materials store the same values
// exactly when the lists are equal. NaN keeps its sign and loses its payload. A class that
// has no row gives its class alone.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <typeinfo>
#include <vector>

#include "support/kinds.h"

namespace kvtest {

class StoredValues {
 public:
  explicit StoredValues(const kvMaterial& m) { (*this)(m); }
  const std::vector<std::uint64_t>& Bits() const { return m_bits; }

  // What a row hands over.
  void operator()(double x) {
    if (std::isnan(x)) x = std::copysign(std::numeric_limits<double>::quiet_NaN(), x);
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    m_bits.push_back(bits);
  }
  void operator()(long n) { m_bits.push_back(static_cast<std::uint64_t>(n)); }
  void operator()(const vec3d& v) {
    (*this)(v.x);
    (*this)(v.y);
    (*this)(v.z);
  }
  void operator()(const double* terms, int count) {
    for (int i = 0; i < count; ++i) (*this)(terms[i]);
  }
  template <class Record>
  void operator()(const Record& r) {
    for (const Field<Record>& f : DeclaredFields<Record>()) (*this)(r.*f.member);
  }
  void operator()(const kvMaterial& m) {
    m_bits.push_back(reinterpret_cast<std::uintptr_t>(&typeid(m)));
    AllKinds::ForEach([&](auto row) {
      typedef typename decltype(row)::Material Material;
      if (typeid(m) == typeid(Material))
        decltype(row)::Stored(static_cast<const Material&>(m), *this);
    });
  }

 private:
  std::vector<std::uint64_t> m_bits;
};

}  // namespace kvtest

#endif  // KVMATERIALS_TESTS_STORED_VALUES_H
