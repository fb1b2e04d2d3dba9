/*
 * Turns the program's arguments into launch settings and then adapts the logical size to the
 * desktop. JoinArguments builds one string, ApplyCommandLine splits it into items, and the results
 * collect in the caller's LaunchOptions, which the two desktop rules then change in place.
 * FitPresetToDesktop reads scaleGiven and the size, so it has to run after ApplyCommandLine.
 * Presets are reached through function objects passed in by the caller.
 */
#include "engine/gameflow/screen/launch_options.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/names/hashed_lists.h"
#include "engine/core/strings/string_util.h"

namespace gameflow {

namespace {

const int32_t kScaleKey = names::HashedNameKey("Scale");
const int32_t kWidthKey = names::HashedNameKey("w");
const int32_t kHeightKey = names::HashedNameKey("h");
const int32_t kAutoPlayScaleKey = names::HashedNameKey("autoplayscale");

// The item's bracket text as a whole decimal integer (blanks around it allowed): false for
// an empty, partly numeric ("12px") or out-of-range value.
bool ReadItemValue(const std::string& rawItem, int32_t& value) {
    std::string outer, inner;
    util::SplitEnclosed(rawItem, outer, inner, '[', ']');
    const std::string text = util::Trim(inner);
    if (text.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so a stale error would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // For "12px" the end pointer stops at "p", so the item is refused. The range test matters
    // where long has 64 bits; where it has 32, errno already reports the overflow.
    if (errno != 0 || *end != '\0' || parsed < std::numeric_limits<int32_t>::min() ||
        parsed > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    value = static_cast<int32_t>(parsed);
    return true;
}

// "what" names the setting ("scale", "size"); "kept" is its value that stays.
template <typename Value>
void LogUnreadable(const char* what, const std::string& rawItem, const Value& kept) {
    LOG_WARNING << "Ignoring the command-line " << what << " " << util::Trim(rawItem)
                << ": the value is not a whole number; keeping " << kept;
}

// The window scale in percent; an unreadable value keeps the current scale.
void SetScale(const std::string& rawItem, LaunchOptions& options) {
    int32_t percent = 0;
    if (!ReadItemValue(rawItem, percent)) {
        LogUnreadable("scale", rawItem, options.scale);
        return;
    }
    options.scale = static_cast<float>(percent) / 100.0f;
    // "Scale[150]" gives 1.5, while "Scale[5]", zero and negative numbers all end at 0.2. Such a
    // raised value still counts as given, so FitPresetToDesktop will leave the size alone.
    if (options.scale <= kMinimumWindowScale) options.scale = kMinimumWindowScale;
    options.scaleGiven = true;
}

// A logical side from the command line; unreadable values and values below 1 keep the
// current one.
void SetSide(const names::IndexedName& item, const std::string& rawItem, int32_t& side) {
    int32_t value = 0;
    if (!ReadItemValue(rawItem, value)) {
        LogUnreadable("size", rawItem, side);
        return;
    }
    if (value < 1) {
        LOG_WARNING << "Ignoring the command-line size " << item.name.name << "[" << value
                    << "]: a side must be at least 1 pixel";
        return;
    }
    side = value;
}

}  // namespace

std::string JoinArguments(int argc, const char* const* argv) {
    std::string joined;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) continue;
        // Testing the joined text instead of the index avoids a leading comma when the first
        // argument is empty or null.
        if (!joined.empty()) joined += ',';
        joined += argv[i];
    }
    return joined;
}

void ApplyCommandLine(const std::string& commandLine, const PresetLookup& presets, LaunchOptions& options) {
    if (commandLine.empty()) return;
    // Each item is kept as written as well as parsed, so that its value can be checked.
    for (const std::string& rawItem : util::Tokenize(commandLine, ",|")) {
        names::IndexedName item;
        item.Parse(rawItem);
        const int32_t key = item.name.hash;
        if (key == kScaleKey) {
            SetScale(rawItem, options);
            continue;
        }
        ResolutionPreset preset;
        // Presets come before "w" and "h", so a preset with one of those names would hide the
        // item. A preset sets both sides at once and later items can still change one: if "hd" is
        // 1366 x 768, "hd,w[1280]" ends at 1280 x 768 with presetName still "hd".
        if (presets && presets(item.name.name, preset)) {
            options.width = preset.width;
            options.height = preset.height;
            options.presetName = preset.name;
            continue;
        }
        if (key == kWidthKey) {
            SetSide(item, rawItem, options.width);
        } else if (key == kHeightKey) {
            SetSide(item, rawItem, options.height);
        } else if (key == kAutoPlayScaleKey) {
            options.autoPlayScale = true;
        }
    }
}

bool ApplyAspectRule(uint32_t desktopWidth, uint32_t desktopHeight, LaunchOptions& options) {
    bool square = false;
    if (desktopHeight > 0) {
        const float ratio = static_cast<float>(desktopWidth) / static_cast<float>(desktopHeight);
        // 1280 x 1024 gives 1.25 and counts as square; 1920 x 1080 gives about 1.78 and a portrait
        // 1080 x 1920 about 0.56, so neither does.
        square = ratio >= 0.7f && ratio <= 1.5f;
    }
    // An 800 x 480 desktop has a ratio of about 1.67 but still gets the rule because of its width.
    if (!square && desktopWidth > 800) return false;
    options.autoPlayScale = true;
    // This desktop has a ratio of exactly 1.5, so it gets here only because the upper bound above
    // is inclusive.
    if (desktopWidth == 1368 && desktopHeight == 912) {
        options.width = 1368;
        options.height = 912;
    } else {
        options.width = 1024;
        options.height = 768;
    }
    return true;
}

bool FitPresetToDesktop(uint32_t desktopWidth, uint32_t desktopHeight, const PresetFit& fit, LaunchOptions& options) {
    if (!fit || options.scaleGiven || desktopWidth == 0 || desktopHeight == 0) return false;
    const int32_t maxWidth = static_cast<int32_t>(desktopWidth);
    const int32_t maxHeight = static_cast<int32_t>(desktopHeight);
    // One side too large is enough: 1366 x 768 does not fit a 1280 x 1024 desktop, although it is
    // lower.
    if (options.width <= maxWidth && options.height <= maxHeight) return false;
    ResolutionPreset preset;
    if (!fit(maxWidth, maxHeight, preset)) {
        LOG_WARNING << "The logical screen " << options.width << " x " << options.height << " is larger than the desktop "
                    << desktopWidth << " x " << desktopHeight << " and no resolution preset fits it";
        return false;
    }
    LOG_INIT << "The logical screen " << options.width << " x " << options.height << " is larger than the desktop "
             << desktopWidth << " x " << desktopHeight << ": using the preset " << preset.name << " (" << preset.width
             << " x " << preset.height << ")";
    options.width = preset.width;
    options.height = preset.height;
    options.presetName = preset.name;
    return true;
}

}  // namespace gameflow
