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
xvfb=""
trap '[[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$home"' EXIT
source "$root/bench/demos/wv1/game_at_menu.sh"
game_at_menu "$home"
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
hz="$(getconf CLK_TCK)"
before="$(ticks)"; start="$(date +%s.%N)"
sleep "$seconds"
after="$(ticks)"; end="$(date +%s.%N)"
awk -v t=$((after - before)) -v hz="$hz" -v s="$start" -v e="$end" \
    'BEGIN { printf "idle menu: %.1f %% of one core over %.1f s\n", 100 * t / hz / (e - s), e - s }'
