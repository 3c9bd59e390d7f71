#!/usr/bin/env bash
# Runs every fuzz target in a build folder for a bounded time each, seeded from its corpus in
# fuzz/corpus/NAME (NAME is the target's name without "fuzz_"). A target without seeds is an
# error: fuzzing from nothing finds little in the time CI gives it.
set -euo pipefail
dir=${1:?build folder}
seconds=${2:-20}
corpora="$(cd "$(dirname "$0")/.." && pwd)/fuzz/corpus"
status=0
targets=$(find "$dir/fuzz" -type f -name 'fuzz_*' -perm -u+x | sort)
if [ -z "$targets" ]; then
  echo "fuzz: no fuzz targets under $dir/fuzz" >&2
  exit 1
fi
for target in $targets; do
  name=$(basename "$target")
  seeds="$corpora/${name#fuzz_}"
  if [ -z "$(ls -A "$seeds" 2>/dev/null)" ]; then
    echo "fuzz: $name has no seeds in $seeds" >&2
    status=1
    continue
  fi
  mkdir -p "$dir/corpus/$name"
  echo "fuzz: $name for ${seconds}s from $(ls "$seeds" | wc -l) seeds"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=0 "$dir/corpus/$name" "$seeds" > "$dir/$name.log" 2>&1; then
    echo "fuzz: $name failed; see $dir/$name.log" >&2
    tail -40 "$dir/$name.log" >&2
    status=1
  fi
done
exit $status
