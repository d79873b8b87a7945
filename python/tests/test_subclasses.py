"""Python subclasses of the kinds: copies and pickles keep their class and their Python state;
records and the catalog refuse them rather than turn them into their base."""
import copy
import pickle
from typing import Any, Dict

import pytest

import kvmaterials as k
from conftest import one_of_each_kind

KINDS = [type(m) for m in one_of_each_kind()]


def _tagged(kind: Any) -> Any:
    """A subclass of kind with an __init__ of its own and a Python attribute."""

    def __init__(self, *args, tag="x", **kwargs):
        kind.__init__(self, *args, **kwargs)
        self.tag = tag

    cls = type("Tagged" + kind.__name__[len("kvMaterial"):], (kind,),
               {"__init__": __init__, "__module__": __name__})
    globals()[cls.__name__] = cls  # pickle finds a class by its module and name
    return cls


TAGGED: Dict[str, Any] = {kind.__name__: _tagged(kind) for kind in KINDS}


class Slotted(k.kvMaterialElastic):
    __slots__ = ("note",)
    note: str


class OwnState(k.kvMaterialMass):
    """State through __getstate__ and __setstate__ of its own."""

    def __getstate__(self):
        return {"scaled": self.scale * 2}

    def __setstate__(self, state):
        self.scale = state["scaled"] / 2
        self.restored = True


def _copies(m):
    yield from ((f"pickle {p}", pickle.loads(pickle.dumps(m, p)))
                for p in range(pickle.HIGHEST_PROTOCOL + 1))
    yield "copy", copy.copy(m)
    yield "deepcopy", copy.deepcopy(m)
    yield "clone", m.clone()


def test_Subclass_CopiesAndPicklesKeepClassValueAndState():
    for m in one_of_each_kind(TAGGED):
        m.tag = ["important"]
        for how, twin in _copies(m):
            assert type(twin) is type(m) and twin is not m, how
            assert twin.tag == ["important"], how
            assert twin.description() == m.description() and twin == m, how
            assert (twin.tag is m.tag) == (how in ("copy", "clone")), how

    s = Slotted(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355)
    s.note = "slot"
    own = OwnState(3, 2.5)
    own.scale = 4
    for how, twin in list(_copies(s)) + list(_copies(own)):
        assert type(twin) in (Slotted, OwnState), how
        if isinstance(twin, Slotted):
            assert twin.note == "slot" and twin == s, how
        else:
            assert (twin.scale, twin.restored, twin.Mass.tolist()) == (4, True, own.Mass.tolist())


def test_Subclass_DeepcopySharesTheMemo():
    m = TAGGED["kvMaterialElastic"](7.85, 0.05, 0.5, 210, 0.3, 1, 0.355)
    m.tag = m  # a cycle through the material itself
    pair = copy.deepcopy([m, m])
    assert pair[0] is pair[1] and pair[0].tag is pair[0]


def test_Subclass_RecordsAndCatalogRefuseIt(accuracy):
    accuracy(1e-6)
    for kind, plain, sub in zip(KINDS, one_of_each_kind(), one_of_each_kind(TAGGED)):
        with pytest.raises(k.RecordError, match=f"Tagged.*subclass of .*{kind.__name__}"):
            sub.to_record()
        with pytest.raises(k.RecordError, match=r"^materials\[1\].*no record"):
            k.to_document([plain, sub])
        c = k.kvMaterialCatalog()
        c.insert(plain)
        for call in (c.insert, c.find, c.__contains__, lambda m: m in c,
                     lambda m: c.insert_all([plain, m])):
            with pytest.raises(TypeError, match="library's kinds only"):
                call(sub)
        assert len(c) == 1 and type(c[0]) is kind


def test_Catalog_InAgreesWithFindForASubclassEqualToAll(accuracy):
    class EqualToAll(k.kvMaterialElastic):
        def __eq__(self, other):
            return True

    accuracy(1e-6)
    c = k.kvMaterialCatalog()
    c.insert(k.kvMaterialElastic(1, 0, 0, 5, 0.3, 0, 0))
    x = EqualToAll()
    assert x == c[0]
    for ask in (c.find, lambda m: m in c):
        with pytest.raises(TypeError, match="EqualToAll"):
            ask(x)
