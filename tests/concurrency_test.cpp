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
#include "support/kinds.h"
#include "support/test_support.h"

using kvtest::ScopedAccuracy;
using Nelvar::Kivo::Materials::kvMaterial;
using Nelvar::Kivo::Materials::kvMaterialIsotropicShear;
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

// Every kind three times: with counting values, with its last value moved by the small step,
// and by the large step (that one with the flag set: the isotropic shear material of second
// order, the mass built from a scalar).
std::vector<std::unique_ptr<kvMaterial>> SharedMaterials() {
  std::vector<std::unique_ptr<kvMaterial>> m;
  for (double step : {0.0, kSmallStep, kLargeStep}) {
    for (std::size_t kind = 0; kind < kvtest::LibraryKinds::kCount; ++kind) {
      kvtest::Recipe r = kvtest::Counting(kind, 2, step > kSmallStep);
      r.reals.back() += step;
      m.push_back(kvtest::Build(r));
    }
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
