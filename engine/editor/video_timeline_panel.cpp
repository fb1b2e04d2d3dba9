/*
 * Runs the key-frame strip of a video scene: rows that show objects and their keys over time, a
 * scrub slider, and a panel of fields for the selected object. What is visible is a window,
 * m_firstRow into the object list and m_start with m_span in time; rows, slider and labels all
 * convert through it. UpdateRows hands the objects to the rows, while Refresh puts the objects
 * into their pose at the scene's time and then refills the fields. The selection lives in the
 * scene; m_shownObject only remembers whose values the fields show, and clearing it makes the next
 * Tick refill them.
 */
#include "engine/editor/video_timeline_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/math/easing.h"
#include "engine/cutscene/video/vid_keyframe.h"
#include "engine/cutscene/video/vid_keyframe_sequence.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video.h"
#include "engine/cutscene/video/video_vis.h"
#include "engine/editor/editor_main.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/input/mouse_state.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_host.h"

namespace cutscene {

namespace {

// Shared with the sequences, so that the strip and the keys agree on which frame a time belongs
// to.
constexpr float kFrameTime = VidKeyframeSequence::kFrameTime;
// The rows: x and width of the axis, 0.04 apart from 0.04 down, each 0.03 high.
constexpr float kRowX = 0.1f;
// Position and width hold until SetUpTimelinePanel finds the scrub slider and lines the rows up
// with it.
constexpr float kRowWidth = 0.8f;
constexpr float kRowStep = 0.04f;
// Smaller than the step, which leaves a gap of 0.01 between rows.
constexpr float kRowHeight = 0.03f;

const char* const kObjectPanelName = "editor_videobj";
const char* const kObjectPanelFile = "framework/editor_videobj.ui";
const char* const kTimelinePanelName = "editor_video_timeline";
const char* const kTimelinePanelFile = "framework/editor_video_timeline.ui";
// The easing fields' prefix per channel: position, rotation, scale, colour.
const char* const kChannelPrefixes[VidKeyframe::kEasingCount] = {"pos: ", "rot: ", "scl: ", "clr: "};
// Row colours: an empty row, the selected object's, a disabled object's.
constexpr uint32_t kEmptyRowColour = 0xFFFF0000u;
constexpr uint32_t kSelectedRowColour = 0xFF96FF96u;
constexpr uint32_t kDisabledRowColour = 0xFF323232u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The frame labels sit this many pixels above the slider.
constexpr float kLabelLiftPixels = 5.0f;
const math::Vec2 kHelpPosition{0.61f, 0.45f};
// Scales below 2 % are refused.
constexpr int32_t kSmallestScalePercent = 2;

// Fields that RefreshObjectPanel hides while there is no current keyframe. The last comparison
// relies on the check boxes being the final entries of the enum; a field added behind them would
// count as one too.
bool IsKeyField(VideoTimelinePanel::Field field) {
    return field == VideoTimelinePanel::kSFXEntry || field == VideoTimelinePanel::kEventEntry ||
           field == VideoTimelinePanel::kEasingEntry || field == VideoTimelinePanel::kEasingParamEntry ||
           field >= VideoTimelinePanel::kVisibleEntry;
}

// Depends on the same enum order. These fields are looked up by the check box kind and react to
// the mouse button, not to text.
bool IsCheckBoxField(VideoTimelinePanel::Field field) { return field >= VideoTimelinePanel::kVisibleEntry; }

// A widget of another kind counts as unchecked.
bool IsChecked(ui::UIWidget& widget) {
    auto* box = dynamic_cast<ui::UICheckBox*>(&widget);
    return box && box->IsChecked();
}

// Null is allowed: the cast then gives null and nothing happens, so a panel may lack some of the
// boxes.
void SetChecked(ui::UIWidget* widget, bool on) {
    if (auto* box = dynamic_cast<ui::UICheckBox*>(widget)) box->SetChecked(on);
}

}  // namespace

// Indexed by Field, so the order has to follow the enum; the constructor looks the widgets up
// under these names.
const char* const VideoTimelinePanel::kFieldNames[kFieldCount] = {
    "NameEntry",    "XEntry",       "YEntry",        "RotEntry",       "ScaleXEntry",  "ScaleYEntry",
    "ImageEntry",   "ResetBtn",     "SFXEntry",      "EventEntry",     "EasingEntry",  "EasingParamEntry",
    "VisibleEntry", "FlippedEntry", "AdditiveEntry", "ClickableEntry", "CanMaskEntry", "IsMaskEntry"};

// ---- Rows ----

TimelineObjectWidget::TimelineObjectWidget(ui::UIWidget* parent, const std::string& name)
    : ui::UIWidget(parent, name) {}

TimelineObjectWidget::~TimelineObjectWidget() = default;

// Two null pointers detach the row. Its drawing, dragging and mouse handling then return at once,
// which lets a row outlive the strip it served.
void TimelineObjectWidget::Attach(VideoTimelinePanel* timeline, Video* video) {
    m_timeline = timeline;
    m_video = video;
}

// Maps x across the row to a time in the visible window. On a row at 0.1 with width 0.8 and a
// window from 2 s spanning 4 s, x 0.5 gives u 0.5 and time 4 s. Without the clamp, a point beside
// the row gives a time outside the window. A row without width yields the start. The timeline must
// be set.
float TimelineObjectWidget::TimeAt(const math::Vec2& point, bool clamp) const {
    const float width = GetSize().x;
    float u = width > 0.0f ? (point.x - GetPos().x) / width : 0.0f;
    if (clamp) u = std::clamp(u, 0.0f, 1.0f);
    return m_timeline->GetStart() + u * m_timeline->GetSpan();
}

// Compares whole frames: the time is cut down to its frame, which fits the box that Render draws
// from the start of a key's frame, one frame wide.
VidKeyframe* TimelineObjectWidget::FindKeyAt(const math::Vec2& point) const {
    if (!m_object || !m_timeline) return nullptr;
    const int32_t frame = static_cast<int32_t>(TimeAt(point, false) / kFrameTime);
    for (const auto& key : m_object->GetKeyframes().GetKeys())
        if (key->frame == frame) return key.get();
    return nullptr;
}

// Two keys of an object may not share a frame. Over an occupied frame the dragged key waits at its
// last free one, and it jumps across once the mouse reaches a free frame beyond. The clamp keeps
// it inside the visible window.
void TimelineObjectWidget::MoveDraggedKey(const math::Vec2& point) {
    if (!m_draggedKey || !m_object || !m_timeline) return;
    const int32_t frame = static_cast<int32_t>(TimeAt(point, true) / kFrameTime);
    for (const auto& key : m_object->GetKeyframes().GetKeys())
        if (key.get() != m_draggedKey && key->frame == frame) return;
    // Spares the rebuild on ticks where the mouse has not reached another frame.
    if (m_draggedKey->frame == frame) return;
    m_draggedKey->frame = frame;
    // A key moved in time can pass its neighbours, so the sequence is rebuilt.
    m_object->GetKeyframes().Rebuild();
}

bool TimelineObjectWidget::Tick(float dt) {
    const bool result = ui::UIWidget::Tick(dt);
    // The drag follows the polled mouse position, so it goes on when the pointer leaves the row.
    if (m_draggedKey) MoveDraggedKey(input::Mouse::GetInstance().GetPosition());
    return result;
}

bool TimelineObjectWidget::Render(bool /*force*/) {
    if (!m_video || !m_timeline || !m_video->GetEditor()) return false;
    // Rows are drawn directly, so they step aside while a picker is open.
    if (TimelineEditorHooks* hooks = m_timeline->GetHooks(); hooks && hooks->IsPickerShown()) return false;
    uint32_t colour = kWhite;
    if (!m_object)
        colour = kEmptyRowColour;
    else if (m_object == m_video->GetSelectedObject())
        colour = kSelectedRowColour;
    // Tested last, so a disabled object shows as disabled even when it is selected.
    if (m_object && !m_object->IsEnabled()) colour = kDisabledRowColour;
    const math::Vec2& pos = GetPos();
    const math::Vec2& size = GetSize();
    dd::Manager& draw = dd::Manager::Instance();
    draw.AddBox2D(pos, pos + size, colour, false);
    if (!m_object) return true;
    // The name goes left of the axis, into the area that OnMouseUp treats as the label.
    fonts::FontManager::Instance().PrintfColor({0.001f, pos.y}, kWhite, "%s", m_object->GetName().c_str());
    const float start = m_timeline->GetStart();
    const float span = m_timeline->GetSpan();
    // The width of one frame at 30 frames per second: a span of 4 s holds 120 frames, so a row 0.8
    // wide gives each about 0.0067.
    const float frameWidth = size.x / (span * 30.0f);
    for (const auto& key : m_object->GetKeyframes().GetKeys()) {
        const float u = (static_cast<float>(key->frame) * kFrameTime - start) / span;
        // Keys outside the window are skipped. One at exactly 1 is still drawn, and its box
        // reaches a frame's width past the row.
        if (u < 0.0f || u > 1.0f) continue;
        const math::Vec2 corner{pos.x + u * size.x, pos.y};
        draw.AddBox2D(corner, corner + math::Vec2(frameWidth, size.y), colour, true);
    }
    return true;
}

// Begins a drag with Shift and the left button on a key of an enabled object. The result only
// tells whether the point was inside the row, not whether a drag began.
bool TimelineObjectWidget::OnMouseDown(const math::Vec2& point, int32_t button) {
    if (!m_timeline || !m_video) return false;
    const bool inside = HitTest(point);
    if (inside && button == input::kMouseLeft && editor::IsShiftDown() && !m_draggedKey && m_object &&
        m_object->IsEnabled()) {
        // The object is selected even when no key lies under the mouse.
        m_video->SetSelectedObject(m_object);
        if (VidKeyframe* key = FindKeyAt(point)) {
            m_video->GotoFrame(key->frame);
            m_draggedKey = key;
            // The drag takes over from whatever brush was active.
            if (TimelineEditorHooks* hooks = m_timeline->GetHooks()) hooks->ClearBrush();
            // From here until the release, Refresh leaves the objects' poses and the fields alone.
            m_timeline->SetDragging(true);
        }
    }
    return inside;
}

// A running drag is finished first; otherwise the click is judged by where it landed, on the axis
// or on the label. True is returned just for Ctrl with the right button and for a right click that
// removed a key. Left clicks return false although they select.
bool TimelineObjectWidget::OnMouseUp(const math::Vec2& point, int32_t button) {
    if (!m_timeline || !m_video) return false;
    TimelineEditorHooks* hooks = m_timeline->GetHooks();
    // No hit test and no button test here, so the drag ends wherever and with whichever button the
    // release comes.
    if (m_draggedKey) {
        if (VidObjBase* selected = m_video->GetSelectedObject()) {
            // Applies the release point itself, since the last Tick may have seen an older mouse
            // position.
            MoveDraggedKey(point);
            selected->GetKeyframes().Rebuild();
        }
        m_draggedKey = nullptr;
        m_timeline->SetDragging(false);
        return false;
    }
    const math::Vec2& pos = GetPos();
    const math::Vec2& size = GetSize();
    if (HitTest(point)) {
        if (!m_video->GetEditor() || !m_object || !m_object->IsEnabled()) return false;
        if (button == input::kMouseRight) {
            if (editor::IsCtrlDown()) {
                // A brush may hold a pointer to this object, so nothing is deleted while one is
                // active; the click still counts as handled.
                if (hooks && hooks->HasBrush()) return true;
                // Saved before the change, so the snapshot still contains the object.
                if (hooks) hooks->Autosave();
                // The selection and the row both drop their pointers, so neither is left with an
                // object that is about to go.
                if (m_video->GetSelectedObject() == m_object) m_video->SetSelectedObject(nullptr);
                m_object->MarkForDeletion();
                m_object = nullptr;
                return true;
            }
            if (VidKeyframe* key = FindKeyAt(point)) {
                if (hooks) hooks->Autosave();
                m_object->GetKeyframes().RemoveKey(key);
                return true;
            }
            return false;
        }
        if (button == input::kMouseLeft) {
            m_video->SetSelectedObject(m_object);
            if (VidKeyframe* key = FindKeyAt(point)) {
                // The jump comes before the brush is installed below, so the brush starts on the
                // frame of the clicked key.
                m_video->GotoFrame(key->frame);
                m_timeline->Refresh();
            }
            if (hooks) {
                hooks->SelectObject(m_video->GetSelectedObject());
                hooks->SetPendingKeyframeBrush(m_object);
            }
        }
        return false;
    }
    // The name column, from where the name is drawn to the left edge of the axis. It reacts only
    // while no brush is active, and a right click here deletes the object without Ctrl.
    const bool inLabel = point.y >= pos.y && point.y <= pos.y + size.y && point.x >= 0.001f && point.x <= pos.x;
    if (inLabel && !(hooks && hooks->HasBrush())) {
        if (button == input::kMouseLeft && hooks) hooks->SelectObject(m_object);
        if (button == input::kMouseRight && m_object) {
            if (hooks) hooks->Autosave();
            m_object->MarkForDeletion();
        }
    }
    return false;
}

// ---- Strip ----

const char* const VideoTimelinePanel::kHelpText =
    "Timeline tools\n1\t\t\t: Create a new object\n2\t\t\t: Setup UI elements\n3\t\t\t: Show / Hide UI\n"
    "LEFT/RIGHT\t: Advance one frame. \nPGUP/PGDN\t: advance to next/prev keyframe\n"
    "O/P\t\t\t: Scroll the timeline's starting point in time\nHOME/END\t: scroll the the objects up/down\n"
    "+/-\t\t\t: move selected widget up/down in sort priority\nS\t\t\t: set selected object as brush\n"
    "F\t\t\t: Create a KEYFRAME with the currently selected item\n"
    "X\t\t\t: Enable/Disable the timeline you are mouse-over\n\t\t\t\t  (so it's no longer selected)\n"
    "SHIFT+LMB\t: Drag/Drop frames around\nRMB\t\t\t: Delete frame (+CTRL : delete OBJECT)\n"
    "E\t\t\t: Change easing function\nT\t\t\t: Clone a timeline (+SHIFT: without copying positions)\n"
    "SHIFT+E\t\t: Change easing mode\nCTRL+E\t\t: Switch easing type\nF8\t\t\t: Import a room lua\n"
    "\t\t\t\t  Note: import doesn't delete existing video objects\n"
    "\t\t\t\t  Only 'sprite', 'video' and items without type will be imported";

// Uses a panel already loaded under its name and loads the file otherwise; a missing panel or
// field is skipped. The rows are first created as the strip's own and offered to the panel
// afterwards, so each slot of m_rows holds a row whatever the panel provides. UpdateRows and the
// mouse lookups rely on that.
VideoTimelinePanel::VideoTimelinePanel(Video& video, TimelineEditorHooks* hooks, ui::UIManager& manager)
    : m_video(video), m_hooks(hooks), m_manager(manager) {
    m_objectPanel = m_manager.GetPanel(kObjectPanelName);
    if (!m_objectPanel) m_objectPanel = m_manager.AddPanel(kObjectPanelFile);
    if (m_objectPanel) {
        m_objectPanel->SetVisible(true);
        for (int32_t i = 0; i < kFieldCount; ++i) {
            const auto field = static_cast<Field>(i);
            ui::UIWidget* widget = IsCheckBoxField(field) ? m_objectPanel->FindOfKind(kFieldNames[i], ui::kKindCheckBox)
                                                          : m_objectPanel->FindChild(kFieldNames[i]);
            m_fields[static_cast<size_t>(i)] = widget;
            // The easing field gets no handler: it only displays the easing, which E changes.
            if (!widget || field == kEasingEntry) continue;
            const bool button = field == kResetBtn || IsCheckBoxField(field);
            widget->SetEventHandler(button ? ui::kEventLmbRelease : ui::kEventTextEnter, {&OnFieldEvent, this});
        }
    }
    for (int32_t i = 0; i < kRowCount; ++i) {
        char name[16];
        // The names count from 1; SetUpTimelinePanel searches the panel for the same ones.
        std::snprintf(name, sizeof(name), "TIMELINE_%i", i + 1);
        auto row = std::make_unique<TimelineObjectWidget>(nullptr, name);
        row->Attach(this, &m_video);
        row->SetPos({kRowX, kRowStep * static_cast<float>(i) + kRowStep});
        row->SetSize({kRowWidth, kRowHeight});
        m_rows[static_cast<size_t>(i)] = row.get();
        // m_rows merely points to the row, while m_ownRows owns it. As long as this slot is
        // filled, the strip ticks, draws and destroys the row itself.
        m_ownRows[static_cast<size_t>(i)] = std::move(row);
    }
    SetUpTimelinePanel();
}

// The panels are only hidden, so the next strip can find them again by name.
VideoTimelinePanel::~VideoTimelinePanel() {
    if (m_objectPanel) m_objectPanel->SetVisible(false);
    if (m_timelinePanel) m_timelinePanel->SetVisible(false);
    // The panel keeps its rows; they forget this strip until the next one takes them.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i] && !m_ownRows[i]) {
            // A row that the panel took over would otherwise keep a pointer to the destroyed
            // strip. Rows still in m_ownRows need no such care, as they are destroyed with it.
            m_rows[i]->Attach(nullptr, nullptr);
            m_rows[i]->SetObject(nullptr);
        }
}

// Without the panel or its scrub slider the rows stay with the strip, at their default place.
void VideoTimelinePanel::SetUpTimelinePanel() {
    m_timelinePanel = m_manager.GetPanel(kTimelinePanelName);
    if (!m_timelinePanel) m_timelinePanel = m_manager.AddPanel(kTimelinePanelFile);
    if (!m_timelinePanel) return;
    m_timelinePanel->SetVisible(true);
    m_scrub = dynamic_cast<ui::UISliderBase*>(m_timelinePanel->FindOfKind("scrub", ui::kKindSlider));
    if (m_scrub) {
        m_scrub->SetEventHandler(ui::kEventSliderChange, {&OnScrub, this});
        // Subtracting the panel's position turns the slider's x into an offset inside the panel,
        // so the rows start exactly where the slider does.
        const float x = m_scrub->GetPos().x - m_timelinePanel->GetPos().x;
        for (int32_t i = 0; i < kRowCount; ++i) {
            const auto slot = static_cast<size_t>(i);
            auto* row = dynamic_cast<TimelineObjectWidget*>(m_timelinePanel->FindChildF("TIMELINE_%i", i + 1));
            if (row) {
                // A row left in the panel by an earlier strip is used again and the new one is
                // discarded.
                m_ownRows[slot].reset();
            } else if (m_timelinePanel->AddChild(m_ownRows[slot].get())) {
                // Ownership is given up only after AddChild has accepted the row; if it refuses,
                // the strip keeps it.
                row = m_ownRows[slot].release();
            }
            if (!row) continue;
            // Needed in the reuse case above all, where the slot still points to the row that was
            // just destroyed.
            m_rows[slot] = row;
            row->Attach(this, &m_video);
            row->SetPos({x, kRowStep * static_cast<float>(i) + kRowStep});
            row->SetSize({m_scrub->GetSize().x, kRowHeight});
        }
    }
    m_arrowUp = m_timelinePanel->FindChild("ArrowUp");
    m_arrowDown = m_timelinePanel->FindChild("ArrowDown");
    for (ui::UIWidget* arrow : {m_arrowUp, m_arrowDown})
        if (arrow) arrow->SetEventHandler(ui::kEventLmbRelease, {&OnArrow, this});
    m_scrubText = m_timelinePanel->FindChild("ScrubTxt");
}

bool VideoTimelinePanel::OnScrub(void* userData, int32_t /*eventId*/, ui::UIWidget* /*widget*/) {
    auto* panel = static_cast<VideoTimelinePanel*>(userData);
    if (!panel || !panel->m_scrub) return false;
    // The slider's value is a fraction of the window: 0.25 with a start of 2 s and a span of 4 s
    // sets the time to 3 s.
    panel->m_video.SetTime(panel->m_start + panel->m_span * panel->m_scrub->GetValue(false));
    panel->Refresh();
    return true;
}

bool VideoTimelinePanel::OnArrow(void* userData, int32_t /*eventId*/, ui::UIWidget* widget) {
    auto* panel = static_cast<VideoTimelinePanel*>(userData);
    if (!panel) return false;
    // May step out of range for a moment; UpdateRows brings it back.
    panel->m_firstRow += widget == panel->m_arrowUp ? -1 : 1;
    panel->UpdateRows();
    return true;
}

void VideoTimelinePanel::Init() {
    UpdateRows();
    Refresh();
}

// Null for an index outside the rows.
TimelineObjectWidget* VideoTimelinePanel::GetRow(int32_t index) const {
    if (index < 0 || index >= kRowCount) return nullptr;
    return m_rows[static_cast<size_t>(index)];
}

int32_t VideoTimelinePanel::CurrentFrame() const { return m_video.GetCurrentFrame(); }

// The time has to change first, because Refresh reads it for the poses, the frame text and the
// slider.
void VideoTimelinePanel::GoToFrame(int32_t frame) {
    m_video.GotoFrame(frame);
    Refresh();
}

void VideoTimelinePanel::Tick(float dt) {
    if (!m_video.GetEditor()) return;
    // Done on each tick, so the rows follow when objects are added, removed or reordered.
    UpdateRows();
    // Slots whose row went to the panel are null and skipped, here and in Render.
    for (auto& row : m_ownRows)
        if (row) row->Tick(dt);
    // The selection is changed from several places, none of which reports it, so it is compared
    // here. A null m_shownObject forces the refill while something is selected.
    if (m_video.GetSelectedObject() != m_shownObject) {
        m_shownObject = m_video.GetSelectedObject();
        RefreshObjectPanel();
    }
}

// Visibility is updated before the early return, so the panels also disappear when nothing else is
// drawn. The field panel needs a selected object as well.
void VideoTimelinePanel::Render(const math::Vec2& /*origin*/, float /*scale*/) {
    if (m_timelinePanel) m_timelinePanel->SetVisible(m_video.GetEditor() != nullptr);
    if (m_objectPanel) m_objectPanel->SetVisible(m_video.GetEditor() && m_video.GetSelectedObject());
    if (!m_manager.IsEnabled() || !m_video.GetEditor() || (m_hooks && m_hooks->IsPickerShown())) return;
    for (auto& row : m_ownRows)
        if (row) row->Render(false);
    fonts::FontManager& fonts = fonts::FontManager::Instance();
    if (m_scrub) {
        // Converts pixels to a fraction of the screen height: 5 pixels on a height of 1000 are
        // 0.005.
        const math::Vec2 lift{0.0f, kLabelLiftPixels / Video::GetScreenSize().y};
        const math::Vec2& pos = m_scrub->GetPos();
        const math::Vec2& size = m_scrub->GetSize();
        // The two labels show the first and last frame of the visible window.
        fonts.PrintfCentered(pos - lift, "%i", static_cast<int32_t>(m_start / kFrameTime));
        fonts.PrintfCentered(pos + math::Vec2(size.x, 0.0f) - lift, "%i",
                             static_cast<int32_t>((m_start + m_span) / kFrameTime));
        // Marks the scene's time on the slider's scale: 3 s in a window from 2 s spanning 4 s is a
        // quarter of the width. It is not clamped, so a time outside the window puts the line
        // beside the slider.
        const float x = pos.x + size.x * (m_video.GetTime() - m_start) / m_span;
        const float height = m_timelinePanel ? m_timelinePanel->GetSize().y : 0.0f;
        dd::Manager::Instance().AddLine2D({x, pos.y}, {x, pos.y + height}, kWhite);
    }
    if (m_hooks && m_hooks->IsHelpShown()) fonts.Printf(kHelpPosition, "%s", kHelpText);
}

// Shows the selected object's values in editing units, pixels for positions and percent for
// scales; ApplyField converts them back. Without a visual nothing is filled.
void VideoTimelinePanel::RefreshObjectPanel() {
    VidObjBase* object = m_video.GetSelectedObject();
    VideoVisBase* visual = object ? object->GetVisual() : nullptr;
    if (visual && m_video.GetEditor() && m_objectPanel) {
        const math::Vec2 screen = Video::GetScreenSize();
        const math::Vec2 position = object->GetScreenPos();
        const math::Vec2 scale = object->GetScreenScale();
        ui::UIWidget::SetTextF(m_fields[kNameEntry], "%s", object->GetName().c_str());
        ui::UIWidget::SetTextF(m_fields[kRotEntry], "%i", static_cast<int32_t>(object->GetRotation()));
        // Cut, not rounded: a scale of 1.257 shows as 125.
        ui::UIWidget::SetTextF(m_fields[kScaleXEntry], "%i", static_cast<int32_t>(scale.x * 100.0f));
        ui::UIWidget::SetTextF(m_fields[kScaleYEntry], "%i", static_cast<int32_t>(scale.y * 100.0f));
        ui::UIWidget::SetTextF(m_fields[kImageEntry], "%s", visual->GetSourceName().c_str());
        // Positions are fractions of the screen, so 0.25 on a width of 1920 shows as 480.
        ui::UIWidget::SetTextF(m_fields[kXEntry], "%i", static_cast<int32_t>(position.x * screen.x));
        ui::UIWidget::SetTextF(m_fields[kYEntry], "%i", static_cast<int32_t>(position.y * screen.y));
        SetChecked(m_fields[kVisibleEntry], object->IsVisible());
        SetChecked(m_fields[kFlippedEntry], object->IsFlipped());
        SetChecked(m_fields[kAdditiveEntry], object->IsAdditive());
        SetChecked(m_fields[kClickableEntry], object->CanClick());
        SetChecked(m_fields[kCanMaskEntry], object->CanMask());
        SetChecked(m_fields[kIsMaskEntry], visual->IsMask());
        const VidKeyframe* key = object->FindCurrentKeyframe();
        if (key) {
            // The panel has room for one channel's easing at a time; Ctrl+E chooses which.
            const KeyEasing& easing = key->easings[static_cast<size_t>(m_easingChannel)];
            ui::UIWidget::SetTextF(m_fields[kSFXEntry], "%s", key->triggerSound.c_str());
            ui::UIWidget::SetTextF(m_fields[kEventEntry], "%s", key->triggerEvent.c_str());
            ui::UIWidget::SetTextF(m_fields[kEasingEntry], "%s%s", kChannelPrefixes[m_easingChannel],
                                   math::EasingToString(static_cast<uint32_t>(easing.code), " (", ")").c_str());
            ui::UIWidget::SetTextF(m_fields[kEasingParamEntry], "%.3f", static_cast<double>(easing.param1));
        }
        // The check boxes are among the fields hidden here, not just the sound, event and easing
        // texts.
        for (int32_t i = 0; i < kFieldCount; ++i)
            if (m_fields[static_cast<size_t>(i)] && IsKeyField(static_cast<Field>(i)))
                m_fields[static_cast<size_t>(i)]->SetVisible(key != nullptr);
    }
    // Runs even if nothing was filled. HandleKey refuses keys while a field has the focus, so
    // dropping it gives the keyboard back to the strip.
    m_manager.SetEditFocus(nullptr);
}

// userData carries the strip, and the widget's place in m_fields tells which field it is. A widget
// that is not in the list is reported as not handled.
bool VideoTimelinePanel::OnFieldEvent(void* userData, int32_t /*eventId*/, ui::UIWidget* widget) {
    auto* panel = static_cast<VideoTimelinePanel*>(userData);
    if (!panel || !widget) return false;
    for (int32_t i = 0; i < kFieldCount; ++i)
        if (panel->m_fields[static_cast<size_t>(i)] == widget) {
            panel->ApplyField(static_cast<Field>(i), *widget);
            return true;
        }
    return false;
}

// Writes one field's value to the selected object, converting pixels and percent back to the
// object's units. Numbers are read with atof and atoi, so text that does not start with a number
// counts as 0.
void VideoTimelinePanel::ApplyField(Field field, ui::UIWidget& widget) {
    VidObjBase* object = m_video.GetSelectedObject();
    if (!object) return;
    const std::string text = widget.GetText();
    const math::Vec2 screen = Video::GetScreenSize();
    VidKeyframe* key = object->FindCurrentKeyframe();
    switch (field) {
        case kNameEntry:
            object->SetName(text);
            break;
        case kXEntry:
            // The reverse of the display: 480 on a width of 1920 becomes 0.25, and the other axis
            // keeps its value.
            object->SetPosition({static_cast<float>(std::atof(text.c_str())) / screen.x, object->GetScreenPos().y});
            break;
        case kYEntry:
            object->SetPosition({object->GetScreenPos().x, static_cast<float>(std::atof(text.c_str())) / screen.y});
            break;
        case kRotEntry:
            object->SetRotation(static_cast<float>(std::atoi(text.c_str())));
            break;
        case kScaleXEntry:
        case kScaleYEntry: {
            const int32_t percent = std::atoi(text.c_str());
            // Text that is no number reads as 0 and is refused here too, which leaves the scale as
            // it was.
            if (percent < kSmallestScalePercent) return;
            // Starts from the object's own scale, so the axis that was not edited keeps its exact
            // value instead of the cut percentage on show.
            math::Vec2 scale = object->GetScreenScale();
            (field == kScaleXEntry ? scale.x : scale.y) = static_cast<float>(percent) / 100.0f;
            object->SetScale(scale);
            break;
        }
        case kImageEntry:
            object->SetImage(text);
            break;
        case kEasingParamEntry:
            if (key) {
                // Goes to the channel currently on show, the same one RefreshObjectPanel reads.
                key->easings[static_cast<size_t>(m_easingChannel)].param1 = static_cast<float>(std::atof(text.c_str()));
                object->GetKeyframes().Rebuild();
            }
            break;
        case kSFXEntry:
        case kEventEntry:
            m_manager.SetEditFocus(nullptr);
            // The text is dropped when there is no current keyframe to hold it.
            if (key) (field == kSFXEntry ? key->triggerSound : key->triggerEvent) = text;
            break;
        case kVisibleEntry:
            object->SetVisible(IsChecked(widget));
            break;
        case kFlippedEntry:
            object->SetFlipped(IsChecked(widget));
            break;
        case kAdditiveEntry:
            object->SetAdditive(IsChecked(widget));
            break;
        case kClickableEntry:
            object->SetCanClick(IsChecked(widget));
            break;
        case kCanMaskEntry:
            object->SetCanMask(IsChecked(widget));
            break;
        case kIsMaskEntry:
            if (object->GetVisual()) object->GetVisual()->SetMask(IsChecked(widget));
            break;
        default:  // the reset button only refills the panel
            break;
    }
    // No selected object equals null, so the next Tick sees a difference and shows what the object
    // really took over.
    m_shownObject = nullptr;
}

// Reads the mouse itself, and rows without an object do not count.
VidObjBase* VideoTimelinePanel::GetObjectUnderMouse() const {
    const math::Vec2& point = input::Mouse::GetInstance().GetPosition();
    for (const auto& row : m_rows)
        if (row->GetObject() && row->HitTest(point)) return row->GetObject();
    return nullptr;
}

void VideoTimelinePanel::ToggleRowUnderMouse(const math::Vec2& point) {
    for (const auto& row : m_rows) {
        VidObjBase* object = row->GetObject();
        if (!object || !row->HitTest(point)) continue;
        object->SetEnabled(!object->IsEnabled());
        // The selection is cleared in both directions, when the object is switched off and when it
        // is switched on again.
        if (m_video.GetSelectedObject() == object) m_video.SetSelectedObject(nullptr);
    }
}

// The clamp keeps the last page full: 20 objects on 8 rows would allow a first row from 0 to 12.
// The inner max matters when there are fewer objects than rows, since the upper bound must not
// fall below 0.
void VideoTimelinePanel::UpdateRows() {
    const int32_t count = static_cast<int32_t>(m_video.GetObjects().Count());
    m_firstRow = std::clamp(m_firstRow, 0, std::max(0, count - kRowCount));
    for (int32_t i = 0; i < kRowCount; ++i)
        m_rows[static_cast<size_t>(i)]->SetObject(m_video.GetObjects().At(static_cast<size_t>(m_firstRow + i)));
}

// Brings objects, fields and slider in line with the scene's time, and has to run after each
// change of that time or of m_start.
void VideoTimelinePanel::Refresh() {
    ui::UIWidget::SetTextF(m_scrubText, "Frame: %i", CurrentFrame());
    // Callers may shift m_start freely; it is corrected here. The upper bound leaves room for a
    // whole span, so the window does not run past the longest time.
    m_start = std::clamp(m_start, 0.0f, kLongestTime - m_span);
    // During a drag only the frame text and the slider are updated, so the poses are not
    // recomputed while a key is on the move.
    if (!m_dragging) {
        const float time = m_video.GetTime();
        const int32_t frame = CurrentFrame();
        for (VidObjBase* object : m_video.GetObjects()) {
            // Filled with the object's present values first, so anything Evaluate leaves untouched
            // is written back unchanged.
            KeyframePose pose;
            pose.position = object->GetPosition();
            pose.rotation = object->GetRotation();
            pose.scale = object->GetScale();
            pose.color = object->GetColor();
            object->GetKeyframes().Evaluate(time, time, &pose, nullptr);
            object->SetColor(pose.color);
            object->SetPosition(pose.position);
            object->SetRotation(pose.rotation);
            object->SetScale(pose.scale);
            // The image and the flags cannot be blended, so they come from the last key at or
            // before the frame. Ahead of the first key the object keeps what it has.
            if (const VidKeyframe* key = object->GetKeyframes().FindKeyAtOrBefore(frame)) {
                object->SetImage(key->image);
                object->SetVisible(key->isVisible);
                object->SetFlipped(key->isFlipped);
                object->SetAdditive(key->isAdditive);
            }
        }
        RefreshObjectPanel();
    }
    // Without a span there is nothing to divide by, so the slider goes to 0. The clamp parks it at
    // an end for times outside the window: 7 s in a window from 2 s spanning 4 s gives 1.25, shown
    // as 1.
    m_scrubValue = m_span > 0.0f ? std::clamp((m_video.GetTime() - m_start) / m_span, 0.0f, 1.0f) : 0.0f;
    if (m_scrub) m_scrub->SetValue(m_scrubValue);
}

// Works on the selected object's current keyframe and does nothing without one. Ctrl is tested
// before Shift, so with both held only the channel changes.
void VideoTimelinePanel::ChangeEasing() {
    VidObjBase* selected = m_video.GetSelectedObject();
    if (!selected) return;
    VidKeyframe* key = selected->FindCurrentKeyframe();
    if (!key) return;
    if (editor::IsCtrlDown()) {
        // Wraps from the last channel to the first. The choice belongs to the strip, not to the
        // key, so it stays when another object is selected.
        m_easingChannel = (m_easingChannel + 1) % VidKeyframe::kEasingCount;
    } else {
        // A reference into the key itself, so the assignment below changes the easing in place.
        int32_t& code = key->easings[static_cast<size_t>(m_easingChannel)].code;
        const uint32_t current = static_cast<uint32_t>(code);
        code = static_cast<int32_t>(editor::IsShiftDown() ? math::EasingNextMode(current)
                                                          : math::EasingNextKind(current, 1));
    }
    selected->GetKeyframes().Rebuild();
}

// Returns false only while a text field has the focus; any other key counts as handled, even one
// that does nothing here.
bool VideoTimelinePanel::HandleKey(uint32_t key) {
    if (m_manager.GetEditFocus()) return false;
    VidObjBase* selected = m_video.GetSelectedObject();
    const int32_t frame = CurrentFrame();
    switch (key) {
        case kKeyPageUp:
        case kKeyPageDown: {
            // Searching backwards from frame - 1 leaves out a key on the current frame; otherwise
            // Page Up would stay on the key it had just reached.
            const VidKeyframe* target = nullptr;
            if (selected)
                target = key == kKeyPageUp ? selected->GetKeyframes().FindKeyAtOrBefore(frame - 1)
                                           : selected->GetKeyframes().FindKeyAfter(frame);
            if (target)
                GoToFrame(target->frame);
            else
                Refresh();
            break;
        }
        case kKeyEnd:
            // UpdateRows limits the index, so pressing on at either end of the list changes
            // nothing.
            --m_firstRow;
            UpdateRows();
            break;
        case kKeyHome:
            ++m_firstRow;
            UpdateRows();
            break;
        case kKeyLeft:
            GoToFrame(frame - 1);
            break;
        case kKeyRight:
            GoToFrame(frame + 1);
            break;
        case kKeyE:
            ChangeEasing();
            RefreshObjectPanel();
            break;
        case kKeyF:
            // The keyframe and colour brushes have an F of their own, so the strip sets a key only
            // while no brush is active.
            if (selected && !(m_hooks && m_hooks->HasBrush())) {
                // The snapshot is taken before the key is set, so it holds the state without it.
                if (m_hooks) m_hooks->Autosave();
                selected->SetKeyframe(frame);
                RefreshObjectPanel();
            }
            break;
        case kKeyO:
            // The window moves by one second per press, and Refresh stops it at the limits.
            m_start -= 1.0f;
            Refresh();
            break;
        case kKeyP:
            m_start += 1.0f;
            Refresh();
            break;
        case kKeyS:
            if (selected && m_hooks) m_hooks->SelectObject(selected);
            break;
        case kKeyPadPlus:
            if (selected) m_video.SwapWithPrevious(selected);
            break;
        case kKeyPadMinus:
            if (selected) m_video.SwapWithNext(selected);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace cutscene
