#include "materials/kvMaterialAnisotropic2d1order.h"

#include <tuple>

#include "detail/kvAnisotropicPairs.h"
#include "detail/kvComparison.h"
#include "detail/kvDescription.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {
namespace {

typedef kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes Record;

// Compared within the accuracy, in this order, before the standard values.
auto EqualityValues(const kvMaterialAnisotropic2d1order& m) {
  const Record& r = m.Attributes();
  return std::tie(m.Axes(), r.d11, r.d21, r.d22, r.d31, r.d32, r.d33, r.poisson1, r.poisson2,
                  r.pairA1, r.pairA2, r.pairB1, r.pairB2);
}

// Ordered exactly, in this order, before the standard values: the diagonal and the Poisson
// values come before the rest of the triangle, and the pairs are not ordered.
auto OrderValues(const kvMaterialAnisotropic2d1order& m) {
  const Record& r = m.Attributes();
  return std::tie(m.Axes(), r.d11, r.d22, r.d33, r.poisson1, r.poisson2, r.d21, r.d31, r.d32);
}

// Described after the standard values: the pairs interleaved.
auto DescribedValues(const kvMaterialAnisotropic2d1order& m) {
  const Record& r = m.Attributes();
  return std::tie(m.Axes(), r.d11, r.d21, r.d22, r.d31, r.d32, r.d33, r.poisson1, r.poisson2,
                  r.pairA1, r.pairB1, r.pairA2, r.pairB2);
}

bool EqualValues(const kvMaterialAnisotropic2d1order& a, const kvMaterialAnisotropic2d1order& b) {
  return detail::EqualWithinAccuracy(EqualityValues(a), EqualityValues(b)) &&
         detail::StandardEqual(a, b);
}

bool LessValues(const kvMaterialAnisotropic2d1order& a, const kvMaterialAnisotropic2d1order& b) {
  return detail::FieldOrder().By(OrderValues(a), OrderValues(b)).ByStandard(a, b).Less();
}

}  // namespace

kvMaterialAnisotropic2d1order::kvMaterialAnisotropic2d1order() : m_axes(), m_attributes() {}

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

kvMaterialAnisotropic2d1order* kvMaterialAnisotropic2d1order::Clone() const {
  return new kvMaterialAnisotropic2d1order(*this);
}

bool kvMaterialAnisotropic2d1order::operator==(const kvMaterial& other) const {
  return detail::Equal<kvMaterialAnisotropic2d1order, EqualValues>(*this, other);
}

bool kvMaterialAnisotropic2d1order::operator<(const kvMaterial& other) const {
  return detail::Less<kvMaterialAnisotropic2d1order, LessValues>(*this, other);
}

std::string kvMaterialAnisotropic2d1order::Description() const {
  return detail::Describe("MaterialAnisotropic2d1order(", detail::DescriptionText::kBetween,
                          Density(), Damp(), Alpha(), DescribedValues(*this));
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
