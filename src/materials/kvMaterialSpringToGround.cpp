/*
 * Holds a degree-of-freedom count and an array of terms on top of the standard density, damp and
 * alpha. The constructors fill these values. Copying is memberwise, while comparison and
 * description pass the object, under its concrete type, to templates in detail that the kinds
 * share.
 */
#include "materials/kvMaterialSpringToGround.h"

#include "detail/kvComparison.h"
#include "detail/kvDescription.h"
#include "detail/kvFields.h"
#include "detail/kvTerms.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

kvMaterialSpringToGround::kvMaterialSpringToGround() : m_ndof(0), m_k() {}

// The standard values keep the base class's defaults, so density, damp and alpha are all 0.0.
kvMaterialSpringToGround::kvMaterialSpringToGround(const long& ndof, const double* const k)
    : m_ndof(ndof), m_k() {
  detail::CopyTerms(m_k, k);
}

kvMaterialSpringToGround::kvMaterialSpringToGround(const double& density, const double& damp,
                                                   const double& alpha, const long& ndof,
                                                   const double* const k)
    : kvStandardMaterial(density, damp, alpha), m_ndof(ndof), m_k() {
  detail::CopyTerms(m_k, k);
}

kvMaterialSpringToGround::kvMaterialSpringToGround(const kvMaterialSpringToGround& other) = default;

kvMaterialSpringToGround::~kvMaterialSpringToGround() = default;

kvMaterialSpringToGround& kvMaterialSpringToGround::operator=(
    const kvMaterialSpringToGround& other) = default;

kvMaterialSpringToGround* kvMaterialSpringToGround::Clone() const {
  // The caller owns the copy. A derived class must override this, or its clones lose their derived
  // type.
  return new kvMaterialSpringToGround(*this);
}

bool kvMaterialSpringToGround::operator==(const kvMaterial& other) const {
  return detail::Equal(*this, other);
}

bool kvMaterialSpringToGround::operator<(const kvMaterial& other) const {
  return detail::Less(*this, other);
}

std::string kvMaterialSpringToGround::Description() const {
  return detail::DescribeKind("MaterialSpringToGround(", detail::DescriptionText::kAfterEach,
                              *this);
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
