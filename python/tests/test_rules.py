"""The shared rules seen from Python: equality within the accuracy, exact order, the kind
order of a mixed sort, hashing, repr and str."""
import random

import pytest

import kvmaterials as k
from conftest import one_of_each_kind


def _elastic(young, **changes):
    values = dict(density=7.85, damp=0.05, alpha=0.5, young=young, poisson=0.3, iyld=1,
                  yield_=0.355)
    values.update(changes)
    return k.kvMaterialElastic(**values)


def test_Accuracy_SetterWritesTheLibraryValue(accuracy):
    a, b = _elastic(210), _elastic(210 + 1e-4)
    accuracy(1e-6)
    assert k.get_accuracy() == 1e-6
    assert a != b and not a == b
    accuracy(1e-3)
    assert k.get_accuracy() == 1e-3
    assert a == b and not a != b
    assert k.is_equal(1.0, 1.0 + 5e-4) and k.is_equal((0, 0, 1), k.Vec3d(0, 0, 1 + 5e-4))
    # Values exactly the accuracy apart are not equal, nor is anything once it is 0.
    accuracy(0.5)
    assert not k.is_equal(1.0, 1.5)
    accuracy(0.0)
    assert a != a.clone()


def test_Equality_WithinAccuracyWhileOrderIsExact(accuracy):
    accuracy(1e-6)
    low, high = _elastic(210), _elastic(210 + 1e-9)
    assert low == high
    assert low < high and not high < low


def test_Equality_DifferentKindsNeverEqual():
    # Every value zero on both sides, yet two kinds.
    assert k.kvMaterialElastic() != k.kvMaterialIsotropicShear()
    assert not k.kvMaterialMass() == k.kvMaterialSpringToGround()


def test_Comparison_WithOtherPythonObjects():
    e = _elastic(210)
    assert not e == 3 and e != 3 and e != "MaterialElastic"
    with pytest.raises(TypeError):
        e < 3
    assert e in [_elastic(1), e.clone()]


# The readable class names decide across kinds, byte by byte.
KIND_ORDER = sorted(
    ["kvMaterialAnisotropic2d1order", "kvMaterialAnisotropic2d2order", "kvMaterialElastic",
     "kvMaterialGeneralSpring", "kvMaterialIsotropicShear", "kvMaterialMass",
     "kvMaterialSpringToGround"])


def test_Sort_MixedListFollowsKindThenValueOrder():
    materials = one_of_each_kind() + [_elastic(100), _elastic(300), k.kvMaterialMass(2, 1.0)]
    rng = random.Random(7)
    for _ in range(5):
        rng.shuffle(materials)
        ordered = sorted(materials)
        names = [type(m).__name__ for m in ordered]
        assert sorted(set(names), key=names.index) == KIND_ORDER
        assert names == sorted(names, key=KIND_ORDER.index)
        assert [m.Young for m in ordered if isinstance(m, k.kvMaterialElastic)] == [100, 210, 300]
        # Masses order by the count first.
        assert [m.Ndof for m in ordered if isinstance(m, k.kvMaterialMass)] == [2, 3]
        for a, b in zip(ordered, ordered[1:]):
            assert not b < a


def test_Kinds_UnhashableAndDescribedByReprAndStr():
    for material in one_of_each_kind():
        with pytest.raises(TypeError):
            hash(material)
        assert repr(material) == str(material) == material.description()
        assert isinstance(material, k.kvMaterial)
    with pytest.raises(TypeError):
        {k.kvMaterialElastic()}
    with pytest.raises(TypeError):
        hash(k.Vec3d(1, 2, 3))


def test_Vec3d_ExactComparisonsAndTupleProtocol():
    v = k.Vec3d(1, 2, 3)
    assert tuple(v) == (1, 2, 3) and len(v) == 3 and v[-1] == 3
    assert v == k.Vec3d(1, 2, 3) and v != k.Vec3d(1, 2, 3 + 1e-12)
    assert k.Vec3d(1, 2, 3) < k.Vec3d(1, 3, 0) and not k.Vec3d(1, 3, 0) < k.Vec3d(1, 2, 3)
    nan = float("nan")
    assert k.Vec3d(nan, 0, 0) != k.Vec3d(nan, 0, 0)
    assert repr(v) == "Vec3d(1.0, 2.0, 3.0)"
    with pytest.raises(IndexError):
        v[3]
