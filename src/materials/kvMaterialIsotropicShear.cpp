/*
 * Turns isotropic constants into an equivalent anisotropic 2D material of first or second order.
 * The constructors and the assignment store the inputs, then call ComputeAnisotropicProperties,
 * which fills the record of the order in use. CreateAnisotropicMaterialWithAxes later copies that
 * record into a new material with the given axes. Whatever changes m_young, m_poisson,
 * m_axialReduction or m_secondOrder must recompute the record, or the materials created from it
 * will be out of date.
 */
#include "materials/kvMaterialIsotropicShear.h"

#include <cmath>

#include <boost/make_shared.hpp>

#include "detail/kvComparison.h"
#include "detail/kvDescription.h"
#include "detail/kvFields.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {
namespace {

// The entries of the derived plane-stress matrix.
struct PlaneStress {
  double normal;  // d11 and d22
  double cross;   // d21
  double zero;    // the uncoupled entries
  double shear;   // the shear diagonal
};

// Pair A takes the alpha coefficient and pair B the damping, the roles the anisotropic kinds
// read them in.
template <class Record>
void WritePairs(Record& r, double alpha, double damp) {
  r.pairA1 = alpha;
  r.pairA2 = alpha;
  r.pairB1 = damp;
  r.pairB2 = damp;
}

// The entries both orders of record share: the in-plane 3 x 3 triangle and the pairs.
template <class Record>
void WriteCommonEntries(Record& r, const PlaneStress& plane, double alpha, double damp) {
  r.d11 = plane.normal;
  r.d21 = plane.cross;
  r.d22 = plane.normal;
  r.d31 = plane.zero;
  r.d32 = plane.zero;
  r.d33 = plane.shear;
  WritePairs(r, alpha, damp);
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

// The derived records are rebuilt from the copied inputs instead of being copied.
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
    // The base goes first because the computation below reads Alpha() and Damp() from it.
    kvStandardMaterial::operator=(other);
    m_secondOrder = other.m_secondOrder;
    m_young = other.m_young;
    m_poisson = other.m_poisson;
    m_axialReduction = other.m_axialReduction;
    ComputeAnisotropicProperties();
  }
  return *this;
}

// Fills only the record of the current order; the other keeps what it held, so readers must choose
// by m_secondOrder. For young 210, poisson 0.3 and axialReduction 2, q is 0.91 and b about 230.77,
// which gives normal 115.38, cross 34.62 and shear 80.77.
void kvMaterialIsotropicShear::ComputeAnisotropicProperties() {
  const bool firstOrder = m_secondOrder == 0.0;
  const double nu = m_poisson;
  const double q = 1.0 - nu * nu;
  // True for poisson 1 or -1, where q is 0, and also for NaN, which a plain comparison with 0
  // would let through. The record is then all zeros, its pairs included.
  if (!(std::fabs(q) > 0.0)) {
    if (firstOrder) {
      m_attributes1 = {};
    } else {
      m_attributes2 = {};
    }
    return;
  }
  const double b = m_young / q;
  const PlaneStress plane = {
      b / m_axialReduction,         // normal, reduced
      (nu * b) / m_axialReduction,  // cross, reduced
      0.0 * b,                      // a product, not a literal: -0.0 for b < 0, NaN for b infinite
      (b * (1.0 - nu)) * 0.5,       // shear modulus, not reduced
  };

  if (firstOrder) {
    kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes& r = m_attributes1;
    WriteCommonEntries(r, plane, Alpha(), Damp());
    r.poisson1 = nu;
    r.poisson2 = nu;
  } else {
    kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes& r = m_attributes2;
    WriteCommonEntries(r, plane, Alpha(), Damp());
    r.param1 = 100.0;
    r.param2 = 0.0;
    // The second order extends the 3 x 3 triangle to a 5 x 5 one, whose two added rows hold only
    // their shear diagonal.
    r.d41 = r.d42 = r.d43 = plane.zero;
    r.d44 = plane.shear;
    r.d51 = r.d52 = r.d53 = r.d54 = plane.zero;
    r.d55 = plane.shear;
  }
}

boost::shared_ptr<kvMaterial> kvMaterialIsotropicShear::CreateAnisotropicMaterialWithAxes(
    const vec3d& axes) const {
  if (m_secondOrder == 0.0) {
    kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes record = m_attributes1;
    // The pairs are written again from the base's current values, since the stored record may have
    // been zeroed without them. The copy leaves this const object unchanged.
    WritePairs(record, Alpha(), Damp());
    return boost::make_shared<kvMaterialAnisotropic2d1order>(Density(), axes, record);
  }
  // The list holds exactly one layer, matching the count 1L passed below.
  kvMaterialAnisotropic2d2order::LayerList layers(1, m_attributes2);
  WritePairs(layers.front(), Alpha(), Damp());
  return boost::make_shared<kvMaterialAnisotropic2d2order>(Density(), 1L, axes, layers);
}

boost::shared_ptr<kvMaterial> kvMaterialIsotropicShear::CreateAnisotropicMaterialWithAxes(
    const vec3d& axes) {
  // The cast selects the const overload; without it this method would call itself without end.
  return static_cast<const kvMaterialIsotropicShear&>(*this).CreateAnisotropicMaterialWithAxes(
      axes);
}

kvMaterialIsotropicShear* kvMaterialIsotropicShear::Clone() const {
  return new kvMaterialIsotropicShear(*this);
}

bool kvMaterialIsotropicShear::operator==(const kvMaterial& other) const {
  return detail::Equal(*this, other);
}

bool kvMaterialIsotropicShear::operator<(const kvMaterial& other) const {
  return detail::Less(*this, other);
}

std::string kvMaterialIsotropicShear::Description() const {
  return detail::DescribeKind("MaterialIsotropicShear(", detail::DescriptionText::kBetween, *this);
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
