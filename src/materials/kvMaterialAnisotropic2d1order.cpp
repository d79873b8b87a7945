/*
 * Implements a material described by one record of matrix terms and its axes. The constructor with
 * arguments hands that record both to the base, which receives damping and alpha computed from it,
 * and to the member that keeps it. The full matrix is expanded from the stored record on request,
 * while comparison, ordering and description pass the whole object to the shared detail templates.
 */
#include "materials/kvMaterialAnisotropic2d1order.h"

#include "detail/kvAnisotropicPairs.h"
#include "detail/kvComparison.h"
#include "detail/kvDescription.h"
#include "detail/kvFields.h"
#include "detail/kvTriangle.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {
namespace {

typedef kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes Record;

typedef detail::Fields<kvMaterialAnisotropic2d1order> Fields;

}  // namespace

kvMaterialAnisotropic2d1order::kvMaterialAnisotropic2d1order() : m_axes(), m_attributes() {}

// The base is built before the members, so damping and alpha have to come from the parameter:
// m_attributes does not exist yet at that point.
kvMaterialAnisotropic2d1order::kvMaterialAnisotropic2d1order(const double& density,
                                                             const vec3d& axes,
                                                             const Record& attributes)
    : kvStandardMaterial(density, detail::DampOfPairs(attributes),
                         detail::AlphaOfPairs(attributes)),
      m_axes(axes),
      m_attributes(attributes) {}

kvMaterialAnisotropic2d1order::kvMaterialAnisotropic2d1order(
    const kvMaterialAnisotropic2d1order& other) = default;

kvMaterialAnisotropic2d1order::~kvMaterialAnisotropic2d1order() = default;

kvMaterialAnisotropic2d1order& kvMaterialAnisotropic2d1order::operator=(
    const kvMaterialAnisotropic2d1order& other) = default;

void kvMaterialAnisotropic2d1order::GetFullMaterialMatrix(matrix2d<3, 3, double>& full) const {
  detail::FullFromTriangle(Fields::RecordFields::All(m_attributes), full);
}

// The copy is on the heap and belongs to the caller.
kvMaterialAnisotropic2d1order* kvMaterialAnisotropic2d1order::Clone() const {
  return new kvMaterialAnisotropic2d1order(*this);
}

bool kvMaterialAnisotropic2d1order::operator==(const kvMaterial& other) const {
  return detail::Equal(*this, other);
}

bool kvMaterialAnisotropic2d1order::operator<(const kvMaterial& other) const {
  return detail::Less(*this, other);
}

std::string kvMaterialAnisotropic2d1order::Description() const {
  return detail::DescribeKind("MaterialAnisotropic2d1order(", detail::DescriptionText::kBetween,
                              *this);
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
