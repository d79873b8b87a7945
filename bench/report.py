#!/usr/bin/env python3
"""Prints the table of a benchmark run: for each library benchmark, its median, the median of
its baseline from the same run, their ratio and the target the ratio must meet.

    python3 bench/report.py build/bench/results.json

The rows come from the benchmark names, "<operation>/<case>/<side>": every "lib" benchmark
is one row per baseline that TARGETS names for its operation. A new case of an operation
needs no edit here; a new operation needs its line in TARGETS.
"""
import json
import math
import re
import sys

# Operation, baseline (a side of the same operation and case, or a whole benchmark name),
# target ratio (None: shown without a target), and cases whose target differs.
TARGETS = [
    ("Equal", "plain", 1.25, {}),
    ("Less", "plain", 1.25, {}),
    ("CrossLess", "Less/Elastic/lib", 3.0, {"ElasticHost": None}),
    ("CrossEqual", "Equal/Elastic/lib", 1.5, {}),
    ("Sort", "plain", 2.5, {"1000": None}),
    ("Description", "to_chars", 1.5, {}),
    ("Description", "ostringstream", None, {}),
    ("Clone", "plain", 1.2, {}),
    ("Clone", "plain+derivation", 1.2, {}),
    ("Convert", "plain", None, {}),
    ("GetFullMassMatrix", "plain", None, {}),
]

UNITS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def medians(run):
    """Median real time in ns by benchmark name (the one time of an unrepeated benchmark)."""
    return {b["run_name"]: b["real_time"] * UNITS[b["time_unit"]]
            for b in run["benchmarks"]
            if b.get("aggregate_name") == "median" or b.get("repetitions", 1) == 1}


def natural(text):
    """Sort key: numbers by value, the rest by text."""
    return [int(part) if part.isdigit() else part for part in re.split(r"(\d+)", text)]


def rows(median):
    """(label, library benchmark, baseline benchmark, target) in the order of TARGETS."""
    cases = {}  # operation -> cases with a library benchmark
    for name in median:
        parts = name.split("/")
        if len(parts) == 3 and parts[2] == "lib":
            cases.setdefault(parts[0], []).append(parts[1])
    for operation, baseline, target, exceptions in TARGETS:
        for case in sorted(cases.get(operation, []), key=natural):
            lib = f"{operation}/{case}/lib"
            base = baseline if "/" in baseline else f"{operation}/{case}/{baseline}"
            if base in median:
                yield f"{operation} {case}", lib, base, exceptions.get(case, target)


def fmt(ns):
    if ns >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.2f} us"
    return f"{ns:.2f} ns"


def main(path):
    run = json.load(open(path))
    median = medians(run)
    context = run["context"]
    print(f"{context['host_name']}: {context['num_cpus']} CPUs at {context['mhz_per_cpu']} MHz, "
          f"{context.get('library_build_type', '')} benchmark library; medians of {path}")
    print()
    print(f"| {'Case':<38} | {'Library':>10} | {'Baseline':<16} | {'Baseline':>10} | {'Ratio':>6} "
          f"| {'Target':>7} |")
    print(f"|{'-' * 40}|{'-' * 12}|{'-' * 18}|{'-' * 12}|{'-' * 8}|{'-' * 9}|")
    missed = 0
    for label, lib, base, target in rows(median):
        ratio = median[lib] / median[base]
        side = base[:-len("/lib")] if base.endswith("/lib") else base.split("/")[-1]
        verdict = ""
        if target is not None:
            ok = ratio <= target
            missed += not ok
            verdict = f"<= {target:<4}" + ("" if ok else " MISSED")
        print(f"| {label:<38} | {fmt(median[lib]):>10} | {side:<16} | {fmt(median[base]):>10} "
              f"| {ratio:6.2f} | {verdict:>7} |")
    for name in sorted(median, key=natural):
        parts = name.split("/")
        if parts[0] == "Sort" and parts[2:] == ["lib"] and f"Sort/{parts[1]}/plain" in median:
            n = int(parts[1])
            per = n * math.log2(n)
            print(f"Sort of {n}: {median[name] / per:.2f} ns per n log2 n "
                  f"(plain {median[f'Sort/{n}/plain'] / per:.2f})")
    print(f"{missed} target(s) missed")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: report.py <results.json>")
    main(sys.argv[1])
