#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it on the demo data. The game runs in its
# data folder; arguments are passed on as its command line ("Scale[150]", "w[1280]", ...).
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" wv1
build="$(cd "${WV_BUILD_DIR:-$root/build}" && pwd)"
cd "$root/demos/wv1/data"
exec "$build/demos/wv1/wv1" "$@"
