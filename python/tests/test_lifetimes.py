"""What Python code may do to the objects the module reads while it works: sequences whose items
live only while they are read, an argument whose reading empties another. Each call gives its
answer or a clean error, and never reads an object that was freed."""
import gc
from typing import Any, List

import numpy as np

import kvmaterials as k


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

