#ifndef KVMATERIALS_TESTS_SUPPORT_KINDS_H
#define KVMATERIALS_TESTS_SUPPORT_KINDS_H

// The table of kinds: one row per kind of the library, in the kind order, then one for a host
// class derived from a kind. A row holds the kind's name, its class, its description prefix,
// the layout of its recipe (the host's inputs that build it), how to build it from a recipe,
// the description that material must give and every value it stores. Every test that runs over all
// kinds, the generators and the fuzz harness take the kinds from here: adding a kind is adding its
// row below and naming it in LibraryKinds, in its place in the kind order.
//
// Compile time, a typed test over the library's kinds:
//   template <class K> class MyTest : public ::testing::Test {};
//   TYPED_TEST_SUITE(MyTest, kvtest::LibraryKinds::Apply<::testing::Types>, kvtest::KindNames);
//   TYPED_TEST(MyTest, DoesWhat) { const typename TypeParam::Material m; ... }
// or a loop over them:
//   kvtest::LibraryKinds::ForEach([&](auto row) {
//     typedef decltype(row) K;  // K::Material, K::kName, K::Make(recipe), ...
//   });
// Run time: a Recipe names its kind by its position in AllKinds (the library's kinds first,
// so a library kind's position is also its place in the kind order):
//   kvtest::Recipe r = kvtest::Uniform(kvtest::PositionOf<kvtest::kind::Mass>(), 2.5, 6);
//   std::unique_ptr<kvMaterial> m = kvtest::Build(r);
//   EXPECT_EQ(kvtest::ExpectedDescription(r, *m), m->Description());
//   kvtest::VisitKind(r.kind, [&](auto row) { ... });  // the row at a position
// Recipes generated with RapidCheck: support/material_generators.h.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <locale>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "materials/kvMaterials.h"
#include "support/records.h"

namespace kvtest {

using Nelvar::Kivo::Materials::kvMaterial;
using Nelvar::Kivo::Materials::kvStandardMaterial;
using Nelvar::Kivo::Materials::vec3d;

// The one host class of the tests: derived from the elastic material, it passes the elastic
// same-kind test, so it compares by values with elastic materials and by its own readable
// name, "class kvtest::HostElastic", with every other class.
class HostElastic : public Nelvar::Kivo::Materials::kvMaterialElastic {
 public:
  using kvMaterialElastic::kvMaterialElastic;
  HostElastic* Clone() const override { return new HostElastic(*this); }
};

// The inputs of one material: its kind's position in AllKinds, and the values its row reads
// (each row states its layout).
struct Recipe {
  std::size_t kind = 0;
  std::vector<double> reals;
  std::vector<long> integers;
  bool flag = false;
};

// A description written the way a host would write it: a new classic-locale stream with
// default settings, numbers separated by ", " or each followed by it.
class ExpectedText {
 public:
  ExpectedText(const char* prefix, bool afterEach) : m_afterEach(afterEach) {
    m_out.imbue(std::locale::classic());
    m_out << prefix;
  }
  template <class T>
  ExpectedText& operator<<(const T& value) {
    if (!m_afterEach && !m_first) m_out << ", ";
    m_out << value;
    if (m_afterEach) m_out << ", ";
    m_first = false;
    return *this;
  }
  std::string Close() { return m_out.str() + ")"; }

 private:
  std::ostringstream m_out;
  bool m_afterEach;
  bool m_first = true;
};

inline vec3d AxesAt(const std::vector<double>& v, std::size_t at) {
  return vec3d(v[at], v[at + 1], v[at + 2]);
}

namespace kind {

// What a row has unless it says otherwise. A row also has:
//   Material                   the class
//   kName, kPrefix             its name in the tests, its description prefix
//   kIntegers                  how many integers its recipe holds
//   RealCount(layers, flag)    how many reals (layers: for a layered kind only)
//   Make(recipe)               the material, built through the public constructors
//   Describe(recipe, built, text)  writes the numbers its description must hold
//   Stored(material, out)      calls out(value) for every value the material stores, read
//                              through its public accessors: a double, a long, a vec3d, a
//                              term array (pointer, count), an attribute record or a material
// and a host class's row names ComparedAs, the row whose same-kind test its objects pass.
struct Row {
  // A layered kind's reals are a head of RealCount(0, flag) values, then any number of
  // layers of kLayerSize values each, and integers[kLayerCountAt] is its layer count.
  static constexpr std::size_t kLayerSize = 0;
  static constexpr std::size_t kLayerCountAt = 0;
  // Every number of the description is followed by ", " rather than separated by it.
  static constexpr bool kSeparatorAfterEach = false;
  // The positions of pairs of reals whose mean the built material takes.
  static std::vector<std::pair<std::size_t, std::size_t>> MeanPairs(const Recipe&) { return {}; }
  // The standard values, for the rows of kinds that have them.
  template <class Out>
  static void StoredStandard(const kvStandardMaterial& m, Out& out) {
    out(m.Density());
    out(m.Damp());
    out(m.Alpha());
  }
};

// integers: none. reals: density, axes x, y, z, then the record fields in declaration order.
struct Anisotropic2d1order : Row {
  typedef Nelvar::Kivo::Materials::kvMaterialAnisotropic2d1order Material;
  static constexpr const char* kName = "Anisotropic2d1order";
  static constexpr const char* kPrefix = "MaterialAnisotropic2d1order(";
  static constexpr std::size_t kIntegers = 0;
  static constexpr std::size_t kRecordAt = 4;
  static std::size_t RealCount(std::size_t, bool) {
    return kRecordAt + DeclaredFields<Record1>().size();
  }
  static Material Make(const Recipe& r) {
    return Material(r.reals[0], AxesAt(r.reals, 1), RecordAt<Record1>(r.reals, kRecordAt));
  }
  static std::vector<std::pair<std::size_t, std::size_t>> MeanPairs(const Recipe&) {
    return {{kRecordAt + FieldIndex(&Record1::pairA1), kRecordAt + FieldIndex(&Record1::pairA2)},
            {kRecordAt + FieldIndex(&Record1::pairB1), kRecordAt + FieldIndex(&Record1::pairB2)}};
  }
  // The damping and alpha come from the built material: their means are exact for numbers,
  // but the sign of a NaN an addition yields is the processor's and the compiler's choice.
  static void Describe(const Recipe& r, const Material& built, ExpectedText& text) {
    const std::vector<double>& v = r.reals;
    const Record1 a = RecordAt<Record1>(v, kRecordAt);
    text << v[0] << built.Damp() << built.Alpha() << v[1] << v[2] << v[3] << a.d11 << a.d21 << a.d22
         << a.d31 << a.d32 << a.d33 << a.poisson1 << a.poisson2 << a.pairA1 << a.pairB1 << a.pairA2
         << a.pairB2;
  }
  template <class Out>
  static void Stored(const Material& m, Out& out) {
    StoredStandard(m, out);
    out(m.Axes());
    out(m.Attributes());
  }
};

// integers: the layer count. reals: density, axes x, y, z, then each layer's fields in
// declaration order (any number of layers, none included).
struct Anisotropic2d2order : Row {
  typedef Nelvar::Kivo::Materials::kvMaterialAnisotropic2d2order Material;
  static constexpr const char* kName = "Anisotropic2d2order";
  static constexpr const char* kPrefix = "MaterialAnisotropic2d2order(";
  static constexpr std::size_t kIntegers = 1;
  static constexpr std::size_t kLayersAt = 4;
  static constexpr std::size_t kLayerSize = 21;
  static std::size_t RealCount(std::size_t layers, bool) { return kLayersAt + kLayerSize * layers; }
  static Material::LayerList LayersOf(const Recipe& r) {
    Material::LayerList layers((r.reals.size() - kLayersAt) / kLayerSize);
    for (std::size_t l = 0; l < layers.size(); ++l) {
      layers[l] = RecordAt<Record2>(r.reals, kLayersAt + l * kLayerSize);
    }
    return layers;
  }
  static Material Make(const Recipe& r) {
    return Material(r.reals[0], r.integers[0], AxesAt(r.reals, 1), LayersOf(r));
  }
  // Only the first layer's pairs give the means.
  static std::vector<std::pair<std::size_t, std::size_t>> MeanPairs(const Recipe& r) {
    if (r.reals.size() == kLayersAt) return {};
    return {{kLayersAt + FieldIndex(&Record2::pairA1), kLayersAt + FieldIndex(&Record2::pairA2)},
            {kLayersAt + FieldIndex(&Record2::pairB1), kLayersAt + FieldIndex(&Record2::pairB2)}};
  }
  static void Describe(const Recipe& r, const Material& built, ExpectedText& text) {
    const std::vector<double>& v = r.reals;
    Material::LayerList layers = LayersOf(r);
    if (layers.empty()) layers.resize(1);  // an empty list stands for one layer of zeros
    text << v[0] << built.Damp() << built.Alpha() << v[1] << v[2] << v[3];
    for (const Record2& l : layers) {
      text << l.d11 << l.d21 << l.d22 << l.d31 << l.d32 << l.d33 << l.d41 << l.d42 << l.d43 << l.d44
           << l.d51 << l.d52 << l.d53 << l.d54 << l.d55 << l.param1 << l.param2 << l.pairA1
           << l.pairB1 << l.pairA2 << l.pairB2;
    }
  }
  template <class Out>
  static void Stored(const Material& m, Out& out) {
    StoredStandard(m, out);
    out(m.NumLay());
    out(m.Axes());
    out(static_cast<long>(m.Attributes().size()));
    for (const Record2& layer : m.Attributes()) out(layer);
  }
};

// integers: the yield indicator. reals: density, damp, alpha, young, poisson, yield.
struct Elastic : Row {
  typedef Nelvar::Kivo::Materials::kvMaterialElastic Material;
  static constexpr const char* kName = "Elastic";
  static constexpr const char* kPrefix = "MaterialElastic(";
  static constexpr std::size_t kIntegers = 1;
  static std::size_t RealCount(std::size_t, bool) { return 6; }
  template <class M>
  static M MakeAs(const Recipe& r) {
    const std::vector<double>& v = r.reals;
    return M(v[0], v[1], v[2], v[3], v[4], r.integers[0], v[5]);
  }
  static Material Make(const Recipe& r) { return MakeAs<Material>(r); }
  static void Describe(const Recipe& r, const Material&, ExpectedText& text) {
    const std::vector<double>& v = r.reals;
    text << v[0] << v[1] << v[2] << v[3] << v[4] << r.integers[0] << v[5];
  }
  template <class Out>
  static void Stored(const Material& m, Out& out) {
    StoredStandard(m, out);
    out(m.Young());
    out(m.Poisson());
    out(m.Iyld());
    out(m.GetYield());
  }
};

// integers: kind code, ndof1, ndof2. reals: the 78 terms.
struct GeneralSpring : Row {
  typedef Nelvar::Kivo::Materials::kvMaterialGeneralSpring Material;
  static constexpr const char* kName = "GeneralSpring";
  static constexpr const char* kPrefix = "MaterialGeneralSpring(";
  static constexpr std::size_t kIntegers = 3;
  static constexpr bool kSeparatorAfterEach = true;
  static std::size_t RealCount(std::size_t, bool) { return Material::kTermCount; }
  static Material Make(const Recipe& r) {
    return Material(r.integers[0], r.integers[1], r.integers[2], r.reals.data());
  }
  static void Describe(const Recipe& r, const Material&, ExpectedText& text) {
    text << r.integers[0] << r.integers[1] << r.integers[2];
    for (double x : r.reals) text << x;
  }
  template <class Out>
  static void Stored(const Material& m, Out& out) {
    out(m.Matknd());
    out(m.Ndof1());
    out(m.Ndof2());
    out(m.K(), Material::kTermCount);
  }
};

// integers: none. reals: density, damp, alpha, young, poisson, axial reduction. flag: second
// order.
struct IsotropicShear : Row {
  typedef Nelvar::Kivo::Materials::kvMaterialIsotropicShear Material;
  static constexpr const char* kName = "IsotropicShear";
  static constexpr const char* kPrefix = "MaterialIsotropicShear(";
  static constexpr std::size_t kIntegers = 0;
  static std::size_t RealCount(std::size_t, bool) { return 6; }
  static Material Make(const Recipe& r) {
    const std::vector<double>& v = r.reals;
    return Material(v[0], v[1], v[2], v[3], v[4], v[5], r.flag);
  }
  static void Describe(const Recipe& r, const Material&, ExpectedText& text) {
    for (double x : r.reals) text << x;
  }
  // And the material its conversion gives, whose attribute record it derives from its inputs.
  template <class Out>
  static void Stored(const Material& m, Out& out) {
    StoredStandard(m, out);
    out(m.Young());
    out(m.Poisson());
    out(m.AxialReduction());
    out(static_cast<long>(m.SecondOrder()));
    out(*m.CreateAnisotropicMaterialWithAxes(vec3d(1.0, 2.0, 3.0)));
  }
};

// integers: ndof. flag: built from a scalar, reals that scalar; otherwise reals the 21 packed
// terms.
struct Mass : Row {
  typedef Nelvar::Kivo::Materials::kvMaterialMass Material;
  static constexpr const char* kName = "Mass";
  static constexpr const char* kPrefix = "MaterialMass(";
  static constexpr std::size_t kIntegers = 1;
  static constexpr bool kSeparatorAfterEach = true;
  static std::size_t RealCount(std::size_t, bool scalar) {
    return scalar ? 1 : Material::kTermCount;
  }
  // Allocates nothing but the material.
  static Material Make(const Recipe& r) {
    if (r.flag) return Material(r.integers[0], r.reals[0]);
    double terms[Material::kTermCount];
    std::copy(r.reals.begin(), r.reals.end(), terms);
    return Material(r.integers[0], terms);
  }
  static void Describe(const Recipe& r, const Material&, ExpectedText& text) {
    text << (r.flag ? r.reals[0] : -1.0);
  }
  template <class Out>
  static void Stored(const Material& m, Out& out) {
    out(m.Ndof());
    out(m.ScalarMass());
    out(m.Mass(), Material::kTermCount);
  }
};

// integers: ndof. reals: density, damp, alpha (given through kvStandardMaterial's assignment,
// as no constructor takes them), then the 21 terms.
struct SpringToGround : Row {
  typedef Nelvar::Kivo::Materials::kvMaterialSpringToGround Material;
  static constexpr const char* kName = "SpringToGround";
  static constexpr const char* kPrefix = "MaterialSpringToGround(";
  static constexpr std::size_t kIntegers = 1;
  static constexpr bool kSeparatorAfterEach = true;
  static constexpr std::size_t kTermsAt = 3;
  static std::size_t RealCount(std::size_t, bool) { return kTermsAt + Material::kTermCount; }
  static Material Make(const Recipe& r) {
    const std::vector<double>& v = r.reals;
    Material spring(r.integers[0], v.data() + kTermsAt);
    static_cast<kvStandardMaterial&>(spring) =
        Nelvar::Kivo::Materials::kvMaterialElastic(v[0], v[1], v[2], 0.0, 0.0, 0, 0.0);
    return spring;
  }
  static void Describe(const Recipe& r, const Material&, ExpectedText& text) {
    text << r.integers[0];
    for (std::size_t i = kTermsAt; i < r.reals.size(); ++i) text << r.reals[i];
  }
  template <class Out>
  static void Stored(const Material& m, Out& out) {
    StoredStandard(m, out);
    out(m.Ndof());
    out(m.K(), Material::kTermCount);
  }
};

// The host class: laid out, built and described as the elastic material, and compared as one.
struct HostElastic : Elastic {
  typedef kvtest::HostElastic Material;
  typedef Elastic ComparedAs;
  static constexpr const char* kName = "HostElastic";
  static Material Make(const Recipe& r) { return MakeAs<Material>(r); }
};

}  // namespace kind

// A list of rows, to iterate at compile time.
template <class... K>
struct KindList {
  static constexpr std::size_t kCount = sizeof...(K);
  // The rows as the arguments of a template: Apply<::testing::Types>, Apply<std::tuple>.
  template <template <class...> class T>
  using Apply = T<K...>;
  // Calls f(K()) for each row, in order.
  template <class F>
  static void ForEach(F&& f) {
    (f(K()), ...);
  }
};

template <class A, class B>
struct Concatenated;
template <class... A, class... B>
struct Concatenated<KindList<A...>, KindList<B...>> {
  typedef KindList<A..., B...> type;
};

// The library's kinds in the kind order (their readable class names sorted).
typedef KindList<kind::Anisotropic2d1order, kind::Anisotropic2d2order, kind::Elastic,
                 kind::GeneralSpring, kind::IsotropicShear, kind::Mass, kind::SpringToGround>
    LibraryKinds;
// The library's kinds, then the host class. Recipes name kinds by their position here.
typedef Concatenated<LibraryKinds, KindList<kind::HostElastic>>::type AllKinds;

// The names of the rows in typed tests: TYPED_TEST_SUITE(Suite, Types, kvtest::KindNames).
struct KindNames {
  template <class K>
  static std::string GetName(int) {
    return K::kName;
  }
};

template <class K, class... L>
constexpr std::size_t PositionIn(KindList<L...>) {
  constexpr bool same[] = {std::is_same<K, L>::value...};
  for (std::size_t i = 0; i < sizeof...(L); ++i) {
    if (same[i]) return i;
  }
  return sizeof...(L);
}

// The position of row K in AllKinds, from 0.
template <class K>
constexpr std::size_t PositionOf() {
  constexpr std::size_t position = PositionIn<K>(AllKinds());
  static_assert(position < AllKinds::kCount, "not a row of AllKinds");
  return position;
}

template <class F, class... K>
decltype(auto) VisitIn(KindList<K...>, std::size_t position, F& f) {
  typedef decltype(f(typename std::tuple_element<0, std::tuple<K...>>::type())) Result;
  Result (*const rows[])(F&) = {[](F& g) -> Result { return g(K()); }...};
  if (position >= sizeof...(K)) std::abort();
  return rows[position](f);
}

// Calls f with the row at that position of AllKinds and returns what it returns.
template <class F>
decltype(auto) VisitKind(std::size_t position, F&& f) {
  return VisitIn(AllKinds(), position, f);
}

template <class K, class = void>
struct ComparedAsRow {
  typedef K type;
};
template <class K>
struct ComparedAsRow<K, std::void_t<typename K::ComparedAs>> {
  typedef typename K::ComparedAs type;
};

// The position of the kind whose same-kind test a material of this kind passes: its own, but
// for a host class.
inline std::size_t ComparedAs(std::size_t kind) {
  return VisitKind(
      kind, [](auto row) { return PositionOf<typename ComparedAsRow<decltype(row)>::type>(); });
}

template <class K>
bool Is(const Recipe& r) {
  return r.kind == PositionOf<K>();
}

inline const char* NameOf(std::size_t kind) {
  return VisitKind(kind, [](auto row) { return decltype(row)::kName; });
}

inline const char* PrefixOf(std::size_t kind) {
  return VisitKind(kind, [](auto row) { return decltype(row)::kPrefix; });
}

inline std::size_t IntegerCount(std::size_t kind) {
  return VisitKind(kind, [](auto row) { return decltype(row)::kIntegers; });
}

// layers counts for a layered kind only.
inline std::size_t RealCount(std::size_t kind, std::size_t layers, bool flag) {
  return VisitKind(kind, [&](auto row) { return decltype(row)::RealCount(layers, flag); });
}

// 0 for a kind that is not layered.
inline std::size_t LayerSize(std::size_t kind) {
  return VisitKind(kind, [](auto row) { return decltype(row)::kLayerSize; });
}

inline std::vector<std::pair<std::size_t, std::size_t>> MeanPairs(const Recipe& r) {
  return VisitKind(r.kind, [&](auto row) { return decltype(row)::MeanPairs(r); });
}

// A recipe of the kind with every real `value` and every integer `integer`.
inline Recipe Uniform(std::size_t kind, double value, long integer, std::size_t layers = 1,
                      bool flag = false) {
  Recipe r;
  r.kind = kind;
  r.flag = flag;
  r.integers.assign(IntegerCount(kind), integer);
  r.reals.assign(RealCount(kind, layers, flag), value);
  return r;
}

// A recipe of the kind with real i holding 0.5 * i + 1 and integer i holding i + 1: values
// that differ from one another, so that a comparison of equal materials walks them all.
inline Recipe Counting(std::size_t kind, std::size_t layers = 1, bool flag = false) {
  Recipe r = Uniform(kind, 0.0, 0, layers, flag);
  for (std::size_t i = 0; i < r.integers.size(); ++i) r.integers[i] = static_cast<long>(i) + 1;
  for (std::size_t i = 0; i < r.reals.size(); ++i) r.reals[i] = 0.5 * static_cast<double>(i) + 1;
  return r;
}

// Builds the material through the public constructors, as a host does.
inline std::unique_ptr<kvMaterial> Build(const Recipe& r) {
  return VisitKind(r.kind, [&](auto row) {
    typedef decltype(row) K;
    return std::unique_ptr<kvMaterial>(new typename K::Material(K::Make(r)));
  });
}

// Calls f with the material as the class of its kind.
template <class F>
void VisitAs(std::size_t kind, const kvMaterial& m, F&& f) {
  VisitKind(kind, [&](auto row) { f(static_cast<const typename decltype(row)::Material&>(m)); });
}

// The description the material built from r must give, from the inputs alone but where a row
// says otherwise.
inline std::string ExpectedDescription(const Recipe& r, const kvMaterial& built) {
  return VisitKind(r.kind, [&](auto row) {
    typedef decltype(row) K;
    ExpectedText text(K::kPrefix, K::kSeparatorAfterEach);
    K::Describe(r, static_cast<const typename K::Material&>(built), text);
    return text.Close();
  });
}

// One material of each of the library's kinds, in the kind order, built from recipes with
// every real `value`, every integer `integer`, one layer, the flag unset.
inline std::vector<std::unique_ptr<kvMaterial>> OneOfEachKind(double value = 0.0,
                                                              long integer = 0) {
  std::vector<std::unique_ptr<kvMaterial>> materials;
  LibraryKinds::ForEach([&](auto row) {
    materials.push_back(Build(Uniform(PositionOf<decltype(row)>(), value, integer)));
  });
  return materials;
}

// How a failing case shows its inputs.
inline std::ostream& operator<<(std::ostream& os, const Recipe& r) {
  os.precision(17);
  os << NameOf(r.kind) << (r.flag ? " (flag)" : "") << " integers {";
  for (long x : r.integers) os << ' ' << x;
  os << " } reals {";
  for (double x : r.reals) os << ' ' << x;
  return os << " }";
}

}  // namespace kvtest

#endif  // KVMATERIALS_TESTS_SUPPORT_KINDS_H
