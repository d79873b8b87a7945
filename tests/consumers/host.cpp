// A host program built against the library as a host project builds it, in C++11: every kind
// through the base class, a host class derived from a kind (type information shared across
// the library boundary), the conversion under shared ownership and the shared accuracy.
// Exits with 0 when every check holds and names each failed check otherwise.

#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "materials/kvMaterials.h"

using namespace Nelvar::Kivo::Materials;
using Nelvar::Kivo::Space::kvSpaceBase;

namespace {

// Counts failed checks instead of stopping at the first, so one run reports them all; main turns
// it into the exit status.
int failures = 0;

void Check(bool ok, const std::string& what) {
  if (!ok) {
    std::cerr << "FAILED: " << what << "\n";
    ++failures;
  }
}

// compare clips the range to the text's length, so a text shorter than the prefix gives false
// rather than reading past its end.
bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// A host's refinement of a kind: compared by values with that kind.
class HostElastic : public kvMaterialElastic {
 public:
  HostElastic(double density, double young)
      : kvMaterialElastic(density, 0.0, 0.0, young, 0.3, 0, 0.0) {}
  // The covariant override keeps the host class when cloning through a base reference; the
  // inherited Clone would copy only the kvMaterialElastic part and fail the typeid check below.
  HostElastic* Clone() const override { return new HostElastic(*this); }
};

}  // namespace

int main() {
  // Set before any comparison: values are equal when their distance is strictly below this shared
  // static, so at 0 a material would not even equal its own clone.
  kvSpaceBase::m_accuracy = 1e-6;

  double k78[kvMaterialGeneralSpring::kTermCount] = {};
  double k21[kvMaterialSpringToGround::kTermCount] = {};
  k78[0] = 1.0;
  k21[0] = 2.0;
  kvMaterialIsotropicShear shear(7.85, 0.02, 0.5, 91.0, 0.3, 2.0, false);
  kvMaterialAnisotropic2d2order::LayerList layers(1);

  std::vector<std::unique_ptr<kvMaterial> > all;
  all.emplace_back(new kvMaterialAnisotropic2d1order());
  all.emplace_back(new kvMaterialAnisotropic2d2order(1.0, 1, vec3d(1, 0, 0), layers));
  all.emplace_back(new kvMaterialElastic(7.85, 0.05, 0.5, 210.0, 0.3, 1, 0.355));
  all.emplace_back(new kvMaterialGeneralSpring(1, 6, 6, k78));
  all.emplace_back(new kvMaterialIsotropicShear(shear));
  all.emplace_back(new kvMaterialMass(3, 2.5));
  all.emplace_back(new kvMaterialSpringToGround(6, k21));
  // Runs parallel to the list above, index for index. The sequence is also the kind order, which
  // the loop below relies on.
  const char* const prefixes[] = {
      "MaterialAnisotropic2d1order(", "MaterialAnisotropic2d2order(", "MaterialElastic(",
      "MaterialGeneralSpring(",       "MaterialIsotropicShear(",      "MaterialMass(",
      "MaterialSpringToGround("};

  for (std::size_t i = 0; i < all.size(); ++i) {
    const kvMaterial& m = *all[i];
    const std::unique_ptr<kvMaterial> owned(m.Clone());
    const kvMaterial& clone = *owned;
    Check(typeid(clone) == typeid(m), std::string("clone keeps the kind: ") + prefixes[i]);
    Check(StartsWith(m.Description(), prefixes[i]), "description prefix: " + m.Description());
    Check(m == clone, "equal to its clone: " + m.Description());
    for (std::size_t j = 0; j < all.size(); ++j) {
      if (i == j) continue;
      // Position alone decides between kinds, whatever the values: entry 0 must be less than entry
      // 6, and entry 6 must not be less than entry 0.
      Check((m < *all[j]) == (i < j), "kind order: " + m.Description());
      Check(m != *all[j], "unequal across kinds: " + m.Description());
    }
  }

  // Carries the same seven values as the plain elastic below, since the constructor fills in 0.0,
  // 0.0, 0.3, 0 and 0.0.
  const HostElastic host(7.85, 210.0);
  const kvMaterialElastic elastic(7.85, 0.0, 0.0, 210.0, 0.3, 0, 0.0);
  const kvMaterial& hostAsBase = host;
  Check(dynamic_cast<const kvMaterialElastic*>(&hostAsBase) != nullptr, "dynamic_cast to a kind");
  Check(dynamic_cast<const kvStandardMaterial*>(&hostAsBase) != nullptr,
        "dynamic_cast to kvStandardMaterial");
  Check(elastic == host && host == elastic, "host class compared by values with its kind");
  const std::unique_ptr<kvMaterial> ownedHostClone(hostAsBase.Clone());
  const kvMaterial& hostClone = *ownedHostClone;
  Check(typeid(hostClone) == typeid(HostElastic), "host clone keeps the host class");

  // The shear was built with its last argument false, so the conversion must yield the first-order
  // kind.
  const boost::shared_ptr<kvMaterial> converted =
      shear.CreateAnisotropicMaterialWithAxes(vec3d(0, 0, 1));
  const kvMaterialAnisotropic2d1order* first =
      dynamic_cast<const kvMaterialAnisotropic2d1order*>(converted.get());
  Check(first != nullptr, "conversion gives the first order");
  // The null test comes first so that a failed cast is reported as a failed check instead of being
  // dereferenced.
  Check(first != nullptr && first->Damp() == shear.Damp() && first->Alpha() == shear.Alpha(),
        "conversion keeps damping and alpha");

  matrix2d<6, 6, double> full;
  kvMaterialMass mass(3, 2.5);
  mass.GetFullMassMatrix(full);
  // With 3 and 2.5 the first three diagonal entries hold 2.5, so (2, 2) is the last filled one.
  Check(full(0, 0) == 2.5 && full(2, 2) == 2.5 && full(0, 1) == 0.0, "expanded mass matrix");

  // Kept last because it changes the setting for every later comparison. With a strict bound of 0,
  // even a distance of 0 is not below it, so an exact copy must now compare unequal.
  kvSpaceBase::m_accuracy = 0.0;
  Check(elastic != kvMaterialElastic(elastic), "the host's accuracy reaches the library");

  if (failures == 0) std::cout << "host: all checks passed\n";
  return failures == 0 ? 0 : 1;
}
