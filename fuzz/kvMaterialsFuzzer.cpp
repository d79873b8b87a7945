// libFuzzer harness: builds materials of every kind, and of a host class derived from one,
// from the fuzz bytes, runs every operation on each and on every pair, and checks the laws
// that hold for any values and any accuracy. A broken law aborts with a message; sanitizers
// report the rest.
//
// Byte layout, read from the front; a missing byte reads as 0:
//   accuracy: a value (below)
//   then up to four materials, while bytes remain:
//     kind byte: modulo the number of rows of kvtest::AllKinds, the position of the kind there
//     shape byte: bit 0 the recipe's flag, bits 1-2 the number of layers of a layered kind
//                 (0 to 3)
//     the recipe's integers, then its reals, each a value (layouts: support/kinds.h)
//   value: a selector byte; below the size of the kind's table it picks a table entry,
//          otherwise the next 8 bytes are the value's bit pattern.

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "space/kvSpace.h"
#include "support/kinds.h"

using kvtest::ComparedAs;
using kvtest::PositionOf;
using kvtest::Recipe;
using Nelvar::Kivo::Materials::kvMaterial;
using Nelvar::Kivo::Materials::kvMaterialIsotropicShear;
using Nelvar::Kivo::Materials::kvMaterialMass;
using Nelvar::Kivo::Materials::kvMaterialTolerance;
using Nelvar::Kivo::Materials::kvStandardMaterial;
using Nelvar::Kivo::Materials::matrix2d;
using Nelvar::Kivo::Materials::vec3d;

namespace {

#define KV_CHECK(condition)                                                            \
  do {                                                                                 \
    if (!(condition)) {                                                                \
      std::fprintf(stderr, "%s:%d: law broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (false)

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

const double kAccuracies[] = {1e-6, 0.0, -1.0, kNaN, kInf, 1.0, 1e300, 4.9406564584124654e-324};
const double kReals[] = {
    0.0,   -0.0,    1.0,     -1.0,     0.5,  kNaN, -kNaN, kInf,
    -kInf, DBL_MIN, DBL_MAX, -DBL_MAX, 1e-6, 2e-6, 0.3,   4.9406564584124654e-324};
const long kIntegers[] = {0,
                          1,
                          -1,
                          3,
                          6,
                          7,
                          2147483647L,
                          -2147483647L - 1,
                          std::numeric_limits<long>::max(),
                          std::numeric_limits<long>::min()};

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_left(size) {}

  bool Empty() const { return m_left == 0; }

  std::uint8_t Byte() {
    if (m_left == 0) return 0;
    --m_left;
    return *m_data++;
  }

  template <class T, std::size_t N>
  T Value(const T (&table)[N]) {
    const std::uint8_t selector = Byte();
    if (selector < N) return table[selector];
    unsigned char raw[sizeof(T)] = {};
    for (unsigned char& b : raw) b = Byte();
    T value;
    std::memcpy(&value, raw, sizeof(T));
    return value;
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_left;
};

Recipe ReadRecipe(Bytes& in) {
  Recipe r;
  r.kind = in.Byte() % kvtest::AllKinds::kCount;
  const std::uint8_t shape = in.Byte();
  r.flag = (shape & 1) != 0;
  const std::size_t layers = (shape >> 1) & 3;
  r.integers.resize(kvtest::IntegerCount(r.kind));
  for (long& n : r.integers) n = in.Value(kIntegers);
  r.reals.resize(kvtest::RealCount(r.kind, layers, r.flag));
  for (double& x : r.reals) x = in.Value(kReals);
  return r;
}

// The laws between two materials, whatever their values.
void CheckPair(const kvMaterial& a, std::size_t kindA, const kvMaterial& b, std::size_t kindB) {
  const bool equal = a == b;
  KV_CHECK((b == a) == equal);
  KV_CHECK((a != b) == !equal);
  KV_CHECK(!(a < b && b < a));
  if (ComparedAs(kindA) != ComparedAs(kindB)) KV_CHECK(!equal);
  // Under a tolerance: symmetric, and only between two objects of one library kind.
  static const kvMaterialTolerance tolerance = kvMaterialTolerance::Relative(1e-9, 1e-300);
  const bool close = tolerance.Equal(a, b);
  KV_CHECK(tolerance.Equal(b, a) == close);
  if (close) KV_CHECK(kindA == kindB && kindA < kvtest::LibraryKinds::kCount);
}

// A copy of m, of the same class: equality with m is symmetric, neither is less, and it
// describes itself as m does.
void CheckCopy(const kvMaterial& m, const kvMaterial& copy, const std::string& description) {
  KV_CHECK(typeid(copy) == typeid(m));
  KV_CHECK((copy == m) == (m == copy));
  KV_CHECK(!(copy < m) && !(m < copy));
  KV_CHECK(copy.Description() == description);
}

// Every operation on one material, against all the others where it takes two.
void CheckOne(const std::vector<Recipe>& recipes,
              const std::vector<std::unique_ptr<kvMaterial>>& all, std::size_t index) {
  const Recipe& r = recipes[index];
  const kvMaterial& m = *all[index];
  KV_CHECK(!(m < m));
  KV_CHECK((m != m) == !(m == m));
  const std::string description = m.Description();
  KV_CHECK(description.find('\n') == std::string::npos);
  KV_CHECK(description.rfind(kvtest::PrefixOf(r.kind), 0) == 0);
  KV_CHECK(!description.empty() && description.back() == ')');
  KV_CHECK(description == kvtest::ExpectedDescription(r, m));

  const std::unique_ptr<kvMaterial> clone(m.Clone());
  CheckCopy(m, *clone, description);
  kvtest::VisitAs(r.kind, m, [&](const auto& kind) {
    typedef typename std::decay<decltype(kind)>::type K;
    const K copy(kind);
    CheckCopy(m, copy, description);
    K assigned;
    assigned = kind;
    CheckCopy(m, assigned, description);
    // Through the base class nothing is copied.
    K untouched;
    const std::string before = untouched.Description();
    static_cast<kvMaterial&>(untouched) = m;
    KV_CHECK(untouched.Description() == before);
  });

  // Through kvStandardMaterial& the three standard values are copied, from any standard kind.
  if (const auto* standard = dynamic_cast<const kvStandardMaterial*>(&m)) {
    for (const auto& other : all) {
      const std::unique_ptr<kvMaterial> owned(other->Clone());
      auto* target = dynamic_cast<kvStandardMaterial*>(owned.get());
      if (target == nullptr) continue;
      *target = *standard;
      KV_CHECK(std::memcmp(&target->Density(), &standard->Density(), sizeof(double)) == 0);
      KV_CHECK(std::memcmp(&target->Damp(), &standard->Damp(), sizeof(double)) == 0);
      KV_CHECK(std::memcmp(&target->Alpha(), &standard->Alpha(), sizeof(double)) == 0);
      for (const auto& third : all) (void)(*target == *third), (void)(*target < *third);
    }
  }

  if (kvtest::Is<kvtest::kind::Mass>(r)) {
    kvMaterialMass mass(static_cast<const kvMaterialMass&>(m));
    matrix2d<6, 6, double> full;
    mass.GetFullMassMatrix(full);
    std::vector<double> terms(r.reals.size() == 1 ? kvMaterialMass::kTermCount : 0, r.reals[0]);
    if (!terms.empty()) mass.SetMassMatrix(terms.data());
    KV_CHECK(mass.Description() == description);
  }

  if (kvtest::Is<kvtest::kind::IsotropicShear>(r)) {
    kvMaterialIsotropicShear shear(static_cast<const kvMaterialIsotropicShear&>(m));
    const vec3d axes(r.reals[0], r.reals[3], r.reals[5]);
    const boost::shared_ptr<kvMaterial> converted = shear.CreateAnisotropicMaterialWithAxes(axes);
    KV_CHECK(converted != nullptr);
    KV_CHECK(shear.Description() == description);
    KV_CHECK(!(*converted < *converted));
    const std::unique_ptr<kvMaterial> again(converted->Clone());
    CheckCopy(*converted, *again, converted->Description());
    const std::size_t kind = r.flag ? PositionOf<kvtest::kind::Anisotropic2d2order>()
                                    : PositionOf<kvtest::kind::Anisotropic2d1order>();
    for (std::size_t j = 0; j < all.size(); ++j) {
      CheckPair(*converted, kind, *all[j], recipes[j].kind);
      CheckPair(*all[j], recipes[j].kind, *converted, kind);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  Nelvar::Kivo::Space::kvSpaceBase::m_accuracy = in.Value(kAccuracies);
  std::vector<Recipe> recipes;
  std::vector<std::unique_ptr<kvMaterial>> materials;
  while (!in.Empty() && recipes.size() < 4) {
    recipes.push_back(ReadRecipe(in));
    materials.push_back(kvtest::Build(recipes.back()));
  }
  for (std::size_t i = 0; i < materials.size(); ++i) {
    CheckOne(recipes, materials, i);
    for (std::size_t j = 0; j < materials.size(); ++j) {
      CheckPair(*materials[i], recipes[i].kind, *materials[j], recipes[j].kind);
    }
  }
  return 0;
}
