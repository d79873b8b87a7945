// Deduplication of mixed materials, nine in ten of them near-duplicates of an earlier one,
// through kvMaterialCatalog next to its floors in the same run. Names are
// "Dedup/<case>/<side>", the case being the number of materials (1e4, 1e5, 1e6):
//   catalog      one Insert per material
//   catalog-all  one InsertAll of them all
//   tolerance, tolerance-all  the same through a catalog with a relative tolerance of 1e-9
//                (and an absolute one of 1e-6, which the zero terms need)
//   oracle       each material compared once with its known held twin, or cloned when it is
//                new: the work no deduplication can avoid
//   sort         std::sort of the same pointers, the yardstick of an n log n pass
//   scan         the host's loop without a catalog (1e4 only)
// The catalog sides also report the heap bytes the catalog holds per held material beside the
// bytes of the held clones alone. The cases "worst" and "tiny-accuracy" are the catalog's
// worst cases, 1e4 materials each, beside the scan of the same materials. "Find/1e4" looks up
// every material of 1e4 from 1 to 8 threads at once (items_per_second: in all).
//   build/bench/bench/kvMaterialsCatalogBench

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "kvHeapCount.h"
#include "materials/kvMaterials.h"

namespace {

using namespace Nelvar::Kivo::Materials;

constexpr double kAccuracy = 1e-6;

// Values as a model holds them: moduli, densities, ratios and stiffness terms of various
// scales; about half of the terms of a spring or mass matrix are zero.
class Values {
 public:
  explicit Values(unsigned seed) : m_rng(seed) {}
  double Next() {
    static const double kScales[] = {1e-3, 0.3, 1.0, 7.85, 210.0, 3.5e4, 2.1e5};
    return std::uniform_real_distribution<double>(1.0, 10.0)(m_rng) * kScales[m_rng() % 7];
  }
  double Term() { return m_rng() % 2 == 0 ? 0.0 : Next(); }
  long Small() { return static_cast<long>(1 + m_rng() % 6); }
  unsigned Pick(unsigned n) { return m_rng() % n; }

 private:
  std::mt19937_64 m_rng;
};

std::unique_ptr<kvMaterial> MakeMaterial(Values& v) {
  switch (v.Pick(7)) {
    case 0: {
      kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes r;
      for (double* f : {&r.d11, &r.d21, &r.d22, &r.d31, &r.d32, &r.d33, &r.poisson1, &r.poisson2,
                        &r.pairA1, &r.pairA2, &r.pairB1, &r.pairB2}) {
        *f = v.Next();
      }
      return std::make_unique<kvMaterialAnisotropic2d1order>(v.Next(),
                                                             vec3d(v.Next(), v.Next(), 0.0), r);
    }
    case 1: {
      kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes l;
      for (double* f : {&l.param1, &l.param2, &l.d11, &l.d21,    &l.d22,    &l.d31,    &l.d32,
                        &l.d33,    &l.d41,    &l.d42, &l.d43,    &l.d44,    &l.d51,    &l.d52,
                        &l.d53,    &l.d54,    &l.d55, &l.pairA1, &l.pairA2, &l.pairB1, &l.pairB2}) {
        *f = v.Next();
      }
      return std::make_unique<kvMaterialAnisotropic2d2order>(
          v.Next(), 1L, vec3d(0.0, v.Next(), v.Next()),
          kvMaterialAnisotropic2d2order::LayerList(1, l));
    }
    case 2:
      return std::make_unique<kvMaterialElastic>(v.Next(), v.Next(), v.Next(), v.Next(), v.Next(),
                                                 v.Small(), v.Next());
    case 3: {
      double k[kvMaterialGeneralSpring::kTermCount];
      for (double& t : k) t = v.Term();
      return std::make_unique<kvMaterialGeneralSpring>(v.Small(), v.Small(), v.Small(), k);
    }
    case 4:
      return std::make_unique<kvMaterialIsotropicShear>(v.Next(), v.Next(), v.Next(), v.Next(),
                                                        v.Next(), v.Next(), v.Pick(2) == 0);
    case 5: {
      double m[kvMaterialMass::kTermCount];
      for (double& t : m) t = v.Term();
      return std::make_unique<kvMaterialMass>(6L, m);
    }
    default: {
      double k[kvMaterialSpringToGround::kTermCount];
      for (double& t : k) t = v.Term();
      return std::make_unique<kvMaterialSpringToGround>(v.Small(), k);
    }
  }
}

// A material equal to m: every value moved by less than a quarter of the accuracy, so that
// any two near-duplicates of one material are equal too. Built by the same recipe with the
// same seed, then moved through the values' own constructors.
std::unique_ptr<kvMaterial> NearDuplicate(unsigned seed, std::mt19937_64& rng) {
  Values v(seed);
  std::unique_ptr<kvMaterial> m = MakeMaterial(v);
  std::uniform_real_distribution<double> move(-kAccuracy / 4, kAccuracy / 4);
  if (auto* e = dynamic_cast<kvMaterialElastic*>(m.get())) {
    *e = kvMaterialElastic(e->Density() + move(rng), e->Damp() + move(rng), e->Alpha() + move(rng),
                           e->Young() + move(rng), e->Poisson() + move(rng), e->Iyld(),
                           e->GetYield() + move(rng));
  } else if (auto* s = dynamic_cast<kvMaterialIsotropicShear*>(m.get())) {
    *s = kvMaterialIsotropicShear(s->Density() + move(rng), s->Damp() + move(rng),
                                  s->Alpha() + move(rng), s->Young() + move(rng),
                                  s->Poisson() + move(rng), s->AxialReduction() + move(rng),
                                  s->SecondOrder());
  } else if (auto* g = dynamic_cast<kvMaterialGeneralSpring*>(m.get())) {
    double k[kvMaterialGeneralSpring::kTermCount];
    for (int i = 0; i < kvMaterialGeneralSpring::kTermCount; ++i) k[i] = g->K()[i] + move(rng);
    *g = kvMaterialGeneralSpring(g->Matknd(), g->Ndof1(), g->Ndof2(), k);
  } else if (auto* a = dynamic_cast<kvMaterialMass*>(m.get())) {
    double t[kvMaterialMass::kTermCount];
    for (int i = 0; i < kvMaterialMass::kTermCount; ++i) t[i] = a->Mass()[i] + move(rng);
    a->SetMassMatrix(t);
  } else if (auto* a1 = dynamic_cast<kvMaterialAnisotropic2d1order*>(m.get())) {
    kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes r = a1->Attributes();
    r.d11 += move(rng);
    r.d33 += move(rng);
    *a1 = kvMaterialAnisotropic2d1order(a1->Density() + move(rng), a1->Axes(), r);
  } else if (auto* a2 = dynamic_cast<kvMaterialAnisotropic2d2order*>(m.get())) {
    kvMaterialAnisotropic2d2order::LayerList layers = a2->Attributes();
    layers[0].d44 += move(rng);
    *a2 = kvMaterialAnisotropic2d2order(a2->Density() + move(rng), 1L, a2->Axes(), layers);
  } else if (auto* sg = dynamic_cast<kvMaterialSpringToGround*>(m.get())) {
    double k[kvMaterialSpringToGround::kTermCount];
    for (int i = 0; i < kvMaterialSpringToGround::kTermCount; ++i) k[i] = sg->K()[i] + move(rng);
    *sg = kvMaterialSpringToGround(sg->Ndof(), k);
  }
  return m;
}

// n materials of the seven kinds, a tenth of them distinct, each distinct one first met at a
// random place and the rest near-duplicates of one met before.
struct Model {
  std::vector<std::unique_ptr<kvMaterial>> owned;
  std::vector<const kvMaterial*> materials;
  std::size_t distinct = 0;
  // twin[i]: the position among the distinct materials, in the order first met, of the one
  // material i is a near-duplicate of; kNone when material i is met first.
  std::vector<std::size_t> twin;
};

const Model& MixedModel(std::size_t n) {
  static std::vector<std::unique_ptr<Model>> models;
  for (const auto& m : models) {
    if (m->materials.size() == n) return *m;
  }
  auto model = std::make_unique<Model>();
  std::mt19937_64 rng(n);
  const std::size_t distinct = n / 10;
  std::vector<unsigned> order;  // the recipe seed of each material
  for (std::size_t i = 0; i < n; ++i) order.push_back(static_cast<unsigned>(i % distinct));
  std::shuffle(order.begin(), order.end(), rng);
  std::vector<std::size_t> firstMet(distinct, kvMaterialCatalog::kNone);
  std::size_t held = 0;
  for (unsigned seed : order) {
    if (firstMet[seed] == kvMaterialCatalog::kNone) {
      Values v(seed);
      model->owned.push_back(MakeMaterial(v));
      model->twin.push_back(kvMaterialCatalog::kNone);
      firstMet[seed] = held++;
    } else {
      model->owned.push_back(NearDuplicate(seed, rng));
      model->twin.push_back(firstMet[seed]);
    }
    model->materials.push_back(model->owned.back().get());
  }
  model->distinct = distinct;
  models.push_back(std::move(model));
  return *models.back();
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "benchmark setup failed: %s\n", what.c_str());
  std::exit(1);
}

// The tolerance of the "tolerance" sides: the near-duplicates of the mix (values moved by less
// than a quarter of the accuracy, zero terms included) are equal under it, and the distinct
// materials are not.
const kvMaterialTolerance kTolerance = kvMaterialTolerance::Relative(1e-9, 1e-6);

// A catalog with the tolerance, or comparing by ==.
std::unique_ptr<kvMaterialCatalog> NewCatalog(bool tolerance) {
  return tolerance ? std::make_unique<kvMaterialCatalog>(kTolerance)
                   : std::make_unique<kvMaterialCatalog>();
}

// One Insert per material, or one InsertAll of them all (`all`), into a catalog with the
// tolerance or comparing by ==.
void DedupCatalog(benchmark::State& state, std::size_t n, bool all, bool tolerance) {
  const Model& model = MixedModel(n);
  std::vector<std::size_t> indexes(n);
  const auto build = [&](kvMaterialCatalog& catalog) {
    if (all) {
      catalog.InsertAll(model.materials.data(), n, indexes.data());
    } else {
      for (const kvMaterial* m : model.materials) catalog.Insert(*m);
    }
  };
  // The heap bytes are counted outside the timed loop: counting them takes about 2 % of the
  // catalog's time (one allocation per held material), next to nothing of the scan's.
  kvbench::Count(false);
  for (auto _ : state) {
    auto catalog = NewCatalog(tolerance);
    build(*catalog);
    benchmark::DoNotOptimize(catalog->Size());
    state.PauseTiming();
    catalog.reset();
    state.ResumeTiming();
  }
  kvbench::Count(true);
  // The bytes of one more catalog built alike, and of its held clones alone, without the
  // vector that would own them.
  const std::size_t before = kvbench::HeldBytes();
  const std::unique_ptr<kvMaterialCatalog> counted = NewCatalog(tolerance);
  kvMaterialCatalog& catalog = *counted;
  build(catalog);
  const std::size_t held = catalog.Size();
  const auto catalogBytes = static_cast<double>(kvbench::HeldBytes() - before);
  if (held != model.distinct) Fail("the catalog holds " + std::to_string(held) + " materials");
  {
    std::vector<kvMaterial*> clones;
    clones.reserve(held);
    const std::size_t start = kvbench::HeldBytes();
    for (const kvMaterial& m : catalog) clones.push_back(m.Clone());
    state.counters["clone_bytes_per_held"] =
        static_cast<double>(kvbench::HeldBytes() - start) / static_cast<double>(held);
    for (kvMaterial* c : clones) delete c;
  }
  state.counters["held"] = static_cast<double>(held);
  state.counters["catalog_bytes_per_held"] = catalogBytes / static_cast<double>(held);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

// The floor of any deduplication: each material compared once with its known held twin, or
// cloned when it is new, in the same order, and nothing else.
void DedupOracle(benchmark::State& state, std::size_t n) {
  const Model& model = MixedModel(n);
  bool equal = true;
  for (auto _ : state) {
    std::vector<std::unique_ptr<kvMaterial>> held;
    for (std::size_t i = 0; i < n; ++i) {
      const kvMaterial& m = *model.materials[i];
      const std::size_t twin = model.twin[i];
      if (twin == kvMaterialCatalog::kNone) {
        held.emplace_back(m.Clone());
      } else {
        equal &= *held[twin] == m;
      }
    }
    benchmark::DoNotOptimize(held.data());
    state.PauseTiming();
    held.clear();
    state.ResumeTiming();
  }
  if (!equal) Fail("a near-duplicate is not equal to its twin");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

// The host's loop without a catalog, once: each material compared with every one held so far
// and cloned when none is equal. Returns how many are held; freeing them is not timed.
std::size_t ScanOnce(benchmark::State& state, const std::vector<const kvMaterial*>& materials) {
  std::vector<std::unique_ptr<kvMaterial>> distinct;
  for (const kvMaterial* m : materials) {
    bool found = false;
    for (const auto& h : distinct) {
      if (*h == *m) {
        found = true;
        break;
      }
    }
    if (!found) distinct.emplace_back(m->Clone());
  }
  const std::size_t held = distinct.size();
  state.PauseTiming();
  distinct.clear();
  state.ResumeTiming();
  return held;
}

void DedupScan(benchmark::State& state, std::size_t n) {
  const Model& model = MixedModel(n);
  std::size_t held = 0;
  for (auto _ : state) held = ScanOnce(state, model.materials);
  if (held != model.distinct) Fail("the scan holds " + std::to_string(held) + " materials");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void SortPointers(benchmark::State& state, std::size_t n) {
  const Model& model = MixedModel(n);
  std::vector<const kvMaterial*> v;
  for (auto _ : state) {
    v = model.materials;
    std::sort(v.begin(), v.end(), [](const kvMaterial* a, const kvMaterial* b) { return *a < *b; });
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

// The worst cases of the catalog, each against the scan over the same materials: n distinct
// general springs that agree in their integers and first five terms, so that they share one
// chain ("worst"), and n elastic materials whose Young's moduli of about 210e9 lie far beyond
// the cells of an accuracy of 1e-305 ("tiny-accuracy").
struct WorstCase {
  std::vector<std::unique_ptr<kvMaterial>> owned;
  std::vector<const kvMaterial*> materials;
  double accuracy;
};

const WorstCase& Worst(bool tiny, std::size_t n) {
  static std::vector<std::unique_ptr<WorstCase>> cases;
  for (const auto& c : cases) {
    if (c->materials.size() == n && (c->accuracy < kAccuracy) == tiny) return *c;
  }
  auto c = std::make_unique<WorstCase>();
  c->accuracy = tiny ? 1e-305 : kAccuracy;
  for (std::size_t i = 0; i < n; ++i) {
    if (tiny) {
      c->owned.push_back(std::make_unique<kvMaterialElastic>(
          7.85e-9, 0.0, 0.0, 210e9 + 1e-4 * static_cast<double>(i), 0.3, 1L, 355.0));
    } else {
      double k[kvMaterialGeneralSpring::kTermCount] = {1e5, 1e5, 1e5, 0.0, 0.0};
      k[5] = 2 * kAccuracy * static_cast<double>(i);
      c->owned.push_back(std::make_unique<kvMaterialGeneralSpring>(1L, 6L, 6L, k));
    }
    c->materials.push_back(c->owned.back().get());
  }
  cases.push_back(std::move(c));
  return *cases.back();
}

// The catalog (`scan` false) or the scan, inserting every material of a worst case.
void DedupWorst(benchmark::State& state, bool tiny, bool scan, std::size_t n) {
  const WorstCase& worst = Worst(tiny, n);
  Nelvar::Kivo::Space::kvSpaceBase::SetAccuracy(worst.accuracy);
  std::size_t held = 0;
  for (auto _ : state) {
    if (scan) {
      held = ScanOnce(state, worst.materials);
    } else {
      auto catalog = std::make_unique<kvMaterialCatalog>();
      for (const kvMaterial* m : worst.materials) catalog->Insert(*m);
      held = catalog->Size();
      state.PauseTiming();
      catalog.reset();
      state.ResumeTiming();
    }
  }
  Nelvar::Kivo::Space::kvSpaceBase::SetAccuracy(kAccuracy);
  if (held != n) Fail("a worst case holds " + std::to_string(held) + " materials");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

// Lookups of every material of a model its catalog holds, from several threads at once: the
// throughput in all, to show whether finds wait for one another.
void FindShared(benchmark::State& state) {
  static const Model& model = MixedModel(10000);
  static const kvMaterialCatalog* const catalog = [] {
    auto* c = new kvMaterialCatalog();
    for (const kvMaterial* m : model.materials) c->Insert(*m);
    return c;
  }();
  for (auto _ : state) {
    std::size_t sum = 0;
    for (const kvMaterial* m : model.materials) sum += catalog->Find(*m);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * model.materials.size()));
}

}  // namespace

int main(int argc, char** argv) {
  Nelvar::Kivo::Space::kvSpaceBase::m_accuracy = kAccuracy;
  benchmark::Initialize(&argc, argv);
  const struct {
    const char* name;
    std::size_t count;
  } sizes[] = {{"1e4", 10000}, {"1e5", 100000}, {"1e6", 1000000}};
  for (const auto& size : sizes) {
    const std::string prefix = std::string("Dedup/") + size.name + "/";
    const std::size_t n = size.count;
    for (bool tolerance : {false, true}) {
      const std::string side = tolerance ? "tolerance" : "catalog";
      benchmark::RegisterBenchmark((prefix + side).c_str(), DedupCatalog, n, false, tolerance)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((prefix + side + "-all").c_str(), DedupCatalog, n, true,
                                   tolerance)
          ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark((prefix + "oracle").c_str(), DedupOracle, n)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((prefix + "sort").c_str(), SortPointers, n)
        ->Unit(benchmark::kMillisecond);
    if (n == 10000) {
      benchmark::RegisterBenchmark((prefix + "scan").c_str(), DedupScan, n)
          ->Unit(benchmark::kMillisecond);
    }
  }
  for (bool tiny : {false, true}) {
    const std::string prefix = tiny ? "Dedup/tiny-accuracy/" : "Dedup/worst/";
    for (bool scan : {false, true}) {
      benchmark::RegisterBenchmark((prefix + (scan ? "scan" : "catalog")).c_str(), DedupWorst, tiny,
                                   scan, 10000)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RegisterBenchmark("Find/1e4", FindShared)->ThreadRange(1, 8)->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
