#!/usr/bin/env bash
# Runs the peer workload on the game's engine (bench/peer, release build) and on the peer
# engine (bench/peer/godot on godot3-server), prints the figures side by side with their
# ratio, and fails when the two sides count different ray hits, jumps or trigger enters.
#
#   bash scripts/bench_peer.sh [runs]     # runs: how many times each side runs (default 3)
#
# The peer engine is installed by scripts/install_peer.sh when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-3}"

command -v godot3-server >/dev/null 2>&1 || bash scripts/install_peer.sh
if [ ! -x build/release/bench/peer/peer_workload_bench ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j 4 --target peer_workload_bench
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The peer keeps its user data under HOME; give it a folder of its own.
mkdir -p "$scratch/home"

python3 - "$runs" "$scratch" <<'PY'
import json, os, re, subprocess, sys

runs, scratch = int(sys.argv[1]), sys.argv[2]
KEYS = ("ray_hits", "jumps", "trigger_enters")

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

def ours():
    out, cpu, rss = measured(["build/release/bench/peer/peer_workload_bench",
                                    "--benchmark_filter=BM_PeerWorkload", "--benchmark_repetitions=1",
                                    "--benchmark_min_time=0.01", "--benchmark_format=json"])
    bench = json.loads(out)["benchmarks"][0]
    if bench.get("error_occurred"):
        sys.exit("bench_peer: our side failed: " + bench.get("error_message", "?"))
    return {"step_us": bench["step_us"], "step_cpu_us": bench["step_cpu_us"], **{k: int(bench[k]) for k in KEYS},
            "cpu_s": cpu, "rss_mb": rss}

def peer():
    env = dict(os.environ, HOME=os.path.join(scratch, "home"), LC_ALL="C.UTF-8")
    out, cpu, rss = measured(["godot3-server", "--path", "bench/peer/godot", "-s", "res://workload.gd",
                                    "--fixed-fps", "50"], env)
    line = next((l for l in out.splitlines() if l.startswith("peer ")), None)
    if line is None:
        sys.exit("bench_peer: the peer printed no result:\n" + out)
    fields = dict(re.findall(r"(\w+)=([\d.]+)", line))
    return {"step_us": float(fields["step_us"]), **{k: int(fields[k]) for k in KEYS}, "cpu_s": cpu, "rss_mb": rss}

# Alternate the two sides so that a busy machine slows both alike; keep each side's best.
results = {"ours": [], "peer": []}
for _ in range(runs):
    results["ours"].append(ours())
    results["peer"].append(peer())

def best(side):
    return min(results[side], key=lambda r: r["step_us"])

a, b = best("ours"), best("peer")
print(f"{'':18}{'ours':>12}{'peer':>12}{'peer/ours':>12}")
print(f"{'step (us)':18}{a['step_us']:12.1f}{b['step_us']:12.1f}{b['step_us'] / a['step_us']:12.2f}")
print(f"{'  ours on CPU (us)':18}{a['step_cpu_us']:12.1f}")
print(f"{'process CPU (s)':18}{a['cpu_s']:12.2f}{b['cpu_s']:12.2f}{b['cpu_s'] / a['cpu_s']:12.2f}")
print(f"{'peak memory (MB)':18}{a['rss_mb']:12.1f}{b['rss_mb']:12.1f}{b['rss_mb'] / a['rss_mb']:12.2f}")
drift = []
for k in KEYS:
    print(f"{k:18}{a[k]:12d}{b[k]:12d}")
    values = {r[k] for side in results.values() for r in side}
    if len(values) != 1:
        drift.append(f"{k}: {sorted(values)}")
if drift:
    sys.exit("bench_peer: the two sides counted different events: " + "; ".join(drift))
PY
