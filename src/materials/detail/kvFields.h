#ifndef KVMATERIALS_SRC_DETAIL_KVFIELDS_H
#define KVMATERIALS_SRC_DETAIL_KVFIELDS_H

// The values each kind states, once: its lists for equality, order and description, each
// value under its record name (the name of its accessor: "young", "iyld", "axes", "d11").
// The comparison and description rules (kvComparison.h, kvDescription.h) read the lists and
// ignore the names, so a comparison compiles to the code of one written out by hand; the
// records (kvMaterialRecord.cpp) write and read the values under the names. Internal to the
// library.
//
// Fields<K>, for each kind K:
//   Equality(m), Order(m), Described(m)  the values of ==, of < and of Description(), in
//                                        their orders; a list of record structs (the layers
//                                        of the second order) is one value of a list, a
//                                        ListField;
//   Stored(m)                            every value the object stores, each once, composed
//                                        of the lists above (plus what none of them holds);
//   Build(values...)                     a new object from the values of Stored, in order;
//   Added()                              (where a kind has any) the members of Stored that a
//                                        minor version of the record format added, each a
//                                        Since{minor, name, default}: see Since below.
// The kinds themselves, their order and their names are in the table of kinds (kvKinds.h).
//
// For any other part of the library, such as an index over materials:
//   VisitEquality(m, visit)  calls visit(name, value) for every value == compares, in its
//                            order: each double and each integer (as a long) once, arrays
//                            element by element, a vec3d as x, y, z (all named "axes"), the
//                            layers of the second-order kind in list order. The second-order
//                            kind's layer count comes first and is the one value == compares
//                            exactly; all others are compared within the accuracy. visit
//                            returns whether it wants the next value: the first false ends
//                            the walk.
//   VisitStored(m, visit)    the same for every value Stored holds, in its order: a flag as
//                            an integer (0 or 1), a record struct by all its fields, every
//                            element of a layer list.

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "kvKinds.h"
#include "materials/kvMaterialAnisotropic2d1order.h"
#include "materials/kvMaterialAnisotropic2d2order.h"
#include "materials/kvMaterialElastic.h"
#include "materials/kvMaterialGeneralSpring.h"
#include "materials/kvMaterialIsotropicShear.h"
#include "materials/kvMaterialMass.h"
#include "materials/kvMaterialSpringToGround.h"
#include "materials/kvStandardMaterial.h"

namespace Nelvar::Kivo::Materials::detail {

// One named value: T is double, long, vec3d or a record struct, const when it is read from a
// material, not const when a record struct is being filled.
template <class T>
struct Field {
  const char* name;
  T& value;
};

template <class T>
Field<T> Named(const char* name, T& value) {
  return Field<T>{name, value};
}

// A value a kind hands out by value, not by reference.
struct Flag {
  const char* name;
  bool value;
};

// A fixed array of N doubles held inside the object, such as a spring's terms.
template <std::size_t N>
struct TermsField {
  const char* name;
  const double* values;
};

template <std::size_t N>
TermsField<N> NamedTerms(const char* name, const double* values) {
  return TermsField<N>{name, values};
}

template <class K>
struct Fields;

// A member that minor version `minor` of the record format added to a kind's record, and the
// value that an object described by a record written before holds: a reader fills `value`
// where a record lacks the member, and the writer leaves the member out where the object
// holds `value`, bit for bit, so that an older reader reads every record it can represent
// exactly. T is the type of the member's value in Stored (double, long, bool). To add a
// member: add it to the kind's lists, and to its Added(), for example
//   static constexpr auto Added() { return std::make_tuple(Since<double>{2, "hardening", 0.0}); }
// with the next minor version (kvRecordFormat.h lists them).
template <class T>
struct Since {
  int minor;
  const char* name;
  T value;
};

// Fields<K>::Added(), or none.
template <class K>
constexpr auto AddedOf(int) -> decltype(Fields<K>::Added()) {
  return Fields<K>::Added();
}
template <class K>
constexpr std::tuple<> AddedOf(long) {
  return {};
}
template <class K>
constexpr auto Added() {
  return AddedOf<K>(0);
}

// The newest minor version among the members of a list of Since.
template <class... T>
constexpr int NewestOf(const std::tuple<Since<T>...>& added) {
  return std::apply(
      [](const Since<T>&... since) {
        int newest = 0;
        ((newest = since.minor > newest ? since.minor : newest), ...);
        return newest;
      },
      added);
}

// A value == compares exactly, not within the accuracy: the layer count of the second order.
// It stands in the equality list only; the other lists name the value itself.
template <class F>
struct Exact {
  F field;
};

template <class F>
Exact<F> Exactly(const F& field) {
  return Exact<F>{field};
}

// A list of record structs a kind holds, such as the layers of the second order, as it stands
// in one of the kind's lists: List::Of(element) gives the values one element brings to that
// list (EqualityOf, OrderOf, DescribedOf or AllOf below, the list of Fields<Element> of the
// same purpose). == and < walk the elements both lists hold, in list order.
template <class Element, class List>
struct ListField {
  const char* name;
  const std::vector<Element>& elements;
};

template <class List, class Element>
ListField<Element, List> NamedList(const char* name, const std::vector<Element>& elements) {
  return ListField<Element, List>{name, elements};
}

// The lists of a record struct S (const or not), by purpose.
struct EqualityOf {
  template <class S>
  static auto Of(S& s) {
    return Fields<std::remove_const_t<S>>::Equality(s);
  }
};
struct OrderOf {
  template <class S>
  static auto Of(S& s) {
    return Fields<std::remove_const_t<S>>::Order(s);
  }
};
struct DescribedOf {
  template <class S>
  static auto Of(S& s) {
    return Fields<std::remove_const_t<S>>::Described(s);
  }
};
struct AllOf {
  template <class S>
  static auto Of(S& s) {
    return Fields<std::remove_const_t<S>>::All(s);
  }
};

template <>
struct Fields<kvStandardMaterial> {
  typedef kvStandardMaterial K;
  static auto Equality(const K& m) {
    return std::make_tuple(Named("density", m.Density()), Named("damp", m.Damp()),
                           Named("alpha", m.Alpha()));
  }
  // Alpha before damping, not in the order of the fields.
  static auto Order(const K& m) {
    const auto e = Equality(m);
    return std::make_tuple(std::get<0>(e), std::get<2>(e), std::get<1>(e));
  }
  static auto Described(const K& m) { return Equality(m); }
  static auto Stored(const K& m) { return Equality(m); }
  // Gives m the three standard values, as an assignment through kvStandardMaterial& does.
  static void Assign(K& m, double density, double damp, double alpha);
};

// A kind that compares and orders its own values (Fields<K>::Own) first, then the standard
// values.
template <class K>
struct OwnThenStandard {
  static auto Equality(const K& m) {
    return std::tuple_cat(Fields<K>::Own(m), Fields<kvStandardMaterial>::Equality(m));
  }
  static auto Order(const K& m) {
    return std::tuple_cat(Fields<K>::Own(m), Fields<kvStandardMaterial>::Order(m));
  }
};

template <>
struct Fields<kvMaterialElastic> : OwnThenStandard<kvMaterialElastic> {
  typedef kvMaterialElastic K;
  static auto Own(const K& m) {
    return std::make_tuple(Named("young", m.Young()), Named("poisson", m.Poisson()),
                           Named("iyld", m.Iyld()), Named("yield", m.GetYield()));
  }
  static auto Described(const K& m) {
    return std::tuple_cat(Fields<kvStandardMaterial>::Described(m), Own(m));
  }
  static auto Stored(const K& m) { return Described(m); }
  static std::unique_ptr<K> Build(double density, double damp, double alpha, double young,
                                  double poisson, long iyld, double yield) {
    return std::make_unique<K>(density, damp, alpha, young, poisson, iyld, yield);
  }
};

template <>
struct Fields<kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes> {
  // Declaration order. R is the record, const or not.
  template <class R>
  static auto All(R& r) {
    return std::make_tuple(Named("d11", r.d11), Named("d21", r.d21), Named("d22", r.d22),
                           Named("d31", r.d31), Named("d32", r.d32), Named("d33", r.d33),
                           Named("poisson1", r.poisson1), Named("poisson2", r.poisson2),
                           Named("pairA1", r.pairA1), Named("pairA2", r.pairA2),
                           Named("pairB1", r.pairB1), Named("pairB2", r.pairB2));
  }
  // The diagonal and the Poisson values before the rest of the triangle; the pairs are not
  // ordered.
  template <class R>
  static auto Order(R& r) {
    const auto a = All(r);
    using std::get;
    return std::make_tuple(get<0>(a), get<2>(a), get<5>(a), get<6>(a), get<7>(a), get<1>(a),
                           get<3>(a), get<4>(a));
  }
  // The pairs interleaved.
  template <class R>
  static auto Described(R& r) {
    const auto a = All(r);
    using std::get;
    return std::make_tuple(get<0>(a), get<1>(a), get<2>(a), get<3>(a), get<4>(a), get<5>(a),
                           get<6>(a), get<7>(a), get<8>(a), get<10>(a), get<9>(a), get<11>(a));
  }
};

template <>
struct Fields<kvMaterialAnisotropic2d1order> {
  typedef kvMaterialAnisotropic2d1order K;
  typedef K::Anisotropic2d1orderAttributes Record;
  typedef Fields<Record> RecordFields;
  static auto Axes(const K& m) { return Named("axes", m.Axes()); }
  static auto Equality(const K& m) {
    return std::tuple_cat(std::make_tuple(Axes(m)), RecordFields::All(m.Attributes()),
                          Fields<kvStandardMaterial>::Equality(m));
  }
  static auto Order(const K& m) {
    return std::tuple_cat(std::make_tuple(Axes(m)), RecordFields::Order(m.Attributes()),
                          Fields<kvStandardMaterial>::Order(m));
  }
  static auto Described(const K& m) {
    return std::tuple_cat(Fields<kvStandardMaterial>::Described(m), std::make_tuple(Axes(m)),
                          RecordFields::Described(m.Attributes()));
  }
  // Damping and alpha as held, which need not be the means of the pairs.
  static auto Stored(const K& m) {
    return std::tuple_cat(Fields<kvStandardMaterial>::Stored(m),
                          std::make_tuple(Axes(m), Named("attributes", m.Attributes())));
  }
  static std::unique_ptr<K> Build(double density, double damp, double alpha, const vec3d& axes,
                                  const Record& attributes) {
    auto m = std::make_unique<K>(density, axes, attributes);
    Fields<kvStandardMaterial>::Assign(*m, density, damp, alpha);
    return m;
  }
};

template <>
struct Fields<kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes> {
  // Every field but param1 and param2, in declaration order. L is the layer, const or not.
  template <class L>
  static auto Equality(L& l) {
    return std::make_tuple(
        Named("d11", l.d11), Named("d21", l.d21), Named("d22", l.d22), Named("d31", l.d31),
        Named("d32", l.d32), Named("d33", l.d33), Named("d41", l.d41), Named("d42", l.d42),
        Named("d43", l.d43), Named("d44", l.d44), Named("d51", l.d51), Named("d52", l.d52),
        Named("d53", l.d53), Named("d54", l.d54), Named("d55", l.d55), Named("pairA1", l.pairA1),
        Named("pairA2", l.pairA2), Named("pairB1", l.pairB1), Named("pairB2", l.pairB2));
  }
  template <class L>
  static auto Parameters(L& l) {
    return std::make_tuple(Named("param1", l.param1), Named("param2", l.param2));
  }
  // The diagonal and the last two rows, the parameters, then the rest of the triangle; the
  // pairs are not ordered.
  template <class L>
  static auto Order(L& l) {
    const auto e = Equality(l);
    const auto p = Parameters(l);
    using std::get;
    return std::make_tuple(get<0>(e), get<2>(e), get<5>(e), get<6>(e), get<7>(e), get<8>(e),
                           get<9>(e), get<10>(e), get<11>(e), get<12>(e), get<13>(e), get<14>(e),
                           get<0>(p), get<1>(p), get<1>(e), get<3>(e), get<4>(e));
  }
  // The triangle, the parameters, then the pairs interleaved: every field of the layer.
  template <class L>
  static auto Described(L& l) {
    const auto e = Equality(l);
    const auto p = Parameters(l);
    using std::get;
    return std::make_tuple(get<0>(e), get<1>(e), get<2>(e), get<3>(e), get<4>(e), get<5>(e),
                           get<6>(e), get<7>(e), get<8>(e), get<9>(e), get<10>(e), get<11>(e),
                           get<12>(e), get<13>(e), get<14>(e), get<0>(p), get<1>(p), get<15>(e),
                           get<17>(e), get<16>(e), get<18>(e));
  }
  // Declaration order.
  template <class L>
  static auto All(L& l) {
    return std::tuple_cat(Parameters(l), Equality(l));
  }
};

template <>
struct Fields<kvMaterialAnisotropic2d2order> {
  typedef kvMaterialAnisotropic2d2order K;
  typedef K::Anisotropic2d2orderAttributes Layer;
  typedef Fields<Layer> LayerFields;
  // The count and the axes, before the layers in the lists of == and <.
  static auto Head(const K& m) {
    return std::make_tuple(Named("numLay", m.NumLay()), Named("axes", m.Axes()));
  }
  // The layers under the layer list of the same purpose.
  template <class List>
  static auto Layers(const K& m) {
    return NamedList<List>("attributes", m.Attributes());
  }
  // The count exactly, the axes, the layers both objects hold, the standard values.
  static auto Equality(const K& m) {
    const auto head = Head(m);
    return std::tuple_cat(
        std::make_tuple(Exactly(std::get<0>(head)), std::get<1>(head), Layers<EqualityOf>(m)),
        Fields<kvStandardMaterial>::Equality(m));
  }
  static auto Order(const K& m) {
    return std::tuple_cat(Head(m), std::make_tuple(Layers<OrderOf>(m)),
                          Fields<kvStandardMaterial>::Order(m));
  }
  static auto Described(const K& m) {
    return std::tuple_cat(Fields<kvStandardMaterial>::Described(m),
                          std::make_tuple(std::get<1>(Head(m)), Layers<DescribedOf>(m)));
  }
  // The layers as stored, which need not be as many as the count says.
  static auto Stored(const K& m) {
    return std::tuple_cat(Fields<kvStandardMaterial>::Stored(m), Head(m),
                          std::make_tuple(Layers<AllOf>(m)));
  }
  static std::unique_ptr<K> Build(double density, double damp, double alpha, long numLay,
                                  const vec3d& axes, const K::LayerList& attributes) {
    auto m = std::make_unique<K>(density, numLay, axes, attributes);
    Fields<kvStandardMaterial>::Assign(*m, density, damp, alpha);
    return m;
  }
};

template <>
struct Fields<kvMaterialIsotropicShear> : OwnThenStandard<kvMaterialIsotropicShear> {
  typedef kvMaterialIsotropicShear K;
  static auto Own(const K& m) {
    return std::make_tuple(Named("young", m.Young()), Named("poisson", m.Poisson()),
                           Named("axialReduction", m.AxialReduction()));
  }
  static auto Described(const K& m) {
    return std::tuple_cat(Fields<kvStandardMaterial>::Described(m), Own(m));
  }
  // The inputs; the records are derived from them again when the object is built.
  static auto Stored(const K& m) {
    return std::tuple_cat(Described(m), std::make_tuple(Flag{"secondOrder", m.SecondOrder()}));
  }
  static std::unique_ptr<K> Build(double density, double damp, double alpha, double young,
                                  double poisson, double axialReduction, bool secondOrder) {
    return std::make_unique<K>(density, damp, alpha, young, poisson, axialReduction, secondOrder);
  }
};

template <>
struct Fields<kvMaterialGeneralSpring> {
  typedef kvMaterialGeneralSpring K;
  static auto Equality(const K& m) {
    return std::make_tuple(Named("matknd", m.Matknd()), Named("ndof1", m.Ndof1()),
                           Named("ndof2", m.Ndof2()), NamedTerms<K::kTermCount>("k", m.K()));
  }
  static auto Order(const K& m) { return Equality(m); }
  static auto Described(const K& m) { return Equality(m); }
  static auto Stored(const K& m) { return Equality(m); }
  static std::unique_ptr<K> Build(long matknd, long ndof1, long ndof2,
                                  const std::array<double, K::kTermCount>& k) {
    return std::make_unique<K>(matknd, ndof1, ndof2, k.data());
  }
};

template <>
struct Fields<kvMaterialSpringToGround> : OwnThenStandard<kvMaterialSpringToGround> {
  typedef kvMaterialSpringToGround K;
  static auto Own(const K& m) {
    return std::make_tuple(Named("ndof", m.Ndof()), NamedTerms<K::kTermCount>("k", m.K()));
  }
  static auto Described(const K& m) { return Own(m); }
  static auto Stored(const K& m) { return Equality(m); }
  static std::unique_ptr<K> Build(long ndof, const std::array<double, K::kTermCount>& k,
                                  double density, double damp, double alpha) {
    auto m = std::make_unique<K>(ndof, k.data());
    Fields<kvStandardMaterial>::Assign(*m, density, damp, alpha);
    return m;
  }
};

template <>
struct Fields<kvMaterialMass> {
  typedef kvMaterialMass K;
  static auto Terms(const K& m) { return NamedTerms<K::kTermCount>("mass", m.Mass()); }
  static auto Equality(const K& m) { return std::make_tuple(Terms(m)); }
  static auto Order(const K& m) { return std::make_tuple(Named("ndof", m.Ndof()), Terms(m)); }
  static auto Described(const K& m) { return std::make_tuple(Named("scalarMass", m.ScalarMass())); }
  static auto Stored(const K& m) { return std::tuple_cat(Order(m), Described(m)); }
  static std::unique_ptr<K> Build(long ndof, const std::array<double, K::kTermCount>& mass,
                                  double scalarMass) {
    auto m = std::make_unique<K>(ndof, scalarMass);
    std::array<double, K::kTermCount> terms = mass;
    m->SetMassMatrix(terms.data());
    return m;
  }
};

inline void Fields<kvStandardMaterial>::Assign(K& m, double density, double damp, double alpha) {
  m.kvStandardMaterial::operator=(kvMaterialElastic(density, damp, alpha, 0.0, 0.0, 0L, 0.0));
}

// VisitEquality: see the top of this file. Inlined into the caller, so that a visitor that
// wants a fixed number of values compiles to loads of those values.
#define KV_VISIT [[gnu::always_inline]] inline

template <class Visit>
KV_VISIT bool VisitValue(const char* name, double value, Visit& visit) {
  return visit(name, value);
}

template <class Visit>
KV_VISIT bool VisitValue(const char* name, long value, Visit& visit) {
  return visit(name, value);
}

template <class Visit>
KV_VISIT bool VisitValue(const char* name, const vec3d& v, Visit& visit) {
  return visit(name, v.x) && visit(name, v.y) && visit(name, v.z);
}

template <class Visit>
KV_VISIT bool VisitValue(const Flag& f, Visit& visit) {
  return visit(f.name, static_cast<long>(f.value));
}

template <class... F, class Visit>
KV_VISIT bool VisitValues(const std::tuple<F...>& fields, Visit& visit);

// A record struct, by all its fields.
template <class S, class Visit>
KV_VISIT bool VisitValue(const char* /*name*/, const S& s, Visit& visit) {
  return VisitValues(Fields<S>::All(s), visit);
}

template <class T, class Visit>
KV_VISIT bool VisitValue(const Field<T>& f, Visit& visit) {
  return VisitValue(f.name, f.value, visit);
}

template <class F, class Visit>
KV_VISIT bool VisitValue(const Exact<F>& f, Visit& visit) {
  return VisitValue(f.field, visit);
}

template <class Element, class List, class Visit>
KV_VISIT bool VisitValue(const ListField<Element, List>& f, Visit& visit) {
  for (const Element& element : f.elements) {
    if (!VisitValues(List::Of(element), visit)) return false;
  }
  return true;
}

template <std::size_t N, class Visit>
KV_VISIT bool VisitValue(const TermsField<N>& f, Visit& visit) {
  for (std::size_t i = 0; i < N; ++i) {
    if (!visit(f.name, f.values[i])) return false;
  }
  return true;
}

template <class... F, class Visit>
KV_VISIT bool VisitValues(const std::tuple<F...>& fields, Visit& visit) {
  return std::apply([&visit](const F&... f) { return (VisitValue(f, visit) && ...); }, fields);
}

template <class K, class Visit>
KV_VISIT void VisitEquality(const K& m, Visit&& visit) {
  VisitValues(Fields<K>::Equality(m), visit);
}

template <class K, class Visit>
KV_VISIT void VisitStored(const K& m, Visit&& visit) {
  VisitValues(Fields<K>::Stored(m), visit);
}

#undef KV_VISIT

}  // namespace Nelvar::Kivo::Materials::detail

#endif  // KVMATERIALS_SRC_DETAIL_KVFIELDS_H
