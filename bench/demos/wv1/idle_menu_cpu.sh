#!/usr/bin/env bash
# The game's processor use at the idle main menu: starts the built game on a virtual X
# server with a fresh home folder, waits until the menu is entered and has settled, then
# reads the process's user and system time over a window of seconds. Prints the share of
# one core. Usage: bench/demos/wv1/idle_menu_cpu.sh [build dir] [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
seconds="${2:-20}"
home="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$home"' EXIT
cd "$root/demos/wv1/data"
XDG_DATA_HOME="$home" xvfb-run -a -s "-screen 0 1366x768x24" "$build/demos/wv1/wv1" >/dev/null 2>&1 &
pid=$!
log=""
for _ in $(seq 1 600); do
    log="$(find "$home" -name '*.log' 2>/dev/null | head -1)"
    if [[ -n "$log" ]] && grep -q "Entering game state menu" "$log"; then break; fi
    sleep 0.1
done
[[ -n "$log" ]] && grep -q "Entering game state menu" "$log" || { echo "the menu never came" >&2; exit 1; }
game="$(pgrep -P "$(pgrep -f -n "xvfb-run.*wv1" || echo 0)" -f "demos/wv1/wv1" || pgrep -f -n "$build/demos/wv1/wv1")"
sleep 5  # the menu's music and scene start; the window is then idle
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
hz="$(getconf CLK_TCK)"
before="$(ticks)"; start="$(date +%s.%N)"
sleep "$seconds"
after="$(ticks)"; end="$(date +%s.%N)"
awk -v t=$((after - before)) -v hz="$hz" -v s="$start" -v e="$end" \
    'BEGIN { printf "idle menu: %.1f %% of one core over %.1f s\n", 100 * t / hz / (e - s), e - s }'
