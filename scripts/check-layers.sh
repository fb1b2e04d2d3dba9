#!/usr/bin/env bash
# Lists every #include that goes against the layer table (STYLE.md): a lower layer never
# includes a higher one, only platform/ includes the libraries it wraps, and a backend folder
# is included only by its own family and the factory that creates it; the game reaches its
# developer tools (demos/wv1/devtools/) through their one entry header.
#
#   scripts/check-layers.sh [ROOT]     (ROOT defaults to the repository)
#
# Prints "file:line: include -- rule" for each offence and exits 1 if there is any.
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2

folders=()
for folder in engine platform wvh demos; do
    [[ -d "$folder" ]] && folders+=("$folder")
done
((${#folders[@]})) || { echo "check-layers: no source folders under $root" >&2; exit 2; }

# The folders one level down, for the awk to check against its table.
subfolders="$(find "${folders[@]}" -mindepth 1 -maxdepth 1 -type d | LC_ALL=C sort | tr '\n' ' ')"

# One pass of grep over the sources, one awk over its lines: "file:line:text".
grep -rnE --include='*.h' --include='*.cpp' --include='*.c' '^[[:space:]]*#[[:space:]]*include' "${folders[@]}" |
LC_ALL=C sort -t: -k1,1 -k2,2n |
awk -v subfolders="$subfolders" '
BEGIN {
    # Backend folders, and the files outside them that create the backend.
    backend["engine/graphics/dx9/"] = "the graphics backend (dx9/) is included only by its own family and its factory"
    factory["engine/graphics/dx9/"] = " engine/gameflow/app/app_renderer.cpp "
    backend["engine/audio/device/"] = "the audio backend (device/) is included only by its own family and its factory"
    factory["engine/audio/device/"] = " "
    # The application creates the window handler and fills its hooks.
    backend["engine/graphics/window/sdl/"] = "the window backend (window/sdl/) is included only by its own family and the application"
    factory["engine/graphics/window/sdl/"] = " engine/gameflow/app/app_window_hooks.h "

    # Which engine subsystems each subsystem may include.
    engine_may["core"] = " "
    engine_may["graphics"] = " core "
    engine_may["text"] = " core graphics "
    engine_may["audio"] = " core "
    engine_may["ui"] = " core graphics text audio "
    engine_may["gameflow"] = " core graphics text audio ui "
    other = " core graphics text audio ui gameflow anim cutscene web editor "
    engine_may["anim"] = other; engine_may["cutscene"] = other
    engine_may["web"] = other; engine_may["editor"] = other

    # Which platform layers each layer may include besides itself and the foundation.
    platform_may["base"] = " "; platform_may["window"] = " "; platform_may["audio"] = " "
    platform_may["image"] = " "; platform_may["video"] = " "; platform_may["gpu"] = " window "; platform_may["shader"] = " gpu "
    platform_may["net"] = " "

    wvh_rank["data"] = 1; wvh_rank["objects"] = 2; wvh_rank["level"] = 3; wvh_rank["ui"] = 4; wvh_rank["editor"] = 5

    games["wv1"] = 1

    # Folders of the game that the rest of the game reaches through one header only.
    entry["demos/wv1/devtools/"] = "demos/wv1/devtools/wv1_devtools.h"

    libraries = "^(SDL[^/]*\\.h|SDL2/|GL/|GLES[0-9]*/|EGL/|KHR/|X11/|png\\.h|pngconf\\.h|jpeglib\\.h|jerror\\.h|sndfile\\.h|libopenmpt/|glslang/|spirv_cross/|spirv/|theora/|vorbis/|ogg/|curl/|openssl/)"
    offences = 0
    unknown_folders()
}

function known_folder(top, name) {
    if (top == "engine") return name in engine_may
    if (top == "platform") return name in platform_may
    if (top == "wvh") return name in wvh_rank
    if (top == "demos") return name in games
    return 0
}

function unknown_folders(    count, list, i, bits) {
    count = split(subfolders, list, " ")
    for (i = 1; i <= count; i++) {
        split(list[i], bits, "/")
        if (known_folder(bits[1], bits[2])) continue
        print list[i] "/ -- a folder the layer table does not know: give it its place in scripts/check-layers.sh"
        offences++
    }
}

function part(path, n,    bits) { split(path, bits, "/"); return bits[n] }
function starts(s, prefix) { return substr(s, 1, length(prefix)) == prefix }

function platform_rule(from, inc,    layer) {
    layer = part(from, 2)
    if (inc ~ /^(engine|wvh|demos)\//) return "platform/ includes no engine, framework or game folder"
    if (!starts(inc, "platform/")) return ""
    if (starts(inc, "platform/base/") || starts(inc, "platform/" layer "/")) return ""
    if ((layer in platform_may) && index(platform_may[layer], " " part(inc, 2) " ") > 0) return ""
    return "platform/" layer " may include only itself, the foundation and the layer below it"
}

function engine_rule(from, inc,    own, inc_sub, b) {
    own = part(from, 2)
    if (inc ~ /^(wvh|demos)\//) return "the engine includes no framework or game folder"
    for (b in backend)
        if (starts(inc, b) && !starts(from, b) && index(factory[b], " " from " ") == 0) return backend[b]
    if (starts(inc, "platform/")) {
        if (starts(inc, "platform/base/")) return ""
        if (own == "core") return "engine/core includes no platform folder except the foundation"
        if (own == "graphics" && starts(from, "engine/graphics/video/") && starts(inc, "platform/video/"))
            return ""
        if (own == "graphics" && !starts(from, "engine/graphics/dx9/") && !starts(from, "engine/graphics/window/sdl/"))
            return "graphics reaches the platform only from its backend folders dx9/ and window/sdl/, and the video kit only from video/"
        if (own == "audio" && !starts(from, "engine/audio/device/"))
            return "audio reaches the platform only from its device family"
        if (own == "text") return "text includes no platform folder"
        if (own == "ui" && inc != "platform/window/virtual_key_codes.h")
            return "ui uses only the window layer'"'"'s key codes from the platform"
        return ""
    }
    if (!starts(inc, "engine/")) return ""
    inc_sub = part(inc, 2)
    if (inc_sub == own) {
        if (own == "gameflow" && starts(inc, "engine/gameflow/app/") && !starts(from, "engine/gameflow/app/"))
            return "app/ is the top of gameflow: nothing else in gameflow includes it"
        return ""
    }
    if (!(own in engine_may)) return ""
    if (index(engine_may[own], " " inc_sub " ") == 0) return "engine/" own " may not include engine/" inc_sub
    return ""
}

function demos_rule(from, inc,    f) {
    if (starts(inc, "platform/")) return "the game reaches the platform only through the engine"
    for (f in entry)
        if (starts(inc, f) && !starts(from, f) && inc != entry[f])
            return "the game reaches " f " only through its entry point " entry[f]
    return ""
}

function wvh_rule(from, inc,    a, b) {
    if (starts(inc, "demos/")) return "the framework includes no game folder"
    if (starts(inc, "platform/")) return "the framework reaches the platform only through the engine"
    if (!starts(inc, "wvh/")) return ""
    a = part(from, 2); b = part(inc, 2)
    if ((b in wvh_rank) && (a in wvh_rank) && wvh_rank[b] > wvh_rank[a])
        return "wvh/" a " may not include wvh/" b " (data < objects < level < ui < editor)"
    return ""
}

{
    # file:line:text -- the text may hold colons of its own.
    first = index($0, ":"); file = substr($0, 1, first - 1); rest = substr($0, first + 1)
    second = index(rest, ":"); line = substr(rest, 1, second - 1); text = substr(rest, second + 1)
    if (match(text, /[<"][^>"]+[>"]/) == 0) next
    quote = substr(text, RSTART, 1)
    inc = substr(text, RSTART + 1, RLENGTH - 2)
    top = part(file, 1)
    rule = ""
    if (quote == "<") {
        if (top != "platform" && inc ~ libraries) rule = "only platform/ includes SDL, GL, codec, shader-compiler, curl or OpenSSL headers"
        shown = "<" inc ">"
    } else {
        if (top == "platform") rule = platform_rule(file, inc)
        else if (top == "engine") rule = engine_rule(file, inc)
        else if (top == "wvh") rule = wvh_rule(file, inc)
        else if (top == "demos") rule = demos_rule(file, inc)
        shown = "\"" inc "\""
    }
    if (rule != "") { print file ":" line ": " shown " -- " rule; offences++ }
}
END {
    if (offences > 0) {
        print "check-layers: " offences " include(s) against the layer table" > "/dev/stderr"
        exit 1
    }
    print "check-layers: every include follows the layer table"
}
'
