/*
 * Runs a 2D particle system together with the emitter that feeds it, or hands both to an editor.
 * The emitter holds a plain pointer to the system, so the two are created as a pair, the emitter
 * is dropped before its system, and the link is set again when they come back from an editor.
 * While an editor holds them both pointers here are null: ticks, drawing and keys go to the
 * editor, and loading and saving return false.
 */
#include "engine/cutscene/particles/vfx_p2d.h"

#include <strings.h>

#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/cutscene/entries/entry_factory.h"
#include "engine/text/fonts/font_manager.h"

namespace cutscene {

namespace {

VFXP2D::EditorCreator& P2DEditorCreatorSlot() {
    static VFXP2D::EditorCreator creator = nullptr;
    return creator;
}

// Indexed by type, so the order must follow kTypeFollow 0, kTypeBurst 1 and kTypeContinuous 2.
const char* const kP2DTypeNames[] = {"follow", "burst", "continuous"};

}  // namespace

void VFXP2D::Register(EntryFactory& factory) {
    factory.Register(kKeyword, []() -> std::unique_ptr<VFXEntry> { return std::make_unique<VFXP2D>(); });
}

void VFXP2D::SetEditorCreator(EditorCreator creator) { P2DEditorCreatorSlot() = creator; }

const char* VFXP2D::TypeName(int32_t type) {
    // kTypeUnknown (4) lies outside the table and reads as "unknown"; saved and loaded again, that
    // name matches no entry and gives 4 once more.
    if (type < kTypeFollow || type > kTypeContinuous) return "unknown";
    return kP2DTypeNames[type];
}

int32_t VFXP2D::TypeFromName(const std::string& name) {
    for (int32_t type = kTypeFollow; type <= kTypeContinuous; ++type) {
        if (strcasecmp(name.c_str(), kP2DTypeNames[type]) == 0) return type;
    }
    return kTypeUnknown;
}

VFXP2D::VFXP2D() { ResetContent(); }

VFXP2D::~VFXP2D() {
    m_emitter.reset();
    m_editor.reset();
    m_system.reset();
}

// Assigning m_system frees the old system while an old emitter would still point at it, so callers
// drop the emitter first.
void VFXP2D::ResetContent() {
    m_system = std::make_unique<part2d::Part2D>();
    m_emitter = std::make_unique<part2d::Part2DEmitter>();
    m_emitter->m_type = kTypeContinuous;
    m_emitter->m_interval = kContinuousInterval;
    m_emitter->m_system = m_system.get();
}

bool VFXP2D::Clear() {
    m_editor.reset();
    m_emitter.reset();
    ResetContent();
    return true;
}

void VFXP2D::Tick(float dt, bool force) {
    (void)force;
    if (m_editor) {
        m_editor->Tick(dt);
        return;
    }
    if (m_system) m_system->Update(dt);
    if (m_emitter) {
        m_emitter->Tick(dt);
        fonts::FontManager::Instance().Printf(math::Vec2(0.7f, 0.05f), "E: Emitter type %s", TypeName(m_emitter->m_type));
    }
}

void VFXP2D::Render(const math::Vec2& origin, float scale) {
    m_renderPosition = origin;
    m_renderScale = scale;
    if (m_editor) {
        m_editor->Render();
    } else if (m_system) {
        m_system->Render(origin, scale);
    }
}

bool VFXP2D::LoadState(lua_State* state) {
    using namespace script::ScriptHelper;
    if (!m_system || !m_emitter) return false;
    m_system->LoadState(state);  // a file without groups is still an entry
    const script::LuaRef emitter = GetGlobalTable(state, "VFXP2DEmitter");
    // Without this table the emitter keeps its settings. With it, a missing GenTimeLim gives 2 s,
    // not the 0.01 s of a new emitter.
    if (emitter.IsTable()) {
        m_emitter->m_type = TypeFromName(GetTableString(emitter, "Type", "continuous"));
        m_emitter->m_interval = GetTableFloat(emitter, "GenTimeLim", 2.0f);
        m_emitter->m_boxMin = GetTableVec2(emitter, "GenMin", math::Vec2(0.0f, 0.0f));
        m_emitter->m_boxMax = GetTableVec2(emitter, "GenMax", math::Vec2(0.0f, 0.0f));
    }
    return true;
}

bool VFXP2D::SaveState(script::WriteLua& writer) {
    if (!m_system) return false;
    m_system->Save(writer);
    if (m_emitter) {
        writer.BeginTable("VFXP2DEmitter");
        writer.WriteString("Type", TypeName(m_emitter->m_type));
        writer.WriteFloat("GenTimeLim", m_emitter->m_interval);
        writer.WriteVec2("GenMin", m_emitter->m_boxMin);
        writer.WriteVec2("GenMax", m_emitter->m_boxMax);
        writer.EndTable(false);
    }
    return true;
}

void VFXP2D::OnKeyDown(uint32_t key) {
    if (m_editor) {
        m_editor->OnKeyDown(key);
        return;
    }
    if (key == kKeyCycleType && m_emitter) m_emitter->CycleType();
}

void VFXP2D::CreateEditor() {
    if (m_editor) {
        // The editor has to live through both release calls; it is destroyed once the entry owns
        // the system and the emitter again.
        std::unique_ptr<P2DEditor> editor = std::move(m_editor);
        m_system = editor->ReleaseSystem();
        m_emitter = editor->ReleaseEmitter();
        editor.reset();
        // The two are only used as a pair: if either is null, the other is replaced too.
        if (!m_system || !m_emitter) {
            // The editor kept nothing usable: start from an empty system.
            m_emitter.reset();
            ResetContent();
        }
        m_emitter->m_system = m_system.get();
        return;
    }
    const EditorCreator creator = P2DEditorCreatorSlot();
    if (!creator) return;
    m_editor = creator(*this);
    // The content is given up only once an editor exists, so a creator that returns null leaves
    // the entry running as before.
    if (m_editor) m_editor->Adopt(std::move(m_system), std::move(m_emitter));
}

std::unique_ptr<VFXEntry> VFXP2D::Clone() const {
    // The constructor's continuous type stays: a burst emitter at 2 s is copied as a continuous
    // one at 2 s. With the content in an editor, the copy keeps its fresh, empty system.
    auto copy = std::make_unique<VFXP2D>();
    if (m_system) part2d::Part2D::CopyFrom(*m_system, copy->m_system.get());
    if (m_emitter) {
        copy->m_emitter->m_interval = m_emitter->m_interval;
        copy->m_emitter->m_boxMin = m_emitter->m_boxMin;
        copy->m_emitter->m_boxMax = m_emitter->m_boxMax;
    }
    return copy;
}

}  // namespace cutscene
