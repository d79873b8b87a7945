"""Isotropic elasticity from E and nu as numpy arrays, and the full matrices of the anisotropic
records."""
import math

import numpy as np
import pytest

import kvmaterials as k


def _lame(young, poisson):
    lam = young * poisson / ((1 + poisson) * (1 - 2 * poisson))
    return lam, young / (2 * (1 + poisson))


@pytest.mark.parametrize("young, poisson", [(210000.0, 0.3), (1.0, 0.0), (70e9, -0.5),
                                            (5.0, 0.49)])
def test_Elasticity_MatricesAreTheClosedForms(young, poisson):
    lam, mu = _lame(young, poisson)
    solid = k.isotropic_stiffness_3d(young, poisson)
    expected = np.zeros((6, 6))
    expected[:3, :3] = lam
    expected[[0, 1, 2], [0, 1, 2]] = lam + 2 * mu
    expected[[3, 4, 5], [3, 4, 5]] = mu
    assert solid.shape == (6, 6) and solid.dtype == np.float64
    np.testing.assert_allclose(solid, expected, rtol=1e-14, atol=1e-14 * young)
    plane = [0, 1, 5]
    np.testing.assert_array_equal(k.plane_strain_stiffness(young, poisson),
                                  solid[np.ix_(plane, plane)])
    b = young / (1 - poisson ** 2)
    np.testing.assert_allclose(k.plane_stress_stiffness(young, poisson),
                               [[b, poisson * b, 0], [poisson * b, b, 0], [0, 0, mu]],
                               rtol=1e-14, atol=1e-14 * young)
    assert k.shear_modulus(young, poisson) == pytest.approx(mu, rel=1e-15)
    assert k.lame_lambda(young, poisson) == pytest.approx(lam, rel=1e-14, abs=1e-15 * young)
    assert k.bulk_modulus(young, poisson) == pytest.approx(lam + 2 * mu / 3, rel=1e-14)


@pytest.mark.parametrize("young, poisson, plane_stress", [
    (210000.0, 0.5, True), (210000.0, -1.0, False), (210000.0, 1.0, False),
    (0.0, 0.3, False), (-1.0, 0.3, False), (math.inf, 0.3, False), (1.0, math.nan, False)])
def test_Elasticity_OutsideTheRangeIsNaN(young, poisson, plane_stress):
    assert np.isnan(k.isotropic_stiffness_3d(young, poisson)).all()
    assert np.isnan(k.plane_strain_stiffness(young, poisson)).all()
    assert np.isnan(k.plane_stress_stiffness(young, poisson)).all() != plane_stress
    for modulus in (k.shear_modulus, k.bulk_modulus, k.lame_lambda):
        assert math.isnan(modulus(young, poisson))


def test_Elasticity_RefusesWhatIsNotANumber():
    with pytest.raises(TypeError, match="poisson"):
        k.shear_modulus(210000.0, "0.3")  # type: ignore[arg-type]
    with pytest.raises(TypeError, match="young"):
        k.isotropic_stiffness_3d(None, 0.3)  # type: ignore[arg-type]


def test_Elastic_MembersAreTheFunctionsOfYoungAndPoisson():
    steel = k.kvMaterialElastic(7.85e-9, 0, 0, 210000.0, 0.3, 0, 0)
    for name in ("isotropic_stiffness_3d", "plane_strain_stiffness", "plane_stress_stiffness"):
        np.testing.assert_array_equal(getattr(steel, name)(), getattr(k, name)(210000.0, 0.3))
    for name in ("shear_modulus", "bulk_modulus", "lame_lambda"):
        assert getattr(steel, name)() == getattr(k, name)(210000.0, 0.3)
    assert np.isnan(k.kvMaterialElastic().isotropic_stiffness_3d()).all()


def test_Anisotropic_FullMaterialMatrixHoldsBothTriangles():
    first = k.kvMaterialAnisotropic2d1order(1.0, (1, 0, 0), k.Anisotropic2d1orderAttributes(
        d11=1, d21=2, d22=3, d31=4, d32=5, d33=6, poisson1=7))
    np.testing.assert_array_equal(first.get_full_material_matrix(),
                                  [[1, 2, 4], [2, 3, 5], [4, 5, 6]])
    names = [f"d{r}{c}" for r in range(1, 6) for c in range(1, r + 1)]
    layers = [k.Anisotropic2d2orderAttributes(**{n: 100 * i + int(n[1:]) for n in names})
              for i in range(2)]
    second = k.kvMaterialAnisotropic2d2order(1.0, 1, (0, 1, 0), layers)
    for i in range(2):
        full = second.get_full_material_matrix(i)
        assert full.shape == (5, 5)
        np.testing.assert_array_equal(full, full.T)
        assert full[4, 1] == full[1, 4] == 100 * i + 52
    np.testing.assert_array_equal(second.get_full_material_matrix(np.int64(1)),
                                  second.get_full_material_matrix(1))
    for layer in (2, -1, 2**70):
        with pytest.raises(IndexError):
            second.get_full_material_matrix(layer)
    with pytest.raises(TypeError):
        second.get_full_material_matrix(1.0)  # type: ignore[arg-type]
