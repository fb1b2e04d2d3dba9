#pragma once
// gameflow::ScreenResolutionData: the named resolution presets of "infos/resolutions.lua".
// The file assigns the table "Resolutions", an array of entries:
//
//   Resolutions = {
//       { Name = "hd", Width = 1366, Height = 768, UIPostCat = "wide", Platform = "pc" },
//   }
//
// A preset name on the command line sets the logical size; the game looks up the preset
// that best fits a size (FindBest). An entry without a name, or with a negative width or
// height, is dropped. Names ignore case.
//
// The process-wide instance loads its file on first use and stays for the process.

#include <cstdint>
#include <string>

#include "engine/core/names/hashed_lists.h"
#include "engine/core/script/state_data.h"
#include "engine/gameflow/screen/launch_options.h"

namespace gameflow {

struct ScreenResolutionInfo {
    std::string name;
    int32_t width = -1;   // logical size, pixels
    int32_t height = -1;
    names::HashedNameList uiPostCat;  // UI variants that go with the preset
    float playspaceOffsetX = 0.0f;
    float playspaceOffsetY = 0.0f;
    float playspaceScale = 1.0f;
    names::HashedNameList platform;   // platforms the preset is meant for
};

class ScreenResolutionData : public script::StateDataAbstract<ScreenResolutionInfo> {
public:
    static constexpr const char* kFileName = "infos/resolutions.lua";
    static constexpr const char* kTableName = "Resolutions";

    // Loads kFileName the first time.
    static ScreenResolutionData& Instance();

    explicit ScreenResolutionData(std::string fileName = kFileName);

    // Reads the file afresh; the presets read before are dropped first. A missing file or
    // one without the table leaves no presets.
    void Load() override;
    void LoadObject(const script::LuaRef& entry) override;

    // The preset of that name (any letter case), or null.
    const ScreenResolutionInfo* FindPreset(const std::string& name) const { return Find(name); }
    // Among the presets meant for one of the platforms (all presets when the list is
    // empty): the one whose aspect ratio is closest to width / height; between ratios
    // within 0.00001 of each other, the one closest in size. Null when none qualifies.
    const ScreenResolutionInfo* FindBest(int32_t width, int32_t height, const names::HashedNameList& platforms) const;
    // The largest preset (by area) no wider than maxWidth and no taller than maxHeight;
    // null when none fits.
    const ScreenResolutionInfo* FindLargestFitting(int32_t maxWidth, int32_t maxHeight) const;

private:
    std::string m_fileName;
};

// The launcher's preset look-up over the process-wide presets: true with the preset's
// name and size when one of that name exists.
bool LookUpResolutionPreset(const std::string& name, ResolutionPreset& preset);
// The launcher's fit over the process-wide presets (FindLargestFitting).
bool FitResolutionPreset(int32_t maxWidth, int32_t maxHeight, ResolutionPreset& preset);

}  // namespace gameflow
