/*
 * Exposes the elastic moduli and isotropic stiffness matrices to Python as module functions of
 * young and poisson. BindElasticity passes function pointers to two small helpers, one for
 * formulas that return a number and one for those that fill a matrix. A call converts both
 * arguments with ToReal, runs the formula and hands back a float or a new array. No state is kept
 * between calls.
 */
#include "materials/kvElasticity.h"

#include "bindings.h"
#include "support.h"

namespace kvpy {

using Nelvar::Kivo::Materials::kvElasticity;
using Nelvar::Kivo::Space::matrix2d;

namespace {

template <std::size_t N>
using Stiffness = bool (*)(double, double, matrix2d<N, N, double>&);

// The formula writes into a local matrix and the array is made from it afterwards. Its bool result
// is not passed on: per the docstrings, a rejected input shows in Python as NaN entries.
template <std::size_t N>
py::array_t<double> MatrixOf(Stiffness<N> stiffness, const py::object& young,
                             const py::object& poisson) {
  matrix2d<N, N, double> c;
  stiffness(ToReal(young, "young"), ToReal(poisson, "poisson"), c);
  return MatrixArray(c);
}

void DefModulus(py::module_& m, const char* name, double (*modulus)(double, double),
                const char* doc) {
  // The pointer is captured by value because the lambda outlives this call.
  m.def(
      name,
      [modulus](const py::object& young, const py::object& poisson) {
        return modulus(ToReal(young, "young"), ToReal(poisson, "poisson"));
      },
      py::arg("young"), py::arg("poisson"), doc);
}

template <std::size_t N>
void DefStiffness(py::module_& m, const char* name, Stiffness<N> stiffness, const char* doc) {
  m.def(
      name,
      [stiffness](const py::object& young, const py::object& poisson) {
        return MatrixOf<N>(stiffness, young, poisson);
      },
      py::arg("young"), py::arg("poisson"), doc);
}

}  // namespace

void BindElasticity(py::module_& m) {
  DefModulus(m, "shear_modulus", &kvElasticity::ShearModulus,
             "G = E / (2 (1 + nu)), in the units of E; NaN unless E > 0 and -1 < nu < 1/2.");
  DefModulus(m, "bulk_modulus", &kvElasticity::BulkModulus,
             "K = E / (3 (1 - 2 nu)), in the units of E; NaN unless E > 0 and -1 < nu < 1/2.");
  DefModulus(m, "lame_lambda", &kvElasticity::LameLambda,
             "Lame's lambda = E nu / ((1 + nu)(1 - 2 nu)), in the units of E; NaN unless E > 0 "
             "and -1 < nu < 1/2.");
  DefStiffness<6>(m, "isotropic_stiffness_3d", &kvElasticity::IsotropicStiffness3d,
                  "The 6 x 6 isotropic stiffness, Voigt order xx, yy, zz, yz, zx, xy with "
                  "engineering shear strains, in the units of E; every entry NaN unless E > 0 "
                  "and -1 < nu < 1/2.");
  DefStiffness<3>(m, "plane_strain_stiffness", &kvElasticity::PlaneStrainStiffness,
                  "The 3 x 3 plane-strain stiffness, order xx, yy, xy with the engineering shear "
                  "strain, in the units of E; every entry NaN unless E > 0 and -1 < nu < 1/2.");
  // The only function here whose docstring admits nu from 1/2 up to 1: nu = 0.6 is in range here
  // but gives NaN in the plane-strain one.
  DefStiffness<3>(m, "plane_stress_stiffness", &kvElasticity::PlaneStressStiffness,
                  "The 3 x 3 plane-stress stiffness, order xx, yy, xy with the engineering shear "
                  "strain, in the units of E; every entry NaN unless E > 0 and -1 < nu < 1.");
}

}  // namespace kvpy
