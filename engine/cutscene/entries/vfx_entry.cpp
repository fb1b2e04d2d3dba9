/*
 * Creates entries by keyword and moves their state to and from Lua files, leaving the content to
 * each kind's SaveState and LoadState.
 */
#include "engine/cutscene/entries/vfx_entry.h"

#include <cmath>

#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/cutscene/entries/entry_factory.h"

namespace cutscene {

std::unique_ptr<VFXEntry> VFXEntry::CreateFromType(const std::string& typeName) {
    return EntryFactory::Instance().Create(typeName);
}

bool VFXEntry::Save(const std::string& path) {
    script::WriteLua writer;
    if (!writer.Open(path)) return false;
    const bool saved = SaveState(writer);
    writer.Close();
    return saved;
}

bool VFXEntry::Load(const std::string& path) {
    // Clearing comes first, so a failed load leaves the entry emptied rather than with its old
    // content.
    Clear();
    script::StatePtr state(script::ScriptHelper::CreateState(false));
    if (!state || !script::ScriptHelper::DoFile(state.get(), path)) {
        LOG_ERROR << "\t Error loading VFX system " << GetEntryType() << " file from " << path;
        return false;
    }
    m_fileName = path;
    LoadState(state.get());  // a kind reports its own bad keys; the file did run
    return true;
}

std::string VFXEntry::GetTypeName() const { return "gamebase"; }

// Rounds up: at 0.1 s with 0.04 s frames, 2.5 gives frame 3, while time 0 gives 0. A frame time of
// zero or less gives 0 without dividing.
int32_t VFXEntry::GetCurrentFrame() const {
    if (m_frameTime <= 0.0f) return 0;
    return static_cast<int32_t>(std::ceil(m_time / m_frameTime));
}

}  // namespace cutscene
