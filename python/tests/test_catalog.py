"""The catalog from Python: len, indexing, iteration, `in`, insert and find, answered as a scan
in insertion order under the accuracy at each call."""
import random
from typing import SupportsIndex, Tuple

import numpy as np
import pytest

import kvmaterials as k
from conftest import one_of_each_kind


def _elastic(young):
    return k.kvMaterialElastic(density=7.85, damp=0.05, alpha=0.5, young=young, poisson=0.3,
                               iyld=1, yield_=0.355)


def _scan(held, m):
    return next((i for i, h in enumerate(held) if h == m), None)


def test_Catalog_InsertFindLenIndexAndIn(accuracy):
    accuracy(1e-6)
    c = k.kvMaterialCatalog()
    assert len(c) == 0 and c.find(_elastic(210)) is None and _elastic(210) not in c
    assert c.insert(_elastic(210)) == 0
    assert c.insert(k.kvMaterialMass(ndof=3, mass=2.5)) == 1
    assert c.insert(_elastic(210 + 5e-7)) == 0  # equal within the accuracy: nothing stored
    assert c.insert(_elastic(70)) == 2
    assert len(c) == 3
    assert c.find(_elastic(70 + 1e-7)) == 2 and _elastic(70) in c
    assert isinstance(c[0], k.kvMaterialElastic) and c[0] == _elastic(210)
    assert c[-1] == _elastic(70)
    assert [type(m).__name__ for m in c] == ["kvMaterialElastic", "kvMaterialMass",
                                             "kvMaterialElastic"]
    assert c[np.int64(1)] == k.kvMaterialMass(ndof=3, mass=2.5)
    beyond_the_end: Tuple[SupportsIndex, ...] = (3, -4, 2**70, -2**70, np.uint64(2**63))
    for beyond in beyond_the_end:
        with pytest.raises(IndexError):
            c[beyond]
    for not_an_index in (1.0, "0", None):
        with pytest.raises(TypeError):
            c[not_an_index]  # type: ignore[index]
    with pytest.raises(TypeError):
        c.insert(3.5)  # type: ignore[arg-type]


def test_Catalog_AnswersFollowTheAccuracy(accuracy):
    accuracy(1e-6)
    c = k.kvMaterialCatalog()
    c.insert(_elastic(210))
    c.insert(_elastic(210.001))
    assert c.find(_elastic(210.001)) == 1
    accuracy(1e-2)
    assert c.find(_elastic(210.001)) == 0
    accuracy(0.0)
    assert c.find(_elastic(210)) is None and c.insert(_elastic(210)) == 2
    accuracy(float("nan"))
    assert _elastic(210) not in c
    accuracy(1e-6)
    assert c.find(_elastic(float("nan"))) is None


def test_Catalog_AgreesWithTheScanOnMixedNearDuplicates(accuracy):
    accuracy(1e-6)
    rng = random.Random(15)
    base = one_of_each_kind()
    c = k.kvMaterialCatalog()
    held: "list[k.kvMaterial]" = []
    for _ in range(300):
        m = rng.choice(base)
        if isinstance(m, k.kvMaterialElastic):
            m = _elastic(210 + rng.choice([0, 5e-7, 1e-6, 2e-6, -9.9e-7]))
        expected = _scan(held, m)
        assert c.find(m) == expected
        assert c.insert(m) == (len(held) if expected is None else expected)
        if expected is None:
            held.append(m)
    assert len(c) == len(held)
    assert all(a == b for a, b in zip(c, held))


def test_Catalog_InsertAllAnswersAsInsertInTurn(accuracy):
    accuracy(1e-6)
    rng = random.Random(16)
    base = one_of_each_kind()
    ms = [_elastic(210 + rng.choice([0, 5e-7, 2e-6])) if rng.random() < 0.3 else rng.choice(base)
          for _ in range(200)]
    one_by_one = k.kvMaterialCatalog()
    expected = [one_by_one.insert(m) for m in ms]
    c = k.kvMaterialCatalog()
    assert c.insert_all(ms) == expected
    assert c.insert_all([]) == []
    assert len(c) == len(one_by_one) and all(a == b for a, b in zip(c, one_by_one))
    with pytest.raises(TypeError):
        c.insert_all([ms[0], None])  # type: ignore[list-item]


def test_Catalog_WithAToleranceKeepsDensitiesApartThatTheAccuracyMerges(accuracy):
    accuracy(1e-6)
    steel, light = (k.kvMaterialElastic(density=rho, damp=0.0, alpha=0.0, young=210000.0,
                                        poisson=0.3, iyld=0, yield_=0.0)
                    for rho in (7.8e-9, 7.8e-11))
    near = k.kvMaterialElastic(density=7.8e-9 * (1 + 1e-12), damp=0.0, alpha=0.0,
                               young=210000.0, poisson=0.3, iyld=0, yield_=0.0)
    tolerance = k.kvMaterialTolerance.relative(1e-9)
    for c in (k.kvMaterialCatalog(tolerance), k.kvMaterialCatalog(tolerance=tolerance)):
        assert c.insert_all([steel, light, near]) == [0, 1, 0]
        assert c.find(near) == 0 and light in c
        held = [c[i] for i in range(len(c))]
        assert all(k.equal(h, m, tolerance) == (c.find(m) == i)
                   for i, h in enumerate(held) for m in (steel, light))
    assert k.kvMaterialCatalog().insert_all([steel, light]) == [0, 0]
    assert k.kvMaterialCatalog(None).insert_all([steel, light]) == [0, 0]
    with pytest.raises(TypeError, match="tolerance must be a kvMaterialTolerance"):
        k.kvMaterialCatalog(1e-9)  # type: ignore[arg-type]
