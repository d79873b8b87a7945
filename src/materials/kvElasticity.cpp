/*
 * Computes isotropic elastic constants and stiffness matrices from Young's modulus and Poisson's
 * ratio. Each function first tests its input range, then evaluates the closed formula, then tests
 * that the result is finite. A failure at either test gives NaN: the scalar functions return it,
 * the matrix functions fill the whole output with it and return false. No state is kept between
 * calls.
 */
#include "materials/kvElasticity.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace Nelvar {
namespace Kivo {
namespace Materials {
namespace {

// Written so that a NaN fails every test.
bool ValidYoung(double young) {
  // The upper bound shuts out infinity.
  return young > 0.0 && young <= std::numeric_limits<double>::max();
}

// Both limits are open because 1 + nu and 1 - 2 nu are divisors in the solid formulas.
bool ValidSolid(double young, double poisson) {
  return ValidYoung(young) && poisson > -1.0 && poisson < 0.5;
}

// Plane stress divides by 1 - nu^2, not 1 - 2 nu, so ratios from 0.5 up to 1 are accepted here.
bool ValidPlaneStress(double young, double poisson) {
  return ValidYoung(young) && poisson > -1.0 && poisson < 1.0;
}

double NotANumber() {
  return std::numeric_limits<double>::quiet_NaN();
}

// Valid input can still overflow, for example a huge modulus with a ratio close to 0.5; the
// infinity becomes NaN.
double Checked(double value) {
  return std::isfinite(value) ? value : NotANumber();
}

// Overwrites every element, so no earlier or partial result remains, and returns false for callers
// to pass on.
template <std::size_t N>
bool Fail(matrix2d<N, N, double>& m) {
  for (std::size_t i = 0; i < N * N; ++i) m.data()[i] = NotANumber();
  return false;
}

template <std::size_t N>
bool AllFinite(const matrix2d<N, N, double>& m) {
  for (std::size_t i = 0; i < N * N; ++i) {
    if (!std::isfinite(m.data()[i])) return false;
  }
  return true;
}

// Symmetric N x N with a, b on the first `normal` diagonal and off-diagonal places, g on the
// rest of the diagonal, zero elsewhere: the pattern of every isotropic stiffness.
template <std::size_t N>
bool Isotropic(std::size_t normal, double a, double b, double g, matrix2d<N, N, double>& m) {
  for (std::size_t r = 0; r < N; ++r) {
    for (std::size_t c = 0; c < N; ++c) {
      double value = 0.0;
      if (r < normal && c < normal) {
        value = r == c ? a : b;
      } else if (r == c) {
        value = g;
      }
      m(r, c) = value;
    }
  }
  return AllFinite(m) || Fail(m);
}

double Shear(double young, double poisson) {
  return young / (2.0 * (1.0 + poisson));
}

// E / ((1 + nu)(1 - 2 nu)): C11 = c (1 - nu), C12 = lambda = c nu.
double SolidFactor(double young, double poisson) {
  return young / ((1.0 + poisson) * (1.0 - 2.0 * poisson));
}

}  // namespace

double kvElasticity::ShearModulus(double young, double poisson) {
  return ValidSolid(young, poisson) ? Checked(Shear(young, poisson)) : NotANumber();
}

double kvElasticity::BulkModulus(double young, double poisson) {
  return ValidSolid(young, poisson) ? Checked(young / (3.0 * (1.0 - 2.0 * poisson))) : NotANumber();
}

double kvElasticity::LameLambda(double young, double poisson) {
  return ValidSolid(young, poisson) ? Checked(SolidFactor(young, poisson) * poisson) : NotANumber();
}

bool kvElasticity::IsotropicStiffness3d(double young, double poisson,
                                        matrix2d<6, 6, double>& stiffness) {
  // The output is overwritten even when the input is refused.
  if (!ValidSolid(young, poisson)) return Fail(stiffness);
  const double c = SolidFactor(young, poisson);
  // With E = 5 and nu = 0.25, c is 8, so the normal block has 6 on the diagonal and 2 beside it,
  // and the shear terms are 2.
  return Isotropic(3, c * (1.0 - poisson), c * poisson, Shear(young, poisson), stiffness);
}

bool kvElasticity::PlaneStrainStiffness(double young, double poisson,
                                        matrix2d<3, 3, double>& stiffness) {
  if (!ValidSolid(young, poisson)) return Fail(stiffness);
  const double c = SolidFactor(young, poisson);
  return Isotropic(2, c * (1.0 - poisson), c * poisson, Shear(young, poisson), stiffness);
}

bool kvElasticity::PlaneStressStiffness(double young, double poisson,
                                        matrix2d<3, 3, double>& stiffness) {
  if (!ValidPlaneStress(young, poisson)) return Fail(stiffness);
  // With E = 15 and nu = 0.25, b is 16, the coupling term 4 and the shear term 6.
  const double b = young / (1.0 - poisson * poisson);
  return Isotropic(2, b, b * poisson, Shear(young, poisson), stiffness);
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
