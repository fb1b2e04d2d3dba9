#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it on the demo data. The game runs in its
# data folder; arguments are passed on as its command line ('Scale[150]', 'w[1280]', ...;
# quote them, the shell reads brackets as patterns).
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
data="$root/demos/wv1/data"
# What the game needs at its start is checked before the long set-up and build: a display
# to open its window on, and the demo data it plays.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
    echo "run.sh: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
    echo "Start it from a graphical desktop (or under a virtual X server: xvfb-run -a ./run.sh)." >&2
    exit 1
fi
if [[ ! -f "$data/infos/stages.lua" ]]; then
    echo "run.sh: the demo data folder $data is missing or incomplete." >&2
    exit 1
fi
"$root/scripts/setup.sh"
"$root/scripts/build.sh" wv1
build="$(cd "${WV_BUILD_DIR:-$root/build}" && pwd)"
cd "$data"
exec "$build/demos/wv1/wv1" "$@"
