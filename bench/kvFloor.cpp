// The floor of the Python benchmark (bench/python_bench.py): a C++ host building the same
// materials from the same arrays, each through its constructor into the library's own
// ownership, std::vector<std::unique_ptr<kvMaterial>>. Built as the Python module kvfloor
// beside kvmaterials, so that both run in one process, on the same memory.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <malloc.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "materials/kvMaterials.h"

namespace py = pybind11;
using namespace Nelvar::Kivo::Materials;
using Nelvar::Kivo::Space::vec3d;

namespace {

typedef std::vector<std::unique_ptr<kvMaterial>> Materials;

// One array of the columns, contiguous, as from_arrays is given it.
template <class V>
const V* Column(const py::dict& columns, const char* name, py::list& keep) {
  // The two flags ask for a C-ordered array of exactly V: an array that already fits is used in
  // place, and any other is converted into a new one. When the conversion fails, ensure returns an
  // empty handle instead of throwing, which the next line turns into a ValueError. A name the dict
  // lacks already throws at columns[name].
  auto a = py::array_t<V, py::array::c_style | py::array::forcecast>::ensure(columns[name]);
  if (!a) throw py::value_error(std::string("no array ") + name);
  // The returned pointer carries no ownership. If ensure made a converted copy, a is its sole
  // owner, so without this reference the copy would be freed on return. The caller's list must
  // therefore outlive every use of the pointer.
  keep.append(a);
  return a.data();
}

// Fills a record from F consecutive doubles, v[f] going into the member that fields[f] names. The
// member table alone decides the order, and F is deduced from it, so v must have at least as many
// doubles as the table has entries.
template <class R, std::size_t F>
R RecordOf(const double* v, double R::*const (&fields)[F]) {
  R r{};
  for (std::size_t f = 0; f < F; ++f) r.*fields[f] = v[f];
  return r;
}

typedef kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes Record1;
typedef kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes Layer;
// The order of one row of the "attributes" column: with this table v[3] lands in d31 and v[8] in
// pairA1. Its 12 entries must match the stride of 12 in the builder that uses it.
double Record1::*const kRecord1[] = {&Record1::d11,      &Record1::d21,      &Record1::d22,
                                     &Record1::d31,      &Record1::d32,      &Record1::d33,
                                     &Record1::poisson1, &Record1::poisson2, &Record1::pairA1,
                                     &Record1::pairA2,   &Record1::pairB1,   &Record1::pairB2};
// The same for one layer, 21 entries: v[0] and v[1] are param1 and param2, v[2] to v[16] run from
// d11 to d55, and the four pair values end the row at v[20].
double Layer::*const kLayer[] = {
    &Layer::param1, &Layer::param2, &Layer::d11,   &Layer::d21, &Layer::d22, &Layer::d31,
    &Layer::d32,    &Layer::d33,    &Layer::d41,   &Layer::d42, &Layer::d43, &Layer::d44,
    &Layer::d51,    &Layer::d52,    &Layer::d53,   &Layer::d54, &Layer::d55, &Layer::pairA1,
    &Layer::pairA2, &Layer::pairB1, &Layer::pairB2};

// Builds n materials of one kind from the columns into out.
typedef std::function<void(const py::dict&, std::size_t, Materials&)> Builder;

// Maps the name of a kind to its builder. The builders share one pattern: fetch each column once
// as a raw pointer, then construct the materials row by row and append them to out. The pointers
// carry no length, so each column must have n full rows. The list keep is local to the builder and
// holds the arrays until the loop is done.
std::map<std::string, Builder> Builders() {
  std::map<std::string, Builder> b;
  b["kvMaterialElastic"] = [](const py::dict& c, std::size_t n, Materials& out) {
    py::list keep;
    const double* density = Column<double>(c, "density", keep);
    const double* damp = Column<double>(c, "damp", keep);
    const double* alpha = Column<double>(c, "alpha", keep);
    const double* young = Column<double>(c, "young", keep);
    const double* poisson = Column<double>(c, "poisson", keep);
    const std::int64_t* iyld = Column<std::int64_t>(c, "iyld", keep);
    // The key ends in an underscore because yield is a reserved word in Python and can't be a
    // keyword argument there.
    const double* yield = Column<double>(c, "yield_", keep);
    for (std::size_t i = 0; i < n; ++i) {
      out.push_back(std::make_unique<kvMaterialElastic>(density[i], damp[i], alpha[i], young[i],
                                                        poisson[i], static_cast<long>(iyld[i]),
                                                        yield[i]));
    }
  };
  b["kvMaterialIsotropicShear"] = [](const py::dict& c, std::size_t n, Materials& out) {
    py::list keep;
    const double* density = Column<double>(c, "density", keep);
    const double* damp = Column<double>(c, "damp", keep);
    const double* alpha = Column<double>(c, "alpha", keep);
    const double* young = Column<double>(c, "young", keep);
    const double* poisson = Column<double>(c, "poisson", keep);
    const double* reduction = Column<double>(c, "axialReduction", keep);
    // Asking for bool gives one C++ bool per entry, whatever numeric type the caller's array has,
    // so that second[i] can be read directly.
    const bool* second = Column<bool>(c, "secondOrder", keep);
    for (std::size_t i = 0; i < n; ++i) {
      out.push_back(std::make_unique<kvMaterialIsotropicShear>(
          density[i], damp[i], alpha[i], young[i], poisson[i], reduction[i], second[i]));
    }
  };
  b["kvMaterialAnisotropic2d1order"] = [](const py::dict& c, std::size_t n, Materials& out) {
    py::list keep;
    const double* density = Column<double>(c, "density", keep);
    const double* axes = Column<double>(c, "axes", keep);
    const double* attributes = Column<double>(c, "attributes", keep);
    for (std::size_t i = 0; i < n; ++i) {
      // The axes lie flat, three doubles a row: material 2 reads elements 6, 7 and 8.
      const double* a = axes + 3 * i;
      out.push_back(std::make_unique<kvMaterialAnisotropic2d1order>(
          density[i], vec3d(a[0], a[1], a[2]), RecordOf(attributes + 12 * i, kRecord1)));
    }
  };
  b["kvMaterialAnisotropic2d2order"] = [](const py::dict& c, std::size_t n, Materials& out) {
    py::list keep;
    const double* density = Column<double>(c, "density", keep);
    const std::int64_t* numLay = Column<std::int64_t>(c, "numLay", keep);
    const double* axes = Column<double>(c, "axes", keep);
    const double* attributes = Column<double>(c, "attributes", keep);
    for (std::size_t i = 0; i < n; ++i) {
      const double* a = axes + 3 * i;
      // Each row describes a single layer of 21 doubles, so the layer of material 2 starts at
      // attributes[42]. The list has this one layer whatever numLay says; numLay goes to the
      // constructor as it was given.
      const kvMaterialAnisotropic2d2order::LayerList layers(1,
                                                            RecordOf(attributes + 21 * i, kLayer));
      out.push_back(std::make_unique<kvMaterialAnisotropic2d2order>(
          density[i], static_cast<long>(numLay[i]), vec3d(a[0], a[1], a[2]), layers));
    }
  };
  b["kvMaterialGeneralSpring"] = [](const py::dict& c, std::size_t n, Materials& out) {
    py::list keep;
    const std::int64_t* matknd = Column<std::int64_t>(c, "matknd", keep);
    const std::int64_t* ndof1 = Column<std::int64_t>(c, "ndof1", keep);
    const std::int64_t* ndof2 = Column<std::int64_t>(c, "ndof2", keep);
    const double* k = Column<double>(c, "k", keep);
    for (std::size_t i = 0; i < n; ++i) {
      // The constructor gets a pointer into the column itself, 78 doubles a row, so the terms of
      // material 2 start at k[156]; no row is copied out first.
      out.push_back(std::make_unique<kvMaterialGeneralSpring>(
          static_cast<long>(matknd[i]), static_cast<long>(ndof1[i]), static_cast<long>(ndof2[i]),
          k + 78 * i));
    }
  };
  b["kvMaterialSpringToGround"] = [](const py::dict& c, std::size_t n, Materials& out) {
    py::list keep;
    const std::int64_t* ndof = Column<std::int64_t>(c, "ndof", keep);
    const double* k = Column<double>(c, "k", keep);
    const double* density = Column<double>(c, "density", keep);
    const double* damp = Column<double>(c, "damp", keep);
    const double* alpha = Column<double>(c, "alpha", keep);
    for (std::size_t i = 0; i < n; ++i) {
      // The constructor that also takes density, damp and alpha, ahead of ndof and the row of 21
      // terms.
      out.push_back(std::make_unique<kvMaterialSpringToGround>(
          density[i], damp[i], alpha[i], static_cast<long>(ndof[i]), k + 21 * i));
    }
  };
  b["kvMaterialMass"] = [](const py::dict& c, std::size_t n, Materials& out) {
    py::list keep;
    const std::int64_t* ndof = Column<std::int64_t>(c, "ndof", keep);
    const double* mass = Column<double>(c, "mass", keep);
    for (std::size_t i = 0; i < n; ++i) {
      // A pointer as second argument selects the constructor that takes 21 separate terms, not the
      // one that takes a single scalar mass.
      out.push_back(std::make_unique<kvMaterialMass>(static_cast<long>(ndof[i]), mass + 21 * i));
    }
  };
  return b;
}

}  // namespace

PYBIND11_MODULE(kvfloor, m) {
  m.doc() = "The C++ floor of the Python benchmark.";
  m.def(
      "trim", []() { malloc_trim(0); },
      "Gives the memory the C library keeps for reuse back to the system, so that the next "
      "timing starts from memory it has to ask for, as the first build of a process does.");
  m.def(
      "construct",
      [](const std::string& kind, std::size_t n, const py::dict& columns) {
        // Built at the first call and kept, so that setting up the map stays out of the measured
        // time, as does the lookup below.
        static const std::map<std::string, Builder> builders = Builders();
        const auto builder = builders.find(kind);
        if (builder == builders.end()) throw py::value_error("no floor for " + kind);
        Materials materials;
        // The measured span covers the reserve, the fetching of the columns with any conversion
        // they need, and the constructors. Columns that already have the right type and layout
        // keep conversion out of the figure.
        const auto start = std::chrono::steady_clock::now();
        // One allocation for all the pointers, so that push_back never has to move them while the
        // time is running.
        materials.reserve(n);
        builder->second(columns, n, materials);
        const auto stop = std::chrono::steady_clock::now();
        return std::chrono::duration<double>(stop - start).count();
      },
      py::arg("kind"), py::arg("n"), py::arg("columns"),
      "The seconds a C++ host takes to build n materials of the kind from the columns (the "
      "keywords from_arrays takes, one full array each); they are deleted after the timing.");
}
