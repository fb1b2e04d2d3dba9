/*
 * Runs a bound callback when its key goes down while Ctrl and Alt are both held. The constructor
 * binds the two built-in keys before any other caller can, so a later Register for either of them
 * changes nothing.
 */
#include "engine/gameflow/reload/auto_reload.h"

#include "engine/core/res/res_man.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/input/modifier_keys.h"

namespace gameflow {

namespace {

void ReloadFonts(uint32_t) { fonts::FontManager::Instance().ReloadFonts(); }

void FreeUnusedResources(uint32_t) { res::ResMan::Instance().FreeUnused(true); }

}  // namespace

AutoReload& AutoReload::Instance() {
    static AutoReload& reload = *new AutoReload();
    return reload;
}

AutoReload::AutoReload() {
    Register(kFontsKey, &ReloadFonts);
    Register(kResourcesKey, &FreeUnusedResources);
}

void AutoReload::Register(int32_t key, Callback callback) {
    if (m_bindings.Find(key)) return;
    m_bindings.Add(key, new ReloadData{key, callback, 0});
}

void AutoReload::OnKeyDown(const input::KeyState& key) {
    if (!input::IsAltDown() || !input::IsCtrlDown()) return;
    // A key without a binding gives null here, so other Ctrl+Alt combinations pass without effect.
    const ReloadData* binding = m_bindings.Find(static_cast<int32_t>(key.key));
    if (binding && binding->callback) binding->callback(binding->user);
}

}  // namespace gameflow
