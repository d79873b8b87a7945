#ifndef KVMATERIALS_KVELASTICITY_H
#define KVMATERIALS_KVELASTICITY_H

#include "materials/kvMaterialsExport.h"
#include "space/kvSpace.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

using Space::matrix2d;

// Linear isotropic elasticity from Young's modulus E and Poisson's ratio nu, as numbers: the
// moduli and the stiffness matrices a solver takes, for any material a host holds (for
// kvMaterialElastic its members of the same names call these).
//
// Units: every modulus and every matrix entry is in the units of E; nu has none.
//
// Strains are engineering strains: a shear strain is gamma_ij = 2 eps_ij, so the shear
// entries of a matrix are the shear modulus G, not 2G. Matrices are symmetric and written
// whole, both triangles.
//
// Voigt order of the 3D stiffness (stress = C strain):
//   index      0     1     2     3      4      5
//   stress   s_xx  s_yy  s_zz  t_yz   t_zx   t_xy
//   strain   e_xx  e_yy  e_zz  g_yz   g_zx   g_xy
//   C(0..2, 0..2): lambda + 2G on the diagonal, lambda off it; C(3,3) = C(4,4) = C(5,5) = G;
//   every other entry 0.
// The 2D matrices are in the order xx, yy, xy (index 0, 1, 2):
//   plane strain (e_zz = 0):  c (1 - nu)   c nu      0        c = E / ((1 + nu)(1 - 2 nu))
//                             c nu         c (1-nu)  0
//                             0            0         G
//     the rows and columns xx, yy, xy of the 3D matrix;
//   plane stress (s_zz = 0):  b            b nu      0        b = E / (1 - nu^2)
//                             b nu         b         0
//                             0            0         G
//     the 3D matrix with s_zz = 0 condensed out. The in-plane matrix that
//     kvMaterialIsotropicShear derives (d11 d21 d22 d31 d32 d33 of its record, axial
//     reduction 1) is this matrix's lower triangle, up to rounding.
// G = E / (2 (1 + nu)), lambda = E nu / ((1 + nu)(1 - 2 nu)), K = E / (3 (1 - 2 nu)).
//
// Valid range: E finite and > 0, and -1 < nu < 1/2, for the moduli, the 3D and the
// plane-strain matrix (the range of a stable isotropic solid; at nu = 1/2 it is
// incompressible and lambda and K are infinite); -1 < nu < 1 for the plane-stress matrix (the
// range in which it is positive definite). Inside the range every result is finite, also
// close to the edges, unless it overflows the double range. Outside it (NaN included), and
// whenever a result would not be finite, a modulus is NaN, and a matrix function writes NaN
// into every entry and returns false; it returns true when it wrote the matrix. No result is
// ever a matrix of the wrong material: a caller that does not test the result passes NaN on.
//
// The functions keep no state and may be called concurrently.
class KVMATERIALS_EXPORT kvElasticity {
 public:
  // G, the shear modulus.
  static double ShearModulus(double young, double poisson);
  // K, the bulk modulus.
  static double BulkModulus(double young, double poisson);
  // Lame's first parameter lambda (the second is G).
  static double LameLambda(double young, double poisson);

  // The 6 x 6 stiffness in the Voigt order above.
  static bool IsotropicStiffness3d(double young, double poisson, matrix2d<6, 6, double>& stiffness);
  // The 3 x 3 plane-strain stiffness, order xx, yy, xy.
  static bool PlaneStrainStiffness(double young, double poisson, matrix2d<3, 3, double>& stiffness);
  // The 3 x 3 plane-stress stiffness, order xx, yy, xy.
  static bool PlaneStressStiffness(double young, double poisson, matrix2d<3, 3, double>& stiffness);

 private:
  kvElasticity();
};

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar

#endif  // KVMATERIALS_KVELASTICITY_H
