#!/usr/bin/env python3
"""Prints one table of a benchmark run: each row a library figure, the figure it is held to
from the same run, their ratio (or the figure itself) and its target.

    python3 bench/report.py [--commit C] results.json...

The JSON files are Google Benchmark outputs (bench/run.sh writes one per binary). Ratio rows
come from the benchmark names, "<operation>/<case>/<side>": a rule of RATIOS names an
operation, the library's side and its baseline (a side of the same case, or a whole name), and
gives a row for every case that has both. Counter rows take a value from a benchmark's
counters. A new case needs no edit here; a new operation needs its line.
"""
import argparse
import datetime
import json
import os
import re

# Operation, library side, baseline (a side of the same case, or a whole benchmark name), and
# the target of the ratio: one for every case, or by case (only those cases get a row).
RATIOS = [
    ("Equal", "lib", "plain", 1.25),
    ("Less", "lib", "plain", 1.25),
    ("CrossLess", "lib", "Less/Elastic/lib",
     {"ElasticMass": 3.0, "ElasticAnisotropic2d1order": 3.0, "SpringToGroundElastic": 3.0}),
    ("CrossEqual", "lib", "Equal/Elastic/lib", 1.5),
    ("Sort", "lib", "plain", {"1000000": 2.5}),
    ("Description", "lib", "to_chars", 1.5),
    ("Clone", "lib", "plain", 1.2),
    ("Clone", "lib", "plain+derivation", 1.2),
    ("Dedup", "catalog", "oracle", {"1e4": 1.5, "1e5": 1.5, "1e6": 2.0}),
    ("Dedup", "catalog-all", "oracle", {"1e4": 1.5, "1e5": 1.5, "1e6": 2.0}),
    ("Dedup", "catalog", "sort", {"1e6": 0.5}),
    ("Dedup", "catalog-all", "sort", {"1e6": 0.5}),
    ("Dedup", "catalog", "scan", {"worst": 1.1, "tiny-accuracy": 1.1}),
    ("Dedup", "tolerance", "catalog", {"1e5": 1.5, "1e6": 1.5}),
    ("Dedup", "tolerance-all", "catalog-all", {"1e5": 1.5, "1e6": 1.5}),
    ("RecordWrite", "lib", "to_chars", 1.5),
    ("RecordRead", "lib", "dom", 2.0),
]

# A benchmark name pattern, what the row shows, the value from its counters, and the target
# the value must not exceed.
COUNTERS = [
    (r"Dedup/(1e\d)/(catalog|tolerance)(-all)?", "bytes per held beyond its clone",
     lambda c: c["catalog_bytes_per_held"] - c["clone_bytes_per_held"], 64.0),
    (r"RecordRead/(1e\d)/lib", "peak above the materials / document",
     lambda c: c["peak_ratio"], 2.0),
]

UNITS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def medians(runs):
    """The median aggregate of each benchmark (or its one run when it was not repeated), by
    name: real time in ns, and its counters."""
    found = {}
    for run in runs:
        for b in run["benchmarks"]:
            if b.get("aggregate_name", "median") != "median" or b.get("error_occurred"):
                continue
            found[re.sub(r"/real_time$", "", b["run_name"])] = b
    return found


def natural(name):
    """Sort key of a name or a case: the parts that are numbers ("1e4", "1000") by value,
    before the others by text."""
    key = []
    for part in name.split("/"):
        try:
            key.append((0, float(part), ""))
        except ValueError:
            key.append((1, 0.0, part))
    return key


def time_ns(b):
    return b["real_time"] * UNITS[b["time_unit"]]


def fmt(ns):
    if ns >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.2f} us"
    return f"{ns:.2f} ns"


def rows(found):
    """(label, library time in ns, baseline label, baseline time in ns, figure, target); the
    times are None in a counter's row."""
    cases = {}  # (operation, side) -> cases
    for name in found:
        parts = name.split("/")
        if len(parts) == 3:
            cases.setdefault((parts[0], parts[2]), []).append(parts[1])
    for operation, side, baseline, target in RATIOS:
        for case in sorted(cases.get((operation, side), []), key=natural):
            limit = target.get(case) if isinstance(target, dict) else target
            base = baseline if "/" in baseline else f"{operation}/{case}/{baseline}"
            lib = f"{operation}/{case}/{side}"
            if limit is None or base not in found:
                continue
            label = f"{operation} {case} {side}" if side != "lib" else f"{operation} {case}"
            base_label = baseline
            ratio = time_ns(found[lib]) / time_ns(found[base])
            yield (label, time_ns(found[lib]), base_label, time_ns(found[base]), ratio, limit)
    for pattern, what, value, limit in COUNTERS:
        for name in sorted(found, key=natural):
            if re.fullmatch(pattern, name):
                label = name.replace("/", " ").replace(" lib", "")
                yield (label, None, what, None, value(found[name]), limit)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--commit", default="")
    parser.add_argument("results", nargs="+")
    args = parser.parse_args()
    # A binary that matched no benchmark of a --benchmark_filter leaves its file empty.
    runs = [json.load(open(path)) for path in args.results if os.path.getsize(path)]
    if not runs:
        raise SystemExit("report.py: no benchmark ran (a --benchmark_filter matched none?)")
    found = medians(runs)
    context = runs[0]["context"]
    date = context.get("date", "")[:10] or datetime.date.today().isoformat()
    commit = f" at commit {args.commit}" if args.commit else ""
    repetitions = max((b.get("repetitions", 1) for run in runs for b in run["benchmarks"]),
                      default=1)
    print(f"{date}{commit}, {context['host_name']}: {context['num_cpus']} CPUs at "
          f"{context['mhz_per_cpu']} MHz; medians of {repetitions} repetitions")
    print()
    print(f"| {'Case':<34} | {'Library':>10} | {'Held to':<34} | {'Held to':>10} | {'Figure':>7} "
          f"| {'Target':>8} |")
    print(f"|{'-' * 36}|{'-' * 12}|{'-' * 36}|{'-' * 12}|{'-' * 9}|{'-' * 10}|")
    missed = 0
    for label, lib_ns, base_label, base_ns, figure, limit in rows(found):
        lib, base = ("", "") if lib_ns is None else (fmt(lib_ns), fmt(base_ns))
        ok = figure <= limit
        missed += not ok
        verdict = f"<= {limit:g}" + ("" if ok else " MISSED")
        print(f"| {label:<34} | {lib:>10} | {base_label:<34} | {base:>10} | {figure:7.2f} "
              f"| {verdict:>8} |")
    print(f"{missed} target(s) missed")


if __name__ == "__main__":
    main()
