#!/usr/bin/env bash
# The engine's performance figures side by side in one run (release build):
#   - the peer workload (bench/peer) on the game's engine and on the peer engine
#     (bench/peer/godot on godot3-server), with their ratio and their event counts;
#   - the like-for-like physics case (bench/physics): our physics pass against raw Box2D
#     with the same bodies, with their ratio and their contact counts;
#   - a shipped world level's frame with everything live (bench/world), one per world.
# Each figure is the median of the runs, next to what the engine is meant to reach. Fails
# when the two sides of a comparison count different events; a figure that misses its
# target is reported as missed (the machine's load moves them), not failed.
#
#   bash scripts/bench_peer.sh [runs]     # runs: how many times each figure runs (default 3)
#
# The peer engine is installed by scripts/install_peer.sh when it is missing; where it cannot
# be installed, its side is reported absent and skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-3}"

peer_bin=godot3-server
if ! command -v "$peer_bin" >/dev/null 2>&1; then
  bash scripts/install_peer.sh || true
fi
command -v "$peer_bin" >/dev/null 2>&1 || peer_bin=""

benches=(peer/peer_workload_bench physics/physics_bench world/world_frame_bench)
missing=()
for b in "${benches[@]}"; do
  [ -x "build/release/bench/$b" ] || missing+=("$(basename "$b")")
done
if [ ${#missing[@]} -gt 0 ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j 3 --target "${missing[@]}"
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The peer keeps its user data under HOME; give it a folder of its own.
mkdir -p "$scratch/home"

python3 - "$runs" "$scratch" "$peer_bin" <<'PY'
import json, os, re, statistics, subprocess, sys

runs, scratch, peer_bin = int(sys.argv[1]), sys.argv[2], sys.argv[3]
KEYS = ("ray_hits", "jumps", "trigger_enters")
# What the issue measured for today's engine on this workload, and what the engine must reach.
BEFORE_STEP_US = (66.0, 73.0)
TARGET_STEP_SHARE, TARGET_PEER_RATIO, TARGET_BOX2D_RATIO, TARGET_FRAME_US = 0.8, 6.0, 1.3, 100.0
WORLDS = ("underground", "canyon", "jungle", "spaceship")

def measured(cmd, env=None):
    """Runs cmd; returns its output, CPU seconds and peak memory (MB), of that process alone."""
    path = os.path.join(scratch, "out.txt")
    with open(path, "w") as out:
        child = subprocess.Popen(cmd, env=env, stdout=out, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
    with open(path) as out:
        text = out.read()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"bench_peer: {cmd[0]} failed:\n{text}")
    return text, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0

def benchmarks(binary, filter_, min_time):
    out, cpu, rss = measured([f"build/release/bench/{binary}", f"--benchmark_filter={filter_}",
                              "--benchmark_repetitions=1", f"--benchmark_min_time={min_time}",
                              "--benchmark_format=json"])
    found = json.loads(out)["benchmarks"] if out.strip() else []
    for b in found:
        if b.get("error_occurred"):
            sys.exit(f"bench_peer: {b['name']} failed: " + b.get("error_message", "?"))
    if not found:
        sys.exit(f"bench_peer: {binary} ran no benchmark matching {filter_}")
    return found, cpu, rss

def ours():
    (bench,), cpu, rss = benchmarks("peer/peer_workload_bench", "^BM_PeerWorkload", 0.01)
    return {"step_us": bench["step_us"], "step_cpu_us": bench["step_cpu_us"], **{k: int(bench[k]) for k in KEYS},
            "cpu_s": cpu, "rss_mb": rss}

def peer():
    env = dict(os.environ, HOME=os.path.join(scratch, "home"), LC_ALL="C.UTF-8")
    out, cpu, rss = measured([peer_bin, "--path", "bench/peer/godot", "-s", "res://workload.gd",
                              "--fixed-fps", "50"], env)
    line = next((l for l in out.splitlines() if l.startswith("peer ")), None)
    if line is None:
        sys.exit("bench_peer: the peer printed no result:\n" + out)
    fields = dict(re.findall(r"(\w+)=([\d.]+)", line))
    return {"step_us": float(fields["step_us"]), **{k: int(fields[k]) for k in KEYS}, "cpu_s": cpu, "rss_mb": rss}

def physics():
    (bench,), _, _ = benchmarks("physics/physics_bench", "^BM_EngineOverRawBox2D$", 0.5)
    return {"engine_us": bench["engine_us"], "box2d_us": bench["box2d_us"], "ratio": bench["ratio"],
            "engine_contacts": int(bench["engine_contacts"]), "box2d_contacts": int(bench["box2d_contacts"]),
            "steps_apart": int(bench["steps_apart"]), "box2d_step_us": bench["box2d_step_us"],
            "box2d_own_contacts": int(bench["box2d_own_contacts"])}

def world():
    found, _, _ = benchmarks("world/world_frame_bench", "^BM_WorldLevelFrame/", 0.3)
    out = {}
    for b in found:
        name = b["name"].split("/")[1]
        out[name] = {"real_us": b["real_time"], "cpu_us": b["cpu_us"], "ended_early": b["ended_early"]}
    return out

# Alternate the figures so that a busy machine slows them alike.
results = {"ours": [], "peer": [], "physics": [], "world": []}
for _ in range(runs):
    results["ours"].append(ours())
    if peer_bin:
        results["peer"].append(peer())
    results["physics"].append(physics())
    results["world"].append(world())

def median(rows, key):
    return statistics.median(r[key] for r in rows)

def verdict(ok):
    return "met" if ok else "MISSED"

drift = []
def same(label, values):
    if len(set(values)) != 1:
        drift.append(f"{label}: {sorted(set(values))}")

print(f"Median of {runs} run(s) each, release build, this machine (load average "
      f"{os.getloadavg()[0]:.1f} on {os.cpu_count()} cores at the end).\n")

o = results["ours"]
ours_step = median(o, "step_us")
print("Peer workload: 3,000 steps at 50 Hz, headless")
print(f"{'':22}{'ours':>12}{'peer':>12}{'peer/ours':>12}")
if peer_bin:
    p = results["peer"]
    rows = [("step (us)", "step_us", ".1f"), ("process CPU (s)", "cpu_s", ".2f"), ("peak memory (MB)", "rss_mb", ".1f")]
    for label, key, fmt in rows:
        a, b = median(o, key), median(p, key)
        print(f"{label:22}{a:12{fmt}}{b:12{fmt}}{b / a:12.2f}")
else:
    for label, key, fmt in (("step (us)", "step_us", ".1f"), ("process CPU (s)", "cpu_s", ".2f"),
                            ("peak memory (MB)", "rss_mb", ".1f")):
        print(f"{label:22}{median(o, key):12{fmt}}{'absent':>12}")
print(f"{'  ours on CPU (us)':22}{median(o, 'step_cpu_us'):12.1f}")
for k in KEYS:
    counts = [r[k] for r in o] + [r[k] for r in results["peer"]]
    same(k, counts)
    print(f"{k:22}{o[0][k]:12d}{results['peer'][0][k] if peer_bin else 'absent':>12}")
limit = TARGET_STEP_SHARE * BEFORE_STEP_US[0]
print(f"  target: step <= {TARGET_STEP_SHARE} x the {BEFORE_STEP_US[0]:.0f}-{BEFORE_STEP_US[1]:.0f} us measured before "
      f"({limit:.1f} us): {verdict(ours_step <= limit)}")
if peer_bin:
    ratio = median(results["peer"], "step_us") / ours_step
    print(f"  target: peer/ours >= {TARGET_PEER_RATIO:.0f}: {verdict(ratio >= TARGET_PEER_RATIO)}")
else:
    print("  the peer engine (godot3-server) is absent and could not be installed here: its side is skipped, "
          "and the ratio is not measured")

ph = results["physics"]
print("\nPhysics pass, like for like: the same bodies and moves through our physics world and raw Box2D")
print(f"{'':22}{'ours':>12}{'box2d':>12}{'ours/box2d':>12}")
print(f"{'step on CPU (us)':22}{median(ph, 'engine_us'):12.1f}{median(ph, 'box2d_us'):12.1f}{median(ph, 'ratio'):12.2f}")
# Each run stops at its own step, so the two sides are compared within a run, after every step.
for r in ph:
    if r["engine_contacts"] != r["box2d_contacts"] or r["steps_apart"]:
        drift.append(f"contacts: ours {r['engine_contacts']}, box2d {r['box2d_contacts']}, "
                     f"apart after {r['steps_apart']} steps")
print(f"{'contacts, last step':22}{ph[0]['engine_contacts']:12d}{ph[0]['box2d_contacts']:12d}")
print(f"  target: ours/box2d <= {TARGET_BOX2D_RATIO}: {verdict(median(ph, 'ratio') <= TARGET_BOX2D_RATIO)}")
step_alone = median(ph, "box2d_step_us")
print(f"{'  box2d step alone':22}{'':12}{step_alone:12.1f}{median(ph, 'engine_us') / step_alone:12.2f}"
      f"   (its own {ph[0]['box2d_own_contacts']} contacts: no kinematic body meets the tiles)")

w = results["world"]
print("\nA shipped world level's frame with everything live, headless")
print(f"{'':22}{'real (us)':>12}{'CPU (us)':>12}{'left early':>12}")
for name in WORLDS:
    rows = [r[name] for r in w if name in r]
    if len(rows) != len(w):
        sys.exit(f"bench_peer: the world bench measured no {name} level")
    real = median(rows, "real_us")
    print(f"{name:22}{real:12.1f}{median(rows, 'cpu_us'):12.1f}{median(rows, 'ended_early'):12.2f}"
          f"   target < {TARGET_FRAME_US:.0f} us: {verdict(real < TARGET_FRAME_US)}")

if drift:
    sys.exit("bench_peer: the two sides counted different events: " + "; ".join(drift))
PY
