/*
 * Holds a relative and an absolute limit, checked once in Relative and constant from then on.
 * Copies of a tolerance share one block of values through a shared pointer. Both Equal overloads
 * apply the same stored rule, one to two numbers and the other to two materials.
 */
#include "materials/kvMaterialTolerance.h"

#include <cmath>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>

#include "detail/kvTolerance.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

struct kvMaterialTolerance::Values {
  detail::Tolerance rule;
};

namespace {

// The classic locale keeps the decimal point whatever the global locale, and 17 digits tell any
// two doubles apart: 0.1 reads 0.10000000000000001.
[[noreturn]] void Refuse(const char* argument, double value, const char* range) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.precision(17);
  out << "kvMaterialTolerance::Relative: " << argument << " must be " << range << ", not " << value;
  throw std::invalid_argument(out.str());
}

}  // namespace

kvMaterialTolerance kvMaterialTolerance::Relative(double relative, double absolute) {
  // Written so that NaN fails each test.
  if (!(relative >= 0.0 && relative < 1.0)) Refuse("relative", relative, "at least 0 and below 1");
  // Infinity passes the lower bound, so it needs its own test; for relative, the upper bound
  // already rejects it.
  if (!(absolute >= 0.0 && std::isfinite(absolute))) {
    Refuse("absolute", absolute, "at least 0 and finite");
  }
  return kvMaterialTolerance(std::make_shared<const Values>(Values{{relative, absolute}}));
}

// The pointer must not be null, since the accessors dereference it unchecked.
kvMaterialTolerance::kvMaterialTolerance(const std::shared_ptr<const Values>& values)
    : m_values(values) {}

kvMaterialTolerance::kvMaterialTolerance(const kvMaterialTolerance& other) = default;

kvMaterialTolerance& kvMaterialTolerance::operator=(const kvMaterialTolerance& other) = default;

kvMaterialTolerance::~kvMaterialTolerance() = default;

double kvMaterialTolerance::GetRelative() const {
  return m_values->rule.relative;
}

double kvMaterialTolerance::GetAbsolute() const {
  return m_values->rule.absolute;
}

bool kvMaterialTolerance::Equal(double x, double y) const {
  return m_values->rule.Equal(x, y);
}

bool kvMaterialTolerance::Equal(const kvMaterial& a, const kvMaterial& b) const {
  return detail::EqualStoredAnyKind(a, b, m_values->rule);
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
