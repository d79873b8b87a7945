#ifndef KVMATERIALS_TESTS_STORED_VALUES_H
#define KVMATERIALS_TESTS_STORED_VALUES_H

// Every value a material stores, read through its public accessors as a host reads them, as
// bit patterns: two materials store the same values exactly when the lists are equal. NaN
// keeps its sign and loses its payload. The isotropic shear kind adds its order flag and the
// record its conversion copies, which it derives from its inputs.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <typeinfo>
#include <vector>

#include "materials/kvMaterials.h"

namespace kvtest {

class StoredValues {
 public:
  explicit StoredValues(const Nelvar::Kivo::Materials::kvMaterial& m) { Add(m); }
  const std::vector<std::uint64_t>& Bits() const { return m_bits; }

 private:
  typedef Nelvar::Kivo::Materials::vec3d vec3d;

  void Add(double x) {
    if (std::isnan(x)) x = std::copysign(std::numeric_limits<double>::quiet_NaN(), x);
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    m_bits.push_back(bits);
  }
  void Add(long n) { m_bits.push_back(static_cast<std::uint64_t>(n)); }
  void Add(const vec3d& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  void Add(const double* terms, int count) {
    for (int i = 0; i < count; ++i) Add(terms[i]);
  }
  void AddRecord(
      const Nelvar::Kivo::Materials::kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes&
          r) {
    for (double x : {r.d11, r.d21, r.d22, r.d31, r.d32, r.d33, r.poisson1, r.poisson2, r.pairA1,
                     r.pairA2, r.pairB1, r.pairB2}) {
      Add(x);
    }
  }
  void AddRecord(
      const Nelvar::Kivo::Materials::kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes&
          l) {
    for (double x : {l.param1, l.param2, l.d11, l.d21,    l.d22,    l.d31,    l.d32,
                     l.d33,    l.d41,    l.d42, l.d43,    l.d44,    l.d51,    l.d52,
                     l.d53,    l.d54,    l.d55, l.pairA1, l.pairA2, l.pairB1, l.pairB2}) {
      Add(x);
    }
  }

  void Add(const Nelvar::Kivo::Materials::kvMaterial& m) {
    using namespace Nelvar::Kivo::Materials;
    m_bits.push_back(reinterpret_cast<std::uintptr_t>(&typeid(m)));
    if (const kvStandardMaterial* s = dynamic_cast<const kvStandardMaterial*>(&m)) {
      Add(s->Density());
      Add(s->Damp());
      Add(s->Alpha());
    }
    if (const kvMaterialElastic* e = dynamic_cast<const kvMaterialElastic*>(&m)) {
      Add(e->Young());
      Add(e->Poisson());
      Add(e->Iyld());
      Add(e->GetYield());
    } else if (const kvMaterialAnisotropic2d1order* a =
                   dynamic_cast<const kvMaterialAnisotropic2d1order*>(&m)) {
      Add(a->Axes());
      AddRecord(a->Attributes());
    } else if (const kvMaterialAnisotropic2d2order* l =
                   dynamic_cast<const kvMaterialAnisotropic2d2order*>(&m)) {
      Add(l->NumLay());
      Add(l->Axes());
      Add(static_cast<long>(l->Attributes().size()));
      for (const auto& layer : l->Attributes()) AddRecord(layer);
    } else if (const kvMaterialIsotropicShear* i =
                   dynamic_cast<const kvMaterialIsotropicShear*>(&m)) {
      Add(i->Young());
      Add(i->Poisson());
      Add(i->AxialReduction());
      Add(static_cast<long>(i->SecondOrder()));
      kvMaterialIsotropicShear copy(*i);
      Add(*copy.CreateAnisotropicMaterialWithAxes(vec3d(1.0, 2.0, 3.0)));
    } else if (const kvMaterialGeneralSpring* g =
                   dynamic_cast<const kvMaterialGeneralSpring*>(&m)) {
      Add(g->Matknd());
      Add(g->Ndof1());
      Add(g->Ndof2());
      Add(g->K(), kvMaterialGeneralSpring::kTermCount);
    } else if (const kvMaterialSpringToGround* t =
                   dynamic_cast<const kvMaterialSpringToGround*>(&m)) {
      Add(t->Ndof());
      Add(t->K(), kvMaterialSpringToGround::kTermCount);
    } else if (const kvMaterialMass* s = dynamic_cast<const kvMaterialMass*>(&m)) {
      Add(s->Ndof());
      Add(s->ScalarMass());
      Add(s->Mass(), kvMaterialMass::kTermCount);
    }
  }

  std::vector<std::uint64_t> m_bits;
};

}  // namespace kvtest

#endif  // KVMATERIALS_TESTS_STORED_VALUES_H
