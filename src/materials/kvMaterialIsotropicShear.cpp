#include "materials/kvMaterialIsotropicShear.h"

#include <cmath>
#include <tuple>

#include <boost/make_shared.hpp>

#include "kvComparison.h"
#include "kvDescription.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {
namespace {

// Compared within the accuracy and ordered exactly in this order, before the standard values.
std::tuple<const double&, const double&, const double&> OwnValues(
    const kvMaterialIsotropicShear& m) {
  return std::tie(m.Young(), m.Poisson(), m.AxialReduction());
}

bool EqualValues(const kvMaterialIsotropicShear& a, const kvMaterialIsotropicShear& b) {
  return detail::EqualWithinAccuracy(OwnValues(a), OwnValues(b)) && detail::StandardEqual(a, b);
}

bool LessValues(const kvMaterialIsotropicShear& a, const kvMaterialIsotropicShear& b) {
  return detail::FieldOrder().By(OwnValues(a), OwnValues(b)).ByStandard(a, b).Less();
}

}  // namespace

kvMaterialIsotropicShear::kvMaterialIsotropicShear()
    : m_attributes1(),
      m_attributes2(),
      m_secondOrder(0.0),
      m_young(0.0),
      m_poisson(0.0),
      m_axialReduction(0.0) {
  ComputeAnisotropicProperties();
}

kvMaterialIsotropicShear::kvMaterialIsotropicShear(const double& density, const double& damp,
                                                   const double& alpha, const double& young,
                                                   const double& poisson,
                                                   const double& axialReduction,
                                                   const bool& secondOrder)
    : kvStandardMaterial(density, damp, alpha),
      m_attributes1(),
      m_attributes2(),
      m_secondOrder(secondOrder ? 1.0 : 0.0),
      m_young(young),
      m_poisson(poisson),
      m_axialReduction(axialReduction) {
  ComputeAnisotropicProperties();
}

kvMaterialIsotropicShear::kvMaterialIsotropicShear(const kvMaterialIsotropicShear& other)
    : kvStandardMaterial(other),
      m_attributes1(),
      m_attributes2(),
      m_secondOrder(other.m_secondOrder),
      m_young(other.m_young),
      m_poisson(other.m_poisson),
      m_axialReduction(other.m_axialReduction) {
  ComputeAnisotropicProperties();
}

kvMaterialIsotropicShear::~kvMaterialIsotropicShear() = default;

kvMaterialIsotropicShear& kvMaterialIsotropicShear::operator=(
    const kvMaterialIsotropicShear& other) {
  if (this != &other) {
    kvStandardMaterial::operator=(other);
    m_secondOrder = other.m_secondOrder;
    m_young = other.m_young;
    m_poisson = other.m_poisson;
    m_axialReduction = other.m_axialReduction;
    ComputeAnisotropicProperties();
  }
  return *this;
}

bool kvMaterialIsotropicShear::ComputeAnisotropicProperties() {
  const bool firstOrder = m_secondOrder == 0.0;
  const double nu = m_poisson;
  const double q = 1.0 - nu * nu;
  if (!(std::fabs(q) > 0.0)) {
    if (firstOrder) {
      m_attributes1 = {};
    } else {
      m_attributes2 = {};
    }
    return false;
  }
  const double b = m_young / q;
  const double z = 0.0 * b;  // a product, not a literal: -0.0 for b < 0, NaN for b infinite
  const double g = (b * (1.0 - nu)) * 0.5;
  const double normal = b / m_axialReduction;
  const double cross = (nu * b) / m_axialReduction;
  const double alpha = Alpha();
  const double damp = Damp();

  if (firstOrder) {
    kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes& r = m_attributes1;
    r.d11 = normal;
    r.d21 = cross;
    r.d22 = normal;
    r.d31 = z;
    r.d32 = z;
    r.d33 = g;
    r.poisson1 = nu;
    r.poisson2 = nu;
    r.pairA1 = alpha;
    r.pairA2 = alpha;
    r.pairB1 = damp;
    r.pairB2 = damp;
  } else {
    kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes& r = m_attributes2;
    r.param1 = 100.0;
    r.param2 = 0.0;
    r.d11 = normal;
    r.d21 = cross;
    r.d22 = normal;
    r.d31 = z;
    r.d32 = z;
    r.d33 = g;
    r.d41 = z;
    r.d42 = z;
    r.d43 = z;
    r.d44 = g;
    r.d51 = z;
    r.d52 = z;
    r.d53 = z;
    r.d54 = z;
    r.d55 = g;
    r.pairA1 = alpha;
    r.pairA2 = alpha;
    r.pairB1 = damp;
    r.pairB2 = damp;
  }
  return true;
}

boost::shared_ptr<kvMaterial> kvMaterialIsotropicShear::CreateAnisotropicMaterialWithAxes(
    const vec3d& axes) {
  if (m_secondOrder == 0.0) {
    return boost::make_shared<kvMaterialAnisotropic2d1order>(Density(), axes, m_attributes1);
  }
  const kvMaterialAnisotropic2d2order::LayerList layers(1, m_attributes2);
  return boost::make_shared<kvMaterialAnisotropic2d2order>(Density(), 1L, axes, layers);
}

kvMaterialIsotropicShear* kvMaterialIsotropicShear::Clone() const {
  return new kvMaterialIsotropicShear(*this);
}

bool kvMaterialIsotropicShear::operator==(const kvMaterial& other) const {
  return detail::Equal<kvMaterialIsotropicShear, EqualValues>(*this, other);
}

bool kvMaterialIsotropicShear::operator<(const kvMaterial& other) const {
  return detail::Less<kvMaterialIsotropicShear, LessValues>(*this, other);
}

std::string kvMaterialIsotropicShear::Description() const {
  return detail::Describe("MaterialIsotropicShear(", detail::DescriptionText::kBetween, Density(),
                          Damp(), Alpha(), OwnValues(*this));
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
