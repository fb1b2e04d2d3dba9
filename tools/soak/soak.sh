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
    cd "$root/demos/wv1/data"
    XDG_DATA_HOME="$home" xvfb-run -a -s "-screen 0 1366x768x24" "$build/demos/wv1/wv1" >/dev/null 2>&1 &
    xvfb=$!
    log=""
    for _ in $(seq 1 600); do
        log="$(find "$home" -name '*.log' 2>/dev/null | head -1)"
        if [[ -n "$log" ]] && grep -q "Entering game state menu" "$log"; then break; fi
        sleep 0.1
    done
    [[ -n "$log" ]] && grep -q "Entering game state menu" "$log" || { echo "the menu never came" >&2; exit 1; }
    game="$(pgrep -P "$xvfb" -x wv1)"
    sleep 5  # the menu's music and scene start; the window is then idle
    "$soak" watch "$game" "$minutes" --every "$every" --check || status=1
    kill "$game" 2>/dev/null || true
fi
exit "$status"
