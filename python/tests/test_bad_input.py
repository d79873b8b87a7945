"""Arguments Python can check before the library sees them: wrong lengths raise ValueError
naming the expected length, wrong types raise TypeError, nothing crashes."""
import numpy as np
import pytest

import kvmaterials as k

A1 = k.Anisotropic2d1orderAttributes
A2 = k.Anisotropic2d2orderAttributes

WRONG_LENGTHS = [
    ("general spring k", lambda n: k.kvMaterialGeneralSpring(1, 6, 6, [0.0] * n), 78),
    ("spring to ground k", lambda n: k.kvMaterialSpringToGround(6, [0.0] * n), 21),
    ("packed mass", lambda n: k.kvMaterialMass(6, [0.0] * n), 21),
    ("set_mass_matrix", lambda n: k.kvMaterialMass().set_mass_matrix(np.zeros(n)), 21),
    ("first-order axes", lambda n: k.kvMaterialAnisotropic2d1order(1, [0.0] * n, A1()), 3),
    ("second-order axes", lambda n: k.kvMaterialAnisotropic2d2order(1, 1, (0.0,) * n, []), 3),
    ("conversion axes",
     lambda n: k.kvMaterialIsotropicShear().create_anisotropic_material_with_axes([1.0] * n), 3),
]


@pytest.mark.parametrize("what,build,expected", WRONG_LENGTHS, ids=[w[0] for w in WRONG_LENGTHS])
def test_BadInput_WrongLengthRaisesValueErrorNamingTheLength(what, build, expected):
    build(expected)  # the right length is accepted
    for n in (0, expected - 1, expected + 1):
        with pytest.raises(ValueError, match=r"exactly %d values, got %d" % (expected, n)):
            build(n)


WRONG_TYPES = [
    ("text as terms", lambda: k.kvMaterialSpringToGround(6, "abcdefghijklmnopqrstu")),
    ("a number as terms", lambda: k.kvMaterialGeneralSpring(1, 6, 6, 5.0)),
    ("a text term", lambda: k.kvMaterialSpringToGround(6, [0.0] * 20 + ["1"])),
    ("a None term", lambda: k.kvMaterialMass(6, [0.0] * 20 + [None])),
    ("a complex term", lambda: k.kvMaterialMass().set_mass_matrix([1j] * 21)),
    ("None as mass", lambda: k.kvMaterialMass(3, None)),
    ("text as mass", lambda: k.kvMaterialMass(3, "2.5")),
    ("a dict as axes", lambda: k.kvMaterialAnisotropic2d1order(1, {"x": 1}, A1())),
    ("a dict as record", lambda: k.kvMaterialAnisotropic2d1order(1, (0, 0, 1), {"d11": 1})),
    ("a layer of the first order",
     lambda: k.kvMaterialAnisotropic2d2order(1, 1, (0, 0, 1), [A2(), A1()])),
    ("a record as layers", lambda: k.kvMaterialAnisotropic2d2order(1, 1, (0, 0, 1), A2())),
    ("a float count", lambda: k.kvMaterialElastic(1, 0, 0, 1, 0.3, 1.5, 1)),
    ("an oversized count", lambda: k.kvMaterialAnisotropic2d2order(1, 2**70, (0, 0, 1), [])),
    ("a missing argument", lambda: k.kvMaterialElastic(density=1)),
    ("an unknown keyword", lambda: A1(d99=1)),
    ("a positional record field", lambda: A2(1.0)),
    ("a text record field", lambda: A1(d11="1")),
    ("a text accuracy", lambda: k.set_accuracy("1e-3")),
    ("a conversion of text axes",
     lambda: k.kvMaterialIsotropicShear().create_anisotropic_material_with_axes("xyz")),
]


@pytest.mark.parametrize("what,build", WRONG_TYPES, ids=[w[0] for w in WRONG_TYPES])
def test_BadInput_WrongTypeRaisesTypeError(what, build):
    with pytest.raises(TypeError):
        build()


def test_BadInput_RecordFieldAssignmentChecksType():
    record = A1(d11=1)
    with pytest.raises(TypeError):
        record.d11 = "2"
    assert record.d11 == 1


def test_BadInput_FailedSetLeavesTheMassAsItWas():
    m = k.kvMaterialMass(6, [3.0] * 21)
    for bad in ([1.0] * 20, [1.0] * 20 + ["x"]):
        with pytest.raises((ValueError, TypeError)):
            m.set_mass_matrix(bad)
        assert m.Mass.tolist() == [3.0] * 21


def test_BadInput_NumpyValuesAreAccepted():
    terms = np.arange(21, dtype=np.float32)
    s = k.kvMaterialSpringToGround(np.int64(6), terms)
    assert s.Ndof == 6 and s.K.tolist() == list(range(21))
    m = k.kvMaterialMass(3, np.float64(2.5))
    assert str(m) == "MaterialMass(2.5, )"
    a = k.kvMaterialAnisotropic2d1order(1, np.array([0.0, 0.0, 1.0]), A1(d11=np.float32(2)))
    assert a.Axes == k.Vec3d(0, 0, 1) and a.Attributes.d11 == 2
