#!/usr/bin/env python3
"""The Python benchmark: building materials from Python, each figure beside its floor from the
same run (medians of repetitions that interleave the cases), their ratio and its target.

    PYTHONPATH=build/bench/python:build/bench/bench python3 bench/python_bench.py [--quick]

bench/run.sh builds both modules and runs it. A constructor is timed per call, making and
dropping one object; from_arrays per material, against the C++ floor of the module kvfloor
(bench/kvFloor.cpp: the same materials from the same arrays, each through its constructor
into std::vector<std::unique_ptr<kvMaterial>>). Each of those starts from memory the C
library has given back to the system (kvfloor.trim()), as the first build of a process does,
and each list is freed outside its timing. --quick runs every case briefly, to check that
the benchmark works, not to measure.
"""
import array
import statistics
import sys
import time
import timeit

import numpy as np

import kvfloor
import kvmaterials as kv

QUICK = "--quick" in sys.argv[1:]
REPETITIONS = 3 if QUICK else 15
CALLS = 200 if QUICK else 20000
SIZES = (1000,) if QUICK else (100_000, 1_000_000)


class Plain:
    """The floor of the elastic constructor: a plain class of seven slots."""

    __slots__ = ("density", "damp", "alpha", "young", "poisson", "iyld", "yield_")

    def __init__(self, density, damp, alpha, young, poisson, iyld, yield_):
        self.density, self.damp, self.alpha = density, damp, alpha
        self.young, self.poisson, self.iyld, self.yield_ = young, poisson, iyld, yield_


def constructor_cases():
    """(label, statement, floor label or None, target) of the per-call cases."""
    return [
        ("plain class of 7 slots", "Plain(7.85, 0.05, 0.5, 210.0, 0.3, 1, 0.355)", None, None),
        ("kvMaterialElastic, 7 numbers",
         "kv.kvMaterialElastic(7.85, 0.05, 0.5, 210.0, 0.3, 1, 0.355)",
         "plain class of 7 slots", 3.0),
        ("from_record of that elastic", "kv.from_record(record)",
         "kvMaterialElastic, 7 numbers", None),
        ("kvMaterialMass(6, 2.5), scalar", "kv.kvMaterialMass(6, 2.5)",
         "kvMaterialElastic, 7 numbers", None),
    ] + [
        (f"{label}, 21 terms, {source}", f"{call.format(terms=name)}",
         "kvMaterialElastic, 7 numbers", 2.0)
        for label, call in (("kvMaterialMass(6, terms)", "kv.kvMaterialMass(6, {terms})"),
                            ("kvMaterialSpringToGround(6, terms)",
                             "kv.kvMaterialSpringToGround(6, {terms})"))
        for source, name in (("list", "list21"), ("float64 array", "array21"),
                             ("array('d')", "buffer21"))
    ] + [
        (f"kvMaterialGeneralSpring(1, 6, 6, k), 78 terms, {source}",
         f"kv.kvMaterialGeneralSpring(1, 6, 6, {name})", "kvMaterialElastic, 7 numbers", 2.0)
        for source, name in (("list", "list78"), ("float64 array", "array78"),
                             ("array('d')", "buffer78"))
    ]


def time_constructors():
    """Median seconds per call by label."""
    terms21 = [0.5 * i for i in range(21)]
    terms78 = [0.25 * i for i in range(78)]
    names = {
        "kv": kv, "Plain": Plain,
        "record": kv.kvMaterialElastic(7.85, 0.05, 0.5, 210.0, 0.3, 1, 0.355).to_record(),
        "list21": terms21, "array21": np.array(terms21), "buffer21": array.array("d", terms21),
        "list78": terms78, "array78": np.array(terms78), "buffer78": array.array("d", terms78),
    }
    cases = constructor_cases()
    timers = {label: timeit.Timer(statement, globals=names) for label, statement, _, _ in cases}
    times = {label: [] for label in timers}
    for _ in range(REPETITIONS):
        for label, timer in timers.items():
            times[label].append(timer.timeit(CALLS) / CALLS)
    return {label: statistics.median(t) for label, t in times.items()}


def columns(kind, n, rng):
    """Every keyword of kind.from_arrays that its constructor takes, as a full array."""
    real = lambda: rng.uniform(0.1, 300.0, n)  # noqa: E731
    count = lambda: rng.integers(1, 7, n)  # noqa: E731
    if kind is kv.kvMaterialElastic:
        return dict(density=real(), damp=real(), alpha=real(), young=real(), poisson=real(),
                    iyld=count(), yield_=real())
    if kind is kv.kvMaterialIsotropicShear:
        return dict(density=real(), damp=real(), alpha=real(), young=real(), poisson=real(),
                    axialReduction=real(), secondOrder=rng.integers(0, 2, n).astype(bool))
    if kind is kv.kvMaterialAnisotropic2d1order:
        return dict(density=real(), axes=rng.uniform(-1, 1, (n, 3)),
                    attributes=rng.uniform(0, 100, (n, 12)))
    if kind is kv.kvMaterialAnisotropic2d2order:
        return dict(density=real(), numLay=np.ones(n, dtype=np.int64),
                    axes=rng.uniform(-1, 1, (n, 3)), attributes=rng.uniform(0, 100, (n, 21)))
    if kind is kv.kvMaterialGeneralSpring:
        return dict(matknd=count(), ndof1=count(), ndof2=count(), k=rng.uniform(0, 1e3, (n, 78)))
    if kind is kv.kvMaterialSpringToGround:
        return dict(ndof=count(), k=rng.uniform(0, 1e3, (n, 21)), density=real(), damp=real(),
                    alpha=real())
    return dict(ndof=count(), mass=rng.uniform(0, 10, (n, 21)))


KINDS = [kv.kvMaterialElastic, kv.kvMaterialIsotropicShear, kv.kvMaterialAnisotropic2d1order,
         kv.kvMaterialAnisotropic2d2order, kv.kvMaterialGeneralSpring,
         kv.kvMaterialSpringToGround, kv.kvMaterialMass]


def timed(call):
    """Seconds of call(), started from memory the C library has given back to the system, as
    in the first build of a process: the floor and the module pay alike for fresh pages."""
    kvfloor.trim()
    start = time.perf_counter()
    result = call()
    return time.perf_counter() - start, result


def time_arrays():
    """Median seconds per material of from_arrays and of the C++ floor, by (kind, n); of
    to_arrays, insert_all and insert_arrays at the largest n, by kind."""
    rng = np.random.default_rng(30)
    built, floor = {}, {}
    out, listed, arrayed = {}, {}, {}
    for n in SIZES:
        data = {kind: columns(kind, n, rng) for kind in KINDS}
        for kind in KINDS:
            built[kind, n], floor[kind, n] = [], []
        for repetition in range(REPETITIONS):
            for kind in KINDS:
                seconds, ms = timed(lambda: kind.from_arrays(**data[kind]))
                built[kind, n].append(seconds / n)
                if n == SIZES[-1] and repetition < 3:
                    out.setdefault(kind, []).append(timed(lambda: kv.to_arrays(ms))[0] / n)
                    listed.setdefault(kind, []).append(
                        timed(lambda: kv.kvMaterialCatalog().insert_all(ms))[0] / n)
                del ms
                if n == SIZES[-1] and repetition < 3:
                    arrayed.setdefault(kind, []).append(timed(
                        lambda: kv.kvMaterialCatalog().insert_arrays(kind, **data[kind]))[0] / n)
                kvfloor.trim()
                floor[kind, n].append(kvfloor.construct(kind.__name__, n, data[kind]) / n)
    median = lambda times: {key: statistics.median(t) for key, t in times.items()}  # noqa: E731
    return median(built), median(floor), median(out), median(listed), median(arrayed)


def fmt(seconds):
    ns = seconds * 1e9
    return f"{ns / 1e3:.2f} us" if ns >= 1e3 else f"{ns:.1f} ns"


def row(label, value, floor_label, floor, target):
    ratio = f"{value / floor:6.2f}" if floor else ""
    verdict = ""
    missed = False
    if target is not None:
        missed = value / floor > target
        verdict = f"<= {target:g}" + (" MISSED" if missed else "")
    print(f"| {label:<52} | {fmt(value):>9} | {floor_label:<30} | "
          f"{fmt(floor) if floor else '':>9} | {ratio:>6} | {verdict:<12} |")
    return missed


def main():
    print(f"Python {sys.version.split()[0]}, numpy {np.__version__}, kvmaterials "
          f"{kv.__version__}; medians of {REPETITIONS} interleaved repetitions"
          + (" (--quick: not a measurement)" if QUICK else ""))
    print()
    print(f"| {'Step':<52} | {'Each':>9} | {'Floor':<30} | {'Floor':>9} | {'Ratio':>6} "
          f"| {'Target':<12} |")
    print(f"|{'-' * 54}|{'-' * 11}|{'-' * 32}|{'-' * 11}|{'-' * 8}|{'-' * 14}|")
    missed = 0
    calls = time_constructors()
    for label, _, floor_label, target in constructor_cases():
        if floor_label is not None:
            missed += row(label, calls[label], floor_label, calls[floor_label], target)
    built, floor, out, listed, arrayed = time_arrays()
    for (kind, n), value in built.items():
        missed += row(f"{kind.__name__}.from_arrays, n = {n:,}", value,
                      "C++ constructor (kvfloor)", floor[kind, n], 2.0)
    n = SIZES[-1]
    for kind in KINDS:
        row(f"to_arrays of {kind.__name__}, n = {n:,}", out[kind], "", 0, None)
    for kind in KINDS:
        row(f"insert_all of that list, {kind.__name__}", listed[kind],
            "from_arrays, n = " + f"{n:,}", built[kind, n], None)
        row(f"insert_arrays({kind.__name__}, ...)", arrayed[kind],
            "from_arrays, then insert_all", built[kind, n] + listed[kind], None)
    print(f"{calls['plain class of 7 slots'] * 1e9:.1f} ns: the plain class of 7 slots")
    print(f"{missed} target(s) missed")


if __name__ == "__main__":
    main()
