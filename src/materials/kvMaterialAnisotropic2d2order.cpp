#include "materials/kvMaterialAnisotropic2d2order.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

#include "detail/kvAnisotropicPairs.h"
#include "detail/kvComparison.h"
#include "detail/kvDescription.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {
namespace {

typedef kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes Layer;
typedef kvMaterialAnisotropic2d2order::LayerList LayerList;

// Compared within the accuracy, in this order: every field but param1 and param2.
auto LayerEqualityValues(const Layer& l) {
  return std::tie(l.d11, l.d21, l.d22, l.d31, l.d32, l.d33, l.d41, l.d42, l.d43, l.d44, l.d51,
                  l.d52, l.d53, l.d54, l.d55, l.pairA1, l.pairA2, l.pairB1, l.pairB2);
}

// Ordered exactly, in this order: the diagonal and the last two rows, the parameters, then the
// rest of the triangle; the pairs are not ordered.
auto LayerOrderValues(const Layer& l) {
  return std::tie(l.d11, l.d22, l.d33, l.d41, l.d42, l.d43, l.d44, l.d51, l.d52, l.d53, l.d54,
                  l.d55, l.param1, l.param2, l.d21, l.d31, l.d32);
}

// Described, in this order: the pairs interleaved.
auto LayerDescribedValues(const Layer& l) {
  return std::tie(l.d11, l.d21, l.d22, l.d31, l.d32, l.d33, l.d41, l.d42, l.d43, l.d44, l.d51,
                  l.d52, l.d53, l.d54, l.d55, l.param1, l.param2, l.pairA1, l.pairB1, l.pairA2,
                  l.pairB2);
}

constexpr std::size_t kDescribedPerLayer =
    std::tuple_size<decltype(LayerDescribedValues(Layer()))>::value;

// An empty list stands for one layer of zeros, as the default object holds.
const Layer& FirstLayer(const LayerList& layers) {
  static const Layer kZeroLayer = {};
  return layers.empty() ? kZeroLayer : layers.front();
}

LayerList AtLeastOneLayer(const LayerList& layers) {
  return layers.empty() ? LayerList(1) : layers;
}

// The comparisons walk only the layers both lists hold: neither list is read past its end, and
// a == b agrees with b == a.
std::size_t CommonLayers(const LayerList& a, const LayerList& b) {
  return std::min(a.size(), b.size());
}

bool EqualValues(const kvMaterialAnisotropic2d2order& a, const kvMaterialAnisotropic2d2order& b) {
  if (a.NumLay() != b.NumLay() || !detail::EqualWithinAccuracy(a.Axes(), b.Axes())) return false;
  const std::size_t layers = CommonLayers(a.Attributes(), b.Attributes());
  for (std::size_t i = 0; i < layers; ++i) {
    if (!detail::EqualWithinAccuracy(LayerEqualityValues(a.Attributes()[i]),
                                     LayerEqualityValues(b.Attributes()[i]))) {
      return false;
    }
  }
  return detail::StandardEqual(a, b);
}

bool LessValues(const kvMaterialAnisotropic2d2order& a, const kvMaterialAnisotropic2d2order& b) {
  detail::FieldOrder order;
  order.By(a.NumLay(), b.NumLay()).By(a.Axes(), b.Axes());
  const std::size_t layers = CommonLayers(a.Attributes(), b.Attributes());
  for (std::size_t i = 0; i < layers && order.Tied(); ++i) {
    order.By(LayerOrderValues(a.Attributes()[i]), LayerOrderValues(b.Attributes()[i]));
  }
  return order.ByStandard(a, b).Less();
}

}  // namespace

kvMaterialAnisotropic2d2order::kvMaterialAnisotropic2d2order()
    : m_numLay(1), m_axes(), m_attributes(1) {}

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
    kvStandardMaterial::operator=(other);
    m_numLay = other.m_numLay;
    m_axes = other.m_axes;
  }
  return *this;
}

kvMaterialAnisotropic2d2order* kvMaterialAnisotropic2d2order::Clone() const {
  return new kvMaterialAnisotropic2d2order(*this);
}

bool kvMaterialAnisotropic2d2order::operator==(const kvMaterial& other) const {
  return detail::Equal<kvMaterialAnisotropic2d2order, EqualValues>(*this, other);
}

bool kvMaterialAnisotropic2d2order::operator<(const kvMaterial& other) const {
  return detail::Less<kvMaterialAnisotropic2d2order, LessValues>(*this, other);
}

std::string kvMaterialAnisotropic2d2order::Description() const {
  detail::DescriptionText text("MaterialAnisotropic2d2order(",
                               6 + kDescribedPerLayer * m_attributes.size(),
                               detail::DescriptionText::kBetween);
  text << Density() << Damp() << Alpha() << m_axes;
  for (const Layer& layer : m_attributes) text << LayerDescribedValues(layer);
  return text.Close();
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
