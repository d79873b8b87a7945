"""check(material): findings with path, value, reason and problem."""
import math

import pytest

import kvmaterials as k

P = k.kvMaterialFinding.Problem


def _found(material):
    return [(f.path, f.problem, f.value) for f in k.check(material)]


def test_Check_ReportsEachProblemUnderItsRecordPath(accuracy):
    accuracy(1e-6)
    steel = k.kvMaterialElastic(7.85e-9, 0, 0, 210000, 0.3, 0, 0)
    assert _found(steel) == [("density", P.kBelowAccuracy, 7.85e-9)]
    accuracy(1e-12)
    assert k.check(steel) == []
    bad = k.kvMaterialElastic(-1, 0, 0, math.inf, 0.5, 0, 0)
    assert _found(bad) == [("young", P.kNotFinite, math.inf), ("density", P.kOutOfRange, -1),
                           ("poisson", P.kOutOfRange, 0.5)]
    layers = [k.Anisotropic2d2orderAttributes(d11=1, d21=2, d22=1, d33=1, d44=1, d55=1)]
    plate = k.kvMaterialAnisotropic2d2order(1.0, 2, (1, 0, 0), layers)
    matrix, count = k.check(plate)
    assert (matrix.path, matrix.problem) == ("attributes[0]", P.kNotPositiveDefinite)
    assert matrix.value == pytest.approx(-1)
    assert (count.path, count.problem, count.value) == ("numLay", P.kLayerCount, 2)
    assert "layer count" in count.reason and "path='numLay'" in repr(count)


def test_Check_ChangesNothing(accuracy):
    accuracy(1e-6)
    mass = k.kvMaterialMass(3, [1, 2, 0, 1, 0, 1] + [0] * 15)
    before = mass.to_record()
    assert [f.problem for f in k.check(mass)] == [P.kNotPositiveSemiDefinite]
    assert mass.to_record() == before


def test_Check_RefusesWhatIsNotAMaterial():
    with pytest.raises(TypeError):
        k.check(3.5)  # type: ignore[arg-type]
