#pragma once
// cutscene::VFXSnowLayer: the cutscene entry kind "SnowVFX", a vfx::VFXSnow (layers of
// drifting flakes in one gusting wind) that can be placed, cached and edited like the other
// entries. It has no timeline: the snow runs freely from load on and ignores seeking,
// pausing and rewinding. Its file is the global table
//
//   SnowVFX = { Speed = 1, PreInit = 0|1, WindDir = { x, y }, WindRand = r,
//               WindBaseForce = f (written, never read),
//               Layers = { { Max = n, Texture = "name", Distance = { near, far } }, ... } }

#include <memory>
#include <string>

#include "engine/anim/vfx/snow/vfx_snow.h"
#include "engine/cutscene/entries/vfx_entry.h"
#include "engine/cutscene/particles/editable_entry.h"

namespace cutscene {

class EntryFactory;

class VFXSnowLayer : public FreeRunningEntry {
public:
    static constexpr const char* kKeyword = "SnowVFX";
    using EditorCreator = std::unique_ptr<EntryEditor> (*)(VFXSnowLayer& entry);

    static void Register(EntryFactory& factory);
    // The editor layer's creator (null: no editor).
    static void SetEditorCreator(EditorCreator creator);

    VFXSnowLayer();
    ~VFXSnowLayer() override;

    // A new empty snow. The attached editor goes too, unless the clear comes from the editor
    // itself (its load and undo keys): it then stays and sees the new snow.
    bool Clear() override;
    void Tick(float dt, bool force) override;
    void Render(const math::Vec2& origin, float scale) override;
    bool SaveState(script::WriteLua& writer) override;
    // True in every case; without a "Layers" table nothing is changed.
    bool LoadState(lua_State* state) override;
    void OnKeyDown(uint32_t key) override;
    void CreateEditor() override;
    std::string GetEntryType() const override { return kKeyword; }
    // Snow layers are not copied: null.
    std::unique_ptr<VFXEntry> Clone() const override { return nullptr; }

    vfx::VFXSnow* GetSnow() const { return m_snow.get(); }
    EntryEditor* GetEditor() const { return m_editor.get(); }

private:
    EntryEditor* GetAttachedEditor() const override { return m_editor.get(); }
    std::unique_ptr<EntryEditor> m_editor;
    std::unique_ptr<vfx::VFXSnow> m_snow;
    // Set while a key runs through the editor.
    bool m_inEditorKey = false;
};

}  // namespace cutscene
