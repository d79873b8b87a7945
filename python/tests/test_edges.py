"""The edges of the binding: numbers compared as numbers, bools and reals taken strictly, a
second __init__ refused, sequences without a length or with a lying one named, records
compared by value."""
import re
from typing import Any, List, SupportsFloat, Tuple

import numpy as np
import pytest

import kvmaterials as k

A1 = k.Anisotropic2d1orderAttributes
A2 = k.Anisotropic2d2orderAttributes


def test_IsEqual_TwoRealNumbersCompareAsNumbers(accuracy):
    accuracy(1e-6)
    pairs: List[Tuple[SupportsFloat, SupportsFloat]] = [
        (1, 1), (1, 1.0), (True, 1.0), (np.float32(2), 2), (np.int64(3), 3.0)]
    for a, b in pairs:
        assert k.is_equal(a, b) is True
    assert k.is_equal(1, 2) is False
    assert k.is_equal((1, 2, 3), k.Vec3d(1, 2, 3)) is True
    with pytest.raises(TypeError, match="b must be a Vec3d"):
        k.is_equal((1, 2, 3), 1.0)  # type: ignore[call-overload]
    with pytest.raises(TypeError, match="a must be a real number"):
        k.is_equal("1", 1)  # type: ignore[call-overload]


def shear(second_order):
    return k.kvMaterialIsotropicShear(density=7.85, damp=0.02, alpha=0.5, young=91, poisson=0.3,
                                      axialReduction=2, secondOrder=second_order)


def test_Bool_OnlyBoolsAndNumpyBools():
    assert shear(True).SecondOrder is True
    assert shear(False).SecondOrder is False
    assert shear(np.bool_(True)).SecondOrder is True
    for bad in (None, 1, 0.0, "yes", np.int64(1)):
        with pytest.raises(TypeError, match="secondOrder must be a bool"):
            shear(bad)


COMPLEX = [np.complex128(1 + 2j), np.complex64(1), np.array(1 + 0j), 1j]


@pytest.mark.parametrize("value", COMPLEX, ids=["complex128", "complex64", "0-d", "complex"])
def test_Complex_RaisesTypeErrorLikeFloat(value):
    builds = [
        lambda v: k.kvMaterialElastic(v, 0, 0, 210, 0.3, 1, 0.355),
        lambda v: A1(d11=v),
        lambda v: k.kvMaterialSpringToGround(6, [v] * 21),
        lambda v: k.kvMaterialMass(3, v),
        lambda v: k.set_accuracy(v),
        lambda v: k.Vec3d(v, 0, 0),
    ]
    for build in builds:
        with pytest.raises(TypeError, match="must be a real number"):
            build(value)
    record = A1()
    with pytest.raises(TypeError):
        record.d11 = value
    assert record.d11 == 0.0


def live_objects():
    return [
        (k.kvMaterialElastic(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355), (1, 0, 0, 1, 0, 0, 0)),
        (k.kvMaterialAnisotropic2d1order(1, (0, 0, 1), A1(d11=2)), (5, (1, 0, 0), A1())),
        (k.kvMaterialAnisotropic2d2order(1, 1, (0, 0, 1), [A2(d11=2)]), (5, 1, (1, 0, 0), [])),
        (shear(False), (1, 0, 0, 1, 0.3, 1, True)),
        (k.kvMaterialGeneralSpring(1, 6, 6, None), (2, 1, 1, None)),
        (k.kvMaterialSpringToGround(6, None), (3, None)),
        (k.kvMaterialMass(3, 2.5), (6, 1.0)),
        (A1(d11=2), ()),
        (A2(d11=2), ()),
        (k.Vec3d(1, 2, 3), (4, 5, 6)),
    ]


def test_Init_OnALiveObjectRaisesAndChangesNothing():
    for obj, args in live_objects():
        before = repr(obj)
        with pytest.raises(TypeError, match="already built"):
            obj.__init__(*args)
        assert repr(obj) == before
    # A fresh object is still built through __init__, with its keywords.
    assert k.kvMaterialMass(ndof=3, mass=2.5).Ndof == 3


class LyingLength:
    """A sequence whose len() promises more items than it holds."""

    def __init__(self, promised, items):
        self.promised, self.items = promised, items

    def __len__(self):
        return self.promised

    def __getitem__(self, i):
        return self.items[i]


class BrokenLength(LyingLength):
    def __len__(self):
        raise RuntimeError("no length today")


def test_Sequences_WithoutALengthOrWithALyingOneNameTheArgument():
    with pytest.raises(TypeError, match="^axes must be"):
        k.kvMaterialAnisotropic2d1order(1, np.array(1.0), A1())
    with pytest.raises(TypeError, match="^k must be"):
        k.kvMaterialSpringToGround(6, np.array(2.0))
    with pytest.raises(TypeError, match="^attributes must be"):
        k.kvMaterialAnisotropic2d2order(  # type: ignore[call-overload]
            1, 1, (0, 0, 1), np.array(0.0))
    with pytest.raises(ValueError, match=r"^k\[1\] cannot be read"):
        k.kvMaterialSpringToGround(6, LyingLength(21, [0.0]))  # type: ignore[call-overload]
    with pytest.raises(ValueError, match=r"^attributes\[1\] cannot be read"):
        k.kvMaterialAnisotropic2d2order(  # type: ignore[call-overload]
            1, 1, (0, 0, 1), LyingLength(2**60, [A2()]))
    with pytest.raises(TypeError, match="^mass must be .*length cannot be read.*no length today"):
        k.kvMaterialMass().set_mass_matrix(BrokenLength(21, [0.0] * 21))  # type: ignore[arg-type]


def test_Records_CompareByValueAndListTheirFields():
    records: "tuple[Any, ...]" = (A1, A2)  # one class at a time; mypy would join them to object
    for cls in records:
        a = cls(d11=1, pairA1=2)
        b = cls(d11=1, pairA1=2)
        assert a == b and not (a != b)
        b.pairA1 = 3
        assert a != b and not (a == b)
        assert a != (1, 2) and not (a == "d11")
        assert list(a._asdict()) == list(cls._fields)
        assert a._asdict()["d11"] == 1.0 and a._asdict()["pairA1"] == 2.0
        with pytest.raises(TypeError):
            hash(a)
    assert A1(d11=float("nan")) != A1(d11=float("nan"))
    assert A1(d11=0.0) == A1(d11=-0.0)
    assert k.kvMaterialAnisotropic2d1order(1, (0, 0, 1), A1(d11=2)).Attributes == A1(d11=2)


def test_Version_IsTheLibrarysRuntimeVersion():
    assert re.fullmatch(r"\d+\.\d+\.\d+", k.__version__)


def test_Description_OldNameWarnsAndGivesTheSameText():
    steel = k.kvMaterialElastic(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355)
    with pytest.warns(DeprecationWarning, match="description"):
        assert steel.Description() == steel.description()
