// A host program's typical road: construct materials, keep them through kvMaterial, clone,
// compare with the materials already held, order and describe them.

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

#include "materials/kvMaterials.h"

using Nelvar::Kivo::Materials::kvMaterial;
using Nelvar::Kivo::Materials::kvMaterialElastic;
using Nelvar::Kivo::Space::kvSpaceBase;

namespace {

typedef std::vector<std::unique_ptr<kvMaterial>> Materials;

// The held material equal to the candidate, or null.
const kvMaterial* FindEqual(const Materials& held, const kvMaterial& candidate) {
  for (const auto& m : held) {
    if (*m == candidate) return m.get();
  }
  return nullptr;
}

}  // namespace

int main() {
  kvSpaceBase::m_accuracy = 1e-6;
  std::cout << "accuracy: " << static_cast<double>(kvSpaceBase::m_accuracy) << "\n\n";

  Materials held;
  held.emplace_back(new kvMaterialElastic(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355));
  held.emplace_back(new kvMaterialElastic(2.70, 0.02, 0.4, 70, 0.33, 0, 0.095));
  held.emplace_back(new kvMaterialElastic(7.85, 0.05, 0.5, 200, 0.3, 1, 0.250));

  std::cout << "held materials:\n";
  for (const auto& m : held) std::cout << "  " << m->Description() << "\n";

  // A clone is a new object of the same kind, equal to its source.
  std::unique_ptr<kvMaterial> clone(held[0]->Clone());
  std::cout << "\nclone of the first: " << clone->Description() << "\n"
            << "  equal to its source: " << std::boolalpha << (*clone == *held[0]) << "\n";

  // A new definition that differs from a held one by less than the accuracy is found.
  const kvMaterialElastic candidate(7.85, 0.05, 0.5, 210 + 1e-9, 0.3, 1, 0.355);
  const kvMaterial* match = FindEqual(held, candidate);
  std::cout << "\ncandidate " << candidate.Description() << "\n"
            << "  equals a held material: " << (match ? match->Description() : "none") << "\n"
            << "  yet ordered after it: " << (match && *match < candidate) << "\n";

  const kvMaterialElastic steel(7.85, 0.05, 0.5, 210, 0.3, 2, 0.355);
  std::cout << "\n"
            << steel.Description() << "\n"
            << "  equals a held material: " << (FindEqual(held, steel) ? "yes" : "no") << "\n";

  // Sorting by operator<: Young's modulus first, then Poisson's ratio, the yield values and
  // the standard values.
  std::sort(held.begin(), held.end(),
            [](const std::unique_ptr<kvMaterial>& a, const std::unique_ptr<kvMaterial>& b) {
              return *a < *b;
            });
  std::cout << "\nsorted:\n";
  for (const auto& m : held) std::cout << "  " << m->Description() << "\n";
  return 0;
}
