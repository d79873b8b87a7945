#include "materials/kvMaterialSpringToGround.h"

#include "kvComparison.h"
#include "kvDescription.h"
#include "kvTerms.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

kvMaterialSpringToGround::kvMaterialSpringToGround() : m_ndof(0), m_k() {}

kvMaterialSpringToGround::kvMaterialSpringToGround(const long& ndof, const double* const k)
    : m_ndof(ndof), m_k() {
  detail::CopyTerms(m_k, k);
}

kvMaterialSpringToGround::kvMaterialSpringToGround(const kvMaterialSpringToGround& other) = default;

kvMaterialSpringToGround::~kvMaterialSpringToGround() = default;

kvMaterialSpringToGround& kvMaterialSpringToGround::operator=(
    const kvMaterialSpringToGround& other) {
  if (this != &other) {
    kvStandardMaterial::operator=(other);
    m_ndof = other.m_ndof;
    detail::CopyTerms(m_k, other.m_k);
  }
  return *this;
}

kvMaterialSpringToGround* kvMaterialSpringToGround::Clone() const {
  return new kvMaterialSpringToGround(*this);
}

bool kvMaterialSpringToGround::operator==(const kvMaterial& other) const {
  const kvMaterialSpringToGround* o = detail::SameKind<kvMaterialSpringToGround>(other);
  return o != nullptr && detail::EqualWithinAccuracy(m_ndof, o->m_ndof) &&
         detail::ArraysEqualWithinAccuracy(m_k, o->m_k, kTermCount) &&
         detail::StandardEqual(*this, *o);
}

bool kvMaterialSpringToGround::operator<(const kvMaterial& other) const {
  const kvMaterialSpringToGround* o = detail::SameKind<kvMaterialSpringToGround>(other);
  if (o == nullptr) return detail::KindLess(*this, other);
  return detail::FieldOrder()
      .By(m_ndof, o->m_ndof)
      .ByArrays(m_k, o->m_k, kTermCount)
      .ByStandard(*this, *o)
      .Less();
}

std::string kvMaterialSpringToGround::Description() const {
  return detail::Describe("MaterialSpringToGround(", detail::DescriptionText::kAfterEach, m_ndof,
                          detail::Terms{m_k, kTermCount});
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
