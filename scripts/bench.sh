#!/usr/bin/env bash
# Builds and runs the benchmarks; each prints its figures as ratios against a floor measured in
# the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
bash scripts/build.sh
shopt -s nullglob
benches=(build/bin/bench_*)
if [ ${#benches[@]} -eq 0 ]; then
  echo "no benchmarks built yet"
  exit 0
fi
for b in "${benches[@]}"; do "$b"; done
