#!/usr/bin/env bash
# Runs every test executable of a build in shuffled order with seeds 1 to 5, to find tests that
# pass only after (or before) some other test: state one test leaves behind in a registry,
# cache, hook or flag that the next one reads. Not part of CI; run it after adding tests.
#
#   scripts/shuffle-tests.sh [--with-process] [--jobs N] [--seeds "1 2 3 4 5"] [build folder]
#
# The game's process tests (each starts the game on an Xvfb server and plays in real time, and
# shares no state with the tests around it) are left out unless --with-process is given.
# A failing run keeps its output in <build>/shuffle-runs/<suite>-seed<N>.log; the summary
# lists each failing suite, seed and test. Exits non-zero when any run failed.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs=3
seeds="1 2 3 4 5"
with_process=0
build="$root/build"
while [[ $# -gt 0 ]]; do
  case "$1" in
    --with-process) with_process=1 ;;
    --jobs) jobs="$2"; shift ;;
    --seeds) seeds="$2"; shift ;;
    *) build="$1" ;;
  esac
  shift
done

# The game's process-test groups, each starting the game as a process of its own.
process_groups="Wv1Process Wv1Developer Wv1DisplayLost Wv1OnXServer Wv1FirstStart Wv1PauseMenu
                Wv1PlayDay Wv1SavedDay Wv1Showcase Wv1Trophies"
filter="*"
if [[ $with_process -eq 0 ]]; then
  filter="*-$(for g in $process_groups; do printf '%s.*:' "$g"; done)"
  filter="${filter%:}"
fi

export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
runs="$build/shuffle-runs"
rm -rf "$runs"
mkdir -p "$runs"

# Every gtest executable of the build (flow_exit_order is a plain program with arguments).
suites=()
for exe in "$build"/tests/*_tests; do
  [[ -x "$exe" ]] && suites+=("$exe")
done
if [[ ${#suites[@]} -eq 0 ]]; then
  echo "no test executables in $build/tests: build first" >&2
  exit 2
fi

run_one() {  # <executable> <seed> <filter> <runs folder>
  local log
  log="$4/$(basename "$1")-seed$2.log"
  if "$1" --gtest_shuffle --gtest_random_seed="$2" --gtest_filter="$3" >"$log" 2>&1; then
    rm -f "$log"
  else
    echo "FAILED $(basename "$1") seed $2"
  fi
}
export -f run_one

for exe in "${suites[@]}"; do
  for seed in $seeds; do
    printf '%s\0%s\0%s\0%s\0' "$exe" "$seed" "$filter" "$runs"
  done
done | xargs -0 -n 4 -P "$jobs" bash -c 'run_one "$@"' _

failed=0
for log in "$runs"/*.log; do
  [[ -e "$log" ]] || continue
  failed=1
  echo "== $(basename "$log" .log)"
  grep -E '^\[  FAILED  \] [A-Za-z0-9_/.]+' "$log" | grep -v ' listed below' | sort -u
  tail -n 3 "$log" | grep -qE 'PASSED|FAILED TEST' || echo "   (ended abnormally; see $log)"
done
if [[ $failed -eq 0 ]]; then
  echo "all ${#suites[@]} suites pass shuffled with seeds $seeds"
fi
exit $failed
