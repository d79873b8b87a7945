// The library's comparisons, order, descriptions, cloning, conversion and expansion, each
// measured next to its baseline in the same run. Benchmark names are "<operation>/<case>/<side>":
// the side "lib" is the library, every other side a baseline (see kvPlain.h). The script
// bench/run.sh turns one run into a table of medians and ratios.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include "kvPlain.h"
#include "materials/kvMaterials.h"

namespace {

using namespace Nelvar::Kivo::Materials;
using kvbench::Number;
using kvbench::PlainMixed;
using kvbench::PlainOf;

// The values given to a new material: either varied numbers that exercise both the plain and
// the exponent form of a description, or small integers, so that a large mixed set holds many
// ties and its comparisons walk several values.
class Values {
 public:
  enum Mode { kVaried, kFewDistinct };
  // The seed matters in kFewDistinct alone. In kVaried the numbers depend only on how many were
  // drawn before, so two fresh generators give the same sequence, which MakeEqualPair relies on.
  explicit Values(Mode mode, unsigned seed = 1) : m_mode(mode), m_rng(seed) {}

  double Next() {
    ++m_count;
    if (m_mode == kFewDistinct) return static_cast<double>(m_rng() % 4);
    static const double kScales[] = {1e-7, 1e-3, 0.5, 1.0, 7.0, 210.0, 3.5e4, 2.1e5, 1e9};
    // A factor from 1 up to just below 2 times one of nine scales. The first call has m_count 1
    // and gives (1 + 1/97) * 1e-3, about 0.00101; the ninth uses kScales[0], 1e-7. As 97 and 9
    // share no factor, the sequence repeats only after 873 calls.
    return (1.0 + static_cast<double>(m_count % 97) / 97.0) * kScales[m_count % 9];
  }
  // In kVaried a constant that leaves m_count alone, in kFewDistinct a draw from 0 to 3 that
  // advances the same generator as Next().
  long NextLong() { return m_mode == kFewDistinct ? static_cast<long>(m_rng() % 4) : 3; }

 private:
  Mode m_mode;
  std::mt19937 m_rng;
  unsigned m_count = 0;
};

// One material with its plain twin (the same values in a plain struct, tagged with the kind's
// position in the kind order) and the numbers of its description.
struct Sample {
  // The material and its twin are separate heap objects, so moving a Sample leaves both where they
  // are. Pointers to them stay valid while the vector that holds the Sample grows; a pointer to
  // the Sample itself does not.
  std::unique_ptr<kvMaterial> material;
  std::unique_ptr<PlainMixed> plain;
  // Points at a string literal given by the maker, so nothing has to free it.
  const char* prefix;
  bool afterEach;
  // In the order in which Description() writes them, which is not always the order of the fields.
  // RegisterKind compares the text made from them with the library's and stops the program if they
  // differ.
  std::vector<Number> numbers;
};

Number D(double v) {
  return {v, 0, false};
}
Number L(long v) {
  return {0.0, v, true};
}

// Wraps a plain value with its kind and returns it as the common base, so that twins of different
// kinds fit in one vector. The type P is lost here: PlainValue has to be called with the same P
// later. The kind must be the position of the maker in kKinds.
template <class P>
std::unique_ptr<PlainMixed> Tagged(int kind, const P& value) {
  auto p = std::make_unique<PlainOf<P>>();
  p->kind = kind;
  p->value = value;
  return p;
}

kvbench::PlainVec Plain(const vec3d& v) {
  return {v.x, v.y, v.z};
}

// The three draws are separate initialisers because these run from left to right, while the
// arguments of a call may be evaluated in any order. Drawn inside the call, x, y and z could swap
// values from one compiler to another.
vec3d NextVec(Values& v) {
  const double x = v.Next(), y = v.Next(), z = v.Next();
  return vec3d(x, y, z);
}

Sample MakeAnisotropic1(Values& v) {
  kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes r;
  for (double* f : {&r.d11, &r.d21, &r.d22, &r.d31, &r.d32, &r.d33, &r.poisson1, &r.poisson2,
                    &r.pairA1, &r.pairA2, &r.pairB1, &r.pairB2}) {
    *f = v.Next();
  }
  // Drawn before the call below for the same reason: NextVec draws from v as well, and the two
  // would otherwise compete for the next number.
  const double density = v.Next();
  auto m = std::make_unique<kvMaterialAnisotropic2d1order>(density, NextVec(v), r);
  // The constructor was given neither damp nor alpha, so the twin reads them back from the
  // material and takes whatever values it set itself.
  const kvbench::PlainAnisotropic1 p = {m->Density(), m->Damp(), m->Alpha(), Plain(m->Axes()),
                                        r.d11,        r.d21,     r.d22,      r.d31,
                                        r.d32,        r.d33,     r.poisson1, r.poisson2,
                                        r.pairA1,     r.pairA2,  r.pairB1,   r.pairB2};
  const vec3d& a = m->Axes();
  // The text alternates the pairs, A1, B1, A2, B2, where the record holds A1, A2, B1, B2. Sorting
  // this list into the order of the record would make the check in RegisterKind fail.
  std::vector<Number> numbers = {
      D(p.density),  D(p.damp),     D(p.alpha),  D(a.x),      D(a.y),      D(a.z),
      D(r.d11),      D(r.d21),      D(r.d22),    D(r.d31),    D(r.d32),    D(r.d33),
      D(r.poisson1), D(r.poisson2), D(r.pairA1), D(r.pairB1), D(r.pairA2), D(r.pairB2)};
  return {std::move(m), Tagged(0, p), "MaterialAnisotropic2d1order(", false, std::move(numbers)};
}

Sample MakeAnisotropic2(Values& v) {
  typedef kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes Layer;
  Layer l;
  kvbench::PlainLayer pl;
  // Two parallel tables: entry i must name the same member in both, since the loop below writes
  // one drawn value through each of them. A new member has to go into both at the same place, and
  // the count of 21 must follow.
  double* const fields[] = {&l.param1, &l.param2, &l.d11,   &l.d21, &l.d22, &l.d31,
                            &l.d32,    &l.d33,    &l.d41,   &l.d42, &l.d43, &l.d44,
                            &l.d51,    &l.d52,    &l.d53,   &l.d54, &l.d55, &l.pairA1,
                            &l.pairA2, &l.pairB1, &l.pairB2};
  double* const plainFields[] = {&pl.param1, &pl.param2, &pl.d11,   &pl.d21, &pl.d22, &pl.d31,
                                 &pl.d32,    &pl.d33,    &pl.d41,   &pl.d42, &pl.d43, &pl.d44,
                                 &pl.d51,    &pl.d52,    &pl.d53,   &pl.d54, &pl.d55, &pl.pairA1,
                                 &pl.pairA2, &pl.pairB1, &pl.pairB2};
  for (std::size_t i = 0; i < 21; ++i) *fields[i] = *plainFields[i] = v.Next();
  const double density = v.Next();
  auto m = std::make_unique<kvMaterialAnisotropic2d2order>(density, 1L, NextVec(v),
                                                           std::vector<Layer>(1, l));
  kvbench::PlainAnisotropic2 p;
  p.density = m->Density();
  p.damp = m->Damp();
  p.alpha = m->Alpha();
  p.numLay = m->NumLay();
  p.axes = Plain(m->Axes());
  p.layers.assign(1, pl);
  const vec3d& a = m->Axes();
  std::vector<Number> numbers = {D(p.density), D(p.damp), D(p.alpha), D(a.x), D(a.y), D(a.z)};
  // The text puts the coefficients, entries 2 to 16 of the table, ahead of param1 and param2,
  // which come first in the layer itself. With the 6 numbers above and the 6 below this makes 6 +
  // 15 + 6 = 27.
  for (std::size_t i = 2; i < 17; ++i) numbers.push_back(D(*fields[i]));  // d11 .. d55
  for (double f : {l.param1, l.param2, l.pairA1, l.pairB1, l.pairA2, l.pairB2}) {
    numbers.push_back(D(f));
  }
  return {std::move(m), Tagged(1, p), "MaterialAnisotropic2d2order(", false, std::move(numbers)};
}

// All values are drawn into named constants first, so that the material, the twin and the list of
// numbers are built from the same seven values. The integer iyld is listed through L, the others
// through D.
Sample MakeElastic(Values& v) {
  const double density = v.Next(), damp = v.Next(), alpha = v.Next(), young = v.Next(),
               poisson = v.Next();
  const long iyld = v.NextLong();
  const double yield = v.Next();
  auto m = std::make_unique<kvMaterialElastic>(density, damp, alpha, young, poisson, iyld, yield);
  const kvbench::PlainElastic p = {density, damp, alpha, young, poisson, iyld, yield};
  std::vector<Number> numbers = {D(density), D(damp), D(alpha), D(young),
                                 D(poisson), L(iyld), D(yield)};
  return {std::move(m), Tagged(2, p), "MaterialElastic(", false, std::move(numbers)};
}

// The plain twin is filled first and the material is built from its members, so the two can't
// drift apart.
Sample MakeGeneralSpring(Values& v) {
  kvbench::PlainGeneralSpring p;
  p.matknd = v.NextLong();
  p.ndof1 = v.NextLong();
  p.ndof2 = v.NextLong();
  for (double& k : p.k) k = v.Next();
  auto m = std::make_unique<kvMaterialGeneralSpring>(p.matknd, p.ndof1, p.ndof2, p.k);
  std::vector<Number> numbers = {L(p.matknd), L(p.ndof1), L(p.ndof2)};
  for (double k : p.k) numbers.push_back(D(k));
  return {std::move(m), Tagged(3, p), "MaterialGeneralSpring(", true, std::move(numbers)};
}

Sample MakeIsotropicShear(Values& v) {
  const double density = v.Next(), damp = v.Next(), alpha = v.Next(), young = v.Next(),
               poisson = v.Next(), reduction = v.Next();
  auto m = std::make_unique<kvMaterialIsotropicShear>(density, damp, alpha, young, poisson,
                                                      reduction, false);
  // The braces zero the members that are not assigned below. The material is built with its last
  // argument false, and the description then consists of the six numbers listed here, with no
  // entry for that flag.
  kvbench::PlainIsotropicShear p = {};
  p.density = density;
  p.damp = damp;
  p.alpha = alpha;
  p.young = young;
  p.poisson = poisson;
  p.axialReduction = reduction;
  std::vector<Number> numbers = {D(density), D(damp), D(alpha), D(young), D(poisson), D(reduction)};
  return {std::move(m), Tagged(4, p), "MaterialIsotropicShear(", false, std::move(numbers)};
}

Sample MakeMass(Values& v) {
  // Gives 6 for varied values, as NextLong() returns 3 there, and 3 to 6 in a mixed set.
  const long ndof = v.NextLong() + 3;
  const double scalar = v.Next();
  auto m = std::make_unique<kvMaterialMass>(ndof, scalar);
  kvbench::PlainMass p;
  p.ndof = ndof;
  p.scalarMass = scalar;
  // The material was built from one scalar and holds 21 terms all the same. The twin copies those
  // terms from it, so that its comparison walks the same array.
  std::copy_n(m->Mass(), 21, p.mass);
  // One number only: the description of a mass built from a scalar shows that scalar and not the
  // 21 terms.
  return {std::move(m), Tagged(5, p), "MaterialMass(", true, {D(scalar)}};
}

Sample MakeSpringToGround(Values& v) {
  kvbench::PlainSpringToGround p = {};
  p.ndof = v.NextLong();
  for (double& k : p.k) k = v.Next();
  auto m = std::make_unique<kvMaterialSpringToGround>(p.ndof, p.k);
  std::vector<Number> numbers = {L(p.ndof)};
  for (double k : p.k) numbers.push_back(D(k));
  return {std::move(m), Tagged(6, p), "MaterialSpringToGround(", true, std::move(numbers)};
}

// The seven kinds in the kind order, with their plain twins' types.
struct Kind {
  const char* name;
  Sample (*make)(Values&);
};

// The position in this table is the kind number the maker passes to Tagged, and main and
// RegisterCrossKind pick their pairs by it too. Moving an entry means changing all three, or
// PlainValue casts a twin to the wrong type.
const Kind kKinds[] = {{"Anisotropic2d1order", MakeAnisotropic1},
                       {"Anisotropic2d2order", MakeAnisotropic2},
                       {"Elastic", MakeElastic},
                       {"GeneralSpring", MakeGeneralSpring},
                       {"IsotropicShear", MakeIsotropicShear},
                       {"Mass", MakeMass},
                       {"SpringToGround", MakeSpringToGround}};

// The cast is unchecked: P must be the type the sample's maker passed to Tagged.
template <class P>
const P& PlainValue(const Sample& s) {
  return static_cast<const PlainOf<P>&>(*s.plain).value;
}

// Two equal materials and their twins, so that == and < walk every value.
struct EqualPair {
  Sample a;
  Sample b;
};

// Two fresh generators in kVaried yield the same numbers, so the two samples have equal values in
// separate memory. Sharing one generator would give b the numbers that follow those of a.
EqualPair MakeEqualPair(const Kind& kind) {
  Values va(Values::kVaried), vb(Values::kVaried);
  return {kind.make(va), kind.make(vb)};
}

// Ends the program before a benchmark has run, so that no figures come out of a setup in which the
// two sides do different work.
void Fail(const std::string& what) {
  std::fprintf(stderr, "benchmark setup failed: %s\n", what.c_str());
  std::exit(1);
}

// ---- comparisons ------------------------------------------------------------------------

void LibEqual(benchmark::State& state, const kvMaterial* a, const kvMaterial* b) {
  for (auto _ : state) {
    // Makes the compiler treat the pointers as unknown in each round. Without it the comparison of
    // two unchanging objects could be moved out of the loop and measured once; the call on the
    // result keeps it from being dropped.
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    bool r = *a == *b;
    benchmark::DoNotOptimize(r);
  }
}

void LibLess(benchmark::State& state, const kvMaterial* a, const kvMaterial* b) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    // On an equal pair no value decides early, so the whole material is walked and the result is
    // false.
    bool r = *a < *b;
    benchmark::DoNotOptimize(r);
  }
}

// The same loop as LibEqual on the twin's concrete type, so that the difference between the two
// figures is the library's comparison with its virtual call and not the harness.
template <class P>
void PlainEqualBench(benchmark::State& state, const P* a, const P* b) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    bool r = kvbench::PlainEqual(*a, *b);
    benchmark::DoNotOptimize(r);
  }
}

template <class P>
void PlainLessBench(benchmark::State& state, const P* a, const P* b) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    bool r = kvbench::PlainLess(*a, *b);
    benchmark::DoNotOptimize(r);
  }
}

// ---- description, clone -----------------------------------------------------------------

void LibDescription(benchmark::State& state, const kvMaterial* m) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(m);
    // The string lives for one round, so its allocation and release are part of the figure, here
    // as in TextBaseline.
    std::string text = m->Description();
    benchmark::DoNotOptimize(text.data());
  }
}

// One loop for both text writers, which are handed in as a function pointer. The sample is kept by
// pointer and read when the benchmark runs, so it must stay at its address after registration.
void TextBaseline(benchmark::State& state, const Sample* s,
                  std::string (*write)(std::string_view, const Number*, std::size_t, bool)) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(s);
    std::string text = write(s->prefix, s->numbers.data(), s->numbers.size(), s->afterEach);
    benchmark::DoNotOptimize(text.data());
  }
}

void LibClone(benchmark::State& state, const kvMaterial* m) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(m);
    // Clone() hands over ownership, so every round deletes its copy. The deletion is timed along
    // with the cloning, as in the plain loops below.
    kvMaterial* copy = m->Clone();
    benchmark::DoNotOptimize(copy);
    delete copy;
  }
}

template <class P>
void PlainCloneBench(benchmark::State& state, const PlainOf<P>* source) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(source);
    PlainOf<P>* copy = kvbench::PlainClone(*source);
    benchmark::DoNotOptimize(copy);
    delete copy;
  }
}

// A third side for IsotropicShear alone: the loop of PlainCloneBench with PlainCloneDerived in the
// place of PlainClone.
void PlainCloneDerivedBench(benchmark::State& state,
                            const PlainOf<kvbench::PlainIsotropicShear>* s) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(s);
    PlainOf<kvbench::PlainIsotropicShear>* copy = kvbench::PlainCloneDerived(*s);
    benchmark::DoNotOptimize(copy);
    delete copy;
  }
}

// ---- registration -----------------------------------------------------------------------

std::vector<EqualPair>& Pairs() {
  static std::vector<EqualPair> pairs;
  return pairs;
}

template <class P>
void RegisterKind(const std::string& name, const EqualPair& pair) {
  const kvMaterial* a = pair.a.material.get();
  const kvMaterial* b = pair.b.material.get();
  const P* pa = &PlainValue<P>(pair.a);
  const P* pb = &PlainValue<P>(pair.b);
  // Proves that both sides will do equal work: the materials must be equal and neither less than
  // the other, and the twins must agree. A field missed in a maker shows up here if it makes the
  // pair unequal.
  if (!(*a == *b) || *a < *b || *b < *a || !kvbench::PlainEqual(*pa, *pb) ||
      kvbench::PlainLess(*pa, *pb)) {
    Fail(name + ": the pair is not equal on both sides");
  }
  const Sample& s = pair.a;
  const std::string text = a->Description();
  // The library's text must match both baselines character for character, so that the three
  // Description figures are for producing the same output.
  if (text != kvbench::ToCharsText(s.prefix, s.numbers.data(), s.numbers.size(), s.afterEach) ||
      text != kvbench::StreamText(s.prefix, s.numbers.data(), s.numbers.size(), s.afterEach)) {
    Fail(name + ": the description differs from its baselines: " + text);
  }

  // Registration only stores the function and its arguments; the loops run later, from main. The
  // pointers passed here must therefore outlive this call, which they do because the pair lives in
  // Pairs().
  benchmark::RegisterBenchmark(("Equal/" + name + "/lib").c_str(), LibEqual, a, b);
  benchmark::RegisterBenchmark(("Equal/" + name + "/plain").c_str(), PlainEqualBench<P>, pa, pb);
  benchmark::RegisterBenchmark(("Less/" + name + "/lib").c_str(), LibLess, a, b);
  benchmark::RegisterBenchmark(("Less/" + name + "/plain").c_str(), PlainLessBench<P>, pa, pb);
  benchmark::RegisterBenchmark(("Description/" + name + "/lib").c_str(), LibDescription, a);
  benchmark::RegisterBenchmark(("Description/" + name + "/to_chars").c_str(), TextBaseline, &s,
                               kvbench::ToCharsText);
  benchmark::RegisterBenchmark(("Description/" + name + "/ostringstream").c_str(), TextBaseline, &s,
                               kvbench::StreamText);
  benchmark::RegisterBenchmark(("Clone/" + name + "/lib").c_str(), LibClone, a);
  benchmark::RegisterBenchmark(("Clone/" + name + "/plain").c_str(), PlainCloneBench<P>,
                               static_cast<const PlainOf<P>*>(s.plain.get()));
}

// A host class of its own, met across kinds: its readable name is demangled per call.
class HostMaterial : public kvMaterial {
 public:
  HostMaterial* Clone() const override { return new HostMaterial(*this); }
  bool operator==(const kvMaterial& other) const override {
    // The class has no values, so two of its objects are equal whenever the kinds match. That
    // agrees with operator<, which puts neither of them first.
    return dynamic_cast<const HostMaterial*>(&other) != nullptr;
  }
  bool operator<(const kvMaterial&) const override { return false; }
  std::string Description() const override { return "HostMaterial()"; }
};

void RegisterCrossKind() {
  // Elastic against the other kinds, and the elastic same-kind operations as their baseline.
  static const EqualPair& elastic = Pairs()[2];
  // The indexes are positions in kKinds: 2 is Elastic, 5 Mass, 0 Anisotropic2d1order and 6
  // SpringToGround. The left operand is the one whose virtual operator runs, so the order of each
  // pair of arguments below is part of the case.
  static const kvMaterial* e = elastic.a.material.get();
  static const kvMaterial* mass = Pairs()[5].a.material.get();
  static const kvMaterial* aniso = Pairs()[0].a.material.get();
  static const kvMaterial* spring = Pairs()[6].a.material.get();
  // Static because the benchmark that gets its address runs after this function has returned.
  static const HostMaterial host;
  benchmark::RegisterBenchmark("CrossLess/ElasticMass/lib", LibLess, e, mass);
  benchmark::RegisterBenchmark("CrossLess/ElasticAnisotropic2d1order/lib", LibLess, e, aniso);
  benchmark::RegisterBenchmark("CrossLess/SpringToGroundElastic/lib", LibLess, spring, e);
  benchmark::RegisterBenchmark("CrossLess/ElasticHost/lib", LibLess, e,
                               static_cast<const kvMaterial*>(&host));
  benchmark::RegisterBenchmark("CrossEqual/ElasticMass/lib", LibEqual, e, mass);
  benchmark::RegisterBenchmark("CrossEqual/SpringToGroundElastic/lib", LibEqual, spring, e);
}

// ---- sorting ----------------------------------------------------------------------------

// n materials of random kinds with few distinct values, and their plain twins, allocated in
// the same order.
struct MixedSet {
  // Owns the objects; entry i of the two vectors below points at the material and the twin of
  // samples[i], so the library and the plain side sort the same data from the same starting order.
  std::vector<Sample> samples;
  std::vector<const kvMaterial*> materials;
  std::vector<const PlainMixed*> plains;
};

const MixedSet& Mixed(std::size_t n) {
  // Each size is built once and then shared by SortLib and SortPlain and by repeated calls of
  // either. The first caller builds it ahead of its timed loop. Sets are held by pointer, so a
  // returned reference survives the adding of another size.
  static std::vector<std::pair<std::size_t, std::unique_ptr<MixedSet>>> sets;
  for (const auto& set : sets) {
    if (set.first == n) return *set.second;
  }
  auto set = std::make_unique<MixedSet>();
  Values values(Values::kFewDistinct, static_cast<unsigned>(n));
  // The kinds come from a generator of their own with a fixed seed, so the choice of kind does not
  // depend on how many values a maker draws. The 7 below is the number of entries in kKinds.
  std::mt19937 pick(7);
  for (std::size_t i = 0; i < n; ++i) {
    set->samples.push_back(kKinds[pick() % 7].make(values));
    // Taken from the heap objects and not from the Sample, so these pointers stay good when
    // samples grows in a later round.
    set->materials.push_back(set->samples.back().material.get());
    set->plains.push_back(set->samples.back().plain.get());
  }
  sets.emplace_back(n, std::move(set));
  return *sets.back().second;
}

void SortLib(benchmark::State& state, std::size_t n) {
  const MixedSet& set = Mixed(n);
  std::vector<const kvMaterial*> v;
  for (auto _ : state) {
    // Restores the unsorted order, as sorting an already sorted vector would measure something
    // else. The copy of n pointers is timed on both sides; after the first round it reuses the
    // capacity of v and allocates nothing.
    v = set.materials;
    std::sort(v.begin(), v.end(), [](const kvMaterial* a, const kvMaterial* b) { return *a < *b; });
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void SortPlain(benchmark::State& state, std::size_t n) {
  const MixedSet& set = Mixed(n);
  std::vector<const PlainMixed*> v;
  for (auto _ : state) {
    v = set.plains;
    std::sort(v.begin(), v.end(), kvbench::PlainMixedLess);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

// ---- conversion and expansion -----------------------------------------------------------

void Convert(benchmark::State& state, bool secondOrder) {
  // The flag is fixed when the source is built, so one loop serves both the FirstOrder and the
  // SecondOrder case. Building the source is not timed, while releasing each converted object is.
  kvMaterialIsotropicShear m(7.85, 0.02, 0.5, 91, 0.3, 2, secondOrder);
  const vec3d axes(1, 0, 0);
  for (auto _ : state) {
    boost::shared_ptr<kvMaterial> converted = m.CreateAnisotropicMaterialWithAxes(axes);
    benchmark::DoNotOptimize(converted.get());
  }
}

// What the conversion cannot do without: one shared object of the converted kind's size,
// copied from a record, and for second order a list of one layer handed over by copy.
void ConvertPlain(benchmark::State& state, bool secondOrder) {
  const kvbench::PlainAnisotropic1 record1 = {};
  const kvbench::PlainLayer layer = {};
  for (auto _ : state) {
    benchmark::DoNotOptimize(&record1);
    if (secondOrder) {
      // Three allocations a round: this list, the shared object together with its count, and the
      // copy of the list made by the assignment. The first-order branch needs only the shared
      // object.
      const std::vector<kvbench::PlainLayer> layers(1, layer);
      auto p = boost::make_shared<PlainOf<kvbench::PlainAnisotropic2>>();
      p->value.layers = layers;
      benchmark::DoNotOptimize(p.get());
    } else {
      auto p = boost::make_shared<PlainOf<kvbench::PlainAnisotropic1>>();
      p->value = record1;
      benchmark::DoNotOptimize(p.get());
    }
  }
}

void FullMassMatrix(benchmark::State& state) {
  // The plain side also starts a fresh generator in kVaried, so both expand the same 21 terms.
  Values v(Values::kVaried);
  double terms[21];
  for (double& t : terms) t = v.Next();
  kvMaterialMass mass(6, terms);
  // Declared outside the loop and overwritten in every round, so that only the expansion is timed;
  // the plain side reuses its 36 doubles in the same way.
  matrix2d<6, 6, double> full;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&mass);
    mass.GetFullMassMatrix(full);
    benchmark::DoNotOptimize(full.data());
  }
}

void FullMassMatrixPlain(benchmark::State& state) {
  Values v(Values::kVaried);
  double terms[21];
  for (double& t : terms) t = v.Next();
  double full[36] = {};
  for (auto _ : state) {
    benchmark::DoNotOptimize(terms);
    kvbench::PlainExpand(terms, 6, full);
    benchmark::DoNotOptimize(full);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // All pairs are made before the first is registered, because registration keeps addresses into
  // this vector.
  for (const Kind& kind : kKinds) Pairs().push_back(MakeEqualPair(kind));
  // The type argument must be the plain type of the maker at the same index. The compiler can't
  // check this, as the twin is stored as its base type.
  RegisterKind<kvbench::PlainAnisotropic1>(kKinds[0].name, Pairs()[0]);
  RegisterKind<kvbench::PlainAnisotropic2>(kKinds[1].name, Pairs()[1]);
  RegisterKind<kvbench::PlainElastic>(kKinds[2].name, Pairs()[2]);
  RegisterKind<kvbench::PlainGeneralSpring>(kKinds[3].name, Pairs()[3]);
  RegisterKind<kvbench::PlainIsotropicShear>(kKinds[4].name, Pairs()[4]);
  RegisterKind<kvbench::PlainMass>(kKinds[5].name, Pairs()[5]);
  RegisterKind<kvbench::PlainSpringToGround>(kKinds[6].name, Pairs()[6]);
  RegisterCrossKind();
  benchmark::RegisterBenchmark(
      "Clone/IsotropicShear/plain+derivation", PlainCloneDerivedBench,
      static_cast<const PlainOf<kvbench::PlainIsotropicShear>*>(Pairs()[4].a.plain.get()));

  // Only the size is registered here; the materials are made when a sort benchmark first asks for
  // them, so a run filtered to other benchmarks does not pay for the set of a million.
  for (const std::size_t n : {std::size_t{1000}, std::size_t{1000000}}) {
    benchmark::RegisterBenchmark(("Sort/" + std::to_string(n) + "/lib").c_str(), SortLib, n)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Sort/" + std::to_string(n) + "/plain").c_str(), SortPlain, n)
        ->Unit(benchmark::kMicrosecond);
  }

  benchmark::RegisterBenchmark("Convert/FirstOrder/lib", Convert, false);
  benchmark::RegisterBenchmark("Convert/FirstOrder/plain", ConvertPlain, false);
  benchmark::RegisterBenchmark("Convert/SecondOrder/lib", Convert, true);
  benchmark::RegisterBenchmark("Convert/SecondOrder/plain", ConvertPlain, true);
  benchmark::RegisterBenchmark("GetFullMassMatrix/6/lib", FullMassMatrix);
  benchmark::RegisterBenchmark("GetFullMassMatrix/6/plain", FullMassMatrixPlain);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
