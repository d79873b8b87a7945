#include "materials/kvMaterialMass.h"

#include <algorithm>
#include <cstddef>

#include "detail/kvComparison.h"
#include "detail/kvDescription.h"
#include "detail/kvFields.h"
#include "detail/kvTerms.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {
namespace {

// The 21 terms hold at most a 6 x 6 matrix.
constexpr long kMaxDof = 6;

// The count whose packed layout the terms follow: a count above 6 is read as 6, and a count
// of 0 or below, which has no matrix, takes the 6 x 6 layout for its scalar.
long LayoutOf(long ndof) {
  return ndof >= 1 && ndof <= kMaxDof ? ndof : kMaxDof;
}

// Index of diagonal element (r, r), 0-based, in the packed layout of n x n.
std::size_t DiagonalIndex(long n, long r) {
  return static_cast<std::size_t>(r * n - r * (r - 1) / 2);
}

}  // namespace

kvMaterialMass::kvMaterialMass() : m_ndof(0), m_scalarMass(0.0), m_mass() {}

kvMaterialMass::kvMaterialMass(const long& ndof, double* mass)
    : kvMaterialMass(ndof, static_cast<const double*>(mass)) {}

kvMaterialMass::kvMaterialMass(const long& ndof, const double* mass)
    : m_ndof(ndof), m_scalarMass(-1.0), m_mass() {
  SetMassMatrix(mass);
}

kvMaterialMass::kvMaterialMass(const long& ndof, std::nullptr_t)
    : kvMaterialMass(ndof, static_cast<const double*>(nullptr)) {}

kvMaterialMass::kvMaterialMass(const long& ndof, const double& mass)
    : m_ndof(ndof), m_scalarMass(mass), m_mass() {
  const long layout = LayoutOf(m_ndof);
  for (long r = 0; r < std::min(3L, layout); ++r) m_mass[DiagonalIndex(layout, r)] = mass;
}

kvMaterialMass::kvMaterialMass(const kvMaterialMass& other) = default;

kvMaterialMass::~kvMaterialMass() = default;

kvMaterialMass& kvMaterialMass::operator=(const kvMaterialMass& other) = default;

void kvMaterialMass::SetMassMatrix(double* mass) {
  SetMassMatrix(static_cast<const double*>(mass));
}

void kvMaterialMass::SetMassMatrix(const double* mass) {
  detail::CopyTerms(m_mass, mass);
}

void kvMaterialMass::SetMassMatrix(std::nullptr_t) {}

void kvMaterialMass::GetFullMassMatrix(matrix2d<6, 6, double>& full) const {
  const long n = std::min(m_ndof, kMaxDof);
  std::size_t position = 0;
  for (long r = 0; r < n; ++r) {
    full(r, r) = m_mass[position++];
    for (long c = r + 1; c < n; ++c) {
      full(r, c) = m_mass[position];
      full(c, r) = m_mass[position];
      ++position;
    }
  }
}

void kvMaterialMass::GetFullMassMatrix(matrix2d<6, 6, double>& full) {
  static_cast<const kvMaterialMass&>(*this).GetFullMassMatrix(full);
}

kvMaterialMass* kvMaterialMass::Clone() const {
  return new kvMaterialMass(*this);
}

bool kvMaterialMass::operator==(const kvMaterial& other) const {
  return detail::Equal(*this, other);
}

bool kvMaterialMass::operator<(const kvMaterial& other) const {
  return detail::Less(*this, other);
}

std::string kvMaterialMass::Description() const {
  return detail::DescribeKind("MaterialMass(", detail::DescriptionText::kAfterEach, *this);
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
