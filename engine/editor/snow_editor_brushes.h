#pragma once
// The two brushes of the snow-layer editor (cutscene::VFXSnowEditor):
//
// SnowEditLayerBrush edits the layers through its code panel "_SnowEditLayerBrush" (layer
// counter, PreInit, speed, particle count, distance range, texture) and its keys: N adds a
// layer, Delete removes the current one, Up and Down choose the current layer, T opens the
// sprite picker for the layer's texture.
//
// SnowEditWindBrush points the wind from the screen centre to the cursor; while the left
// button is held it sets the wind's randomness from the angle between the wind and the
// cursor instead.
//
// Both find the snow through the editor's entry on every use; without one they change
// nothing. Positions are screen units. Main thread only.

#include <cstdint>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/editor/editor_brush.h"
#include "engine/ui/code/ui_code_panel.h"

namespace ui {
class UICheckBox;
class UISlider;
class UIWidget;
}  // namespace ui

namespace vfx {
class VFXSnow;
class VFXSnowPart;
}  // namespace vfx

namespace cutscene {

class VFXSnowEditor;

// What the snow editor's brushes share: the editor and its snow.
class SnowEditorBrushBase : public editor::EditorBrush {
public:
    explicit SnowEditorBrushBase(VFXSnowEditor& editor);

protected:
    // The entry's snow, or null.
    vfx::VFXSnow* Snow() const;

    VFXSnowEditor& m_Editor;
};

// The layer brush's code panel: 150 x 20 pixel cells, the dark slider knob and the tiny font;
// its widgets go with it.
class SnowBrushPanel : public ui::UICodePanel {
public:
    SnowBrushPanel();

    math::Vec2 GetDefaultSize() const override;
    std::string GetSliderIconImage() const override;
    std::string GetFontName() const override;
};

class SnowEditLayerBrush : public SnowEditorBrushBase {
public:
    static constexpr const char* kPanelName = "_SnowEditLayerBrush";
    static constexpr const char* kDefaultTexture = "spr_snow_001";
    static constexpr const char* kSpriteFile = "effects/sprites.lua";
    static constexpr const char* kHelp =
        "Editing snow layers\nN: New particle layer\nDEL: Delete particle layer\nUP/DOWN: Change current layer\nT: Set "
        "Texture\n";
    // A new layer: 100 flakes at distances 0.7 to 1.
    static constexpr int32_t kNewLayerCount = 100;
    static constexpr int32_t kKeyUp = 38;
    static constexpr int32_t kKeyDown = 40;
    static constexpr int32_t kKeyDelete = 46;
    static constexpr int32_t kKeyN = 78;
    static constexpr int32_t kKeyT = 84;

    // Builds the panel at (0.01, 0.1) and shows the first layer.
    explicit SnowEditLayerBrush(VFXSnowEditor& editor);

    // Up, Down, N, Delete and T; ignored while a text field has the keyboard.
    bool OnKeyDown(int32_t key) override;
    // The picked sprite becomes the current layer's texture and the one for new layers.
    void OnPickerSelect(const std::string& entry) override;

    // The current layer from the index (clamped to the layers) and the panel from the snow.
    void RefreshPanel();

    vfx::VFXSnowPart* GetCurrentLayer() const { return m_CurrentLayer; }
    int32_t GetCurrentIndex() const { return m_CurrentIndex; }
    const std::string& GetNewTexture() const { return m_NewTexture; }
    SnowBrushPanel& GetPanel() { return m_Panel; }

private:
    // The panel's change handlers; the user data is the brush.
    static bool OnPreInit(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnSpeed(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnParticleCount(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnRange(void* self, int32_t eventId, ui::UIWidget* widget);

    void BuildPanel();
    void AddNewLayer();
    void DeleteCurrentLayer();

    SnowBrushPanel m_Panel;
    ui::UIWidget* m_LayerCount = nullptr;
    ui::UICheckBox* m_pPreInit = nullptr;
    ui::UISlider* m_pSpeedSlider = nullptr;
    ui::UIWidget* m_ParticleCount = nullptr;
    ui::UISlider* m_pSliderX = nullptr;
    ui::UISlider* m_pSliderY = nullptr;
    ui::UIWidget* m_Texture = nullptr;
    vfx::VFXSnowPart* m_CurrentLayer = nullptr;
    int32_t m_CurrentIndex = 0;
    std::string m_NewTexture;
};

class SnowEditWindBrush : public SnowEditorBrushBase {
public:
    static constexpr const char* kHelp =
        "Editing wind for the entire system\nMove the mouse to change the wind angle. Distance of arrow is force\nLMB "
        "and move to set the random aspect of the wind\n";
    static constexpr uint32_t kWindColour = 0xFFFF0000u;
    static constexpr uint32_t kSpreadColour = 0xFF323232u;

    explicit SnowEditWindBrush(VFXSnowEditor& editor);

    // Sets the wind (button up) or its spread (left button held), then draws both.
    void Render(const math::Vec2& viewOrigin, float viewScale) override;

    const math::Vec2& GetWind() const { return m_Wind; }
    const math::Vec2& GetLastCursor() const { return m_LastCursor; }
    float GetSpread() const { return m_Spread; }

private:
    math::Vec2 m_Wind{0.0f, 0.0f};
    math::Vec2 m_LastCursor{0.0f, 0.0f};
    float m_Spread = 0.0f;  // degrees
};

}  // namespace cutscene
