"""The main paths of each kind: keyword construction, the accessors, the description."""
import copy
import json

from typing import List, Sequence, Union

import numpy as np
import numpy.typing as npt
import pytest

import kvmaterials as k
from conftest import described, one_of_each_kind


def test_Elastic_KeepsItsValuesAndDescribesThem():
    e = k.kvMaterialElastic(density=7.85, damp=0.05, alpha=0.5, young=210, poisson=0.3,
                            iyld=1, yield_=0.355)
    assert (e.Density, e.Damp, e.Alpha, e.Young, e.Poisson, e.Iyld, e.GetYield) == (
        7.85, 0.05, 0.5, 210, 0.3, 1, 0.355)
    assert isinstance(e.Iyld, int)
    assert e.description() == "MaterialElastic(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355)"
    assert str(k.kvMaterialElastic()) == "MaterialElastic(0, 0, 0, 0, 0, 0, 0)"


def test_Anisotropic2d1order_TakesAlphaAndDampFromThePairs():
    record = k.Anisotropic2d1orderAttributes(
        d11=11, d21=21, d22=22, d31=31, d32=32, d33=33, poisson1=0.25, poisson2=0.35,
        pairA1=1, pairA2=3, pairB1=0.25, pairB2=0.75)
    a = k.kvMaterialAnisotropic2d1order(density=7.85, axes=(0, 0, 1), attributes=record)
    assert (a.Density, a.Alpha, a.Damp) == (7.85, (1 + 3) / 2, (0.25 + 0.75) / 2)
    assert a.Axes == k.Vec3d(0, 0, 1)
    got = a.Attributes
    assert [getattr(got, f) for f in got._fields] == [getattr(record, f) for f in record._fields]
    assert a.description() == described(
        "MaterialAnisotropic2d1order(",
        [7.85, 0.5, 2, 0, 0, 1, 11, 21, 22, 31, 32, 33, 0.25, 0.35, 1, 0.25, 3, 0.75])


def test_Anisotropic2d1order_AttributesAreACopy():
    a = k.kvMaterialAnisotropic2d1order(2.0, k.Vec3d(1, 0, 0),
                                        k.Anisotropic2d1orderAttributes(d11=5))
    record = a.Attributes
    record.d11 = 99
    axes = a.Axes
    axes.x = 99
    assert a.Attributes.d11 == 5 and a.Axes.x == 1


def _layer(**fields):
    return k.Anisotropic2d2orderAttributes(**fields)


def test_Anisotropic2d2order_KeepsItsLayersAndCount():
    layer = _layer(param1=100, d11=1, d21=2, d22=3, pairA1=1, pairA2=3, pairB1=0.25,
                   pairB2=0.75)
    one = k.kvMaterialAnisotropic2d2order(density=7.85, numLay=1, axes=(1, 0, 0),
                                          attributes=[layer])
    assert (one.Alpha, one.Damp, one.NumLay) == (2, 0.5, 1)
    assert one.description() == (
        "MaterialAnisotropic2d2order(7.85, 0.5, 2, 1, 0, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0,"
        " 0, 0, 0, 100, 0, 1, 0.25, 3, 0.75)")

    # The count is stored as given, never derived from the list.
    three = k.kvMaterialAnisotropic2d2order(7.85, 3, (1, 0, 0), (layer,))
    assert three.NumLay == 3 and len(three.Attributes) == 1
    assert three.description() == one.description()
    assert three != one and one < three

    second = _layer(d21=7, pairA1=50, pairB1=50)
    two = k.kvMaterialAnisotropic2d2order(7.85, 2, (1, 0, 0), [layer, second])
    layers = two.Attributes
    assert isinstance(layers, list) and [l.d21 for l in layers] == [2, 7]
    assert (two.Alpha, two.Damp) == (2, 0.5)  # from the first layer only
    assert len(two.description().split(", ")) == 6 + 2 * 21


def test_Anisotropic2d2order_EmptyListIsOneLayerOfZeros():
    a = k.kvMaterialAnisotropic2d2order(density=1, numLay=1, axes=(0, 0, 0), attributes=[])
    (layer,) = a.Attributes
    assert all(getattr(layer, f) == 0 for f in layer._fields)
    assert k.kvMaterialAnisotropic2d2order().description() == described(
        "MaterialAnisotropic2d2order(", [0] * 27)


def test_IsotropicShear_KeepsItsInputsAndDescribesThem():
    s = k.kvMaterialIsotropicShear(density=7.85, damp=0.02, alpha=0.5, young=91, poisson=0.3,
                                   axialReduction=2, secondOrder=True)
    assert (s.Density, s.Damp, s.Alpha, s.Young, s.Poisson, s.AxialReduction) == (
        7.85, 0.02, 0.5, 91, 0.3, 2)
    assert s.description() == "MaterialIsotropicShear(7.85, 0.02, 0.5, 91, 0.3, 2)"


def test_GeneralSpring_KeepsTermsInTheOrderGiven():
    terms = [0.5 * i - 7 for i in range(78)]
    givens: List[Union[Sequence[float], "npt.NDArray[np.float64]"]] = [
        terms, tuple(terms), np.array(terms)]
    for given in givens:
        g = k.kvMaterialGeneralSpring(matknd=4, ndof1=6, ndof2=-3, k=given)
        assert (g.Matknd, g.Ndof1, g.Ndof2) == (4, 6, -3)
        assert g.K.shape == (78,) and g.K.tolist() == terms
    assert g.description() == described("MaterialGeneralSpring(", [4, 6, -3] + terms,
                                        after_each=True)
    assert k.kvMaterialGeneralSpring(1, 2, 3, None).K.tolist() == [0.0] * 78
    assert k.kvMaterialGeneralSpring.kTermCount == 78


def test_SpringToGround_KeepsTermsInTheOrderGiven():
    terms = [1.5 * i for i in range(21)]
    s = k.kvMaterialSpringToGround(ndof=6, k=terms)
    assert s.Ndof == 6 and s.K.tolist() == terms
    assert (s.Density, s.Damp, s.Alpha) == (0, 0, 0)
    assert s.description() == described("MaterialSpringToGround(", [6] + terms, after_each=True)
    assert str(k.kvMaterialSpringToGround()) == described("MaterialSpringToGround(", [0] * 22,
                                                          after_each=True)


def _packed_position(n, r, c):
    """1-based position of element (r, c), r <= c, in the packed upper triangle of n x n."""
    return (r - 1) * n - (r - 1) * (r - 2) // 2 + (c - r) + 1


@pytest.mark.parametrize("n", [1, 3, 6])
def test_Mass_ExpandsThePackedMatrix(n):
    packed = [10.0 + i for i in range(21)]
    m = k.kvMaterialMass(ndof=n, mass=packed)
    assert m.Ndof == n and m.Mass.tolist() == packed
    assert m.description() == "MaterialMass(-1, )"
    expected = np.zeros((6, 6))
    for r in range(1, n + 1):
        for c in range(r, n + 1):
            expected[r - 1, c - 1] = expected[c - 1, r - 1] = packed[_packed_position(n, r, c) - 1]
    full = m.get_full_mass_matrix()
    assert full.shape == (6, 6)
    np.testing.assert_array_equal(full, expected)


def test_Mass_FromAScalarAndSetMassMatrix():
    m = k.kvMaterialMass(ndof=3, mass=2.5)
    expected = [0.0] * 21
    for p in (1, 4, 6):  # the diagonal of the 3 x 3 layout
        expected[p - 1] = 2.5
    assert m.Mass.tolist() == expected
    assert m.description() == "MaterialMass(2.5, )"
    np.testing.assert_array_equal(m.get_full_mass_matrix(), np.diag([2.5] * 3 + [0] * 3))

    m.set_mass_matrix(np.arange(21.0))
    assert m.Mass.tolist() == list(range(21)) and m.Ndof == 3
    assert m.description() == "MaterialMass(2.5, )"


def test_TermArrays_AreReadOnlyCopies():
    m = k.kvMaterialMass(6, [1.0] * 21)
    g = k.kvMaterialGeneralSpring(1, 1, 1, [1.0] * 78)
    s = k.kvMaterialSpringToGround(1, [1.0] * 21)
    for array in (m.Mass, g.K, s.K):
        assert not array.flags.writeable
        with pytest.raises(ValueError):
            array[0] = 5.0
    before = m.Mass
    m.set_mass_matrix([2.0] * 21)
    assert before.tolist() == [1.0] * 21 and m.Mass.tolist() == [2.0] * 21


@pytest.mark.parametrize("material", one_of_each_kind(), ids=lambda m: type(m).__name__)
def test_Clone_IsANewEqualMaterialOfTheSameKind(material):
    for twin in (material.clone(), copy.copy(material), copy.deepcopy(material)):
        assert type(twin) is type(material) and twin is not material
        assert twin == material and not twin != material
        assert str(twin) == str(material)


STANDARD_VALUES = ("Density", "Damp", "Alpha")


@pytest.mark.parametrize("material", one_of_each_kind(), ids=lambda m: type(m).__name__)
def test_Properties_AreReadOnlyButTheStandardValues(material):
    for name in dir(type(material)):
        if isinstance(getattr(type(material), name), property) and name not in STANDARD_VALUES:
            with pytest.raises(AttributeError):
                setattr(material, name, getattr(material, name))


@pytest.mark.parametrize("material", [m for m in one_of_each_kind()
                                      if isinstance(m, k.kvStandardMaterial)],
                         ids=lambda m: type(m).__name__)
def test_StandardValues_AreSetEachAloneAsCppAssignsThem(material):
    before = material.to_record()
    for name, value in zip(STANDARD_VALUES, (np.float32(1.5), -0.0, 3)):
        others = [getattr(material, n) for n in STANDARD_VALUES if n != name]
        setattr(material, name, value)
        assert getattr(material, name) == value
        assert [getattr(material, n) for n in STANDARD_VALUES if n != name] == others
        with pytest.raises(TypeError, match=f"{name} must be a real number"):
            setattr(material, name, "2")
        assert getattr(material, name) == value
    # Nothing else changed; the record holds the new values and reads back.
    record = json.loads(material.to_record())
    assert (record["density"], record["damp"], record["alpha"]) == (1.5, -0.0, 3.0)
    assert {n: v for n, v in record.items() if n not in ("density", "damp", "alpha")} == {
        n: v for n, v in json.loads(before).items() if n not in ("density", "damp", "alpha")}
    assert k.from_record(material.to_record()) == material


def test_SpringToGround_TakesItsStandardValues():
    s = k.kvMaterialSpringToGround(ndof=6, k=[1.0] * 21, density=7.85, damp=0.05, alpha=0.5)
    assert (s.Density, s.Damp, s.Alpha, s.Ndof, s.K.tolist()) == (7.85, 0.05, 0.5, 6, [1.0] * 21)
    assert (k.kvMaterialSpringToGround(3, None, alpha=2).Alpha,
            k.kvMaterialSpringToGround(3, None).Density) == (2, 0)
    with pytest.raises(TypeError, match="damp must be a real number"):
        k.kvMaterialSpringToGround(6, None, damp="0.05")  # type: ignore[call-overload]
