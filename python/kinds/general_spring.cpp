/*
 * Binds the general two-node spring: the description struct pairs the readers of its three counts
 * and 78 terms with a Build that takes them in the same order. One constant sizes the terms in the
 * constructor, in the K array and in the value shown to Python.
 */
#include "bindings.h"
#include "construct.h"
#include "support.h"

namespace kvpy {

namespace {

constexpr std::size_t kTerms = kvMaterialGeneralSpring::kTermCount;

struct GeneralSpring {
  typedef kvMaterialGeneralSpring T;
  static auto Fields() {
    // The trailing true makes k optional, while the three counts have to be given.
    return std::make_tuple(Count<T>{"matknd", [](const T& m) { return m.Matknd(); }},
                           Count<T>{"ndof1", [](const T& m) { return m.Ndof1(); }},
                           Count<T>{"ndof2", [](const T& m) { return m.Ndof2(); }},
                           Terms<T, kTerms>{"k", [](const T& m) { return m.K(); }, true});
  }
  template <class Make>
  static auto Build(Make&& make, long matknd, long ndof1, long ndof2, const double* k) {
    return make(matknd, ndof1, ndof2, k);
  }
};

}  // namespace

void BindGeneralSpring(py::module_& m) {
  auto cls = BindKind<kvMaterialGeneralSpring, kvMaterial>(
      m, "kvMaterialGeneralSpring",
      "The property set of a general two-node spring: 78 stiffness terms in the order given; k "
      "may be None for zeros.");
  Construction<GeneralSpring>::Bind(cls);
  // The attr call has to end the chain, because it gives an accessor to assign to and no longer
  // the class.
  cls.def_property_readonly("Matknd", &kvMaterialGeneralSpring::Matknd)
      .def_property_readonly("Ndof1", &kvMaterialGeneralSpring::Ndof1)
      .def_property_readonly("Ndof2", &kvMaterialGeneralSpring::Ndof2)
      .def_property_readonly(
          "K", [](const kvMaterialGeneralSpring& self) { return ReadOnlyArray(self.K(), kTerms); },
          "The 78 terms, a read-only copy.")
      .attr("kTermCount") = static_cast<int>(kTerms);
}

}  // namespace kvpy
