#!/bin/sh
# The sprite bench beside the same frame in a general-purpose engine ("love", Debian's
# package), run alternately (ours, peer, ours, peer, ...) so both see the same load.
#   bench/engine/graphics/peer_sprites/compare.sh [build dir] [rounds] [sprites textures run]...
# Defaults: build, 3 rounds, the cases 1000 8 1 and 20000 8 1. Each round runs our case
# (five repetitions, median) and then the peer's (five repetitions, median), once with the C
# allocator's default thresholds and once with the thresholds our renderer sets
# (peer_tuned), and prints microseconds per sprite, wall time and the main thread's CPU.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
rounds=${2:-3}
[ $# -ge 2 ] && shift 2 || shift $#
[ $# -eq 0 ] && set -- 1000 8 1 20000 8 1
bench="$build/bench/engine_graphics_bench"
command -v love >/dev/null || { echo "the peer engine is not installed (package love)"; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
tuned="glibc.malloc.trim_threshold=134217728:glibc.malloc.mmap_threshold=33554432"
uptime
while [ $# -ge 3 ]; do
    sprites=$1 textures=$2 run=$3
    shift 3
    r=0
    while [ "$r" -lt "$rounds" ]; do
        r=$((r + 1))
        "$bench" --benchmark_filter="BM_SpritesEndToEnd/sprites:$sprites/textures:$textures/run:$run/" 2>/dev/null |
            awk -v s="$sprites" -v t="$textures" -v r="$run" '
                /_median/ {
                    for (i = 1; i <= NF; ++i) if ($i ~ /^cpu_ns_per_sprite=/) { c = $i; sub(/.*=/, "", c) }
                    ms = $2; if ($3 == "us") ms /= 1000
                    if (c ~ /k$/) { sub(/k$/, "", c); c *= 1000 }
                }
                /_cv/ { cv = $2 }
                END { printf "ours       sprites=%s textures=%s run=%s us_per_sprite=%.3f cpu_us_per_sprite=%.3f cv=%s%%\n",
                             s, t, r, ms * 1000 / s, c / 1000, cv }'
        timeout 120 love "$here" "$sprites" "$textures" "$run" 2>/dev/null | tail -1 | sed 's/^peer_sprites/peer      /'
        GLIBC_TUNABLES=$tuned timeout 120 love "$here" "$sprites" "$textures" "$run" 2>/dev/null | tail -1 |
            sed 's/^peer_sprites/peer_tuned/'
    done
done
uptime
