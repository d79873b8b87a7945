// Several threads compare, order, clone, describe and convert the same objects while another
// thread keeps changing the shared accuracy.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "materials/kvMaterials.h"
#include "support/test_support.h"

using kvtest::ScopedAccuracy;
using Nelvar::Kivo::Materials::kvMaterial;
using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d1order;
using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d2order;
using Nelvar::Kivo::Materials::kvMaterialElastic;
using Nelvar::Kivo::Materials::kvMaterialGeneralSpring;
using Nelvar::Kivo::Materials::kvMaterialIsotropicShear;
using Nelvar::Kivo::Materials::kvMaterialMass;
using Nelvar::Kivo::Materials::kvMaterialSpringToGround;
using Nelvar::Kivo::Materials::vec3d;
using Nelvar::Kivo::Space::kvSpaceBase;

namespace {

// The accuracies the writer cycles through, smallest first.
const double kAccuracies[] = {1e-6, 1e-3, 0.1};
const double kLowest = 1e-6;
const double kHighest = 0.1;
// Moves that only the two larger accuracies, or only the largest, absorb.
const double kSmallStep = 5e-4;
const double kLargeStep = 0.05;

std::vector<std::unique_ptr<kvMaterial>> SharedMaterials() {
  std::vector<std::unique_ptr<kvMaterial>> m;
  for (double step : {0.0, kSmallStep, kLargeStep}) {
    m.emplace_back(new kvMaterialElastic(7.85, 0.05, 0.5, 210 + step, 0.3, 1, 0.355));
    m.emplace_back(new kvMaterialIsotropicShear(7.85 + step, 0.02, 0.5, 91, 0.3, 2, step > 0.01));
    kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes r1 = {
        1, 2, 3, 4, 5, 6, 0.3, 0.3, 1, 3 + step, 0.25, 0.75};
    m.emplace_back(new kvMaterialAnisotropic2d1order(7.85, vec3d(1, 0, 0), r1));
    kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes layer = {};
    layer.param1 = 100;
    layer.d11 = 1 + step;
    m.emplace_back(new kvMaterialAnisotropic2d2order(
        7.85, 1, vec3d(0, step, 1), kvMaterialAnisotropic2d2order::LayerList(2, layer)));
    double k[78];
    for (int i = 0; i < 78; ++i) k[i] = 0.5 * i + (i == 77 ? step : 0.0);
    m.emplace_back(new kvMaterialGeneralSpring(1, 6, 6, k));
    m.emplace_back(new kvMaterialSpringToGround(6, k + 57));
    m.emplace_back(new kvMaterialMass(6, 2.5 + step));
  }
  return m;
}

// What one reader saw that no accuracy explains.
struct Findings {
  int equality = 0;
  int order = 0;
  int clones = 0;
  int descriptions = 0;
  int conversions = 0;
};

}  // namespace

TEST(MaterialConcurrency, SharedObjectsGiveResultsSomeAccuracyExplains) {
  const ScopedAccuracy restore(kvSpaceBase::m_accuracy);
  const std::vector<std::unique_ptr<kvMaterial>> objects = SharedMaterials();
  const std::size_t n = objects.size();
  std::vector<kvMaterialIsotropicShear*> shears;
  for (const auto& m : objects) {
    if (auto* shear = dynamic_cast<kvMaterialIsotropicShear*>(m.get())) shears.push_back(shear);
  }
  const vec3d axes(0, 0, 1);

  // Equality grows with the accuracy, value by value, so whatever accuracies a comparison
  // reads among these, its result lies between the results under the lowest and the highest.
  std::vector<char> equalLow(n * n), equalHigh(n * n), less(n * n);
  std::vector<std::string> descriptions, conversions;
  kvSpaceBase::m_accuracy = kLowest;
  for (std::size_t i = 0; i < n * n; ++i) equalLow[i] = *objects[i / n] == *objects[i % n];
  kvSpaceBase::m_accuracy = kHighest;
  for (std::size_t i = 0; i < n * n; ++i) {
    equalHigh[i] = *objects[i / n] == *objects[i % n];
    less[i] = *objects[i / n] < *objects[i % n];
  }
  for (const auto& m : objects) descriptions.push_back(m->Description());
  for (auto* shear : shears) {
    conversions.push_back(shear->CreateAnisotropicMaterialWithAxes(axes)->Description());
  }
  int absorbedOnlyAtHigh = 0;
  for (std::size_t i = 0; i < n * n; ++i) absorbedOnlyAtHigh += equalHigh[i] && !equalLow[i];
  ASSERT_GT(absorbedOnlyAtHigh, 0) << "the objects must be told apart by the accuracy";

  const int kReaders = 4;
  const int kRounds = 60;
  std::atomic<int> running(kReaders);
  std::vector<Findings> findings(kReaders);
  std::vector<std::thread> threads;
  threads.emplace_back([&running] {
    for (std::size_t i = 0; running.load() > 0; ++i) {
      kvSpaceBase::SetAccuracy(kAccuracies[i % 3]);
      std::this_thread::yield();
    }
  });
  for (int t = 0; t < kReaders; ++t) {
    threads.emplace_back([&, t] {
      Findings& f = findings[t];
      for (int round = 0; round < kRounds; ++round) {
        for (std::size_t i = 0; i < n * n; ++i) {
          const kvMaterial& a = *objects[i / n];
          const kvMaterial& b = *objects[i % n];
          const bool equal = a == b;
          const bool unequal = a != b;
          f.equality += (equal && !equalHigh[i]) || (!equal && equalLow[i]);
          f.equality += (unequal && equalLow[i]) || (!unequal && !equalHigh[i]);
          f.order += (a < b) != static_cast<bool>(less[i]);
        }
        for (std::size_t i = 0; i < n; ++i) {
          const std::unique_ptr<kvMaterial> clone(objects[i]->Clone());
          f.clones += *clone < *objects[i] || *objects[i] < *clone || !(*clone == *objects[i]) ||
                      clone->Description() != descriptions[i];
          f.descriptions += objects[i]->Description() != descriptions[i];
        }
        for (std::size_t i = 0; i < shears.size(); ++i) {
          f.conversions +=
              shears[i]->CreateAnisotropicMaterialWithAxes(axes)->Description() != conversions[i];
        }
      }
      --running;
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (int t = 0; t < kReaders; ++t) {
    EXPECT_EQ(findings[t].equality, 0) << "reader " << t;
    EXPECT_EQ(findings[t].order, 0) << "reader " << t;
    EXPECT_EQ(findings[t].clones, 0) << "reader " << t;
    EXPECT_EQ(findings[t].descriptions, 0) << "reader " << t;
    EXPECT_EQ(findings[t].conversions, 0) << "reader " << t;
  }
}
