#pragma once
// cutscene::UICutsceneElement: one animated widget of a UI cutscene (ui_cutscene.h). It names
// a widget of the cutscene's panel, holds that widget's picture in the texture atlas (alone
// or with its children) and draws the picture as one quad moved, sized, turned and tinted by
// its key tracks; a "Sound" track plays sounds on its key frames.
//
// A widget placed by snapping to a screen side (its own or an ancestor's setting), or an
// element marked movable, follows the widget's displacement from its layout position: the
// offset is added to every keyed position.
//
// Units: positions and sizes are screen units, the rotation degrees, frames 1/30 s. The file
// form is one unnamed table: Name, Widget, WithChildren, Additive, Movable, Timeline.

#include <cstdint>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/cutscene/timeline/cutscene_timeline.h"

namespace script {
class LuaRef;
class WriteLua;
}  // namespace script

namespace ui {
class UIWidget;
}

namespace cutscene {

class UICutscene;
class UIWidgetImage;

class UICutsceneElement {
public:
    // The tracks' key-strip colours.
    static constexpr uint32_t kPosColour = 0xFFFFFF00;
    static constexpr uint32_t kSizeColour = 0xFFFF0000;
    static constexpr uint32_t kRotationColour = 0xFFFF00FF;
    static constexpr uint32_t kColorColour = 0xFFFFFFFF;
    static constexpr uint32_t kSoundColour = 0xFFFFFFFF;

    // Adds the five tracks: "Pos", "Size" (Vec2), "Rotation" (float), "Color" (Vec4 r, g, b,
    // a) and "Sound" (string).
    explicit UICutsceneElement(UICutscene* cutscene);
    UICutsceneElement(const UICutsceneElement&) = delete;
    UICutsceneElement& operator=(const UICutsceneElement&) = delete;

    // --- Virtual operations, in slot order. ---

    // The atlas picture is given back by the cutscene (OnRelease, ReleaseResources).
    virtual ~UICutsceneElement() = default;
    virtual void TimeStep(float dt) { (void)dt; }
    // One quad of the picture centred on (position - origin) x scale. Nothing without one.
    virtual void Render(const math::Vec2& origin, float scale);
    // Editor drawing: the quad's outline in red (its corners kept for HitTest) and, with a
    // bound widget, the widget's own rectangle in grey.
    virtual void RenderDebug(const math::Vec2& origin, float scale);
    // Gives empty "Pos" and "Size" tracks a key at frame 0 from the current geometry first.
    virtual bool Save(script::WriteLua& writer);
    virtual bool Load(const script::LuaRef& table);
    // The offset: zero unless the widget or an ancestor snaps to a screen side or the
    // element is movable, else the widget's displacement from its layout position. Only
    // with a bound widget and keyed positions.
    virtual void ReapplyState();

    // --- Widget binding. ---

    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetName() const { return m_name; }
    // Binds another widget and takes its geometry; nothing when the name is unchanged.
    void SetWidget(const std::string& widgetName);
    const std::string& GetWidgetName() const { return m_widgetName; }
    // Takes the named widget's picture from the cutscene's holder.
    void BindWidget();
    // Gives the picture back to the atlas (only while the cutscene has a holder).
    void ReleaseAtlasEntry();
    void SetWithChildren(bool on);
    bool WithChildren() const { return m_withChildren; }
    // The widget's screen rectangle as a size (with its children when set); the stored
    // size without a bound widget.
    math::Vec2 WidgetSize() const;
    // Centre and size from the widget; white, unturned.
    void ResetGeometry();

    // --- Playback. ---

    void ApplyFrame(int32_t frame);
    void SetFrame(int32_t frame);
    // Steps one frame per whole 1/30 s gathered, keeping the rest.
    void Advance(float dt);
    // Follows the widget's current displacement and re-reads the keyed position.
    void UpdateLayout();
    bool HitTest(const math::Vec2& point) const;

    // --- Fields. ---

    CutsceneTimeline& GetTimeline() { return m_timeline; }
    const CutsceneTimeline& GetTimeline() const { return m_timeline; }
    int32_t GetCurrentFrame() const { return m_currentFrame; }
    const math::Vec2& GetPosition() const { return m_position; }
    void SetPosition(const math::Vec2& position) { m_position = position; }
    const math::Vec2& GetSize() const { return m_size; }
    void SetSize(const math::Vec2& size) { m_size = size; }
    float GetRotation() const { return m_rotation; }
    void SetRotation(float degrees) { m_rotation = degrees; }
    uint32_t GetColour() const { return m_colour; }
    void SetColour(uint32_t argb) { m_colour = argb; }
    const math::Vec2& GetOffset() const { return m_offset; }
    const math::Vec2& GetBaseSize() const { return m_baseSize; }
    const math::Vec2& GetBasePosition() const { return m_basePosition; }
    bool IsAdditive() const { return m_additive; }
    void SetAdditive(bool on) { m_additive = on; }
    bool IsMovable() const { return m_movable; }
    void SetMovable(bool on) { m_movable = on; }
    bool IsEditorDisabled() const { return m_editorDisabled; }
    void SetEditorDisabled(bool on) { m_editorDisabled = on; }
    ui::UIWidget* GetWidget() const { return m_widget; }
    UIWidgetImage* GetImage() const { return m_image; }
    // The channel of the last sound a "Sound" key played (0 for none yet).
    uint32_t GetLastSoundChannel() const { return m_lastSoundChannel; }

private:
    // The displacement of the widget's screen position from its layout position.
    math::Vec2 WidgetDisplacement() const;
    // The quad's corners (top-left, top-right, bottom-right, bottom-left) on the screen.
    void QuadCorners(const math::Vec2& origin, float scale, math::Vec2 corners[4]) const;

    std::string m_name;
    UICutscene* m_cutscene;
    CutsceneTimeline m_timeline;
    float m_frameTime = 0.0f;
    int32_t m_currentFrame = 0;
    math::Vec2 m_baseSize{0.0f, 0.0f};
    math::Vec2 m_basePosition{0.0f, 0.0f};
    float m_rotation = 0.0f;
    math::Vec2 m_size{0.1f, 0.1f};
    uint32_t m_colour = 0xFFFFFFFF;
    math::Vec2 m_position{0.5f, 0.5f};
    bool m_additive = false;
    math::Vec2 m_offset{0.0f, 0.0f};
    math::Vec2 m_corners[4];
    std::string m_widgetName;
    ui::UIWidget* m_widget = nullptr;
    UIWidgetImage* m_image = nullptr;
    bool m_withChildren = false;
    bool m_editorDisabled = false;
    bool m_movable = false;
    uint32_t m_lastSoundChannel = 0;
};

}  // namespace cutscene
