#ifndef KVMATERIALS_TESTS_MATERIAL_RECIPES_H
#define KVMATERIALS_TESTS_MATERIAL_RECIPES_H

// A material of any kind as the host's inputs that build it, so that generated and fuzzed
// materials can be built, copied through their own class and described independently of the
// library. Shared by the property tests and the fuzz harness.

#include <cstddef>
#include <locale>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "materials/kvMaterials.h"

namespace kvtest {

using Nelvar::Kivo::Materials::kvMaterial;
using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d1order;
using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d2order;
using Nelvar::Kivo::Materials::kvMaterialElastic;
using Nelvar::Kivo::Materials::kvMaterialGeneralSpring;
using Nelvar::Kivo::Materials::kvMaterialIsotropicShear;
using Nelvar::Kivo::Materials::kvMaterialMass;
using Nelvar::Kivo::Materials::kvMaterialSpringToGround;
using Nelvar::Kivo::Materials::kvStandardMaterial;
using Nelvar::Kivo::Materials::vec3d;

// A class a host derives from a kind. It passes the elastic material's same-kind test, so it
// compares by values with elastic materials and by its own readable name with the others.
class HostElastic : public kvMaterialElastic {
 public:
  using kvMaterialElastic::kvMaterialElastic;
  HostElastic* Clone() const override { return new HostElastic(*this); }
};

// The library's seven kinds in their kind order, then the host class.
enum class Kind {
  kAnisotropic2d1order,
  kAnisotropic2d2order,
  kElastic,
  kGeneralSpring,
  kIsotropicShear,
  kMass,
  kSpringToGround,
  kHostElastic,
};

const Kind kLibraryKinds[] = {
    Kind::kAnisotropic2d1order, Kind::kAnisotropic2d2order, Kind::kElastic,
    Kind::kGeneralSpring,       Kind::kIsotropicShear,      Kind::kMass,
    Kind::kSpringToGround};

// The kind whose same-kind test an object passes: the host class is an elastic material.
inline Kind ComparedAs(Kind kind) {
  return kind == Kind::kHostElastic ? Kind::kElastic : kind;
}

typedef kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes Record1;
typedef kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes Layer;

// Record fields in declaration order.
double Record1::*const kRecord1Fields[] = {
    &Record1::d11,    &Record1::d21,    &Record1::d22,      &Record1::d31,
    &Record1::d32,    &Record1::d33,    &Record1::poisson1, &Record1::poisson2,
    &Record1::pairA1, &Record1::pairA2, &Record1::pairB1,   &Record1::pairB2};
double Layer::*const kLayerFields[] = {
    &Layer::param1, &Layer::param2, &Layer::d11,   &Layer::d21, &Layer::d22, &Layer::d31,
    &Layer::d32,    &Layer::d33,    &Layer::d41,   &Layer::d42, &Layer::d43, &Layer::d44,
    &Layer::d51,    &Layer::d52,    &Layer::d53,   &Layer::d54, &Layer::d55, &Layer::pairA1,
    &Layer::pairA2, &Layer::pairB1, &Layer::pairB2};
const std::size_t kRecord1Size = sizeof(kRecord1Fields) / sizeof(kRecord1Fields[0]);
const std::size_t kLayerSize = sizeof(kLayerFields) / sizeof(kLayerFields[0]);

// The inputs of one material. Layout of reals and integers by kind:
//   elastic, host class: reals density, damp, alpha, young, poisson, yield; integers iyld
//   first order:         reals density, axes x, y, z, the 12 record fields
//   second order:        reals density, axes x, y, z, 21 fields per layer (any number of
//                        layers, none included); integers the layer count
//   isotropic shear:     reals density, damp, alpha, young, poisson, axial reduction;
//                        flag: second order
//   general spring:      integers kind code, ndof1, ndof2; reals the 78 terms
//   spring to ground:    integers ndof; reals density, damp, alpha, the 21 terms (the standard
//                        values are given through kvStandardMaterial's assignment)
//   mass:                integers ndof; flag: built from a scalar, reals that scalar;
//                        otherwise reals the 21 packed terms
struct Recipe {
  Kind kind = Kind::kElastic;
  std::vector<double> reals;
  std::vector<long> integers;
  bool flag = false;
};

// How many integers a recipe of the kind holds.
inline std::size_t IntegerCount(Kind kind) {
  switch (kind) {
    case Kind::kElastic:
    case Kind::kHostElastic:
    case Kind::kAnisotropic2d2order:
    case Kind::kSpringToGround:
    case Kind::kMass:
      return 1;
    case Kind::kGeneralSpring:
      return 3;
    case Kind::kAnisotropic2d1order:
    case Kind::kIsotropicShear:
      return 0;
  }
  return 0;
}

// How many reals a recipe of the kind holds; layers counts for the second order only, and
// scalar for the mass only.
inline std::size_t RealCount(Kind kind, std::size_t layers, bool scalar) {
  switch (kind) {
    case Kind::kElastic:
    case Kind::kHostElastic:
    case Kind::kIsotropicShear:
      return 6;
    case Kind::kAnisotropic2d1order:
      return 4 + kRecord1Size;
    case Kind::kAnisotropic2d2order:
      return 4 + kLayerSize * layers;
    case Kind::kGeneralSpring:
      return kvMaterialGeneralSpring::kTermCount;
    case Kind::kSpringToGround:
      return 3 + kvMaterialSpringToGround::kTermCount;
    case Kind::kMass:
      return scalar ? 1 : kvMaterialMass::kTermCount;
  }
  return 0;
}

inline vec3d AxesOf(const Recipe& r) {
  return vec3d(r.reals[1], r.reals[2], r.reals[3]);
}

inline Record1 Record1Of(const Recipe& r) {
  Record1 record = {};
  for (std::size_t i = 0; i < kRecord1Size; ++i) record.*kRecord1Fields[i] = r.reals[4 + i];
  return record;
}

inline kvMaterialAnisotropic2d2order::LayerList LayersOf(const Recipe& r) {
  kvMaterialAnisotropic2d2order::LayerList layers((r.reals.size() - 4) / kLayerSize);
  for (std::size_t l = 0; l < layers.size(); ++l) {
    for (std::size_t i = 0; i < kLayerSize; ++i) {
      layers[l].*kLayerFields[i] = r.reals[4 + l * kLayerSize + i];
    }
  }
  return layers;
}

// Calls f with the material as its actual class.
template <class F>
void VisitAs(Kind kind, const kvMaterial& m, F&& f) {
  switch (kind) {
    case Kind::kAnisotropic2d1order:
      return f(static_cast<const kvMaterialAnisotropic2d1order&>(m));
    case Kind::kAnisotropic2d2order:
      return f(static_cast<const kvMaterialAnisotropic2d2order&>(m));
    case Kind::kElastic:
      return f(static_cast<const kvMaterialElastic&>(m));
    case Kind::kGeneralSpring:
      return f(static_cast<const kvMaterialGeneralSpring&>(m));
    case Kind::kIsotropicShear:
      return f(static_cast<const kvMaterialIsotropicShear&>(m));
    case Kind::kMass:
      return f(static_cast<const kvMaterialMass&>(m));
    case Kind::kSpringToGround:
      return f(static_cast<const kvMaterialSpringToGround&>(m));
    case Kind::kHostElastic:
      return f(static_cast<const HostElastic&>(m));
  }
}

// Builds the material through the public constructors, as a host does.
inline std::unique_ptr<kvMaterial> Build(const Recipe& r) {
  const std::vector<double>& v = r.reals;
  const std::vector<long>& n = r.integers;
  switch (r.kind) {
    case Kind::kElastic:
      return std::unique_ptr<kvMaterial>(
          new kvMaterialElastic(v[0], v[1], v[2], v[3], v[4], n[0], v[5]));
    case Kind::kHostElastic:
      return std::unique_ptr<kvMaterial>(new HostElastic(v[0], v[1], v[2], v[3], v[4], n[0], v[5]));
    case Kind::kAnisotropic2d1order:
      return std::unique_ptr<kvMaterial>(
          new kvMaterialAnisotropic2d1order(v[0], AxesOf(r), Record1Of(r)));
    case Kind::kAnisotropic2d2order:
      return std::unique_ptr<kvMaterial>(
          new kvMaterialAnisotropic2d2order(v[0], n[0], AxesOf(r), LayersOf(r)));
    case Kind::kIsotropicShear:
      return std::unique_ptr<kvMaterial>(
          new kvMaterialIsotropicShear(v[0], v[1], v[2], v[3], v[4], v[5], r.flag));
    case Kind::kGeneralSpring:
      return std::unique_ptr<kvMaterial>(new kvMaterialGeneralSpring(n[0], n[1], n[2], v.data()));
    case Kind::kSpringToGround: {
      std::unique_ptr<kvMaterialSpringToGround> spring(
          new kvMaterialSpringToGround(n[0], v.data() + 3));
      const kvMaterialElastic standard(v[0], v[1], v[2], 0.0, 0.0, 0, 0.0);
      static_cast<kvStandardMaterial&>(*spring) = standard;
      return std::unique_ptr<kvMaterial>(spring.release());
    }
    case Kind::kMass: {
      if (r.flag) return std::unique_ptr<kvMaterial>(new kvMaterialMass(n[0], v[0]));
      std::vector<double> terms(v);
      return std::unique_ptr<kvMaterial>(new kvMaterialMass(n[0], terms.data()));
    }
  }
  return nullptr;
}

inline const char* PrefixOf(Kind kind) {
  switch (kind) {
    case Kind::kAnisotropic2d1order:
      return "MaterialAnisotropic2d1order(";
    case Kind::kAnisotropic2d2order:
      return "MaterialAnisotropic2d2order(";
    case Kind::kElastic:
    case Kind::kHostElastic:
      return "MaterialElastic(";
    case Kind::kGeneralSpring:
      return "MaterialGeneralSpring(";
    case Kind::kIsotropicShear:
      return "MaterialIsotropicShear(";
    case Kind::kMass:
      return "MaterialMass(";
    case Kind::kSpringToGround:
      return "MaterialSpringToGround(";
  }
  return "";
}

// A description written the way a host would write it: a new classic-locale stream with
// default settings.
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

// The description the material built from r must give, from the inputs alone but for the
// damping and alpha of the anisotropic kinds, which are taken from the built material: their
// means are exact for numbers, but the sign of a NaN that an addition yields is the
// processor's and the compiler's choice.
inline std::string ExpectedDescription(const Recipe& r, const kvMaterial& built) {
  const kvStandardMaterial* standard = dynamic_cast<const kvStandardMaterial*>(&built);
  const std::vector<double>& v = r.reals;
  const std::vector<long>& n = r.integers;
  ExpectedText text(PrefixOf(r.kind), r.kind == Kind::kGeneralSpring ||
                                          r.kind == Kind::kSpringToGround || r.kind == Kind::kMass);
  switch (r.kind) {
    case Kind::kElastic:
    case Kind::kHostElastic:
      text << v[0] << v[1] << v[2] << v[3] << v[4] << n[0] << v[5];
      break;
    case Kind::kIsotropicShear:
      for (double x : v) text << x;
      break;
    case Kind::kAnisotropic2d1order: {
      const Record1 a = Record1Of(r);
      text << v[0] << standard->Damp() << standard->Alpha() << v[1] << v[2] << v[3] << a.d11
           << a.d21 << a.d22 << a.d31 << a.d32 << a.d33 << a.poisson1 << a.poisson2 << a.pairA1
           << a.pairB1 << a.pairA2 << a.pairB2;
      break;
    }
    case Kind::kAnisotropic2d2order: {
      kvMaterialAnisotropic2d2order::LayerList layers = LayersOf(r);
      if (layers.empty()) layers.resize(1);  // an empty list stands for one layer of zeros
      text << v[0] << standard->Damp() << standard->Alpha() << v[1] << v[2] << v[3];
      for (const Layer& l : layers) {
        text << l.d11 << l.d21 << l.d22 << l.d31 << l.d32 << l.d33 << l.d41 << l.d42 << l.d43
             << l.d44 << l.d51 << l.d52 << l.d53 << l.d54 << l.d55 << l.param1 << l.param2
             << l.pairA1 << l.pairB1 << l.pairA2 << l.pairB2;
      }
      break;
    }
    case Kind::kGeneralSpring:
      text << n[0] << n[1] << n[2];
      for (double x : v) text << x;
      break;
    case Kind::kSpringToGround:
      text << n[0];
      for (std::size_t i = 3; i < v.size(); ++i) text << v[i];
      break;
    case Kind::kMass:
      text << (r.flag ? v[0] : -1.0);
      break;
  }
  return text.Close();
}

inline const char* NameOf(Kind kind) {
  switch (kind) {
    case Kind::kAnisotropic2d1order:
      return "Anisotropic2d1order";
    case Kind::kAnisotropic2d2order:
      return "Anisotropic2d2order";
    case Kind::kElastic:
      return "Elastic";
    case Kind::kGeneralSpring:
      return "GeneralSpring";
    case Kind::kIsotropicShear:
      return "IsotropicShear";
    case Kind::kMass:
      return "Mass";
    case Kind::kSpringToGround:
      return "SpringToGround";
    case Kind::kHostElastic:
      return "HostElastic";
  }
  return "";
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

#endif  // KVMATERIALS_TESTS_MATERIAL_RECIPES_H
