// The material records, next to their baselines in the same run, for documents of 1e4, 1e5
// and 1e6 mixed materials (the seven kinds in turn). Benchmark names are
// "<operation>/<materials>/<side>": the side "lib" is the library.
//   RecordWrite/<n>/lib       kvMaterialRecord::WriteDocument of the model into one string
//                             kept for the run
//   RecordWriteNew/<n>/lib    the same into a new string each time (no baseline: what the
//                             allocation and first touch of the text cost on top)
//   RecordWrite/<n>/to_chars  std::to_chars of the same numbers, one after another, into one
//                             buffer allocated before the run
//   RecordRead/<n>/lib        kvMaterialRecord::ReadDocument of the document
//   RecordRead/<n>/dom        simdjson's DOM parse of the same document (the fastest JSON
//                             parser Debian packages), its padded copy made before the run
// RecordRead/<n>/lib also reports, from the counting global operator new (kvHeapCount.h):
// doc_bytes, the document's size; materials_bytes, what the materials read hold when the read
// returns; and peak_bytes, the most held at once during the read, above what was held before it.
// peak_ratio = (peak_bytes - materials_bytes) / doc_bytes, whose target is at most 2.
// Run it directly:
//   build/bench/bench/kvMaterialsRecordsBench --benchmark_repetitions=3

#include <simdjson.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "kvHeapCount.h"
#include "materials/kvMaterialRecord.h"
#include "materials/kvMaterials.h"

namespace {

using namespace Nelvar::Kivo::Materials;

typedef std::vector<std::unique_ptr<kvMaterial>> Model;

// Varied numbers in the plain and in the exponent form, most of them with many digits.
class Values {
 public:
  double Next() {
    ++m_count;
    static const double kScales[] = {1e-7, 1e-3, 0.5, 1.0, 7.0, 210.0, 3.5e4, 2.1e5, 1e9};
    return (1.0 + static_cast<double>(m_count % 97) / 97.0) * kScales[m_count % 9];
  }
  long NextLong() { return static_cast<long>(m_count++ % 13); }

 private:
  unsigned m_count = 0;
};

Model MixedModel(std::size_t count) {
  Values v;
  Model model;
  model.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    double terms[78];
    for (double& t : terms) t = v.Next();
    switch (i % 7) {
      case 0: {
        kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes r = {};
        std::memcpy(&r, terms, sizeof r);  // twelve doubles
        model.emplace_back(new kvMaterialAnisotropic2d1order(v.Next(), vec3d(1, 0, 0), r));
        break;
      }
      case 1: {
        kvMaterialAnisotropic2d2order::LayerList layers(1);
        std::memcpy(&layers[0], terms, sizeof layers[0]);  // 21 doubles
        model.emplace_back(new kvMaterialAnisotropic2d2order(v.Next(), 1, vec3d(0, 1, 0), layers));
        break;
      }
      case 2:
        model.emplace_back(new kvMaterialElastic(v.Next(), v.Next(), v.Next(), v.Next(), v.Next(),
                                                 v.NextLong(), v.Next()));
        break;
      case 3:
        model.emplace_back(new kvMaterialGeneralSpring(v.NextLong(), 6, 6, terms));
        break;
      case 4:
        model.emplace_back(new kvMaterialIsotropicShear(v.Next(), v.Next(), v.Next(), v.Next(), 0.3,
                                                        v.Next(), i % 2 == 0));
        break;
      case 5:
        model.emplace_back(new kvMaterialMass(6, terms));
        break;
      default:
        model.emplace_back(new kvMaterialSpringToGround(v.NextLong(), terms));
        break;
    }
  }
  return model;
}

struct Case {
  Model model;
  std::vector<const kvMaterial*> pointers;
  std::string document;
  std::vector<double> reals;  // the numbers of the document, in order
  std::vector<std::int64_t> integers;
};

void Collect(simdjson::dom::element e, Case& c) {
  switch (e.type()) {
    case simdjson::dom::element_type::ARRAY:
      for (simdjson::dom::element item : e.get_array()) Collect(item, c);
      break;
    case simdjson::dom::element_type::OBJECT:
      for (simdjson::dom::key_value_pair member : e.get_object()) Collect(member.value, c);
      break;
    case simdjson::dom::element_type::DOUBLE:
      c.reals.push_back(e.get_double());
      break;
    case simdjson::dom::element_type::INT64:
      c.integers.push_back(e.get_int64());
      break;
    default:
      break;
  }
}

const Case& CaseOf(std::size_t count) {
  static std::vector<std::unique_ptr<Case>> cases;
  for (const auto& c : cases) {
    if (c->model.size() == count) return *c;
  }
  std::unique_ptr<Case> c(new Case);
  c->model = MixedModel(count);
  for (const auto& m : c->model) c->pointers.push_back(m.get());
  c->document = kvMaterialRecord::WriteDocument(c->pointers);
  simdjson::dom::parser parser;
  Collect(parser.parse(c->document), *c);
  cases.push_back(std::move(c));
  return *cases.back();
}

void SetBytes(benchmark::State& state, const Case& c) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.document.size()));
  state.counters["doc_bytes"] = static_cast<double>(c.document.size());
}

// Into one string kept for the run, as the baseline writes into one buffer; both are touched
// once before the run.
void RecordWriteLib(benchmark::State& state, std::size_t count) {
  const Case& c = CaseOf(count);
  std::string document;
  kvMaterialRecord::WriteDocument(c.pointers.data(), c.pointers.size(), document);
  for (auto _ : state) {
    document.clear();
    kvMaterialRecord::WriteDocument(c.pointers.data(), c.pointers.size(), document);
    benchmark::DoNotOptimize(document.data());
  }
  SetBytes(state, c);
}

// A new string each time, as WriteDocument returns it.
void RecordWriteNew(benchmark::State& state, std::size_t count) {
  const Case& c = CaseOf(count);
  for (auto _ : state) {
    std::string document = kvMaterialRecord::WriteDocument(c.pointers);
    benchmark::DoNotOptimize(document.data());
  }
  SetBytes(state, c);
}

void RecordWriteToChars(benchmark::State& state, std::size_t count) {
  const Case& c = CaseOf(count);
  std::vector<char> buffer(32 * (c.reals.size() + c.integers.size()));
  for (auto _ : state) {
    char* p = buffer.data();
    char* const end = buffer.data() + buffer.size();
    for (double x : c.reals) {
      p = std::to_chars(p, end, x).ptr;
      *p++ = ',';
    }
    for (std::int64_t n : c.integers) {
      p = std::to_chars(p, end, n).ptr;
      *p++ = ',';
    }
    benchmark::DoNotOptimize(p);
    benchmark::ClobberMemory();
  }
  SetBytes(state, c);
}

void RecordReadLib(benchmark::State& state, std::size_t count) {
  const Case& c = CaseOf(count);
  double peak = 0;
  double materials = 0;
  for (auto _ : state) {
    const std::size_t before = kvbench::HeldBytes();
    kvbench::ResetPeak();
    std::vector<std::unique_ptr<kvMaterial>> read = kvMaterialRecord::ReadDocument(c.document);
    peak = static_cast<double>(kvbench::PeakBytes() - before);
    materials = static_cast<double>(kvbench::HeldBytes() - before);
    benchmark::DoNotOptimize(read.data());
    state.PauseTiming();
    read.clear();
    state.ResumeTiming();
  }
  SetBytes(state, c);
  state.counters["peak_bytes"] = peak;
  state.counters["materials_bytes"] = materials;
  state.counters["peak_ratio"] = (peak - materials) / static_cast<double>(c.document.size());
}

void RecordReadDom(benchmark::State& state, std::size_t count) {
  const Case& c = CaseOf(count);
  const simdjson::padded_string padded(c.document);
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(padded).get(root)) state.SkipWithError("simdjson could not parse");
    benchmark::DoNotOptimize(root);
  }
  SetBytes(state, c);
}

}  // namespace

int main(int argc, char** argv) {
  const struct {
    const char* name;
    std::size_t count;
  } sizes[] = {{"1e4", 10000}, {"1e5", 100000}, {"1e6", 1000000}};
  const struct {
    const char* name;
    void (*run)(benchmark::State&, std::size_t);
  } sides[] = {{"RecordWrite/%s/lib", RecordWriteLib},
               {"RecordWriteNew/%s/lib", RecordWriteNew},
               {"RecordWrite/%s/to_chars", RecordWriteToChars},
               {"RecordRead/%s/lib", RecordReadLib},
               {"RecordRead/%s/dom", RecordReadDom}};
  for (const auto& size : sizes) {
    for (const auto& side : sides) {
      char name[64];
      std::snprintf(name, sizeof name, side.name, size.name);
      benchmark::RegisterBenchmark(name, side.run, size.count)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
