/*
 * Implements a material made of layers, each a record of matrix terms, together with a stated
 * layer count and axes. Construction takes the base's damping and alpha from the first layer alone
 * and replaces an empty list by one zero layer, so there is a first layer in either case. The full
 * matrix is expanded for one layer at a time, and comparison, ordering and description go through
 * the shared detail templates.
 */
#include "materials/kvMaterialAnisotropic2d2order.h"

#include <cstddef>

#include "detail/kvAnisotropicPairs.h"
#include "detail/kvComparison.h"
#include "detail/kvDescription.h"
#include "detail/kvFields.h"
#include "detail/kvTriangle.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {
namespace {

typedef kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes Layer;
typedef kvMaterialAnisotropic2d2order::LayerList LayerList;

typedef detail::Fields<kvMaterialAnisotropic2d2order> Fields;
typedef Fields::LayerFields LayerFields;

// An empty list stands for one layer of zeros, as the default object holds.
const Layer& FirstLayer(const LayerList& layers) {
  // Static because a reference to it is returned; a local object would be gone by the time the
  // caller reads it.
  static const Layer kZeroLayer = {};
  return layers.empty() ? kZeroLayer : layers.front();
}

LayerList AtLeastOneLayer(const LayerList& layers) {
  return layers.empty() ? LayerList(1) : layers;
}

}  // namespace

kvMaterialAnisotropic2d2order::kvMaterialAnisotropic2d2order()
    : m_numLay(1), m_axes(), m_attributes(1) {}

// The count is stored as given and not matched to the list: numLay 3 with an empty list keeps 3
// beside a single zero layer.
kvMaterialAnisotropic2d2order::kvMaterialAnisotropic2d2order(const double& density,
                                                             const long& numLay, const vec3d& axes,
                                                             const LayerList& attributes)
    : kvStandardMaterial(density, detail::DampOfPairs(FirstLayer(attributes)),
                         detail::AlphaOfPairs(FirstLayer(attributes))),
      m_numLay(numLay),
      m_axes(axes),
      m_attributes(AtLeastOneLayer(attributes)) {}

kvMaterialAnisotropic2d2order::kvMaterialAnisotropic2d2order(
    const kvMaterialAnisotropic2d2order& other) = default;

kvMaterialAnisotropic2d2order::~kvMaterialAnisotropic2d2order() = default;

kvMaterialAnisotropic2d2order& kvMaterialAnisotropic2d2order::operator=(
    const kvMaterialAnisotropic2d2order& other) {
  if (this != &other) {
    m_attributes = other.m_attributes;  // first, so that a failed allocation changes nothing
    // A hand-written assignment copies only what it names, so the base part needs its own call.
    kvStandardMaterial::operator=(other);
    m_numLay = other.m_numLay;
    m_axes = other.m_axes;
  }
  return *this;
}

bool kvMaterialAnisotropic2d2order::GetFullMaterialMatrix(std::size_t layer,
                                                          matrix2d<5, 5, double>& full) const {
  // Layers count from 0 and are bounded by the list, not by m_numLay. On false, full is left
  // untouched.
  if (layer >= m_attributes.size()) return false;
  detail::FullFromTriangle(LayerFields::Equality(m_attributes[layer]), full);
  return true;
}

kvMaterialAnisotropic2d2order* kvMaterialAnisotropic2d2order::Clone() const {
  return new kvMaterialAnisotropic2d2order(*this);
}

bool kvMaterialAnisotropic2d2order::operator==(const kvMaterial& other) const {
  return detail::Equal(*this, other);
}

bool kvMaterialAnisotropic2d2order::operator<(const kvMaterial& other) const {
  return detail::Less(*this, other);
}

std::string kvMaterialAnisotropic2d2order::Description() const {
  return detail::DescribeKind("MaterialAnisotropic2d2order(", detail::DescriptionText::kBetween,
                              *this);
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
