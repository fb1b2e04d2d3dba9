#pragma once
// The special-effect table "infos/specialfx.lua", global array "SpecialFX": one row per named
// effect. Rows are keyed by "Name" without regard to case; a row without a name is dropped
// and a second row of a taken name is refused (the first stays, the refusal is logged).
//
//   SpecialFX = {
//     { Name = "sparkle", Type = "P2D", File = "effects/sparkle.p2d", Sound = "chime",
//       P2DCount = 2, Layer = "BG" },
//     { Name = "cheer", Type = "P2D", File = "effects/embers.p2d", Target = "BONE[head,hand]" },
//   }
//
// Type is the kind keyword ("P2D", "VIDEO", "SPRITE", "SOUND"); Layer picks the render pass
// ("BG", "BACK", "UI", "CUSTOM", "CUSTOM_ABOVE", "CUSTOM_BELOW"; anything else is the default
// pass). Delay, TextTime and TextFloating are kept for the game's own use.

#include <cstdint>
#include <string>

#include "engine/core/names/hashed_lists.h"
#include "engine/core/names/name_hash.h"
#include "engine/core/script/state_data.h"

namespace vfx {

struct VFXSystemInfo {
    names::HashedName name;
    names::HashedName type;
    std::string file;   // particle file, video name, or image / sprite-set path
    std::string sound;  // played when the effect starts; empty for none
    int32_t p2dCount = 1;
    float delay = 0.0f;
    float spriteScale = 1.0f;
    float textTime = 1.0f;
    bool textFloating = true;
    bool spriteAdditive = false;
    names::KeyedName target;  // "BONE[head,hand]" plays at those objects of an actor's figure
    names::HashedName layer;
    bool ignoreScale = false;
};

class VFXSystemData : public script::StateDataAbstract<VFXSystemInfo> {
public:
    static constexpr const char* kFileName = "infos/specialfx.lua";
    static constexpr const char* kTableName = "SpecialFX";

    // The table of the process, read on the first call; a reload of all data tables reads
    // it again.
    static VFXSystemData& Instance();
    explicit VFXSystemData(std::string fileName = kFileName);

    // Reads the file afresh; the rows read before are dropped first (and with them every
    // row pointer handed out).
    void Load() override;
    void LoadObject(const script::LuaRef& entry) override;

private:
    std::string m_fileName;
};

}  // namespace vfx
