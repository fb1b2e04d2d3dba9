/*
 * Shows timelines as rows of keys under a scrub slider and turns keys and mouse into changes of
 * the current frame, the selected row and the keys themselves. Render fills each drawn row's view
 * and label rectangle, and the mouse methods hit-test against those, so picking follows what was
 * last drawn. The selected row index links the input methods: a press sets it, and dragging and
 * dropping act on that row alone. SetFrame and the slider handler both report frames to the
 * owner's callback. Timelines and widgets are held as plain pointers, so a timeline must outlive
 * its row.
 */
#include "engine/editor/cutscene_timeline_editor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/screen_metrics.h"
#include "engine/core/names/name_hash.h"
#include "engine/cutscene/timeline/cutscene_timeline.h"
#include "engine/cutscene/timeline/timeline_track.h"
#include "engine/editor/editor_main.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"

namespace cutscene {

namespace {

const char kPanelName[] = "editor_timeline";
const char kPanelFile[] = "framework/editor_timeline.ui";
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGrey = 0xFF787878u;
constexpr uint32_t kFrameMarker = 0x64FFFF00u;
// The label area at the left of each row, and the gap under each row, in pixels.
constexpr float kLabelWidthPixels = 100.0f;
constexpr float kLabelIndentPixels = 10.0f;
constexpr float kRowGapPixels = 2.0f;
// O and P move the visible frames by this many; P stops at the last start.
constexpr int32_t kFramePage = 30;
constexpr int32_t kLastFirstFrame = 300;
constexpr int32_t kZoomStep = 5;
const math::Vec2 kViewSize{0.9f, 0.02f};
constexpr int32_t kViewFrameCount = 100;

float PixelsX(float pixels) { return pixels / math::GetScreenMetrics().width; }
float PixelsY(float pixels) { return pixels / math::GetScreenMetrics().height; }

}  // namespace

// An already loaded panel is reused by name before the file is loaded. Without a panel all widget
// pointers stay null, which the other methods check for, and Render then draws nothing.
CutsceneTimelineEditor::CutsceneTimelineEditor() {
    ui::UIManager& manager = ui::UIManager::GetInstance();
    m_Panel = manager.GetPanel(kPanelName);
    if (!m_Panel) m_Panel = manager.AddPanelEx(kPanelFile);
    if (!m_Panel) return;
    m_Panel->SetVisible(true);
    m_PanelCorner = m_Panel->GetPos();
    // Read once here; Render compares rows with this bottom edge to decide which are drawn.
    m_PanelEnd = m_Panel->GetPos() + m_Panel->GetSize();
    m_Scrub = dynamic_cast<ui::UISliderBase*>(m_Panel->FindChild("scrub"));
    m_UpButton = m_Panel->FindChild("ArrowUp");
    m_DownButton = m_Panel->FindChild("ArrowDown");
    m_FrameText = m_Panel->FindChild("ScrubTxt");
    SetHandlers(true);
}

CutsceneTimelineEditor::~CutsceneTimelineEditor() {
    ClearRows();
    // The panel is not destroyed here, and its widgets hold this object as callback data, so the
    // handlers have to be emptied before the object goes.
    SetHandlers(false);
}

void CutsceneTimelineEditor::SetHandlers(bool on) {
    auto set = [&](ui::UIWidget* widget, int32_t event, ui::UIWidget::EventCallback callback) {
        if (widget)
            widget->SetEventHandler(event,
                                    on ? ui::UIWidget::EventHandler{callback, this} : ui::UIWidget::EventHandler{});
    };
    set(m_Scrub, ui::kEventSliderChange, &CutsceneTimelineEditor::OnScrub);
    set(m_UpButton, ui::kEventLmbRelease, &CutsceneTimelineEditor::OnArrowUp);
    set(m_DownButton, ui::kEventLmbRelease, &CutsceneTimelineEditor::OnArrowDown);
}

// ---- Rows ----

void CutsceneTimelineEditor::AddRow(const std::string& name, CutsceneTimeline* timeline, int32_t value) {
    if (!timeline) return;
    // Rows are allocated one by one, so a Row pointer handed out by RowAt or GetRow stays valid
    // when the vector grows or rows are swapped, until that row is removed.
    auto row = std::make_unique<Row>();
    row->timeline = timeline;
    // Starting values only: Render replaces the size, frame count and row mode each time it draws
    // the row.
    row->view.width = kViewSize.x;
    row->view.height = kViewSize.y;
    row->view.frameCount = kViewFrameCount;
    row->view.singleRow = true;
    row->selection.fromFrame = -1;
    row->selection.toFrame = -1;
    row->value = value;
    row->name = name;
    m_Rows.push_back(std::move(row));
}

// The selected index is not adjusted. With three rows and index 2, removing one leaves the index
// past the end, and SelectedRow then returns null.
void CutsceneTimelineEditor::RemoveRow(const CutsceneTimeline* timeline) {
    auto found = std::find_if(m_Rows.begin(), m_Rows.end(), [&](const auto& row) { return row->timeline == timeline; });
    if (found != m_Rows.end()) m_Rows.erase(found);
}

void CutsceneTimelineEditor::ClearRows() {
    // Resets the index to 0, so the next row added is the selected one. The owner's callback is
    // kept but not told of the frame going back to 0.
    m_Rows.clear();
    m_FirstRow = 0;
    m_CurrentFrame = 0;
    m_FirstFrame = 0;
    m_SelectedRow = 0;
    m_VisibleFrames = 90;
    m_PropertyText.clear();
    m_ExpandSelected = true;
    m_OrderChanged = true;
}

void CutsceneTimelineEditor::SelectRowByName(const std::string& name) {
    const uint32_t hash = names::NameHash(name, true);
    // Cleared before the search, so an unknown name leaves no row selected.
    m_SelectedRow = -1;
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        if (names::NameHash(m_Rows[i]->name, true) == hash) {
            m_SelectedRow = static_cast<int32_t>(i);
            return;
        }
    }
}

// The bounds check for the whole class: the index may be -1 after a failed name search or too
// large after a removal, so callers must expect null.
CutsceneTimelineEditor::Row* CutsceneTimelineEditor::SelectedRow() const {
    if (m_SelectedRow < 0 || m_SelectedRow >= static_cast<int32_t>(m_Rows.size())) return nullptr;
    return m_Rows[static_cast<size_t>(m_SelectedRow)].get();
}

CutsceneTimeline* CutsceneTimelineEditor::GetSelectedTimeline() const {
    Row* row = SelectedRow();
    return row ? row->timeline : nullptr;
}

CutsceneTimelineEditor::Row* CutsceneTimelineEditor::RowAt(const math::Vec2& position) {
    // The rectangles are set by Render and cover the label area, not the keys; before a row is
    // first drawn its rectangle is a single point at the origin.
    for (auto& row : m_Rows) {
        if (position.x >= row->rectMin.x && position.x <= row->rectMax.x && position.y >= row->rectMin.y &&
            position.y <= row->rectMax.y)
            return row.get();
    }
    return nullptr;
}

void CutsceneTimelineEditor::ClearSelections() {
    for (auto& row : m_Rows) {
        row->selection.Clear();
        row->selection.fromFrame = -1;
        row->selection.toFrame = -1;
    }
}

// ---- Frames ----

void CutsceneTimelineEditor::TellFrame(int32_t frame) {
    if (m_FrameCallback) m_FrameCallback(frame, m_FrameUserData);
}

void CutsceneTimelineEditor::SetFrame(int32_t frame) {
    // Both ends are allowed: with first frame 30 and 90 visible, the range is 30 to 120, so 200
    // becomes 120. The slider gets the share of the range, for example (75 - 30) / 90 = 0.5 for
    // frame 75.
    m_CurrentFrame = std::clamp(frame, m_FirstFrame, m_FirstFrame + m_VisibleFrames);
    TellFrame(m_CurrentFrame);
    if (m_Scrub && m_VisibleFrames > 0)
        m_Scrub->SetValue(static_cast<float>(m_CurrentFrame - m_FirstFrame) / static_cast<float>(m_VisibleFrames));
}

bool CutsceneTimelineEditor::OnScrub(void* self, int32_t, ui::UIWidget*) {
    auto& editor = *static_cast<CutsceneTimelineEditor*>(self);
    if (!editor.m_Scrub) return true;
    const float value = editor.m_Scrub->GetValue(false);
    // Rounds to the nearest frame, reversing SetFrame: 0.5 * 90 + 30 = 75. The slider is already
    // in place, so SetFrame is not needed.
    const int32_t frame = static_cast<int32_t>(std::floor(value * static_cast<float>(editor.m_VisibleFrames) + 0.5f)) +
                          editor.m_FirstFrame;
    // The callback runs before the new frame is stored, so during it GetCurrentFrame still returns
    // the previous one.
    editor.TellFrame(frame);
    editor.m_CurrentFrame = frame;
    return true;
}

bool CutsceneTimelineEditor::OnArrowUp(void* self, int32_t, ui::UIWidget*) {
    auto& editor = *static_cast<CutsceneTimelineEditor*>(self);
    if (editor.m_FirstRow > 0) --editor.m_FirstRow;
    return true;
}

bool CutsceneTimelineEditor::OnArrowDown(void* self, int32_t, ui::UIWidget*) {
    auto& editor = *static_cast<CutsceneTimelineEditor*>(self);
    if (editor.m_FirstRow < static_cast<int32_t>(editor.m_Rows.size()) - 5) ++editor.m_FirstRow;
    return true;
}

void CutsceneTimelineEditor::Update(float) {
    if (m_Scrub) {
        Row* row = SelectedRow();
        // While a key is being dragged the slider ignores input, so the same pointer movement
        // cannot also scrub.
        m_Scrub->SetEnableInput(!(row && row->selection.active));
    }
    if (m_FrameText)
        ui::UIWidget::SetTextF(m_FrameText, "%i..%i : %i", static_cast<int>(m_FirstFrame),
                               static_cast<int>(m_FirstFrame + m_VisibleFrames), static_cast<int>(m_CurrentFrame));
}

// ---- Keys ----

void CutsceneTimelineEditor::MoveSelection(int32_t step) {
    const int32_t target = m_SelectedRow + step;
    // The selection stops at the first and last row instead of wrapping round.
    if (m_Rows.size() >= 2 && m_SelectedRow >= 0 && target >= 0 && target < static_cast<int32_t>(m_Rows.size())) {
        if (editor::IsCtrlDown()) {
            // With rows A, B, C and B selected, Ctrl and down gives A, C, B; the index moves to 2
            // as well, so B stays selected. Without Ctrl the order stays and C is selected.
            std::swap(m_Rows[static_cast<size_t>(m_SelectedRow)], m_Rows[static_cast<size_t>(target)]);
            m_OrderChanged = true;
        }
        ClearSelections();
        m_SelectedRow = target;
    }
}

// Rows are asked in order and the first one that returns a frame decides, even if a later row has
// a closer key. SetFrame limits the jump to the visible frames.
void CutsceneTimelineEditor::JumpToKey(int32_t direction) {
    const names::HashedNameList all;
    for (auto& row : m_Rows) {
        const int32_t frame = row->timeline->FindNearestKey(m_CurrentFrame, direction, all);
        if (frame < 0) continue;
        SetFrame(frame);
        return;
    }
}

// The lock covers only the first switch: row selection and zoom. Those keys fall to the default of
// the second switch and return, so they never reach SetFrame and the owner is not called for them.
void CutsceneTimelineEditor::OnKeyDown(int32_t key) {
    if (!m_KeysLocked) {
        switch (key) {
            case kKeyUp:
                MoveSelection(-1);
                break;
            case kKeyDown:
                MoveSelection(1);
                break;
            case kKeyX:
                // X shows more frames and Ctrl with X fewer, from 90 to 95 or 85.
                m_VisibleFrames += editor::IsCtrlDown() ? -kZoomStep : kZoomStep;
                m_VisibleFrames = std::clamp(m_VisibleFrames, kMinVisibleFrames, kMaxVisibleFrames);
                break;
            default:
                break;
        }
    }
    switch (key) {
        case kKeyPageUp:
            JumpToKey(-1);
            break;
        case kKeyPageDown:
            JumpToKey(1);
            break;
        case kKeyLeft:
            // The arrow keys change the frame directly and leave limiting and reporting to
            // SetFrame below: at the last visible frame 120, right makes 121, which is clamped
            // back to 120.
            if (m_CurrentFrame > 0) --m_CurrentFrame;
            break;
        case kKeyRight:
            ++m_CurrentFrame;
            break;
        case kKeyO:
            m_FirstFrame = m_FirstFrame <= kFramePage ? 0 : m_FirstFrame - kFramePage;
            break;
        case kKeyP:
            if (m_FirstFrame < kLastFirstFrame) m_FirstFrame += kFramePage;
            break;
        default:
            return;
    }
    m_VisibleFrames = std::clamp(m_VisibleFrames, kMinVisibleFrames, kMaxVisibleFrames);
    m_FirstRow = std::clamp(m_FirstRow, std::max(0, m_SelectedRow - (kDrawnRows - 1)), std::max(0, m_SelectedRow));
    // Also pulls the current frame into a range that O or P has just moved: going from start 0 to
    // 30 with the current frame at 10 makes it 30.
    SetFrame(m_CurrentFrame);
}

// ---- Mouse ----

void CutsceneTimelineEditor::OnMouseDown(int32_t button, const math::Vec2& position) {
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        Row& row = *m_Rows[i];
        // Keys are tried before the label area of the same row, and the first row hit ends the
        // search. PickKey gets the row's selection, which the dragging and dropping methods use
        // afterwards.
        if (row.timeline->PickKey(position, row.view, row.selection)) {
            if (button == 1) {
                // The track and frame must be read before the selection is cleared.
                if (row.selection.track) row.selection.track->RemoveKey(row.selection.fromFrame);
                row.selection.Clear();
                row.selection.fromFrame = -1;
                row.selection.toFrame = -1;
            } else {
                // Needed for the drag: OnMouseHeld and OnMouseUp look only at the selected row.
                m_SelectedRow = static_cast<int32_t>(i);
            }
            return;
        }
        if (position.x >= row.rectMin.x && position.x <= row.rectMax.x && position.y >= row.rectMin.y &&
            position.y <= row.rectMax.y) {
            if (button == 0) m_SelectedRow = static_cast<int32_t>(i);
            return;
        }
    }
}

void CutsceneTimelineEditor::OnMouseHeld(int32_t, const math::Vec2& position) {
    Row* row = SelectedRow();
    if (row && row->selection.active) row->timeline->DragKey(position, row->view, row->selection);
}

void CutsceneTimelineEditor::OnMouseUp(int32_t, const math::Vec2& position) {
    Row* row = SelectedRow();
    if (row && row->selection.active) row->timeline->DropKey(position, row->view, row->selection);
}

// ---- Drawing ----

void CutsceneTimelineEditor::Render() {
    fonts::FontManager& fontManager = fonts::FontManager::Instance();
    fonts::Font* font = fontManager.GetDefaultFont();
    // The slider gives the rows their left edge, width and starting height, and the font their
    // line height, so neither can be missing.
    if (!m_Scrub || !font) return;
    if (!m_PropertyText.empty()) fontManager.Printf({0.0f, 0.0f}, "Editing property %s", m_PropertyText.c_str());

    const float line = font->GetHeightNormalised() + PixelsY(1.0f);
    const float x = m_Scrub->GetPos().x;
    float y = m_Scrub->GetPos().y + m_Scrub->GetSize().y * 0.5f;
    const float width = m_Scrub->GetSize().x;
    dd::Manager& debug = dd::Manager::Instance();

    const int32_t rowCount = static_cast<int32_t>(m_Rows.size());
    // The window follows the selection with one row above it: row 4 selected starts at row 3 and
    // draws up to row 8. Row 0, or no selection, starts at 0.
    m_FirstRow = std::clamp(m_SelectedRow - 1, 0, rowCount);
    for (int32_t i = m_FirstRow; i < rowCount && i < m_FirstRow + kDrawnRows; ++i) {
        Row& row = *m_Rows[static_cast<size_t>(i)];
        TimelineView& view = row.view;
        view.filter.clear();
        view.filter.Parse(m_PropertyText);
        view.origin = {x, y};
        view.firstFrame = m_FirstFrame;
        view.frameCount = m_VisibleFrames;
        // The box starts inside out, minimum 1 and maximum 0, as an empty one to be grown; its
        // lower edge is read back after DrawKeys.
        view.boundsMinX = 1.0f;
        view.boundsMinY = 1.0f;
        view.boundsMaxX = 0.0f;
        view.boundsMaxY = 0.0f;
        view.emptyRowHeight = line;
        row.rectMin = {0.0f, y};
        const bool selected = i == m_SelectedRow;
        if (selected && m_ExpandSelected) {
            view.singleRow = false;
            row.rectMin.y += line;
            view.origin.y += line;
            view.width = width;
            // The expanded row reserves one line for each track, so four tracks take four lines,
            // while other rows take one.
            view.height = line * static_cast<float>(row.timeline->GetTrackCount());
        } else {
            view.singleRow = true;
            view.origin.y += line;
            view.width = width;
            view.height = line;
        }
        view.labelOrigin = {PixelsX(kLabelIndentPixels), view.origin.y + line * 0.5f};

        const bool shown = view.origin.y < m_PanelEnd.y;
        if (shown) {
            row.timeline->DrawKeys(view);
            font->Draw(selected ? ">" + row.name : row.name, row.rectMin, {1.0f, 1.0f}, fonts::kFontWrap,
                       row.greyed ? kGrey : kWhite);
        }
        // A row below the panel keeps its place, so the rows after it stay below the panel
        // too instead of starting again at the top of the screen.
        const float rowEnd = shown ? view.boundsMaxY : view.origin.y + view.height;
        const float bottom = rowEnd + PixelsY(kRowGapPixels);
        row.rectMax = {PixelsX(kLabelWidthPixels), bottom};
        debug.AddLine2D({0.0f, bottom}, {1.0f, bottom}, kWhite);
        // Each row starts where the one before it ended, so an expanded row pushes down the rows
        // after it.
        y = bottom;

        if (i == 0) {
            math::Vec2 min, max;
            // Only the left and right edges of the frame's box are used; the marker runs from the
            // top of the slider to the bottom of the screen.
            row.timeline->KeyBox(m_CurrentFrame, 0, min, max, view);
            debug.AddBox2D({min.x, m_Scrub->GetPos().y}, {max.x, 1.0f}, kFrameMarker, true);
        }
    }
}

}  // namespace cutscene
