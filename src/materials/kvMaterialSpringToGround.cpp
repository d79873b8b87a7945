#include "materials/kvMaterialSpringToGround.h"

#include "detail/kvComparison.h"
#include "detail/kvDescription.h"
#include "detail/kvTerms.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {
namespace {

bool EqualValues(const kvMaterialSpringToGround& a, const kvMaterialSpringToGround& b) {
  return detail::EqualWithinAccuracy(a.Ndof(), b.Ndof()) &&
         detail::ArraysEqualWithinAccuracy(a.K(), b.K(), kvMaterialSpringToGround::kTermCount) &&
         detail::StandardEqual(a, b);
}

bool LessValues(const kvMaterialSpringToGround& a, const kvMaterialSpringToGround& b) {
  return detail::FieldOrder()
      .By(a.Ndof(), b.Ndof())
      .ByArrays(a.K(), b.K(), kvMaterialSpringToGround::kTermCount)
      .ByStandard(a, b)
      .Less();
}

}  // namespace

kvMaterialSpringToGround::kvMaterialSpringToGround() : m_ndof(0), m_k() {}

kvMaterialSpringToGround::kvMaterialSpringToGround(const long& ndof, const double* const k)
    : m_ndof(ndof), m_k() {
  detail::CopyTerms(m_k, k);
}

kvMaterialSpringToGround::kvMaterialSpringToGround(const kvMaterialSpringToGround& other) = default;

kvMaterialSpringToGround::~kvMaterialSpringToGround() = default;

kvMaterialSpringToGround& kvMaterialSpringToGround::operator=(
    const kvMaterialSpringToGround& other) = default;

kvMaterialSpringToGround* kvMaterialSpringToGround::Clone() const {
  return new kvMaterialSpringToGround(*this);
}

bool kvMaterialSpringToGround::operator==(const kvMaterial& other) const {
  return detail::Equal<kvMaterialSpringToGround, EqualValues>(*this, other);
}

bool kvMaterialSpringToGround::operator<(const kvMaterial& other) const {
  return detail::Less<kvMaterialSpringToGround, LessValues>(*this, other);
}

std::string kvMaterialSpringToGround::Description() const {
  return detail::Describe("MaterialSpringToGround(", detail::DescriptionText::kAfterEach, m_ndof,
                          detail::Terms{m_k, kTermCount});
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
