/*
 * Holds an elastic material whose moduli and stiffness matrices are worked out on request. Each of
 * them is computed by kvElasticity from the stored m_young and m_poisson, so no derived value is
 * cached here that could go stale. Comparison and description go through the templates of detail,
 * which work on the fields of the kind. m_iyld and m_yield take no part in the stiffness methods.
 */
#include "materials/kvMaterialElastic.h"

#include "detail/kvComparison.h"
#include "detail/kvDescription.h"
#include "detail/kvFields.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

kvMaterialElastic::kvMaterialElastic() : m_young(0.0), m_poisson(0.0), m_iyld(0), m_yield(0.0) {}

kvMaterialElastic::kvMaterialElastic(const double& density, const double& damp, const double& alpha,
                                     const double& young, const double& poisson, const long& iyld,
                                     const double& yield)
    : kvStandardMaterial(density, damp, alpha),
      m_young(young),
      m_poisson(poisson),
      m_iyld(iyld),
      m_yield(yield) {}

kvMaterialElastic::kvMaterialElastic(const kvMaterialElastic& other) = default;

kvMaterialElastic::~kvMaterialElastic() = default;

kvMaterialElastic& kvMaterialElastic::operator=(const kvMaterialElastic& other) = default;

kvMaterialElastic* kvMaterialElastic::Clone() const {
  // The caller owns the new object and must delete it.
  return new kvMaterialElastic(*this);
}

// The other material arrives as the base type and may be of another kind, so detail::Equal gets it
// uncast.
bool kvMaterialElastic::operator==(const kvMaterial& other) const {
  return detail::Equal(*this, other);
}

bool kvMaterialElastic::operator<(const kvMaterial& other) const {
  return detail::Less(*this, other);
}

double kvMaterialElastic::ShearModulus() const {
  return kvElasticity::ShearModulus(m_young, m_poisson);
}

double kvMaterialElastic::BulkModulus() const {
  return kvElasticity::BulkModulus(m_young, m_poisson);
}

double kvMaterialElastic::LameLambda() const {
  return kvElasticity::LameLambda(m_young, m_poisson);
}

// The result of kvElasticity is passed on unchanged, so callers must check it before they use
// stiffness.
bool kvMaterialElastic::IsotropicStiffness3d(matrix2d<6, 6, double>& stiffness) const {
  return kvElasticity::IsotropicStiffness3d(m_young, m_poisson, stiffness);
}

bool kvMaterialElastic::PlaneStrainStiffness(matrix2d<3, 3, double>& stiffness) const {
  return kvElasticity::PlaneStrainStiffness(m_young, m_poisson, stiffness);
}

bool kvMaterialElastic::PlaneStressStiffness(matrix2d<3, 3, double>& stiffness) const {
  return kvElasticity::PlaneStressStiffness(m_young, m_poisson, stiffness);
}

std::string kvMaterialElastic::Description() const {
  return detail::DescribeKind("MaterialElastic(", detail::DescriptionText::kBetween, *this);
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
