#pragma once
// cutscene::VideoTimelinePanel: the key-frame strip beside a video scene's editor. Four rows
// show four of the scene's objects (from the first row on) with their keys as ticks on a time
// axis of `span` seconds from `start`; the keys of the strip move the clock, the axis and the
// rows, change the easing of the key on the current frame and set keys. A Shift + left press
// on a tick drags that key (never onto a frame another key of the object uses); a right click
// on a tick deletes the key, with Ctrl the whole object is marked for deletion.
//
// The strip's panel ("editor_video_timeline") holds the scrub slider that sets the scene time,
// the frame number and the arrows that scroll the rows; the rows lie under the slider.
// The object panel ("editor_videobj") shows and edits the selected object: name, position,
// rotation, scale, image and flags, and the sound, event and easing of its key on the current
// frame. Any of its fields may be missing from the panel file.
//
// The strip reaches the editor it sits beside through TimelineEditorHooks (undo snapshot,
// brush, selection target); without hooks those parts are skipped.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/cutscene/video/video_editing.h"
#include "engine/ui/widget/widget.h"

namespace ui {
class UIManager;
class UISliderBase;
}  // namespace ui

namespace cutscene {

class Video;
class VidObjBase;
struct VidKeyframe;
class VideoTimelinePanel;

// What the strip asks of the video editor it belongs to.
class TimelineEditorHooks {
public:
    virtual ~TimelineEditorHooks() = default;
    // Takes an undo snapshot of the scene.
    virtual void Autosave() = 0;
    virtual bool HasBrush() const = 0;
    virtual void ClearBrush() = 0;
    // The object becomes the target of a new keyframe brush (null: none).
    virtual void SelectObject(VidObjBase* object) = 0;
    // After a left click on a row: a keyframe brush for the object is handed over next.
    virtual void SetPendingKeyframeBrush(VidObjBase* object) = 0;
    // While the editor's picker is open the strip draws nothing.
    virtual bool IsPickerShown() const { return false; }
    // The editor's help switch: the strip's key list is drawn while it is on.
    virtual bool IsHelpShown() const { return false; }
};

// One row of the strip: an object's keys on the time axis.
class TimelineObjectWidget : public ui::UIWidget {
public:
    TimelineObjectWidget(ui::UIWidget* parent, const std::string& name);
    ~TimelineObjectWidget() override;

    bool Tick(float dt) override;
    // The outline in the row colour, the object's name and its keys on the axis; nothing
    // (false) without an editor or while the picker is open.
    bool Render(bool force) override;
    bool OnMouseDown(const math::Vec2& point, int32_t button) override;
    bool OnMouseUp(const math::Vec2& point, int32_t button) override;

    void Attach(VideoTimelinePanel* timeline, Video* video);
    VidObjBase* GetObject() const { return m_object; }
    void SetObject(VidObjBase* object) { m_object = object; }
    VidKeyframe* GetDraggedKey() const { return m_draggedKey; }

    // The key of the row object exactly on the frame under the point (not clamped), or null.
    VidKeyframe* FindKeyAt(const math::Vec2& point) const;
    // The dragged key to the frame under the point (clamped to the axis), unless another key
    // of the object has that frame.
    void MoveDraggedKey(const math::Vec2& point);

private:
    float TimeAt(const math::Vec2& point, bool clamp) const;

    VidObjBase* m_object = nullptr;
    VideoTimelinePanel* m_timeline = nullptr;
    VidKeyframe* m_draggedKey = nullptr;
    Video* m_video = nullptr;
};

class VideoTimelinePanel : public VideoTimeline {
public:
    static constexpr int32_t kRowCount = 4;
    // The longest time the axis covers.
    static constexpr float kLongestTime = 30.0f;
    static const char* const kHelpText;

    // Windows virtual-key codes of the strip's keys.
    static constexpr uint32_t kKeyPageUp = 0x21;
    static constexpr uint32_t kKeyPageDown = 0x22;
    static constexpr uint32_t kKeyEnd = 0x23;
    static constexpr uint32_t kKeyHome = 0x24;
    static constexpr uint32_t kKeyLeft = 0x25;
    static constexpr uint32_t kKeyRight = 0x27;
    static constexpr uint32_t kKeyE = 0x45;
    static constexpr uint32_t kKeyF = 0x46;
    static constexpr uint32_t kKeyO = 0x4F;
    static constexpr uint32_t kKeyP = 0x50;
    static constexpr uint32_t kKeyS = 0x53;
    static constexpr uint32_t kKeyPadPlus = 0x6B;
    static constexpr uint32_t kKeyPadMinus = 0x6D;

    // The object panel's fields, in the order of kFieldNames.
    enum Field {
        kNameEntry,
        kXEntry,
        kYEntry,
        kRotEntry,
        kScaleXEntry,
        kScaleYEntry,
        kImageEntry,
        kResetBtn,
        kSFXEntry,
        kEventEntry,
        kEasingEntry,
        kEasingParamEntry,
        kVisibleEntry,
        kFlippedEntry,
        kAdditiveEntry,
        kClickableEntry,
        kCanMaskEntry,
        kIsMaskEntry,
        kFieldCount
    };
    static const char* const kFieldNames[kFieldCount];

    // The scene is borrowed; hooks may be null. The object panel comes from the manager
    // ("editor_videobj", loaded from "framework/editor_videobj.ui" when missing).
    VideoTimelinePanel(Video& video, TimelineEditorHooks* hooks, ui::UIManager& manager);
    ~VideoTimelinePanel() override;

    // --- VideoTimeline ---
    void Init() override;
    void RefreshRows() override { UpdateRows(); }
    void Tick(float dt) override;
    void Render(const math::Vec2& origin, float scale) override;
    void OnKeyDown(uint32_t key) override { HandleKey(key); }
    VidObjBase* GetObjectUnderMouse() const override;

    // The key table; false (nothing done) while a text field has the edit focus.
    bool HandleKey(uint32_t key);
    // First row clamped into the list, then the rows' objects.
    void UpdateRows();
    // Start clamped, the objects placed at the scene time (not while a key is dragged) and
    // the scrub value.
    void Refresh();
    // Fills the object panel from the selected object and its key on the current frame.
    void RefreshObjectPanel();
    ui::UIWidget* GetObjectPanel() const { return m_objectPanel; }
    ui::UIWidget* GetTimelinePanel() const { return m_timelinePanel; }
    ui::UISliderBase* GetScrub() const { return m_scrub; }
    ui::UIWidget* GetField(Field field) const { return m_fields[field]; }
    // Flips the enabled flag of the object of each row under the point.
    void ToggleRowUnderMouse(const math::Vec2& point);

    Video& GetVideo() const { return m_video; }
    TimelineEditorHooks* GetHooks() const { return m_hooks; }
    float GetStart() const { return m_start; }
    float GetSpan() const { return m_span; }
    int32_t GetFirstRow() const { return m_firstRow; }
    int32_t GetEasingChannel() const { return m_easingChannel; }
    bool IsDragging() const { return m_dragging; }
    void SetDragging(bool on) { m_dragging = on; }
    TimelineObjectWidget* GetRow(int32_t index) const;
    // The scrub value: (time - start) / span, clamped to 0..1.
    float GetScrubValue() const { return m_scrubValue; }

private:
    int32_t CurrentFrame() const;
    void GoToFrame(int32_t frame);
    void ChangeEasing();
    static bool OnScrub(void* userData, int32_t eventId, ui::UIWidget* widget);
    static bool OnArrow(void* userData, int32_t eventId, ui::UIWidget* widget);
    void SetUpTimelinePanel();
    static bool OnFieldEvent(void* userData, int32_t eventId, ui::UIWidget* widget);
    void ApplyField(Field field, ui::UIWidget& widget);

    Video& m_video;
    TimelineEditorHooks* m_hooks;
    float m_start = 0.0f;
    float m_span = 3.0f;
    int32_t m_firstRow = 0;
    int32_t m_easingChannel = 0;
    bool m_dragging = false;
    float m_scrubValue = 0.0f;
    ui::UIManager& m_manager;
    ui::UIWidget* m_objectPanel = nullptr;
    std::array<ui::UIWidget*, kFieldCount> m_fields{};
    VidObjBase* m_shownObject = nullptr;
    ui::UIWidget* m_timelinePanel = nullptr;
    ui::UISliderBase* m_scrub = nullptr;
    ui::UIWidget* m_scrubText = nullptr;
    ui::UIWidget* m_arrowUp = nullptr;
    ui::UIWidget* m_arrowDown = nullptr;
    // The rows; those of a panel with a scrub slider are the panel's children (kept by the
    // panel for the next strip), the others are held here.
    std::array<TimelineObjectWidget*, kRowCount> m_rows{};
    std::array<std::unique_ptr<TimelineObjectWidget>, kRowCount> m_ownRows;
};

}  // namespace cutscene
