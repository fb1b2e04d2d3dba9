/*
 * Lends cached UI cutscenes to panels through a thin adapter that forwards each call to its entry.
 * The source owns the adapters and the cache hands out the entries, so every GetEntry that
 * succeeds needs one ReleaseEntry to return both.
 */
#include "engine/cutscene/ui/panel_anim_source.h"

#include <algorithm>

#include "engine/cutscene/entries/entry_cache.h"
#include "engine/cutscene/ui/ui_cutscene.h"
#include "engine/cutscene/ui/ui_cutscene_holder.h"

namespace cutscene {

namespace {

// One UI cutscene lent to a panel: started from time 0 and played by the panel's ticks.
class UICutscenePanelAnim : public ui::PanelAnim {
public:
    explicit UICutscenePanelAnim(VFXEntry* entry) : m_entry(entry) {}

    void Start() override {
        m_entry->Restart();
        m_entry->SetPaused(false);
    }
    // Unforced, so a pause on the entry still holds; Start lifts the pause for that reason.
    void Tick(float dt) override { m_entry->Tick(dt, false); }
    void Render(const math::Vec2& offset, float scale) override { m_entry->Render(offset, scale); }
    int32_t GetFrame() const override { return m_entry->GetCurrentFrame(); }
    int32_t GetFrameCount() const override { return m_entry->GetFrameCount(); }
    float GetTime() const override { return m_entry->GetTime(); }
    float GetFrameTime() const override { return m_entry->GetFrameTime(); }

    VFXEntry* GetEntry() const { return m_entry; }

private:
    VFXEntry* m_entry;
};

}  // namespace

PanelAnimSource& PanelAnimSource::Instance() {
    static PanelAnimSource source;
    return source;
}

ui::PanelAnim* PanelAnimSource::GetEntry(const std::string& name) {
    const bool hide = UICutsceneHolder::GetHidePanelOnLoad();
    // The switch is shared state: it is off just for this lookup, which may load the panel, and
    // the former value goes back before the null test so that a failed lookup restores it too.
    UICutsceneHolder::SetHidePanelOnLoad(false);
    VFXEntry* entry = VFXEntryCache::GetEntry(UICutscene::kKeyword, name);
    UICutsceneHolder::SetHidePanelOnLoad(hide);
    if (!entry) return nullptr;
    m_lent.push_back(std::make_unique<UICutscenePanelAnim>(entry));
    return m_lent.back().get();
}

void PanelAnimSource::ReleaseEntry(ui::PanelAnim* anim) {
    auto found = std::find_if(m_lent.begin(), m_lent.end(),
                              [anim](const std::unique_ptr<ui::PanelAnim>& lent) { return lent.get() == anim; });
    if (found == m_lent.end()) return;
    // The cast holds because GetEntry puts no other type in the list. The entry is read out before
    // the erase, which destroys the adapter that knows it.
    VFXEntryCache::ReleaseEntry(static_cast<UICutscenePanelAnim&>(**found).GetEntry());
    m_lent.erase(found);
}

}  // namespace cutscene
