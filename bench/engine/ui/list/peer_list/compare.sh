#!/bin/sh
# The list bench beside the same table in a general-purpose engine ("love", Debian's
# package), run alternately (ours, peer, ours, peer, ...) so both see the same load.
#   bench/engine/ui/list/peer_list/compare.sh [build dir] [rounds]
# Defaults: build, 3 rounds. Each round runs BM_ListTableFrame (five repetitions, median)
# and then the peer (five repetitions, median) with as many rows drawn as the bench reports,
# and prints microseconds of the main thread's CPU per visible row: ours for the engine's
# part of the frame and for the whole frame, the peer's for the whole frame, the ratio of
# the whole frames (ours / peer), and both frames' wall time.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
rounds=${2:-3}
bench="$build/bench/engine_ui_list_bench"
[ -x "$bench" ] || { echo "no $bench (build the target engine_ui_list_bench)"; exit 1; }
command -v love >/dev/null || { echo "the peer engine is not installed (package love)"; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# The counter's value as a plain number (the bench prints 1.2k for 1200).
counter() {
    printf '%s\n' "$1" | awk -v name="$2" '{
        for (i = 1; i <= NF; ++i) if (index($i, name "=") == 1) { v = substr($i, length(name) + 2) }
        if (v ~ /k$/) { sub(/k$/, "", v); v *= 1000 }
        print v + 0 }'
}
uptime
printf '%-6s %12s %12s %12s %8s %14s %14s\n' round ours_engine ours_frame peer_frame ratio ours_wall_us peer_wall_us
r=0
while [ "$r" -lt "$rounds" ]; do
    r=$((r + 1))
    ours=$("$bench" --benchmark_filter='BM_ListTableFrame/' 2>/dev/null | grep '_median' || true)
    [ -n "$ours" ] || { echo "the list bench gave no median"; exit 1; }
    rows=$(counter "$ours" visible_rows)
    engine=$(counter "$ours" us_per_visible_row)
    frame=$(counter "$ours" frame_cpu_us_per_visible_row)
    ourWall=$(counter "$ours" frame_wall_us)
    peer=$(timeout 120 love "$here" "$rows" 2>/dev/null | tail -1)
    peerFrame=$(counter "$peer" us_per_visible_row)
    peerWall=$(counter "$peer" frame_wall_us)
    awk -v r="$r" -v e="$engine" -v f="$frame" -v p="$peerFrame" -v ow="$ourWall" -v pw="$peerWall" 'BEGIN {
        printf "%-6d %12.2f %12.2f %12.2f %8.2f %14.1f %14.1f\n", r, e, f, p, (p > 0 ? f / p : 0), ow, pw }'
done
echo "(us of main-thread CPU per visible row; ratio = ours_frame / peer_frame)"
uptime
