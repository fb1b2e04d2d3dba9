#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
# Every include follows the layer table before any test runs.
"$root/scripts/check-layers.sh"
# Tests render through Mesa without a display and play sound into a dummy device.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# A test that hangs fails after the timeout instead of stalling the run (the build gives
# each test its own limit; this is the default for any test without one).
ctest --test-dir "${WV_BUILD_DIR:-$root/build}" -j"$(nproc)" --output-on-failure --timeout 600
