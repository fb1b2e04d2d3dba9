#!/usr/bin/env bash
# The layer check on small trees of its own: a tree that follows the table passes, and each
# planted include fails with its file, line and rule.
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# A tree that follows the table: every kind of allowed include once.
make_clean_tree() {
    local tree="$1"
    mkdir -p "$tree"/{platform/base,platform/gpu,platform/window,platform/shader,platform/net,engine/core/log,engine/graphics/dx9,engine/graphics/images}
    mkdir -p "$tree"/engine/graphics/window/sdl
    mkdir -p "$tree"/{engine/text/fonts,engine/ui/widget,engine/gameflow/app,engine/gameflow/flow,engine/audio/device,engine/audio/manager}
    mkdir -p "$tree"/{wvh/data,wvh/level,demos/wv1/devtools}
    printf '#pragma once\n#include <cstdint>\n' >"$tree/platform/base/utf.h"
    printf '#include "platform/base/utf.h"\n#include <SDL.h>\n' >"$tree/platform/window/window.cpp"
    printf '#include "platform/window/window.h"\n#include <GL/gl.h>\n' >"$tree/platform/gpu/gl_device.cpp"
    printf '#include "platform/gpu/gpu_device.h"\n' >"$tree/platform/shader/compiler.cpp"
    printf '#include "platform/base/report.h"\n#include <curl/curl.h>\n#include <openssl/evp.h>\n' \
        >"$tree/platform/net/curl_library.cpp"
    printf '#include "platform/base/utf.h"\n#include <zlib.h>\n' >"$tree/engine/core/log/logger.cpp"
    printf '#include "engine/core/log/logger.h"\n' >"$tree/engine/graphics/images/image.cpp"
    printf '#include "platform/gpu/gpu_device.h"\n#include "engine/graphics/images/image.h"\n' \
        >"$tree/engine/graphics/dx9/dx9_graphics.cpp"
    printf '#include "engine/graphics/window/window_handler.h"\n#include "platform/window/window.h"\n' \
        >"$tree/engine/graphics/window/sdl/window_handler_win32.cpp"
    printf '#include "engine/graphics/graphics.h"\n#include <ft2build.h>\n' >"$tree/engine/text/fonts/font.cpp"
    printf '#include "platform/audio/mixer.h"\n' >"$tree/engine/audio/device/bass_audio.cpp"
    printf '#include "engine/audio/audio.h"\n' >"$tree/engine/audio/manager/audio_manager.cpp"
    printf '#include "engine/text/fonts/font.h"\n#include "platform/window/virtual_key_codes.h"\n' \
        >"$tree/engine/ui/widget/widget.cpp"
    printf '#include "engine/ui/widget/widget.h"\n#include "platform/window/window.h"\n' \
        >"$tree/engine/gameflow/flow/game_state.cpp"
    printf '#include "engine/gameflow/flow/game_state.h"\n#include "engine/graphics/dx9/dx9_graphics.h"\n' \
        >"$tree/engine/gameflow/app/app_renderer.cpp"
    printf '#include "engine/gameflow/flow/game_state.h"\n' >"$tree/engine/gameflow/app/game_app.cpp"
    printf '#include "engine/graphics/window/sdl/window_app_hooks.h"\n' >"$tree/engine/gameflow/app/app_window_hooks.h"
    printf '#include "wvh/data/info.h"\n#include "engine/ui/widget/widget.h"\n' >"$tree/wvh/level/level.cpp"
    printf '#include "wvh/level/level.h"\n#include "engine/gameflow/app/game_app.h"\n' >"$tree/demos/wv1/main.cpp"
    printf '#include "demos/wv1/devtools/wv1_devtools.h"\n' >>"$tree/demos/wv1/main.cpp"
    printf '#include "demos/wv1/devtools/wv1_lists.h"\n#include "demos/wv1/main_menu.h"\n' \
        >"$tree/demos/wv1/devtools/wv1_devtools.cpp"
}

clean="$work/clean"
make_clean_tree "$clean"
if ! output="$("$script" "$clean" 2>&1)"; then
    fail "a tree that follows the table was refused: $output"
fi

# Each case: the file to plant into (created or appended), the include line, the rule's words.
cases=(
    "platform/gpu/gl_device.cpp|#include \"engine/core/log/logger.h\"|platform/ includes no engine"
    "platform/window/window.cpp|#include \"platform/gpu/gpu_device.h\"|may include only itself"
    "engine/core/log/logger.cpp|#include \"engine/graphics/graphics.h\"|engine/core may not include engine/graphics"
    "engine/core/log/logger.cpp|#include \"platform/window/window.h\"|engine/core includes no platform folder"
    "engine/graphics/images/image.cpp|#include \"engine/text/fonts/font.h\"|engine/graphics may not include engine/text"
    "engine/graphics/images/image.cpp|#include \"engine/graphics/dx9/dx9_graphics.h\"|graphics backend (dx9/)"
    "engine/graphics/images/image.cpp|#include \"platform/gpu/gpu_device.h\"|only from its backend folder"
    "engine/graphics/window/window_handler.cpp|#include \"engine/graphics/window/sdl/window_handler_win32.h\"|window backend (window/sdl/)"
    "engine/gameflow/flow/game_state.cpp|#include \"engine/graphics/window/sdl/window_handler_win32.h\"|window backend (window/sdl/)"
    "engine/graphics/window/window_handler.cpp|#include \"platform/window/window.h\"|only from its backend folder"
    "engine/text/fonts/font.cpp|#include \"engine/ui/widget/widget.h\"|engine/text may not include engine/ui"
    "engine/text/fonts/font.cpp|#include \"platform/gpu/gpu_device.h\"|text includes no platform folder"
    "engine/audio/manager/audio_manager.cpp|#include \"engine/audio/device/bass_audio.h\"|audio backend (device/)"
    "engine/ui/widget/widget.cpp|#include \"engine/gameflow/flow/game_state.h\"|engine/ui may not include engine/gameflow"
    "engine/ui/widget/widget.cpp|#include \"platform/window/window.h\"|key codes"
    "engine/gameflow/flow/game_state.cpp|#include \"engine/gameflow/app/game_app.h\"|app/ is the top of gameflow"
    "engine/gameflow/flow/game_state.cpp|#include <SDL.h>|only platform/ includes SDL"
    "engine/graphics/images/image.cpp|#include <GL/gl.h>|only platform/ includes SDL"
    "engine/gameflow/flow/game_state.cpp|#include <curl/curl.h>|only platform/ includes SDL"
    "engine/gameflow/flow/game_state.cpp|#include <openssl/evp.h>|only platform/ includes SDL"
    "wvh/data/info.cpp|#include \"wvh/level/level.h\"|wvh/data may not include wvh/level"
    "engine/ui/widget/widget.cpp|#include \"wvh/data/info.h\"|engine includes no framework"
    "demos/wv1/main.cpp|#include \"platform/window/window.h\"|the game reaches the platform only through the engine"
    "demos/wv1/game/state.cpp|#include \"demos/wv1/devtools/wv1_lists.h\"|only through its entry point"
)

index=0
for entry in "${cases[@]}"; do
    IFS='|' read -r file include rule <<<"$entry"
    index=$((index + 1))
    tree="$work/case$index"
    make_clean_tree "$tree"
    mkdir -p "$(dirname "$tree/$file")"
    echo "$include" >>"$tree/$file"
    line="$(wc -l <"$tree/$file")"
    output="$("$script" "$tree" 2>&1)"
    status=$?
    if ((status != 1)); then
        fail "$file: '$include' was not refused (exit $status)"
    elif [[ "$output" != *"$file:$line: "*"$rule"* ]]; then
        fail "$file: '$include' refused without its file, line and rule: $output"
    fi
done

# A folder the table does not know is refused by name, empty or holding sources.
unknown_folders=(
    "engine/video|#include \"engine/gameflow/app/game_app.h\""
    "platform/input|#include \"engine/core/log/logger.h\""
    "wvh/extras|"
    "demos/wv2|"
)
for entry in "${unknown_folders[@]}"; do
    IFS='|' read -r folder include <<<"$entry"
    index=$((index + 1))
    tree="$work/case$index"
    make_clean_tree "$tree"
    mkdir -p "$tree/$folder"
    [[ -n "$include" ]] && echo "$include" >"$tree/$folder/planted.cpp"
    output="$("$script" "$tree" 2>&1)"
    status=$?
    if ((status != 1)); then
        fail "$folder/: an unknown folder was not refused (exit $status)"
    elif [[ "$output" != *"$folder/ -- a folder the layer table does not know"* ]]; then
        fail "$folder/: refused without naming the folder: $output"
    fi
done

echo "$((${#cases[@]} + ${#unknown_folders[@]} + 1 - failures)) passed, $failures failed"
((failures == 0))
