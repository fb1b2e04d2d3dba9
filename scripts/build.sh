#!/usr/bin/env bash
# Configures (once) and builds the project into build/. Arguments are build targets.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${WV_BUILD_DIR:-$root/build}"
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja
fi
if (($#)); then
  cmake --build "$build" --target "$@"
else
  cmake --build "$build"
fi
