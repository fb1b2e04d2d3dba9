#pragma once
// The brushes of the particle-cutscene editor (cutscene::ParticleEditor) that key a group's
// timeline at the strip's current frame:
//
//   ParticleSourceBrush (1)      the emitter: its panel "__PARTICLE_BRUSHSOURCE" edits rate,
//                                life, texture, flags and size over life; Ctrl moves the
//                                emitter, Shift sizes it; keys 1-5 key Pos, Size, PartSize,
//                                Lifespan and Texture; Enter picks the source type, T the sprite
//   ParticleVelocityLife (2)     direction (cursor), spread (Ctrl), force (Shift); keys 1-3 key
//                                Direction, DirRandom and InitialForce
//   ParticleGravityBrush (3)     gravity from the emitter to the cursor; key 1 keys Gravity
//   ParticleAutoBrush (4)        records the emitter's path while the left button is held: one
//                                "Pos" key per 1/30 s on the frames after the strip's frame
//   ParticleVisSettingBrush (F)  a check box per track; the checked ones are the strip's filter
//
// Each works on the group that was current when it was made; the ones that need a group and
// have none finish at once. Keys are ignored while a UI text field has the keyboard.
// Positions are screen units, angles headings in degrees. Main thread only.

#include <cstdint>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/editor/editor_brush.h"
#include "engine/ui/code/ui_code_panel.h"

namespace ui {
class UICheckBox;
class UIWidget;
}  // namespace ui

namespace cutscene {

class ParticleCutsceneGroup;
class ParticleEditor;

// The brushes' code panel: 140 x 20 pixel cells in the tiny font; its widgets go with it.
class BrushPanel : public ui::UICodePanel {
public:
    BrushPanel();

    math::Vec2 GetDefaultSize() const override;
    std::string GetFontName() const override;
};

class ParticleBrush : public editor::EditorBrush {
public:
    // The group, or the editor's current one when null (may stay null).
    ParticleBrush(ParticleEditor& editor, ParticleCutsceneGroup* group);
    // Hides the panel's widget.
    ~ParticleBrush() override;

    // A click over no visible UI panel gives the keyboard back to the editor.
    void OnLeftClick() override;

    ParticleCutsceneGroup* GetGroup() const { return m_Group; }
    const math::Vec2& GetLastCursor() const { return m_LastCursor; }

protected:
    // Places the panel at (0.01, 0.01), builds and shows it.
    void ShowPanel();
    // Hides the panel's widget and forgets the panel (the derived brushes own theirs).
    void HidePanel();
    // True while a UI text field has the keyboard.
    static bool TextHasFocus();
    int32_t CurrentFrame() const;

    ParticleEditor& m_Editor;
    ui::UICodePanel* m_Panel = nullptr;
    ParticleCutsceneGroup* m_Group;
    math::Vec2 m_LastCursor{0.0f, 0.0f};
};

class ParticleSourceBrush : public ParticleBrush {
public:
    static constexpr const char* kHelp =
        "EMITTER CONTROLLER\nEnter to select emitter type\nCTRL : Move emitter \nShift : Scale emitter \nT : Set "
        "Sprite\n1 : Place position keyframe\n2 : Place size keyframe\n3 : Place part size keyframe\n4 : Place "
        "particle lifespan key\n5 : Place sprite key\n";
    static constexpr const char* kPanelName = "__PARTICLE_BRUSHSOURCE";
    static constexpr const char* kSpriteFile = "effects/sprites.lua";
    static constexpr int32_t kKeyT = 84;

    explicit ParticleSourceBrush(ParticleEditor& editor, ParticleCutsceneGroup* group = nullptr);
    ~ParticleSourceBrush() override;

    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    bool OnKeyDown(int32_t key) override;
    void OnPickerSelect(const std::string& entry) override;
    // Refreshes the panel from the group (the frame is not used).
    void OnFrameChanged(int32_t frame) override;

    // The number with a "," every three digits ("1,234,567").
    static std::string GroupDigits(int64_t value);

    BrushPanel& GetPanel() { return m_OwnPanel; }
    int32_t GetParticlesPerSecond() const { return m_PartSec; }
    const math::Vec2& GetLifeRange() const { return m_LifeRange; }
    bool IsPickingSourceType() const { return m_PickSourceType; }

private:
    static bool OnPartSec(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnLifeMin(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnLifeMax(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnTexture(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnFlag(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnSizeFrom(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnSizeTo(void* self, int32_t eventId, ui::UIWidget* widget);
    void BuildPanel();
    // Life range and particles per second to the group, then the MaxC label.
    void ApplyLifespan();
    void WriteMaxCount();

    BrushPanel m_OwnPanel;
    ui::UIWidget* m_PartSecEntry = nullptr;
    ui::UIWidget* m_LifeMinEntry = nullptr;
    ui::UIWidget* m_LifeMaxEntry = nullptr;
    ui::UIWidget* m_TextureEntry = nullptr;
    ui::UIWidget* m_MaxLabel = nullptr;
    ui::UICheckBox* m_SquareBox = nullptr;
    ui::UICheckBox* m_ConstSizeBox = nullptr;
    ui::UICheckBox* m_AdditiveBox = nullptr;
    ui::UICheckBox* m_RotatingBox = nullptr;
    ui::UIWidget* m_SizeFromEntry = nullptr;
    ui::UIWidget* m_SizeToEntry = nullptr;
    bool m_PickSourceType = true;
    int32_t m_PartSec = 0;
    math::Vec2 m_LifeRange{0.0f, 0.0f};
};

class ParticleVelocityLife : public ParticleBrush {
public:
    static constexpr const char* kHelp =
        "Mouse mouse to place source vector\nCTRL to adjust fuzzy region\nSHIFT to adjust initial velocity region\n"
        "1       Place Initial direction keyframe\n"
        "2       Place Initial fuzzy angle keyframe\n"
        "3       Place Initial velocity keyframe\n";

    explicit ParticleVelocityLife(ParticleEditor& editor, ParticleCutsceneGroup* group = nullptr);

    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    bool OnKeyDown(int32_t key) override;

    float GetVelocity() const { return m_Velocity; }
    float GetDirection() const { return m_Direction; }
    float GetSpread() const { return m_Spread; }

private:
    float m_Velocity = 1.0f;
    float m_Direction = 0.0f;
    float m_Spread = 30.0f;
};

class ParticleGravityBrush : public ParticleBrush {
public:
    static constexpr const char* kHelp =
        "Mouse mouse to change gravity direction and force\n1       Place gravity keyframe\n";
    static constexpr uint32_t kLineColour = 0xFFFFFFFFu;

    explicit ParticleGravityBrush(ParticleEditor& editor, ParticleCutsceneGroup* group = nullptr);

    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    bool OnKeyDown(int32_t key) override;

    float GetHeading() const { return m_Heading; }
    float GetMagnitude() const { return m_Magnitude; }

private:
    float m_Heading = 0.0f;
    float m_Magnitude = 0.0f;
};

class ParticleAutoBrush : public ParticleBrush {
public:
    static constexpr const char* kHelp = "LMB and move to auto-generate positional keyframes";
    // One key per frame of the strip, at most.
    static constexpr float kKeyInterval = 0.033333335f;

    explicit ParticleAutoBrush(ParticleEditor& editor, ParticleCutsceneGroup* group = nullptr);

    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    // Repeated every frame while the left button is held.
    void OnLeftPress() override;
    // The release ends the stroke.
    void OnLeftClick() override;
    bool IsPaintBrush() const override { return true; }

    bool IsRecording() const { return m_Recording; }
    int32_t GetFrameCounter() const { return m_FrameCounter; }

private:
    bool m_Recording = false;
    int32_t m_FrameCounter = 0;
    float m_LastKeyTime = 0.0f;
};

class ParticleVisSettingBrush : public ParticleBrush {
public:
    static constexpr const char* kHelp = "Visualization Settings\nSPACE : End \n";
    static constexpr const char* kPanelName = "__PARTICLE_VIS_SETTINGS";

    explicit ParticleVisSettingBrush(ParticleEditor& editor, ParticleCutsceneGroup* group = nullptr);
    ~ParticleVisSettingBrush() override;

    void Render(const math::Vec2&, float) override {}

    BrushPanel& GetPanel() { return m_OwnPanel; }

private:
    static bool OnCheck(void* self, int32_t eventId, ui::UIWidget* widget);
    void BuildPanel();

    BrushPanel m_OwnPanel;
};

}  // namespace cutscene
