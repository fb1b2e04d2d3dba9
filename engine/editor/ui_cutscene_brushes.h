#pragma once
// The brushes of the UI cutscene editor (cutscene::UICutsceneEditor):
//
// UIEditWidgetBrush (key 1) edits one element: its panel "__UI_WIDGET_SETTINGS" binds the
// element to a widget of the animated panel and takes typed name, position, size, rotation,
// sound and flags; Ctrl moves the element to the cursor, Shift sizes it with the mouse, held
// Up and Down turn it; keys 1 to 4 key "Pos", "Size", "Rotation" and "Sound" at the editing
// frame; the easing rows step the easing of the key at that frame.
// UIColorBrush (key 2) picks a colour on the wheel; key 1 keys it into "Color".
// UICutsceneCloneAnim (key 3) copies another element's tracks into the selected one through
// its panel "__UI_CLONE_ANIM", optionally relative to the two widgets and shifted in time.
// UISetUIBrush (key L) chooses the panel the cutscene animates from the loaded panels.
//
// The editing frame is the strip's current frame. Positions and sizes are screen units;
// the panels show pixels of the logical screen. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/editor/color_picker_brush.h"
#include "engine/editor/editor_brush.h"
#include "engine/ui/code/ui_code_panel.h"

namespace ui {
class UIWidget;
}

namespace cutscene {

class UICutsceneEditor;
class UICutsceneElement;

// A code panel of 180 x 20 pixel cells in the "Default" font; it goes with its brush.
class UIBrushPanel : public ui::UICodePanel {
public:
    UIBrushPanel();

    math::Vec2 GetDefaultSize() const override;
    std::string GetFontName() const override;

    // The size of a block of columns x rows cells with the spacing between them.
    math::Vec2 Span(int columns, int rows) const;
};

// What the editor's brushes share: the editor, the element they work on and their panel.
class UICutsceneBrush : public editor::EditorBrush {
public:
    // Without an element the editor's selected one is taken.
    UICutsceneBrush(UICutsceneEditor& editor, UICutsceneElement* element);

    UICutsceneElement* GetElement() const { return m_Element; }
    UIBrushPanel* GetPanel() const { return m_Panel.get(); }
    // The panel's widget of that name, or null.
    ui::UIWidget* PanelWidget(const std::string& name) const;

protected:
    // The panel at (0.01, 0.01), laid out and shown.
    void ShowBrushPanel();
    // The strip's current frame.
    int32_t EditingFrame() const;

    UICutsceneEditor& m_Editor;
    std::unique_ptr<UIBrushPanel> m_Panel;
    UICutsceneElement* m_Element;
    math::Vec2 m_MouseWorld{0.0f, 0.0f};
};

class UIEditWidgetBrush : public UICutsceneBrush {
public:
    static constexpr const char* kPanelName = "__UI_WIDGET_SETTINGS";
    static constexpr const char* kHelp =
        "Widget Settings\nT : Select widget\n1 : set position keyframe\n2 : set size keyframe\n3 : set rotation "
        "keyframe\nSPACE : End \n";
    static constexpr int32_t kKeyPos = 49;
    static constexpr int32_t kKeySize = 50;
    static constexpr int32_t kKeyRotation = 51;
    static constexpr int32_t kKeySound = 52;
    static constexpr int32_t kKeyT = 84;

    // Finished at once without an element.
    UIEditWidgetBrush(UICutsceneEditor& editor, UICutsceneElement* element);
    ~UIEditWidgetBrush() override;

    // Ctrl: the element to the cursor; Shift: its size grows with the mouse movement.
    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    // Turns the element by the step (one degree per call).
    void StepLayer(int delta) override;
    void OnFrameChanged(int32_t frame) override;
    // The element re-bound to the picked widget; its keys follow the widget's size and place.
    void OnPickerSelect(const std::string& entry) override;
    bool OnKeyDown(int32_t key) override;

    // The fields from the element and the keys at the editing frame.
    void RefreshPanel();
    const std::string& GetSoundText() const { return m_SoundText; }

private:
    static bool OnField(void* self, int32_t eventId, ui::UIWidget* widget);
    void BuildPanel();
    void HandleField(ui::UIWidget& widget);
    void OpenWidgetPicker();
    // Empties the given controls, reads the easing of the track's key at the editing frame,
    // applies the control's step when asked and shows the easing.
    void RefreshEasing(ui::UIWidget* function, ui::UIWidget* mode, ui::UIWidget* parameter, const char* track,
                       bool apply);

    std::string m_SoundText;
};

class UIColorBrush : public editor::ColorPickerBrush {
public:
    static constexpr const char* kHelp = "LMB: Click on the wheel / color to select colors\n1:\tKey Color\n";
    static constexpr int32_t kKeyColor = 49;

    explicit UIColorBrush(UICutsceneEditor& editor);

    void OnColorChanged(float red, float green, float blue, float alpha) override;
    void OnColorPicked(float red, float green, float blue, float alpha) override;
    // Key 1 keys the colour into the element's "Color" track at the editing frame.
    bool OnKeyDown(int32_t key) override;

    const math::Vec4& GetColour() const { return m_Colour; }
    UICutsceneElement* GetElement() const { return m_Element; }

private:
    UICutsceneEditor& m_Editor;
    math::Vec4 m_Colour{0.0f, 0.0f, 0.0f, 0.0f};
    UICutsceneElement* m_Element;
};

class UICutsceneCloneAnim : public UICutsceneBrush {
public:
    static constexpr const char* kPanelName = "__UI_CLONE_ANIM";
    static constexpr const char* kHelp = "Clone animation brush\nSPACE : End \n";

    // Finished at once without a selected element.
    explicit UICutsceneCloneAnim(UICutsceneEditor& editor);

    // The source element's name, shown on "FromElement".
    void OnPickerSelect(const std::string& entry) override;
    // Copies the chosen tracks of the source into the element (the "CloneAnim" button).
    void CloneAnimFn();

    const std::string& GetSourceName() const { return m_SourceName; }

private:
    static bool OnFromElement(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnCloneAnim(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnNothing(void* self, int32_t eventId, ui::UIWidget* widget);
    void BuildPanel();
    void OpenSourcePicker();
    bool Checked(const char* name, bool fallback) const;

    std::string m_SourceName;
};

class UISetUIBrush : public UICutsceneBrush {
public:
    // Opens the picker of the loaded panels.
    explicit UISetUIBrush(UICutsceneEditor& editor);

    // A named panel becomes the animated one; the brush ends either way.
    void OnPickerSelect(const std::string& entry) override;
};

}  // namespace cutscene
