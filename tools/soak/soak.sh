#!/usr/bin/env bash
# The memory soak: the game's resident memory over many days and at its idle main menu.
#   tools/soak/soak.sh [build dir] [days] [menu minutes] [sample seconds]
# Days: wv1_soak plays them headless in its own process (offscreen window, the level drawn
# every fourth step) and prints resident memory after each day. Menu: the built game starts
# on a virtual X server (1366 x 768 x 24) with a fresh home folder, as a player runs it; once
# the menu is entered its resident memory is printed every sample period (default 60 s).
# Each part fails when memory after its first sample climbs more than 4 MB above it. Runs for
# minutes: a tool to run by hand, never a CI test. Days or minutes of 0 skip that part.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
days="${2:-20}"
minutes="${3:-10}"
every="${4:-60}"
soak="$build/bench/wv1_soak"
status=0

if (( days > 0 )); then
    echo "== $days days, headless"
    "$soak" days "$days" --check || status=1
fi

if (( minutes > 0 )); then
    echo "== $minutes minutes at the idle menu"
    home="$(mktemp -d)"
    xvfb=""
    trap '[[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$home"' EXIT
    source "$root/bench/demos/wv1/game_at_menu.sh"
    game_at_menu "$home"
    "$soak" watch "$game" "$minutes" --every "$every" --check || status=1
    kill "$game" 2>/dev/null || true
fi
exit "$status"
