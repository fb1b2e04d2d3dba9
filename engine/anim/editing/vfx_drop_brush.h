#pragma once
// editor::VFXDropBrush: the scene editor's brush for drop effects. It places a new
// background::BGDropFX made from one of the presets in "infos/vfx_drops.lua" (global table
// "VFXDropCollection", an array of drop tables) in three steps: the origin follows the
// cursor until a click fixes it; then the destination (Shift snaps it to the axis of the
// larger movement); then the cursor sets frequency (x times 10, with Ctrl x times 1) and
// gravity (y, with Shift times 10), and a click leaves the effect in the scene and starts
// the next one. The element being placed lives in the scene while the brush works on it.
//
// Points are scene units. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/editor/editor_brush.h"

namespace background {
class BGDropFX;
class BGEditor;
class BGScene;
}  // namespace background

namespace vfx {
class VFXDrops;
}

namespace editor {

class VFXDropBrush : public EditorBrush {
public:
    static constexpr const char* kPresetFile = "infos/vfx_drops.lua";

    // The brush of a scene editor: presets from kPresetFile, the first one selected.
    static std::unique_ptr<VFXDropBrush> Make(background::BGEditor& editor);

    // The scene is the one the editor works on (null: the brush places nothing).
    VFXDropBrush(background::BGEditor& editor, background::BGScene* scene);
    ~VFXDropBrush() override;

    // Replaces the presets with the collection's entries; false, logged, when the file
    // cannot be run (no presets then). Selects the first preset.
    bool LoadSet(const std::string& file);

    using EditorBrush::OnLeftClick;
    using EditorBrush::Render;
    void Render() override;
    // The editor framework's frame and click: the scene-unit operations at the cursor.
    void Render(const math::Vec2& viewOrigin, float viewScale) override { Render(); }
    void OnLeftClick() override { OnLeftClick(ScreenToWorld()); }
    void Tick(float dt) override;
    void OnLeftClick(const math::Vec2& point) override;
    // Deletes as DeleteAt does; true when an element went.
    bool OnRightClick(const math::Vec2& point) override;
    // Deletes the topmost element under the point (not the one being placed); true when
    // one was deleted.
    bool DeleteAt(const math::Vec2& point);
    void StepLayer(int delta) override;
    // A new element of the next (positive), previous (negative) or same (0) preset.
    void CyclePreset(int direction) override;
    std::string GetHelpText() const override { return m_helpText; }

    int32_t GetStep() const { return m_step; }
    const math::Vec2& GetOrigin() const { return m_origin; }
    const math::Vec2& GetDestination() const { return m_destination; }
    float GetFrequency() const { return m_frequency; }
    float GetGravity() const { return m_gravity; }
    float GetLayer() const { return m_layer; }
    int32_t GetPresetIndex() const { return m_presetIndex; }
    size_t GetPresetCount() const { return m_presets.size(); }
    background::BGDropFX* GetElement() const { return m_element; }

private:
    void RefreshHelpText();
    // Takes the element being placed out of the scene and deletes it.
    void DropElement();
    void ApplyLine();

    background::BGEditor& m_editor;
    int32_t m_step = 0;
    math::Vec2 m_origin{0.0f, 0.0f};
    math::Vec2 m_destination{0.0f, 0.0f};
    float m_frequency = 1.0f;
    float m_gravity = 1.0f;
    float m_layer = 1.0f;
    std::vector<std::unique_ptr<vfx::VFXDrops>> m_presets;
    background::BGDropFX* m_element = nullptr;  // owned by the scene while placed
    int32_t m_presetIndex = 0;
    background::BGScene* m_scene;
    std::string m_helpText;
};

}  // namespace editor
