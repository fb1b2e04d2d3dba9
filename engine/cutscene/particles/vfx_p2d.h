#pragma once
// cutscene::VFXP2D: the cutscene entry kind "P2DVFX", a 2D particle system
// (part2d::Part2D) fed by its own emitter, so that a particle file can be placed, cached and
// edited like the other entries. It runs freely from load on and ignores seeking, pausing
// and rewinding. Its file holds the particle system's own tables ("System", "Part2D") and
//
//   VFXP2DEmitter = { Type = "follow"|"burst"|"continuous", GenTimeLim = seconds,
//                     GenMin = { x, y }, GenMax = { x, y } }
//
// While an editor is attached it holds the particle system and the emitter; the entry takes
// both back when the editor is detached and leaves them alone meanwhile.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_emitter.h"
#include "engine/cutscene/entries/vfx_entry.h"
#include "engine/cutscene/particles/editable_entry.h"

namespace cutscene {

class EntryFactory;

// The particle-system editor as the entry sees it: it runs the particles while attached.
class P2DEditor : public EntryEditor {
public:
    virtual void Adopt(std::unique_ptr<part2d::Part2D> system, std::unique_ptr<part2d::Part2DEmitter> emitter) = 0;
    virtual std::unique_ptr<part2d::Part2D> ReleaseSystem() = 0;
    virtual std::unique_ptr<part2d::Part2DEmitter> ReleaseEmitter() = 0;
};

class VFXP2D : public FreeRunningEntry {
public:
    static constexpr const char* kKeyword = "P2DVFX";
    static constexpr int32_t kTypeFollow = 0;
    static constexpr int32_t kTypeBurst = 1;
    static constexpr int32_t kTypeContinuous = 2;
    // What a name matching no type reads as.
    static constexpr int32_t kTypeUnknown = 4;
    static constexpr uint32_t kKeyCycleType = 69;  // E
    static constexpr float kContinuousInterval = 0.01f;
    static constexpr float kBurstInterval = 2.0f;

    using EditorCreator = std::unique_ptr<P2DEditor> (*)(VFXP2D& entry);

    static void Register(EntryFactory& factory);
    static void SetEditorCreator(EditorCreator creator);
    // "follow", "burst", "continuous"; other values "unknown".
    static const char* TypeName(int32_t type);
    // Case ignored; kTypeUnknown for any other name.
    static int32_t TypeFromName(const std::string& name);

    VFXP2D();
    ~VFXP2D() override;

    bool Clear() override;
    // Without an editor: the particles, the emitter and the emitter-type line.
    void Tick(float dt, bool force) override;
    void Render(const math::Vec2& origin, float scale) override;
    bool SaveState(script::WriteLua& writer) override;
    bool LoadState(lua_State* state) override;
    // Without an editor "E" steps the emitter: follow -> burst (interval 2 s) -> continuous
    // (0.01 s) -> follow (interval kept).
    void OnKeyDown(uint32_t key) override;
    void CreateEditor() override;
    std::string GetEntryType() const override { return kKeyword; }
    // A copy of the particle system with the emitter's interval and box (type continuous).
    std::unique_ptr<VFXEntry> Clone() const override;

    // Null while an editor holds them.
    part2d::Part2D* GetSystem() const { return m_system.get(); }
    part2d::Part2DEmitter* GetEmitter() const { return m_emitter.get(); }
    P2DEditor* GetEditor() const { return m_editor.get(); }

private:
    EntryEditor* GetAttachedEditor() const override { return m_editor.get(); }
    void ResetContent();

    std::unique_ptr<P2DEditor> m_editor;
    std::unique_ptr<part2d::Part2D> m_system;
    std::unique_ptr<part2d::Part2DEmitter> m_emitter;
};

}  // namespace cutscene
