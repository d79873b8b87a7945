/*
 * Binds the spring to ground: the description struct lists ndof and the 21 terms before the
 * standard values, and Build puts them into the different order of the library's constructor. The
 * class then gets its count and a read-only copy of its terms.
 */
#include "bindings.h"
#include "construct.h"
#include "support.h"

namespace kvpy {

namespace {

constexpr std::size_t kTerms = kvMaterialSpringToGround::kTermCount;

struct SpringToGround {
  typedef kvMaterialSpringToGround T;
  static auto Fields() {
    // Only ndof is required. The trailing true marks the others as optional, and they follow it as
    // Python's optional arguments must.
    return std::make_tuple(Count<T>{"ndof", [](const T& m) { return m.Ndof(); }},
                           Terms<T, kTerms>{"k", [](const T& m) { return m.K(); }, true},
                           Real<T>{"density", [](const T& m) { return m.Density(); }, true},
                           Real<T>{"damp", [](const T& m) { return m.Damp(); }, true},
                           Real<T>{"alpha", [](const T& m) { return m.Alpha(); }, true});
  }
  template <class Make>
  static auto Build(Make&& make, long ndof, const double* k, double density, double damp,
                    double alpha) {
    // The order changes here: ndof 3 with density 2, damp 0.1 and alpha 0 is passed on as 2, 0.1,
    // 0, 3, k.
    return make(density, damp, alpha, ndof, k);
  }
};

}  // namespace

void BindSpringToGround(py::module_& m) {
  auto cls = BindKind<kvMaterialSpringToGround, kvStandardMaterial>(
      m, "kvMaterialSpringToGround",
      "The property set of a spring to ground: 21 stiffness terms in the order given (k may be "
      "None for zeros), and the standard values, 0 unless given.");
  Construction<SpringToGround>::Bind(cls);
  cls.def_property_readonly("Ndof", &kvMaterialSpringToGround::Ndof)
      .def_property_readonly(
          "K", [](const kvMaterialSpringToGround& self) { return ReadOnlyArray(self.K(), kTerms); },
          "The 21 terms, a read-only copy.")
      .attr("kTermCount") = static_cast<int>(kTerms);
}

}  // namespace kvpy
