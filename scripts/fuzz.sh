#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the address and undefined-behaviour
# sanitizers into build-fuzz/ (the harnesses and what they link: no game, tests or benchmarks)
# and runs each target for a while on its seeds in tests/fuzz/corpus/<target>/. The seeds stay
# as they are: what a run adds, and any failing input (crash-*, leak-*, timeout-*, oom-*), goes
# to build-fuzz/fuzz-runs/<target>/ beside the run's log.
#
#   scripts/fuzz.sh [seconds per target, default 30]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
build="$root/build-fuzz"

"$root/scripts/setup.sh"
if [[ ! -f "$build/build.ninja" ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DWV_BUILD_FUZZ=ON -DWV_BUILD_TESTS=OFF -DWV_BUILD_BENCH=OFF
fi
cmake --build "$build" --target fuzz

# Reports name files and lines (clang's runtime looks for the unversioned name only).
if [[ -z "${ASAN_SYMBOLIZER_PATH:-}" && -x /usr/bin/llvm-symbolizer-14 ]]; then
  export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
fi

failed=()
for harness in "$build"/tests/fuzz/*_fuzz; do
  target="$(basename "$harness")"
  seeds="$root/tests/fuzz/corpus/$target"
  run="$build/fuzz-runs/$target"
  rm -rf "$run"
  mkdir -p "$run/found"
  [[ -d "$seeds" ]] || seeds="$run/found"
  echo "fuzz: $target for ${seconds} s"
  # A single input that runs for 25 s is a hang; big pictures may take a few GB to decode.
  if ! "$harness" "$run/found" "$seeds" -max_total_time="$seconds" -timeout=25 \
       -rss_limit_mb=4096 -artifact_prefix="$run/" -print_final_stats=1 >"$run/log" 2>&1; then
    echo "fuzz: $target failed; its log ($run/log) ends:" >&2
    tail -n 60 "$run/log" >&2
    failed+=("$target")
  else
    grep -E '^stat::number_of_executed_runs|^Done' "$run/log" | tr '\n' ' '
    echo
  fi
done

if ((${#failed[@]})); then
  echo "fuzz: failing inputs of ${failed[*]} are in $build/fuzz-runs/" >&2
  exit 1
fi
