#include "engine/gameflow/screen/launch_options.h"

#include "engine/core/log/logger.h"
#include "engine/core/names/hashed_lists.h"

namespace gameflow {

namespace {

const int32_t kScaleKey = HashedNameKey("Scale");
const int32_t kWidthKey = HashedNameKey("w");
const int32_t kHeightKey = HashedNameKey("h");
const int32_t kAutoPlayScaleKey = HashedNameKey("autoplayscale");

// A logical side from the command line; values below 1 keep the current one.
void SetSide(const IndexedName& item, int32_t& side) {
    if (item.index < 1) {
        LOG_WARNING << "Ignoring the command-line size " << item.name.name << "[" << item.index
                    << "]: a side must be at least 1 pixel";
        return;
    }
    side = item.index;
}

}  // namespace

std::string JoinArguments(int argc, const char* const* argv) {
    std::string joined;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) continue;
        if (!joined.empty()) joined += ',';
        joined += argv[i];
    }
    return joined;
}

void ApplyCommandLine(const std::string& commandLine, const PresetLookup& presets, LaunchOptions& options) {
    if (commandLine.empty()) return;
    IndexedNameList items;
    items.Parse(commandLine);
    for (const IndexedName& item : items) {
        const int32_t key = item.name.hash;
        if (key == kScaleKey) {
            options.scale = static_cast<float>(item.index) / 100.0f;
            if (options.scale <= kMinimumWindowScale) options.scale = kMinimumWindowScale;
            options.scaleGiven = true;
            continue;
        }
        ResolutionPreset preset;
        if (presets && presets(item.name.name, preset)) {
            options.width = preset.width;
            options.height = preset.height;
            options.presetName = preset.name;
            continue;
        }
        if (key == kWidthKey) {
            SetSide(item, options.width);
        } else if (key == kHeightKey) {
            SetSide(item, options.height);
        } else if (key == kAutoPlayScaleKey) {
            options.autoPlayScale = true;
        }
    }
}

bool ApplyAspectRule(uint32_t desktopWidth, uint32_t desktopHeight, LaunchOptions& options) {
    bool square = false;
    if (desktopHeight > 0) {
        const float ratio = static_cast<float>(desktopWidth) / static_cast<float>(desktopHeight);
        square = ratio >= 0.7f && ratio <= 1.5f;
    }
    if (!square && desktopWidth > 800) return false;
    options.autoPlayScale = true;
    if (desktopWidth == 1368 && desktopHeight == 912) {
        options.width = 1368;
        options.height = 912;
    } else {
        options.width = 1024;
        options.height = 768;
    }
    return true;
}

}  // namespace gameflow
