// A host program's typical road over all seven kinds: construct materials and keep them
// through kvMaterial, clone them, convert an isotropic material with axial reduction into an
// anisotropic one under shared ownership, find an equal one among the materials already held
// through a catalog, sort a mixed collection, describe, expand a mass matrix, save the model
// to a file and load it back, and check the materials for implausible values.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "materials/kvMaterials.h"

using namespace Nelvar::Kivo::Materials;
using Nelvar::Kivo::Space::kvSpaceBase;

namespace {

typedef std::vector<std::unique_ptr<kvMaterial>> Materials;

void Heading(const char* text) {
  std::cout << "\n" << text << "\n";
}

// The held material equal to the candidate, or null: the catalog finds it without comparing
// the candidate with every material it holds.
const kvMaterial* FindEqual(const kvMaterialCatalog& held, const kvMaterial& candidate) {
  const std::size_t i = held.Find(candidate);
  return i != kvMaterialCatalog::kNone ? &held[i] : nullptr;
}

// A description cut to one screen line.
std::string Short(const std::string& text) {
  const std::size_t width = 88;
  return text.size() <= width ? text : text.substr(0, width - 4) + " ...";
}

std::string Found(const kvMaterial* m) {
  return m != nullptr ? m->Description() : std::string("none");
}

// The 12 x 12 stiffness of a two-node axial spring of stiffness k along x, as the 78 terms of
// its upper triangle by rows.
std::vector<double> AxialSpringTerms(double k) {
  std::vector<double> terms;
  for (int r = 0; r < 12; ++r) {
    for (int c = r; c < 12; ++c) {
      double value = 0.0;
      if (r == c && (r == 0 || r == 6)) value = k;
      if (r == 0 && c == 6) value = -k;
      terms.push_back(value);
    }
  }
  return terms;
}

}  // namespace

int main() {
  kvSpaceBase::m_accuracy = 1e-6;
  std::cout << "shared accuracy: " << kvSpaceBase::m_accuracy << "\n";

  // 1. Construct one material of each kind; the host owns them and keeps them as kvMaterial.
  // Steel-like plate from E = 91, nu = 0.3 with axial reduction 2: b = E / (1 - nu^2) = 100,
  // d11 = d22 = b / 2 = 50, d21 = nu b / 2 = 15, d33 = b (1 - nu) / 2 = 35.
  kvMaterialIsotropicShear plate(7.85, 0.02, 0.5, 91.0, 0.3, 2.0, false);
  kvMaterialIsotropicShear layeredPlate(7.85, 0.02, 0.5, 91.0, 0.3, 2.0, true);

  kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes record = {};
  record.d11 = 50.0;
  record.d21 = 15.0;
  record.d22 = 50.0;
  record.d33 = 35.0;
  record.poisson1 = 0.3;
  record.poisson2 = 0.3;
  record.pairA1 = record.pairA2 = 0.5;   // alpha
  record.pairB1 = record.pairB2 = 0.02;  // damping

  kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes layer = {};
  layer.param1 = 100.0;
  layer.d11 = layer.d22 = 40.0;
  layer.d21 = 12.0;
  layer.d33 = layer.d44 = layer.d55 = 30.0;
  layer.pairA1 = layer.pairA2 = 0.4;
  layer.pairB1 = layer.pairB2 = 0.03;
  const kvMaterialAnisotropic2d2order::LayerList layers(2, layer);

  const std::vector<double> springTerms = AxialSpringTerms(1000.0);
  double groundTerms[kvMaterialSpringToGround::kTermCount] = {};
  groundTerms[0] = 50.0;   // (1,1) of the 6 x 6 triangle
  groundTerms[6] = 50.0;   // (2,2)
  groundTerms[11] = 80.0;  // (3,3)

  Materials held;
  held.emplace_back(new kvMaterialMass(3, 2.5));
  held.emplace_back(new kvMaterialSpringToGround(6, groundTerms));
  held.emplace_back(new kvMaterialElastic(7.85, 0.05, 0.5, 210.0, 0.3, 1, 0.355));
  held.emplace_back(new kvMaterialGeneralSpring(1, 6, 6, springTerms.data()));
  held.emplace_back(new kvMaterialAnisotropic2d2order(2.5, 2, vec3d(0, 1, 0), layers));
  held.emplace_back(new kvMaterialIsotropicShear(plate));
  held.emplace_back(new kvMaterialAnisotropic2d1order(7.85, vec3d(1, 0, 0), record));
  held.emplace_back(new kvMaterialElastic(2.70, 0.02, 0.4, 70.0, 0.33, 0, 0.095));

  Heading("1. held materials, each described by its one-line text:");
  for (const auto& m : held) std::cout << "  " << m->Description() << "\n";

  // 2. Clone: a new object of the same kind, owned by the caller, equal to its source.
  Heading("2. clones:");
  for (const auto& m : held) {
    const std::unique_ptr<kvMaterial> clone(m->Clone());
    std::cout << "  " << std::boolalpha << (*clone == *m) << "  "
              << clone->Description().substr(0, clone->Description().find('(')) << "\n";
  }

  // 3. Convert under shared ownership: the plate with axes (1, 0, 0), in both orders. The
  // converted materials keep the plate's density, damping and alpha.
  Heading("3. conversion of MaterialIsotropicShear(7.85, 0.02, 0.5, 91, 0.3, 2):");
  const boost::shared_ptr<kvMaterial> converted =
      plate.CreateAnisotropicMaterialWithAxes(vec3d(1, 0, 0));
  const boost::shared_ptr<kvMaterial> convertedLayered =
      layeredPlate.CreateAnisotropicMaterialWithAxes(vec3d(1, 0, 0));
  const kvStandardMaterial& standard = dynamic_cast<const kvStandardMaterial&>(*converted);
  std::cout << "  first order:  " << converted->Description() << "\n"
            << "  second order: " << convertedLayered->Description() << "\n"
            << "  damping " << standard.Damp() << " and alpha " << standard.Alpha()
            << " kept from the plate (" << plate.Damp() << ", " << plate.Alpha() << ")\n";

  // 4. Find an equal held material through a catalog of them: the conversion equals the
  // anisotropic material already held (its record differs by rounding only, far below the
  // accuracy), so inserting it stores nothing and gives that material's index.
  kvMaterialCatalog catalog;
  for (const auto& m : held) catalog.Insert(*m);
  Heading("4. comparison with the held materials:");
  std::cout << "  converted equals:  " << Found(FindEqual(catalog, *converted)) << "\n"
            << "  inserted, it gives index " << catalog.Insert(*converted) << " of "
            << catalog.Size() << "\n";
  const kvMaterialElastic candidate(7.85, 0.05, 0.5, 210.0 + 1e-9, 0.3, 1, 0.355);
  const kvMaterial* match = FindEqual(catalog, candidate);
  std::cout << "  " << candidate.Description() << " with E 1e-9 larger equals:\n"
            << "                     " << Found(match) << "\n"
            << "  yet is ordered after it: " << (match != nullptr && *match < candidate) << "\n";
  const kvMaterialElastic other(7.85, 0.05, 0.5, 210.0, 0.3, 2, 0.355);
  std::cout << "  with yield indicator 2 equals: " << Found(FindEqual(catalog, other)) << "\n";

  // 5. Sort the mixed collection with operator<: the kinds first, in the order of their
  // class names, then within a kind by values.
  std::sort(held.begin(), held.end(),
            [](const std::unique_ptr<kvMaterial>& a, const std::unique_ptr<kvMaterial>& b) {
              return *a < *b;
            });
  Heading("5. sorted with operator< (kinds by class name, then values within a kind):");
  for (std::size_t i = 0; i < held.size(); ++i) {
    std::cout << "  " << i + 1 << ". " << Short(held[i]->Description()) << "\n";
  }

  // 6. Expand a packed mass matrix of 3 degrees of freedom (upper triangle by rows:
  // m11 m12 m13 / m22 m23 / m33) into the top-left block of a 6 x 6 matrix.
  double packed[kvMaterialMass::kTermCount] = {4.0, 0.5, 0.0, 4.0, 0.5, 6.0};
  kvMaterialMass mass(3, packed);
  matrix2d<6, 6, double> full;
  mass.GetFullMassMatrix(full);
  Heading("6. packed mass 4 0.5 0 / 4 0.5 / 6 expanded (3 degrees of freedom):");
  for (std::size_t r = 0; r < 3; ++r) {
    std::cout << " ";
    for (std::size_t c = 0; c < 3; ++c) std::cout << std::setw(6) << full(r, c);
    std::cout << "\n";
  }

  // 7. Save the model to a file and load it back: the same materials, value for value.
  std::vector<const kvMaterial*> model;
  for (const auto& m : held) model.push_back(m.get());
  const char* directory = std::getenv("TMPDIR");
  const std::string path = std::string(directory != NULL ? directory : "/tmp") + "/kvModel.json";
  std::ofstream(path.c_str()) << kvMaterialRecord::WriteDocument(model);
  std::ifstream file(path.c_str());
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  const std::vector<std::unique_ptr<kvMaterial>> loaded = kvMaterialRecord::ReadDocument(text);
  Heading("7. saved as one document of records and loaded back:");
  std::size_t same = 0;
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    if (loaded[i]->Description() == held[i]->Description() && !(*loaded[i] < *held[i]) &&
        !(*held[i] < *loaded[i]) && *loaded[i] == *held[i]) {
      ++same;
    }
  }
  std::cout << "  " << text.size() << " bytes, " << same << " of " << held.size()
            << " materials identical; the record of the first:\n  "
            << kvMaterialRecord::Write(*held[0]) << "\n";

  // 8. Check the materials for implausible values: construction takes any value, the check
  // reports and changes nothing. Steel in N, mm and t has a density below the accuracy of
  // 1e-6, and a Poisson's ratio of 0.5 is no solid's.
  Heading("8. checked for implausible values:");
  held.emplace_back(new kvMaterialElastic(7.85e-9, 0.0, 0.0, 210000.0, 0.5, 0, 0.0));
  for (const auto& m : held) {
    const std::vector<kvMaterialFinding> findings = kvMaterialCheck::Check(*m);
    std::cout << "  " << Short(m->Description()) << ": " << (findings.empty() ? "no findings" : "")
              << "\n";
    for (std::size_t i = 0; i < findings.size(); ++i) {
      std::cout << "    " << findings[i].Path() << " = " << findings[i].Value() << ": "
                << findings[i].Reason() << "\n";
    }
  }
  return 0;
}
