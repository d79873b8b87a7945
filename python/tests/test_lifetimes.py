"""What Python code may do to the objects the module reads while it works: sequences whose items
live only while they are read, an argument whose reading empties another, an object given the
class of another. Each call gives its answer or a clean error, and never reads an object that
was freed or that is not what its class says."""
import gc
from typing import Any, List

import numpy as np
import pytest

import kvmaterials as k
from conftest import one_of_each_kind


def _springs() -> List[Any]:
    """Materials whose values differ, each large enough that freed memory shows."""
    return [k.kvMaterialGeneralSpring(i, 1, 2, [i + 0.5] * 78) for i in range(40)]


class Fresh:
    """A sequence that makes each item as it is read: nobody else holds the items."""

    def __init__(self, materials):
        self.records = [m.to_record() for m in materials]

    def __len__(self):
        return len(self.records)

    def __getitem__(self, i):
        return k.from_record(self.records[i])


def test_SequencesWhoseItemsLiveOnlyWhileReadGiveTheirMaterials(tmp_path, accuracy):
    accuracy(1e-6)
    springs = _springs()
    catalog = k.kvMaterialCatalog()
    catalog.insert_all(springs)
    document = k.to_document(springs)
    arrays = k.to_arrays(springs)
    sources: List[Any] = [catalog, Fresh(springs)]
    for source in sources:
        name = type(source).__name__
        other = k.kvMaterialCatalog()
        assert other.insert_all(source) == list(range(len(springs))), name
        assert [m.to_record() for m in other] == [m.to_record() for m in springs], name
        assert k.to_document(source) == document, name
        assert k.to_document(source, k.kvMaterialNames()) == document, name
        path = tmp_path / "springs.json"
        k.dump_document(source, path)
        assert k.to_document(k.load_document(path)) == document, name
        for to_arrays in (k.to_arrays, k.kvMaterialGeneralSpring.to_arrays):
            got = to_arrays(source)
            assert all(np.array_equal(got[key], arrays[key]) for key in arrays), name


def test_NamesThatEmptyTheMaterialsListWhileReadLeaveTheDocumentWhole():
    springs = _springs()
    expected = k.to_document(springs, ["first"])

    class Emptying:
        def __len__(self):
            return 1

        def __getitem__(self, i):
            if i:
                raise IndexError(i)
            springs.clear()  # the list held the only reference to each material
            gc.collect()
            self.others = [k.kvMaterialGeneralSpring(9, 9, 9, [-1.0] * 78) for _ in range(40)]
            return "first"

    names: Any = Emptying()
    assert k.to_document(springs, names) == expected


def test_ClassAssignmentAcrossTheModulesClassesIsRefused():
    class Mine(k.kvMaterialElastic):
        pass

    objects = one_of_each_kind() + [
        k.Vec3d(1, 2, 3), k.Anisotropic2d1orderAttributes(d11=1.0),
        k.Anisotropic2d2orderAttributes(d55=2.0), k.kvMaterialNames(["a"]),
        k.kvMaterialCatalog(), k.kvMaterialTolerance.relative(0.1), Mine()]
    classes = {type(o) for o in objects} | {k.kvMaterial, k.kvStandardMaterial}
    for o in objects:
        before = type(o)
        for cls in classes - {before}:
            with pytest.raises(TypeError, match="__class__ assignment"):
                o.__class__ = cls
        assert type(o) is before
    mine = Mine(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355)

    class Other(k.kvMaterialElastic):
        pass

    # The same kind under another Python class holds no other value.
    setattr(mine, "__class__", Other)
    assert type(mine) is Other and mine.Young == 210



def test_ObjectsMadeByNewAloneHoldNoValueUntilTheirInit():
    class Mine(k.kvMaterialMass):
        pass

    describe = lambda o: o.description()  # noqa: E731
    # (class, arguments of its __init__, a read of the object)
    cases: List[Any] = [(type(m), (), describe) for m in one_of_each_kind()] + [
        (Mine, (), describe), (k.Vec3d, (1, 2, 3), lambda o: o.x),
        (k.Anisotropic2d1orderAttributes, (), lambda o: o.d11),
        (k.kvMaterialNames, (["a"],), len), (k.kvMaterialCatalog, (), len)]
    for cls, args, read in cases:
        empty = cls.__new__(cls)
        with pytest.raises(TypeError, match="holds no value"):
            read(empty)
        if issubclass(cls, k.kvMaterial):
            with pytest.raises(TypeError, match="its __init__ was not called"):
                k.kvMaterialCatalog().insert(empty)
            if cls is not Mine:
                with pytest.raises(TypeError, match="its __init__ was not called"):
                    cls.to_arrays([empty])
        cls.__init__(empty, *args)
        assert read(empty) == read(cls(*args)), cls.__name__
