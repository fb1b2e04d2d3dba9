#pragma once
// cutscene::CutsceneTimelineEditor: the key-frame strip the cutscene editors embed. One row
// per animated thing (a cutscene::CutsceneTimeline the owner keeps), a scrub slider over the
// visible frames, row and frame stepping by key, and keys grabbed, dragged, dropped and
// deleted with the mouse through the timeline's own strip geometry. The owner forwards its
// drawing, frame, key and mouse calls and is told of every new current frame.
//
// Units: screen units for positions; frames for the visible range.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/cutscene/timeline/timeline_view.h"

namespace ui {
class UIWidget;
class UISliderBase;
}  // namespace ui

namespace cutscene {

class CutsceneTimeline;

class CutsceneTimelineEditor {
public:
    using FrameCallback = void (*)(int32_t frame, void* userData);

    static constexpr int32_t kKeyPageUp = 33;
    static constexpr int32_t kKeyPageDown = 34;
    static constexpr int32_t kKeyLeft = 37;
    static constexpr int32_t kKeyUp = 38;
    static constexpr int32_t kKeyRight = 39;
    static constexpr int32_t kKeyDown = 40;
    static constexpr int32_t kKeyO = 79;
    static constexpr int32_t kKeyP = 80;
    static constexpr int32_t kKeyX = 88;
    static constexpr int32_t kMinVisibleFrames = 10;
    static constexpr int32_t kMaxVisibleFrames = 300;
    // Rows drawn at once: the selected row and up to five around it.
    static constexpr int32_t kDrawnRows = 6;

    struct Row {
        CutsceneTimeline* timeline = nullptr;  // not owned
        TimelineView view;
        TimelineKeySelection selection;
        int32_t value = 0;
        math::Vec2 rectMin{0.0f, 0.0f};
        math::Vec2 rectMax{0.0f, 0.0f};
        std::string name;
        bool greyed = false;
    };

    CutsceneTimelineEditor();
    CutsceneTimelineEditor(const CutsceneTimelineEditor&) = delete;
    CutsceneTimelineEditor& operator=(const CutsceneTimelineEditor&) = delete;
    ~CutsceneTimelineEditor();

    // --- Forwarded by the owner. ---
    void Render();
    void Update(float dt);
    void OnKeyDown(int32_t key);
    void OnMouseDown(int32_t button, const math::Vec2& position);
    void OnMouseUp(int32_t button, const math::Vec2& position);
    void OnMouseHeld(int32_t button, const math::Vec2& position);

    // --- Rows. ---
    // Nothing without a timeline.
    void AddRow(const std::string& name, CutsceneTimeline* timeline, int32_t value);
    // The first row of that timeline.
    void RemoveRow(const CutsceneTimeline* timeline);
    // Empties the strip and resets the view (order changed is set).
    void ClearRows();
    // The first row of that name (case ignored), or none (-1).
    void SelectRowByName(const std::string& name);
    CutsceneTimeline* GetSelectedTimeline() const;
    // The first row whose rectangle holds the point (edges included), or null.
    Row* RowAt(const math::Vec2& position);
    // The current frame, clamped to the visible frames; tells the owner and moves the slider.
    void SetFrame(int32_t frame);
    void ClearSelections();

    // --- Set and read by the owner. ---
    void SetFrameCallback(FrameCallback callback, void* userData) {
        m_FrameCallback = callback;
        m_FrameUserData = userData;
    }
    void SetKeysLocked(bool locked) { m_KeysLocked = locked; }
    // Shown as "Editing property %s"; also the track filter of every row.
    void SetPropertyText(const std::string& text) { m_PropertyText = text; }
    const std::string& GetPropertyText() const { return m_PropertyText; }
    bool GetOrderChanged() const { return m_OrderChanged; }
    void SetOrderChanged(bool changed) { m_OrderChanged = changed; }

    size_t GetRowCount() const { return m_Rows.size(); }
    Row* GetRow(size_t index) { return index < m_Rows.size() ? m_Rows[index].get() : nullptr; }
    int32_t GetFirstFrame() const { return m_FirstFrame; }
    int32_t GetVisibleFrames() const { return m_VisibleFrames; }
    int32_t GetCurrentFrame() const { return m_CurrentFrame; }
    int32_t GetFirstRow() const { return m_FirstRow; }
    int32_t GetSelectedRow() const { return m_SelectedRow; }
    ui::UIWidget* GetPanel() const { return m_Panel; }

private:
    static bool OnScrub(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnArrowUp(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnArrowDown(void* self, int32_t eventId, ui::UIWidget* widget);
    void SetHandlers(bool on);
    Row* SelectedRow() const;
    void TellFrame(int32_t frame);
    void MoveSelection(int32_t step);
    void JumpToKey(int32_t direction);

    std::vector<std::unique_ptr<Row>> m_Rows;
    ui::UIWidget* m_UpButton = nullptr;
    ui::UIWidget* m_DownButton = nullptr;
    ui::UIWidget* m_Panel = nullptr;
    ui::UIWidget* m_FrameText = nullptr;
    ui::UISliderBase* m_Scrub = nullptr;
    bool m_KeysLocked = false;
    FrameCallback m_FrameCallback = nullptr;
    void* m_FrameUserData = nullptr;
    math::Vec2 m_PanelCorner{0.0f, 0.0f};
    math::Vec2 m_PanelEnd{0.0f, 0.0f};
    bool m_ExpandSelected = true;
    int32_t m_FirstFrame = 0;
    int32_t m_VisibleFrames = 90;
    int32_t m_CurrentFrame = 1;
    int32_t m_FirstRow = 0;
    int32_t m_SelectedRow = 0;
    std::string m_PropertyText;
    bool m_OrderChanged = false;
};

}  // namespace cutscene
