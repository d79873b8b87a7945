#!/usr/bin/env python3
"""Compares build trees by the speed rule of docs/design/catalog.md: alternating runs of one
benchmark binary from each tree, in a new random order each round, pinned to one core, each
run's repetitions interleaved at random. For every row of bench/report.py (a figure held to its
floor from the same run), prints per tree the median over the runs and the range of the middle
runs (all but the fastest and the slowest), and whether the middle ranges lie apart.

    python3 bench/compare.py [--rounds 5] [--core 12] [--binary kvMaterialsCatalogBench] \\
        build/a build/b [-- --benchmark_filter='Dedup/1e4']

A tree is a build directory holding bench/<binary>, such as build/bench of bench/run.sh. The
figures are ratios to the floor of the same run, so that a machine whose speed changes between
runs moves both sides of a ratio alike; the times alone are printed beside them.
"""
import argparse
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import report  # noqa: E402  (the rows and their floors are report.py's one table)


def run(tree, binary, arguments, repetitions, min_time):
    """The rows of one run of the binary in tree: {label: (figure, library time in ns)}."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(
            [os.path.join(tree, "bench", binary), f"--benchmark_repetitions={repetitions}",
             "--benchmark_enable_random_interleaving=true", f"--benchmark_min_time={min_time}",
             "--benchmark_report_aggregates_only=true", f"--benchmark_out={out.name}",
             "--benchmark_out_format=json"] + arguments,
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out.name) as results:
            found = report.medians([json.load(results)])
    # A ratio row has the library's time; a counter row has none and names its value.
    return {(f"{label} / {held}" if lib_ns is not None else f"{label}: {held}"): (figure, lib_ns)
            for label, lib_ns, held, _, figure, _ in report.rows(found)}


def middle(values):
    ordered = sorted(values)
    return ordered[1:-1] if len(ordered) > 2 else ordered


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--core", type=int, default=None, help="the core to pin every run to")
    parser.add_argument("--binary", default="kvMaterialsCatalogBench")
    parser.add_argument("--repetitions", type=int, default=9)
    parser.add_argument("--min-time", default="0.05")
    parser.add_argument("trees", nargs="+")
    argv = sys.argv[1:]
    split = argv.index("--") if "--" in argv else len(argv)
    args, extra = parser.parse_args(argv[:split]), argv[split + 1:]
    if len(args.trees) < 2:
        raise SystemExit("compare.py: give two build trees or more")
    if args.core is not None:
        os.sched_setaffinity(0, {args.core})  # the runs inherit it
    figures = {tree: {} for tree in args.trees}
    for _ in range(args.rounds):
        for tree in random.sample(args.trees, len(args.trees)):
            for label, value in run(tree, args.binary, extra, args.repetitions,
                                    args.min_time).items():
                figures[tree].setdefault(label, []).append(value)
    labels = sorted({label for rows in figures.values() for label in rows}, key=report.natural)
    if not labels:
        raise SystemExit("compare.py: no row of report.py ran (a --benchmark_filter without "
                         "the floors?)")
    width = max(len(tree) for tree in args.trees)
    print(f"{args.rounds} alternating runs of {args.binary}, medians of {args.repetitions} "
          f"repetitions each; each figure over the runs: median [middle runs]")
    if args.rounds < 5:
        print("fewer than five rounds: too few to judge a speed step by")
    for label in labels:
        print(f"\n{label}")
        ranges = []
        for tree in args.trees:
            values = figures[tree].get(label, [])
            if not values:
                continue
            ratios = [ratio for ratio, _ in values]
            low, high = min(middle(ratios)), max(middle(ratios))
            ranges.append((low, high))
            times = [ns for _, ns in values if ns is not None]
            time = f"  time {report.fmt(statistics.median(times)):>10}" if times else ""
            print(f"  {tree:<{width}}  {statistics.median(ratios):6.3f} [{low:.3f}, {high:.3f}]"
                  f"{time}  n={len(values)}")
        apart = len(ranges) == 2 and (ranges[0][1] < ranges[1][0] or ranges[1][1] < ranges[0][0])
        if len(ranges) == 2:
            print("  middle runs " + ("apart" if apart else "overlap"))


if __name__ == "__main__":
    main()
