"""Materials from arrays and back: <Kind>.from_arrays() builds what the constructor builds,
to_arrays() gives what from_arrays() takes, bit for bit, and bad arrays are named."""
import copy
import gc
import math
import pickle
import random
import struct
import tracemalloc
from typing import Any, Dict, List

import numpy as np
import pytest

import kvmaterials as k

A1 = k.Anisotropic2d1orderAttributes
A2 = k.Anisotropic2d2orderAttributes
R1 = len(A1._fields)
R2 = len(A2._fields)


def _record(cls, values):
    return cls(**dict(zip(cls._fields, values)))


# (kind, from_arrays keywords for three materials, the constructor's arguments of each):
# arrays where the rows differ, scalars and single rows where they do not.
TABLES: List[Any] = [
    (k.kvMaterialElastic,
     dict(density=[7.85, 2.7, 1.0], damp=0.05, alpha=[0.5, 0.25, 0.0], young=[210, 70, 1e-3],
          poisson=0.3, iyld=np.array([1, 0, -2]), yield_=0.355),
     [(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355), (2.7, 0.05, 0.25, 70, 0.3, 0, 0.355),
      (1.0, 0.05, 0.0, 1e-3, 0.3, -2, 0.355)]),
    (k.kvMaterialIsotropicShear,
     dict(density=7.85, damp=0.02, alpha=0.5, young=[91, 92, 93], poisson=0.3,
          axialReduction=2, secondOrder=np.array([False, True, False])),
     [(7.85, 0.02, 0.5, 91, 0.3, 2, False), (7.85, 0.02, 0.5, 92, 0.3, 2, True),
      (7.85, 0.02, 0.5, 93, 0.3, 2, False)]),
    (k.kvMaterialAnisotropic2d1order,
     dict(density=[1, 2, 3], axes=[0, 0, 1], attributes=np.arange(3 * R1).reshape(3, R1)),
     [(d, (0, 0, 1), _record(A1, range(R1 * i, R1 * i + R1))) for i, d in enumerate([1, 2, 3])]),
    (k.kvMaterialAnisotropic2d2order,
     dict(density=2.0, numLay=[1, 1, 4], axes=np.eye(3),
          attributes=np.arange(3 * R2).reshape(3, R2)),
     [(2.0, n, tuple(np.eye(3)[i]), [_record(A2, range(R2 * i, R2 * i + R2))])
      for i, n in enumerate([1, 1, 4])]),
    (k.kvMaterialGeneralSpring,
     dict(matknd=1, ndof1=6, ndof2=[6, 3, 1], k=np.arange(3 * 78.0).reshape(3, 78)),
     [(1, 6, n, list(range(78 * i, 78 * i + 78))) for i, n in enumerate([6, 3, 1])]),
    (k.kvMaterialSpringToGround,
     dict(ndof=[6, 3, 1], k=None, damp=[0.0, 0.1, 0.2]),
     [(n, None, 0.0, d) for n, d in [(6, 0.0), (3, 0.1), (1, 0.2)]]),
    (k.kvMaterialMass,
     dict(ndof=[3, 6, 1], mass=[2.5, 1.0, 0.0]),
     [(3, 2.5), (6, 1.0), (1, 0.0)]),
    (k.kvMaterialMass,
     dict(ndof=6, mass=np.arange(3 * 21.0).reshape(3, 21)),
     [(6, list(range(21 * i, 21 * i + 21))) for i in range(3)]),
]


def _ids(table):
    return [f"{kind.__name__}-{i}" for i, (kind, _, _) in enumerate(table)]


def _same(a, b):
    return type(a) is type(b) and a.to_record() == b.to_record()


@pytest.mark.parametrize("kind, columns, rows", TABLES, ids=_ids(TABLES))
def test_FromArrays_BuildsWhatTheConstructorBuilds(kind, columns, rows):
    built = kind.from_arrays(**columns)
    expected = [kind(*row) for row in rows]
    assert isinstance(built, list) and len(built) == 3
    assert all(_same(a, b) for a, b in zip(built, expected))
    assert all(_same(a, b) for a, b in zip(kind.from_arrays(**kind.to_arrays(built)), built))


def _misaligned(value):
    """The same values at an odd address, where numpy keeps an array of its dtype."""
    a = np.asarray(value)
    out: np.ndarray = np.ndarray(a.shape, a.dtype, buffer=bytearray(a.nbytes + 1), offset=1)
    out[...] = a
    return out


def _swapped(value):
    a = np.asarray(value)
    return a.astype(a.dtype.newbyteorder(">" if a.dtype.byteorder != ">" else "<"))


@pytest.mark.parametrize("kind, columns, rows", TABLES, ids=_ids(TABLES))
def test_FromArrays_ReadsArraysAtAnyAddressInAnyByteOrder(kind, columns, rows):
    expected = [kind(*row) for row in rows]
    for change in (_misaligned, _swapped):
        changed = {key: v if v is None else change(v) for key, v in columns.items()}
        assert all(_same(a, b) for a, b in zip(kind.from_arrays(**changed), expected))


def test_FromArrays_ScalarsAloneMakeOneMaterialAndEmptyArraysNone():
    (one,) = k.kvMaterialMass.from_arrays(ndof=3, mass=2.5)
    assert _same(one, k.kvMaterialMass(3, 2.5))
    assert k.kvMaterialElastic.from_arrays(
        density=np.zeros(0), damp=0, alpha=0, young=0, poisson=0, iyld=0, yield_=0) == []
    empty = k.kvMaterialGeneralSpring.to_arrays([])
    assert empty["k"].shape == (0, 78) and empty["matknd"].dtype == np.int64
    # Counts of 64 bits, which a record cannot hold, the arrays carry.
    wide = k.kvMaterialElastic(1, 0, 0, 1, 0.3, 2**62, 0)
    assert k.kvMaterialElastic.from_arrays(**k.to_arrays([wide]))[0].Iyld == 2**62


# Values a round trip must keep bit for bit: NaN of both signs and other payloads, signed
# zeros, subnormals, infinities, the largest and smallest doubles.
SPECIAL = [math.nan, -math.nan, struct.unpack("<d", struct.pack("<Q", 0x7FF0000000000123))[0],
           0.0, -0.0, 5e-324, -2.2250738585072014e-308, math.inf, -math.inf,
           1.7976931348623157e308, 1.0 / 3.0, -7.25]


def _random_materials(kind, rng, count):
    """count materials of kind through their constructors and setters, with special values."""
    def real():
        return rng.choice(SPECIAL) if rng.random() < 0.7 else rng.uniform(-1e3, 1e3)

    def count_():
        return rng.choice([0, 1, -1, 6, 2**31 - 1, -2**31])  # what a record holds

    ms = []
    for _ in range(count):
        if kind is k.kvMaterialElastic:
            m = kind(real(), real(), real(), real(), real(), count_(), real())
        elif kind is k.kvMaterialIsotropicShear:
            m = kind(real(), real(), real(), real(), real(), real(), rng.random() < 0.5)
        elif kind is k.kvMaterialAnisotropic2d1order:
            m = kind(real(), (real(), real(), real()), _record(A1, [real() for _ in range(R1)]))
        elif kind is k.kvMaterialAnisotropic2d2order:
            layers = [_record(A2, [real() for _ in range(R2)]) for _ in range(rng.randint(1, 3))]
            m = kind(real(), count_(), (real(), real(), real()), layers)
        elif kind is k.kvMaterialGeneralSpring:
            m = kind(count_(), count_(), count_(), [real() for _ in range(78)])
        elif kind is k.kvMaterialSpringToGround:
            m = kind(count_(), [real() for _ in range(21)], real(), real(), real())
        else:
            m = kind(count_(), real())
            if rng.random() < 0.5:
                m.set_mass_matrix([real() for _ in range(21)])
        if isinstance(m, k.kvStandardMaterial) and rng.random() < 0.5:
            m.Damp, m.Alpha = real(), real()  # no longer the means of an anisotropic kind's pairs
        ms.append(m)
    return ms


def _bits(arrays: Dict[str, np.ndarray]):
    return {name: (a.dtype.str, a.shape, a.tobytes()) for name, a in arrays.items()}


KINDS = [k.kvMaterialElastic, k.kvMaterialIsotropicShear, k.kvMaterialAnisotropic2d1order,
         k.kvMaterialAnisotropic2d2order, k.kvMaterialGeneralSpring, k.kvMaterialSpringToGround,
         k.kvMaterialMass]


@pytest.mark.parametrize("kind", KINDS, ids=lambda kind: kind.__name__)
def test_ToArrays_FromArraysRoundTripIsIdenticalBitForBit(kind):
    rng = random.Random(kind.__name__)
    for _ in range(20):
        ms = _random_materials(kind, rng, rng.randint(1, 12))
        arrays = k.to_arrays(ms)
        back = kind.from_arrays(**arrays)
        assert _bits(k.to_arrays(back)) == _bits(arrays)
        assert [m.to_record() for m in back] == [m.to_record() for m in ms]
        assert [m.description() for m in back] == [m.description() for m in ms]


BAD: List[Any] = [
    (k.kvMaterialElastic, dict(young="210"), TypeError, "^young must be real numbers, not str"),
    (k.kvMaterialElastic, dict(young=None), TypeError, "^young must be real numbers, not None"),
    (k.kvMaterialElastic, dict(young=[1.0, "x", 2.0]), TypeError,
     r"^young\[1\] must be a real number, not str"),
    (k.kvMaterialElastic, dict(young=np.array([1, 2j])), TypeError,
     r"^young\[0\] must be a real number, not complex"),
    (k.kvMaterialElastic, dict(young=np.zeros((2, 2))), ValueError,
     r"^young must be a number or an array of one dimension .* not of shape \(2, 2\)"),
    (k.kvMaterialElastic, dict(young=np.zeros(3), poisson=np.zeros(4)), ValueError,
     "^poisson has 4 rows, but young has 3"),
    (k.kvMaterialElastic, dict(iyld=np.array([1.0, 2.0])), TypeError,
     r"^iyld\[0\] must be an integer"),
    (k.kvMaterialElastic, dict(iyld=[1, 2**70]), TypeError, r"^iyld\[1\] must be an integer"),
    (k.kvMaterialElastic, dict(iyld=np.array([1, 2**64 - 1], dtype=np.uint64)), TypeError,
     r"^iyld\[1\] must be an integer within a C long"),
    (k.kvMaterialElastic, dict(bogus=1), TypeError, "unexpected keyword argument 'bogus'"),
    # Views of more values than any memory holds, which must be copied to be read.
    (k.kvMaterialElastic, dict(young=np.broadcast_to(1.0, (2**59,))), MemoryError, ""),
    (k.kvMaterialElastic, dict(iyld=np.broadcast_to(np.uint64(1), (2**59,))), MemoryError,
     ""),
    (k.kvMaterialIsotropicShear, dict(secondOrder=np.broadcast_to(True, (2**62,))),
     MemoryError, ""),
    (k.kvMaterialIsotropicShear, dict(secondOrder=np.array([1, 0])), TypeError,
     r"^secondOrder\[0\] must be a bool, not int"),
    (k.kvMaterialGeneralSpring, dict(k=np.zeros((2, 77))), ValueError,
     r"^k must be 78 numbers or an array of shape \(n, 78\) .* not of shape \(2, 77\)"),
    (k.kvMaterialGeneralSpring, dict(k=[[0.0] * 78, [0.0] * 77]), ValueError,
     "^k must be an array, or a sequence numpy makes one of"),
    (k.kvMaterialGeneralSpring, dict(k=np.array([[None] * 78] * 2)), TypeError,
     r"^k\[0\]\[0\] must be a real number, not NoneType"),
    (k.kvMaterialAnisotropic2d1order, dict(axes=np.zeros((2, 2))), ValueError,
     r"^axes must be 3 numbers or an array of shape \(n, 3\)"),
    (k.kvMaterialAnisotropic2d2order, dict(layers=[1, 2]), ValueError,
     "^layers add up to 3 rows, but attributes has 2"),
    (k.kvMaterialAnisotropic2d2order, dict(layers=[3, -1]), ValueError,
     r"^layers\[1\] must not be negative"),
    # Counts whose sum wraps around to the rows of attributes.
    (k.kvMaterialAnisotropic2d2order, dict(layers=[10, 2**63 - 1, 2**63 - 7]), ValueError,
     "^layers add up to more rows than attributes can have"),
    (k.kvMaterialMass, dict(mass=np.zeros(2), scalarMass=1.0), ValueError,
     "^scalarMass goes with mass given as packed terms"),
]

GOOD: Dict[Any, Dict[str, Any]] = {
    k.kvMaterialElastic: dict(density=1, damp=0, alpha=0, young=1, poisson=0.3, iyld=1,
                              yield_=0),
    k.kvMaterialIsotropicShear: dict(density=1, damp=0, alpha=0, young=1, poisson=0.3,
                                     axialReduction=1, secondOrder=np.array([True, False])),
    k.kvMaterialGeneralSpring: dict(matknd=1, ndof1=6, ndof2=6, k=None),
    k.kvMaterialAnisotropic2d1order: dict(density=1, axes=(0, 0, 1), attributes=[0.0] * R1),
    k.kvMaterialAnisotropic2d2order: dict(density=1, numLay=1, axes=(0, 0, 1),
                                          attributes=np.zeros((2, R2))),
    k.kvMaterialMass: dict(ndof=3, mass=np.zeros(2)),
}


@pytest.mark.parametrize("kind, change, error, message", BAD,
                         ids=[f"{kind.__name__}-{next(iter(c))}" for kind, c, _, _ in BAD])
def test_FromArrays_BadArraysRaiseNamingKeywordAndRow(kind, change, error, message):
    kind.from_arrays(**GOOD[kind])  # the table's good keywords alone are accepted
    with pytest.raises(error, match=message):
        kind.from_arrays(**dict(GOOD[kind], **change))


def test_FromArrays_TakesKeywordsOnlyAndEveryRequiredOne():
    with pytest.raises(TypeError, match="keyword arguments only"):
        k.kvMaterialMass.from_arrays(3, 2.5)  # type: ignore[misc]
    with pytest.raises(TypeError, match="missing required argument 'mass'"):
        k.kvMaterialMass.from_arrays(ndof=3)  # type: ignore[call-arg]


def test_ToArrays_RefusesMixedKindsSubclassesAndNonMaterials():
    class Mine(k.kvMaterialMass):
        pass

    ms: List[Any] = [k.kvMaterialMass(3, 1.0)] * 3
    for item, message in [(k.kvMaterialElastic(), r"^materials\[2\] is a kvMaterialElastic, "
                           "not a kvMaterialMass"),
                          (Mine(), r"^materials\[2\]: the class .*Mine, a Python subclass"),
                          (2.5, r"^materials\[2\] must be a kvMaterialMass, not float")]:
        with pytest.raises(TypeError, match=message):
            k.to_arrays(ms[:2] + [item])
    with pytest.raises(TypeError, match=r"^materials\[0\]: the class .*Mine"):
        k.to_arrays([Mine()])
    with pytest.raises(ValueError, match="cannot tell the kind of no materials"):
        k.to_arrays([])


def test_FromArrays_MaterialsLiveOnTheirOwnAndTheirMemoryGoesBack():
    n = 5000
    young = np.arange(n, dtype=float)

    def build():
        return k.kvMaterialElastic.from_arrays(density=7.85, damp=0.05, alpha=0.5, young=young,
                                               poisson=0.3, iyld=1, yield_=0.355)

    tracemalloc.start()
    try:
        build()  # settles what a first call allocates for good
        gc.collect()
        before = tracemalloc.get_traced_memory()[0]
        ms = build()
        kept = ms[::997] + [copy.deepcopy(ms[1]), pickle.loads(pickle.dumps(ms[2]))]
        random.Random(3).shuffle(ms)
        del ms
        gc.collect()
        assert [m.Young for m in kept] == [float(i) for i in range(0, n, 997)] + [1.0, 2.0]
        del kept
        gc.collect()
        assert tracemalloc.get_traced_memory()[0] - before < 4096
    finally:
        tracemalloc.stop()


def test_Catalog_InsertsFromArraysAsInsertInTurn(accuracy):
    accuracy(1e-6)
    rng = np.random.default_rng(4)
    young = rng.choice([210.0, 70.0, 210.0 + 5e-7, 210.0 + 2e-6, 1.0], 3000)
    columns: Dict[str, Any] = dict(density=7.85, damp=0.05, alpha=0.5, young=young,
                                   poisson=0.3, iyld=1, yield_=0.355)
    ms = k.kvMaterialElastic.from_arrays(**columns)
    one_by_one = k.kvMaterialCatalog()
    expected = [one_by_one.insert(m) for m in ms]
    listed, arrayed = k.kvMaterialCatalog(), k.kvMaterialCatalog()
    assert listed.insert_all(ms) == expected
    indexes = arrayed.insert_arrays(k.kvMaterialElastic, **columns)
    assert indexes.dtype == np.int64 and indexes.tolist() == expected
    assert [m.to_record() for m in arrayed] == [m.to_record() for m in one_by_one]
    rows = k.to_arrays(ms[:5])
    assert arrayed.insert_arrays(k.kvMaterialElastic, **rows).tolist() == expected[:5]

    class Mine(k.kvMaterialElastic):
        pass

    not_kinds: List[Any] = [Mine, k.kvMaterial, 3]
    for kind in not_kinds:
        with pytest.raises(TypeError, match="kind must be one of the library's kinds"):
            arrayed.insert_arrays(kind, **columns)
    with pytest.raises(ValueError, match="poisson has 2 rows"):
        arrayed.insert_arrays(k.kvMaterialElastic, **dict(columns, poisson=[0.3, 0.3]))
    assert len(arrayed) == len(one_by_one)
