/*
 * Holds a spring material made of a kind number, two degree-of-freedom numbers and an array of
 * terms. The terms are copied in at construction, and comparison, ordering and description are
 * left to the templates of detail, which work on the stored fields.
 */
#include "materials/kvMaterialGeneralSpring.h"

#include <algorithm>

#include "detail/kvComparison.h"
#include "detail/kvDescription.h"
#include "detail/kvFields.h"
#include "detail/kvTerms.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

kvMaterialGeneralSpring::kvMaterialGeneralSpring() : m_matknd(0), m_ndof1(0), m_ndof2(0), m_k() {}

kvMaterialGeneralSpring::kvMaterialGeneralSpring(const long& matknd, const long& ndof1,
                                                 const long& ndof2, const double* const k)
    : m_matknd(matknd), m_ndof1(ndof1), m_ndof2(ndof2), m_k() {
  // m_k was zeroed in the initialiser list, so a term that CopyTerms does not write stays 0.0. The
  // object keeps its own terms, not the pointer k.
  detail::CopyTerms(m_k, k);
}

kvMaterialGeneralSpring::kvMaterialGeneralSpring(const kvMaterialGeneralSpring& other) = default;

kvMaterialGeneralSpring::~kvMaterialGeneralSpring() = default;

kvMaterialGeneralSpring& kvMaterialGeneralSpring::operator=(const kvMaterialGeneralSpring& other) =
    default;

kvMaterialGeneralSpring* kvMaterialGeneralSpring::Clone() const {
  return new kvMaterialGeneralSpring(*this);
}

bool kvMaterialGeneralSpring::operator==(const kvMaterial& other) const {
  return detail::Equal(*this, other);
}

bool kvMaterialGeneralSpring::operator<(const kvMaterial& other) const {
  return detail::Less(*this, other);
}

std::string kvMaterialGeneralSpring::Description() const {
  return detail::DescribeKind("MaterialGeneralSpring(", detail::DescriptionText::kAfterEach, *this);
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
