#!/usr/bin/env bash
# Resident memory at the idle main menu beside a general-purpose engine ("love", Debian's
# package) on the same virtual X server size (1366 x 768): the peer's empty game and the
# peer's game drawing one full-screen picture (the demo's shop background) every frame, the
# yardsticks of what a window, the software renderer and one drawn picture cost on this
# machine. Rounds alternate (game, empty, picture, game, ...); each process is read 5 s after
# it settles (the game: its menu entered; the peer: its first frames). Prints each reading
# and the medians with the ratios.
# Usage: bench/demos/wv1/menu_memory_beside_peer.sh [build dir] [rounds]
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
rounds="${2:-3}"
command -v love >/dev/null || { echo "the peer engine is not installed (package love)"; exit 1; }
work="$(mktemp -d)"
xvfb=""
trap '[[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$work"' EXIT
source "$root/bench/demos/wv1/game_at_menu.sh"

mkdir -p "$work/empty" "$work/picture"
for game in empty picture; do
    echo 'function love.conf(t) t.window.width = 1366; t.window.height = 768 end' >"$work/$game/conf.lua"
done
echo '' >"$work/empty/main.lua"
cp "$root/demos/wv1/data/ui_img/level/demo_01_bg.png" "$work/picture/picture.png"
cat >"$work/picture/main.lua" <<'EOF'
local picture
function love.load() picture = love.graphics.newImage("picture.png") end
function love.draw() love.graphics.draw(picture, 0, 0) end
EOF

rss_mb() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

# The peer's game $1 on its own virtual X server: `peer_rss`, its resident memory once it has
# drawn for 5 s.
peer_mb() {
    (exec xvfb-run -a -s "-screen 0 1366x768x24" love "$work/$1" >/dev/null 2>&1) &
    xvfb=$!
    local peer=""
    for _ in $(seq 1 100); do
        peer="$(pgrep -f "^love $work/$1\$" || true)"
        [[ -n "$peer" ]] && break
        sleep 0.1
    done
    sleep 5
    peer_rss="$(rss_mb "$peer")"
    kill -9 "$peer"  # it does not end on SIGTERM
    wait "$xvfb" 2>/dev/null || true
    xvfb=""
}

games=() empties=() pictures=()
for r in $(seq 1 "$rounds"); do
    home="$work/home$r"
    mkdir -p "$home"
    game_at_menu "$home"
    games+=("$(rss_mb "$game")")
    kill "$game"
    wait "$xvfb" 2>/dev/null || true
    xvfb=""
    peer_mb empty
    empties+=("$peer_rss")
    peer_mb picture
    pictures+=("$peer_rss")
    echo "round $r: game at the menu ${games[-1]} MB, peer's empty game ${empties[-1]} MB, peer drawing a picture ${pictures[-1]} MB"
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
g="$(median "${games[@]}")" e="$(median "${empties[@]}")" p="$(median "${pictures[@]}")"
awk -v g="$g" -v e="$e" -v p="$p" 'BEGIN {
    printf "medians: game %.1f MB, peer empty %.1f MB, peer picture %.1f MB; game/empty %.2f, game/picture %.2f\n",
           g, e, p, g / e, g / p }'
