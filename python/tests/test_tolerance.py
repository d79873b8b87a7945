"""equal(a, b, tolerance) and kvMaterialTolerance: every stored value compared under a
relative tolerance, the classes it never merges, the arguments it refuses."""
import copy
import math
import pickle

import pytest

import kvmaterials as k
from conftest import one_of_each_kind


def test_Tolerance_PartsReprAndCopies():
    t = k.kvMaterialTolerance.relative(1e-9, absolute=1e-30)
    assert (t.GetRelative, t.GetAbsolute) == (1e-9, 1e-30)
    assert repr(t) == "kvMaterialTolerance.relative(1e-09, absolute=1e-30)"
    assert k.kvMaterialTolerance.relative(0.5).GetAbsolute == 0.0
    for twin in (copy.copy(t), copy.deepcopy(t), pickle.loads(pickle.dumps(t))):
        assert repr(twin) == repr(t)
    assert t.equal(210000, 210000 + 3e-11) and not t.equal(7.85e-9, 2.70e-9)
    assert not t.equal(math.nan, math.nan) and t.equal(0.0, -0.0)


@pytest.mark.parametrize("relative, absolute, error, named", [
    (-0.1, 0.0, ValueError, "relative"),
    (1.0, 0.0, ValueError, "relative"),
    (math.nan, 0.0, ValueError, "relative"),
    (0.0, -1.0, ValueError, "absolute"),
    (0.0, math.inf, ValueError, "absolute"),
    ("1e-9", 0.0, TypeError, "relative"),
    (0.0, None, TypeError, "absolute"),
])
def test_Tolerance_RefusesWhatIsNoTolerance(relative, absolute, error, named):
    with pytest.raises(error, match=named):
        k.kvMaterialTolerance.relative(relative, absolute)
    with pytest.raises(TypeError):
        k.kvMaterialTolerance()


def test_Equal_ComparesEveryStoredValueOfEveryKind(accuracy):
    accuracy(1e-6)
    t = k.kvMaterialTolerance.relative(1e-9)
    materials = one_of_each_kind()
    for i, a in enumerate(materials):
        for j, b in enumerate(materials):
            assert k.equal(a, b, t) == (i == j), (a, b)
    # Densities in t/mm^3 that == takes for 0, and the order flag == does not compare.
    steel = k.kvMaterialElastic(7.85e-9, 0, 0, 210000, 0.3, 0, 0)
    alu = k.kvMaterialElastic(2.70e-9, 0, 0, 210000 + 3e-11, 0.3, 0, 0)
    assert steel == alu and not k.equal(steel, alu, t)
    alu.Density = 7.85e-9
    assert k.equal(steel, alu, t)
    first = k.kvMaterialIsotropicShear(7.85e-9, 0, 0, 210000, 0.3, 1.2, False)
    second = k.kvMaterialIsotropicShear(7.85e-9, 0, 0, 210000, 0.3, 1.2, True)
    assert first == second and not k.equal(first, second, t)
    layer = k.Anisotropic2d2orderAttributes(d11=1)
    one = k.kvMaterialAnisotropic2d2order(1.0, 1, (1, 0, 0), [layer])
    two = k.kvMaterialAnisotropic2d2order(1.0, 1, (1, 0, 0), [layer, layer])
    assert one == two and not k.equal(one, two, t)


class Tagged(k.kvMaterialElastic):
    pass


def test_Equal_APythonSubclassIsEqualToNothing():
    t = k.kvMaterialTolerance.relative(0.5, 1.0)
    plain = k.kvMaterialElastic(1, 0, 0, 2, 0.3, 0, 0)
    tagged = Tagged(1, 0, 0, 2, 0.3, 0, 0)
    assert plain == tagged
    assert not k.equal(plain, tagged, t) and not k.equal(tagged, plain, t)
    assert not k.equal(tagged, tagged, t)
    with pytest.raises(TypeError, match="a must be a kvMaterial"):
        k.equal(1.0, plain, t)  # type: ignore[arg-type]
    with pytest.raises(TypeError):
        k.equal(plain, plain, 1e-9)  # type: ignore[arg-type]
