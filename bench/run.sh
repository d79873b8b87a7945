#!/usr/bin/env bash
# Builds a Release tree in build/bench, runs the benchmark suite with repetitions in random
# interleaving and prints one table: the median of each library benchmark, the median of its
# baseline from the same run, their ratio and the target the ratio must meet.
#   bash bench/run.sh                 # 10 repetitions
#   REPETITIONS=20 MIN_TIME=0.2 bash bench/run.sh  # more repetitions, longer each
#   bash bench/run.sh --benchmark_filter=Less   # extra arguments go to the benchmark binary
# The JSON of the run is kept in build/bench/results.json.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVMATERIALS_BUILD_TESTS=OFF \
  -DKVMATERIALS_BUILD_EXAMPLES=OFF -DKVMATERIALS_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target kvMaterialsBench >/dev/null
"$build/bench/kvMaterialsBench" --benchmark_repetitions="${REPETITIONS:-10}" \
  --benchmark_enable_random_interleaving=true --benchmark_min_time="${MIN_TIME:-0.1}" \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$build/results.json" --benchmark_out_format=json "$@" >/dev/null \
  2>"$build/stderr.txt" || { cat "$build/stderr.txt" >&2; exit 1; }

python3 - "$build/results.json" <<'EOF'
import json, math, sys

run = json.load(open(sys.argv[1]))
median = {b["run_name"]: b["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
          for b in run["benchmarks"]
          if b.get("aggregate_name") == "median" or b.get("repetitions", 1) == 1}
kinds = ["Anisotropic2d1order", "Anisotropic2d2order", "Elastic", "GeneralSpring",
         "IsotropicShear", "Mass", "SpringToGround"]

# (row, library benchmark, baseline benchmark, target ratio or None)
rows = []
for op in ["Equal", "Less"]:
    for k in kinds:
        rows.append((f"{op} {k}", f"{op}/{k}/lib", f"{op}/{k}/plain", 1.25))
for case in ["ElasticMass", "ElasticAnisotropic2d1order", "SpringToGroundElastic"]:
    rows.append((f"CrossLess {case}", f"CrossLess/{case}/lib", "Less/Elastic/lib", 3.0))
rows.append(("CrossLess ElasticHost", "CrossLess/ElasticHost/lib", "Less/Elastic/lib", None))
for case in ["ElasticMass", "SpringToGroundElastic"]:
    rows.append((f"CrossEqual {case}", f"CrossEqual/{case}/lib", "Equal/Elastic/lib", 1.5))
rows.append(("Sort 1000 mixed", "Sort/1000/lib", "Sort/1000/plain", None))
rows.append(("Sort 1000000 mixed", "Sort/1000000/lib", "Sort/1000000/plain", 2.5))
for k in kinds:
    rows.append((f"Description {k}", f"Description/{k}/lib", f"Description/{k}/to_chars", 1.5))
for k in kinds:
    rows.append((f"Description {k}", f"Description/{k}/lib", f"Description/{k}/ostringstream",
                 None))
for k in kinds:
    rows.append((f"Clone {k}", f"Clone/{k}/lib", f"Clone/{k}/plain", 1.2))
rows.append(("Clone IsotropicShear", "Clone/IsotropicShear/lib",
             "Clone/IsotropicShear/plain+derivation", 1.2))
for case in ["FirstOrder", "SecondOrder"]:
    rows.append((f"Convert {case}", f"Convert/{case}/lib", f"Convert/{case}/plain", None))
rows.append(("GetFullMassMatrix", "GetFullMassMatrix/6/lib", "GetFullMassMatrix/6/plain", None))

def fmt(ns):
    if ns >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.2f} us"
    return f"{ns:.2f} ns"

print(f"{run['context']['host_name']}: {run['context']['num_cpus']} CPUs at "
      f"{run['context']['mhz_per_cpu']} MHz, {run['context'].get('library_build_type', '')} "
      f"benchmark library; medians of {sys.argv[1]}")
print()
print(f"| {'Case':<38} | {'Library':>10} | {'Baseline':<16} | {'Baseline':>10} | {'Ratio':>6} "
      f"| {'Target':>7} |")
print(f"|{'-' * 40}|{'-' * 12}|{'-' * 18}|{'-' * 12}|{'-' * 8}|{'-' * 9}|")
missed = 0
for name, lib, base, target in rows:
    if lib not in median or base not in median:
        continue
    ratio = median[lib] / median[base]
    side = base.split("/")[-1] if not base.endswith("/lib") else base.replace("/lib", "")
    verdict = ""
    if target is not None:
        ok = ratio <= target
        missed += not ok
        verdict = f"<= {target:<4}" + ("" if ok else " MISSED")
    print(f"| {name:<38} | {fmt(median[lib]):>10} | {side:<16} | {fmt(median[base]):>10} "
          f"| {ratio:6.2f} | {verdict:>7} |")
for n in (1000, 1000000):
    lib, plain = median.get(f"Sort/{n}/lib"), median.get(f"Sort/{n}/plain")
    if lib and plain:
        per = n * math.log2(n)
        print(f"Sort of {n}: {lib / per:.2f} ns per n log2 n (plain {plain / per:.2f})")
print(f"{missed} target(s) missed")
EOF
