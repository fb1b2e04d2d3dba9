/*
 * Maps widget kind and event numbers to their keywords and a kind keyword back to its number, by
 * position in two constant tables. The returned pointers refer to string literals, so callers may
 * keep them and must not free them.
 */
#include "engine/ui/widget/widget_names.h"

#include <strings.h>

namespace ui {

namespace {

// The position is the WidgetKind value, so a new kind needs its keyword at the same place; a gap
// at the end would leave a null pointer for strcasecmp.
const char* const kKindNames[kKindCount] = {
    "widget",  "panel",    "progress", "slider",      "verslider",  "dropdown",  "multiline", "checkbox",
    "flash",   "video",    "movie",    "partsys",     "part2d",     "banner",    "calendar",  "graph",
    "polyline", "flexeffect", "list",  "biped",       "drag",       "roller",    "scrolllist", "touchscroll",
    "dial",    "coverflow", "autoarrange", "stream",  "vanim"};

const char* const kEventNames[kEventCount] = {
    "on_load",      "gain_focus",    "loose_focus", "drag",         "drop",          "mouse_over",
    "mouse_off",    "hoover",        "lmb_click",   "lmb_dbl_click", "lmb_repeat",   "rmb_click",
    "rmb_dbl_click", "rmb_repeat",   "lmb_release", "rmb_release",  "unknown",       "unknown",
    "slider_change", "unknown",      "clip_started", "clip_ended",  "text_enter",    "text_input",
    "char_input",   "selected",      "up_key",      "down_key",     "left_key",      "right_key",
    "tab_key",      "graph_risen",   "graph_dropped", "unknown",    "unknown"};

}  // namespace

const char* GetKindName(int32_t kind) {
    if (kind < 0 || kind >= kKindCount) return kKindNames[kKindWidget];
    return kKindNames[kind];
}

// Scans from 0, so "Slider" gives 3. Test for -1 before calling GetKindName, which turns it into
// "widget".
int32_t GetKindByName(const std::string& keyword) {
    for (int32_t kind = 0; kind < kKindCount; ++kind)
        if (strcasecmp(keyword.c_str(), kKindNames[kind]) == 0) return kind;
    return -1;
}

const char* GetEventName(int32_t id) {
    if (id < 0 || id >= kEventCount) return "unknown";
    return kEventNames[id];
}

}  // namespace ui
