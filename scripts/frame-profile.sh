#!/usr/bin/env bash
# Plays `--autoplay 5` on a fresh profile with the frame profile on and prints the performance
# table: peak memory of the whole process, frame medians per state, the worst frames, the
# loading screen's frames, launch to the first interactive screen, and the tween step against
# the figures kept in bench/tween_reference.json.
#
#   scripts/frame-profile.sh [BUILD_DIR]      (default build/release; needs a Release build)
#
# The CSVs and logs stay in $OUT (default /tmp/wt-frame-profile).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/release}"
game="$build/app/wardrobe-tales"
# The tween step comes from the benchmark build (the release preset builds no benchmarks).
bench="${TWEEN_BENCH:-$build/bench/bench_tween_bench}"
[ -x "$bench" ] || bench="$here/build/bench/bench/bench_tween_bench"
out="${OUT:-/tmp/wt-frame-profile}"
[ -x "$game" ] || { echo "no game at $game; build it first" >&2; exit 2; }
rm -rf "$out" && mkdir -p "$out"
run=(--headless --fixed-dt 0.0166667 --seed 7 --window 540x960)

# Peak memory after 60 frames, first launch.
/usr/bin/time -v "$game" "${run[@]}" --data-dir "$out/data60" --frames 60 >"$out/60.out" 2>"$out/60.time" || true
# The whole session, first launch, profiled.
/usr/bin/time -v "$game" "${run[@]}" --data-dir "$out/data" --autoplay 5 --frame-profile "$out/frames.csv" \
    >"$out/autoplay.out" 2>"$out/autoplay.time" || true
tween_json=""
if [ -x "$bench" ]; then
    "$bench" --benchmark_filter='BM_Step100kThreeFloat' --benchmark_format=json --benchmark_min_time=0.5 --benchmark_repetitions=3 \
        >"$out/tween.json" 2>/dev/null && tween_json="$out/tween.json"
fi

python3 - "$out" "$here/bench/tween_reference.json" "$tween_json" <<'PY'
import csv, json, os, re, statistics, sys
out, reference, tween = sys.argv[1], sys.argv[2], sys.argv[3]

def peak_mib(path):
    m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", open(path).read())
    return int(m.group(1)) / 1024 if m else float("nan")

rows = list(csv.DictReader(open(os.path.join(out, "frames.csv"))))
for r in rows:
    r["total"] = float(r["total_ms"]); r["level"] = int(r["level"]); r["rss"] = int(r["rss_kib"]) / 1024
answer = open(os.path.join(out, "autoplay.out")).read().strip().splitlines()
print("autoplay:", (answer[-1] if answer else "(no answer)")[:200])
print()
print("| what | measured |")
print("| --- | --- |")
print(f"| peak memory after 60 frames | {peak_mib(os.path.join(out, '60.time')):.0f} MiB |")
by_level = {}
for r in rows:
    by_level[r["level"]] = max(by_level.get(r["level"], 0), r["rss"])
levels = " / ".join(f"L{k} {v:.0f}" for k, v in sorted(by_level.items()))
growth = ""
if 2 in by_level and 5 in by_level:
    growth = f"; level 2 to 5: {100 * (by_level[5] / by_level[2] - 1):+.1f} %"
print(f"| peak memory over `--autoplay 5` | {peak_mib(os.path.join(out, 'autoplay.time')):.0f} MiB (resident per level, MiB: {levels}{growth}) |")
loading = [r for r in rows if r["state"] == "loading" or r["state"].startswith("scene ")]
if loading:
    worst = max(loading, key=lambda r: r["total"])
    over = sum(1 for r in loading if r["total"] > 50)
    first = ", ".join(f"{r['total']:.0f}" for r in loading[:5])
    print(f"| the loading screen | {len(loading)} frames, {over} over 50 ms, worst {worst['total']:.0f} ms (frame {worst['frame']}); first frames {first} ms |")
home = next((r for r in rows if r["state"] in ("home", "doll selection")), None)
if home:
    work = sum(r["total"] for r in rows if int(r["frame"]) < int(home["frame"]))
    print(f"| launch to the first screen (doll selection or home), first launch | {float(home['clock_ms']) / 1000:.2f} s on the clock, {work / 1000:.2f} s of frame work |")
states = {}
for r in rows:
    states.setdefault(r["state"], []).append(r["total"])
med = ", ".join(f"{s} {statistics.median(v):.1f}" for s, v in sorted(states.items(), key=lambda kv: -len(kv[1])))
print(f"| frame at 540 x 960 (software), median ms by state | {med} |")
worst = sorted(rows, key=lambda r: -r["total"])[:6]
print("| worst single frames | " + ", ".join(f"{r['total']:.0f} ms ({r['state']}, frame {r['frame']})" for r in worst) + " |")
if tween:
    ref = json.load(open(reference))
    now = {b["run_name"]: b["real_time"] for b in json.load(open(tween))["benchmarks"] if b.get("aggregate_name") == "median"}
    goals = ref.get("goal_factors", {})
    parts = []
    for name, label in (("BM_Step100kThreeFloat/ease:2", "out-sine"), ("BM_Step100kThreeFloat/ease:5", "out-quad")):
        if name in now and name in ref["figures_us"]:
            ratio = now[name] / ref['figures_us'][name]
            goal = f"; goal ≤ {goals[name]:.2f}, {'met' if ratio <= goals[name] else 'not met'}" if name in goals else ""
            parts.append(f"{label} {ratio:.2f} ({now[name]:.0f} µs vs {ref['figures_us'][name]:.0f}{goal})")
    print(f"| tween step, 100k three-float tweens, this build ÷ {ref['label']} | {', '.join(parts)} |")
else:
    print("| tween step | no benchmark build (cmake --preset benchmark; build/bench) |")
print()
print("phase medians (ms) by state:")
phases = [k for k in rows[0] if k.endswith("_ms") and k not in ("total_ms", "clock_ms")]
for s in sorted(states, key=lambda s: -len(states[s])):
    rs = [r for r in rows if r["state"] == s]
    print(f"  {s:16s} n={len(rs):5d} " + " ".join(f"{p[:-3]}={statistics.median(float(r[p]) for r in rs):.2f}" for p in phases))
PY
