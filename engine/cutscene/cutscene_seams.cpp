#include "engine/cutscene/cutscene_seams.h"

#include "engine/anim/vfx/system/video_source.h"
#include "engine/core/res/memory_sources.h"
#include "engine/cutscene/boot/boot_loader_video.h"
#include "engine/cutscene/entries/entry_cache.h"
#include "engine/cutscene/ui/panel_anim_source.h"
#include "engine/cutscene/video/video_cache.h"
#include "engine/cutscene/widgets/ui_video_widget.h"
#include "engine/gameflow/app/app_services.h"
#include "engine/ui/manager/widget_factory.h"

namespace cutscene {

namespace {

// The effect layer's clip source for as long as the entry caches live: made after them, so
// it goes first at exit and takes itself out while the caches are still there.
class InstalledVideoSource : public VideoCacheSource {
public:
    InstalledVideoSource() { vfx::SetVideoSource(this); }
    ~InstalledVideoSource() override {
        if (vfx::GetVideoSource() == this) vfx::SetVideoSource(nullptr);
    }
};

}  // namespace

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
    VFXEntryCache::GetCacheSet();
    static InstalledVideoSource source;
    vfx::SetVideoSource(&source);
    ui::RegisterWidgetKind(ui::GetKindName(ui::kKindVideo), [](ui::UIWidget* parent) -> ui::UIWidget* {
        return new ui::UIVideoWidget(parent, "");
    });
    gameflow::RegisterBootLoaderVideo();
    // Panels play their intro and exit animations as UI cutscenes.
    ui::UIPanelWidget::SetAnimSource(&PanelAnimSource::Instance());
}

}  // namespace cutscene
