#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it on the demo data.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" wv1
exec "${WV_BUILD_DIR:-$root/build}/demos/wv1/wv1" "$@"
