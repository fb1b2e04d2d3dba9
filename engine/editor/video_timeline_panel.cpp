#include "engine/editor/video_timeline_panel.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/math/easing.h"
#include "engine/cutscene/video/vid_keyframe.h"
#include "engine/cutscene/video/vid_keyframe_sequence.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video.h"
#include "engine/editor/editor_main.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/input/mouse_state.h"
#include "engine/ui/widget/widget_host.h"

namespace cutscene {

namespace {

constexpr float kFrameTime = VidKeyframeSequence::kFrameTime;
// The rows: x and width of the axis, 0.04 apart from 0.04 down, each 0.03 high.
constexpr float kRowX = 0.1f;
constexpr float kRowWidth = 0.8f;
constexpr float kRowStep = 0.04f;
constexpr float kRowHeight = 0.03f;

}  // namespace

// ---- Rows ----

TimelineObjectWidget::TimelineObjectWidget(ui::UIWidget* parent, const std::string& name) : ui::UIWidget(parent, name) {}

TimelineObjectWidget::~TimelineObjectWidget() = default;

void TimelineObjectWidget::Attach(VideoTimelinePanel* timeline, Video* video) {
    m_timeline = timeline;
    m_video = video;
}

float TimelineObjectWidget::TimeAt(const math::Vec2& point, bool clamp) const {
    const float width = GetSize().x;
    float u = width > 0.0f ? (point.x - GetPos().x) / width : 0.0f;
    if (clamp) u = std::clamp(u, 0.0f, 1.0f);
    return m_timeline->GetStart() + u * m_timeline->GetSpan();
}

VidKeyframe* TimelineObjectWidget::FindKeyAt(const math::Vec2& point) const {
    if (!m_object || !m_timeline) return nullptr;
    const int32_t frame = static_cast<int32_t>(TimeAt(point, false) / kFrameTime);
    for (const auto& key : m_object->GetKeyframes().GetKeys())
        if (key->frame == frame) return key.get();
    return nullptr;
}

void TimelineObjectWidget::MoveDraggedKey(const math::Vec2& point) {
    if (!m_draggedKey || !m_object || !m_timeline) return;
    const int32_t frame = static_cast<int32_t>(TimeAt(point, true) / kFrameTime);
    for (const auto& key : m_object->GetKeyframes().GetKeys())
        if (key.get() != m_draggedKey && key->frame == frame) return;
    if (m_draggedKey->frame == frame) return;
    m_draggedKey->frame = frame;
    m_object->GetKeyframes().Rebuild();
}

bool TimelineObjectWidget::Tick(float dt) {
    const bool result = ui::UIWidget::Tick(dt);
    if (m_draggedKey) MoveDraggedKey(input::Mouse::GetInstance().GetPosition());
    return result;
}

bool TimelineObjectWidget::OnMouseDown(const math::Vec2& point, int32_t button) {
    if (!m_timeline || !m_video) return false;
    const bool inside = HitTest(point);
    if (inside && button == input::kMouseLeft && editor::IsShiftDown() && !m_draggedKey && m_object &&
        m_object->IsEnabled()) {
        m_video->SetSelectedObject(m_object);
        if (VidKeyframe* key = FindKeyAt(point)) {
            m_video->GotoFrame(key->frame);
            m_draggedKey = key;
            if (TimelineEditorHooks* hooks = m_timeline->GetHooks()) hooks->ClearBrush();
            m_timeline->SetDragging(true);
        }
    }
    return inside;
}

bool TimelineObjectWidget::OnMouseUp(const math::Vec2& point, int32_t button) {
    if (!m_timeline || !m_video) return false;
    TimelineEditorHooks* hooks = m_timeline->GetHooks();
    if (m_draggedKey) {
        if (VidObjBase* selected = m_video->GetSelectedObject()) {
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
                if (hooks && hooks->HasBrush()) return true;
                if (hooks) hooks->Autosave();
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

VideoTimelinePanel::VideoTimelinePanel(Video& video, TimelineEditorHooks* hooks) : m_video(video), m_hooks(hooks) {
    for (int32_t i = 0; i < kRowCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "TIMELINE_%i", i + 1);
        auto row = std::make_unique<TimelineObjectWidget>(nullptr, name);
        row->Attach(this, &m_video);
        row->SetPos({kRowX, kRowStep * static_cast<float>(i) + kRowStep});
        row->SetSize({kRowWidth, kRowHeight});
        m_rows[static_cast<size_t>(i)] = std::move(row);
    }
}

VideoTimelinePanel::~VideoTimelinePanel() = default;

void VideoTimelinePanel::Init() {
    UpdateRows();
    Refresh();
}

TimelineObjectWidget* VideoTimelinePanel::GetRow(int32_t index) const {
    if (index < 0 || index >= kRowCount) return nullptr;
    return m_rows[static_cast<size_t>(index)].get();
}

int32_t VideoTimelinePanel::CurrentFrame() const { return m_video.GetCurrentFrame(); }

void VideoTimelinePanel::GoToFrame(int32_t frame) {
    m_video.GotoFrame(frame);
    Refresh();
}

void VideoTimelinePanel::Tick(float dt) {
    if (!m_video.GetEditor()) return;
    UpdateRows();
    for (auto& row : m_rows) row->Tick(dt);
}

void VideoTimelinePanel::Render(const math::Vec2& /*origin*/, float /*scale*/) {}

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
        if (m_video.GetSelectedObject() == object) m_video.SetSelectedObject(nullptr);
    }
}

void VideoTimelinePanel::UpdateRows() {
    const int32_t count = static_cast<int32_t>(m_video.GetObjects().Count());
    m_firstRow = std::clamp(m_firstRow, 0, std::max(0, count - kRowCount));
    for (int32_t i = 0; i < kRowCount; ++i)
        m_rows[static_cast<size_t>(i)]->SetObject(m_video.GetObjects().At(static_cast<size_t>(m_firstRow + i)));
}

void VideoTimelinePanel::Refresh() {
    m_start = std::clamp(m_start, 0.0f, kLongestTime - m_span);
    if (!m_dragging) {
        const float time = m_video.GetTime();
        const int32_t frame = CurrentFrame();
        for (VidObjBase* object : m_video.GetObjects()) {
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
            if (const VidKeyframe* key = object->GetKeyframes().FindKeyAtOrBefore(frame)) {
                object->SetImage(key->image);
                object->SetVisible(key->isVisible);
                object->SetFlipped(key->isFlipped);
                object->SetAdditive(key->isAdditive);
            }
        }
    }
    m_scrubValue = m_span > 0.0f ? std::clamp((m_video.GetTime() - m_start) / m_span, 0.0f, 1.0f) : 0.0f;
}

void VideoTimelinePanel::ChangeEasing() {
    VidObjBase* selected = m_video.GetSelectedObject();
    if (!selected) return;
    VidKeyframe* key = selected->FindCurrentKeyframe();
    if (!key) return;
    if (editor::IsCtrlDown()) {
        m_easingChannel = (m_easingChannel + 1) % VidKeyframe::kEasingCount;
    } else {
        int32_t& code = key->easings[static_cast<size_t>(m_easingChannel)].code;
        const uint32_t current = static_cast<uint32_t>(code);
        code = static_cast<int32_t>(editor::IsShiftDown() ? math::EasingNextMode(current)
                                                          : math::EasingNextKind(current, 1));
    }
    selected->GetKeyframes().Rebuild();
}

bool VideoTimelinePanel::HandleKey(uint32_t key) {
    if (ui::WidgetHost::Current().GetEditFocus()) return false;
    VidObjBase* selected = m_video.GetSelectedObject();
    const int32_t frame = CurrentFrame();
    switch (key) {
        case kKeyPageUp:
        case kKeyPageDown: {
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
            break;
        case kKeyF:
            if (selected && !(m_hooks && m_hooks->HasBrush())) {
                if (m_hooks) m_hooks->Autosave();
                selected->SetKeyframe(frame);
            }
            break;
        case kKeyO:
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
