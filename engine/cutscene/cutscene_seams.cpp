#include "engine/cutscene/cutscene_seams.h"

#include "engine/core/res/memory_sources.h"
#include "engine/cutscene/entries/entry_cache.h"
#include "engine/cutscene/ui/panel_anim_source.h"
#include "engine/gameflow/app/app_services.h"

namespace cutscene {

void ConnectSeams() {
    // The report shows the first figure as the free entries.
    res::SetCutsceneEntryCounter([](uint32_t& released, uint32_t& inUse) {
        int32_t kept = 0;
        int32_t out = 0;
        VFXEntryCache::GetCounts(kept, out);
        released = static_cast<uint32_t>(kept);
        inUse = static_cast<uint32_t>(out);
    });
    gameflow::AppServices::AddContentCacheClearer(&VFXEntryCache::ClearAll);
    // Panels play their intro and exit animations as UI cutscenes.
    ui::UIPanelWidget::SetAnimSource(&PanelAnimSource::Instance());
}

}  // namespace cutscene
