/*
 * Plays a list of video clips, one at a time. Tick drives it: it steps the open clip, AdvanceClip
 * closes that clip when it has ended or another is queued, and OpenNext opens the next one in the
 * same tick. The names and their user data lie in two parallel vectors that have to change
 * together; the current and queued indices point into them, with -1 for none. Hiding the widget or
 * a parent closes the clip, and a later Tick opens one again once the widget shows.
 */
#include "engine/ui/video/ui_stream_widget.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/core/strings/string_util.h"
#include "engine/graphics/video/theora_stream.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

using namespace script::ScriptHelper;

UIStreamWidget::UIStreamWidget(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
    m_kind = kKindStream;
}

UIStreamWidget::~UIStreamWidget() = default;

const KindFieldTable<UIStreamWidget>& UIStreamWidget::KindFields() {
    using S = UIStreamWidget;
    static const KindFieldTable<S> kFields = {
        {"RandomStream", &S::m_random, false, FieldSave::kWhenPositive},
        {"Streams", KindByHand{FileValue::kTable}},
    };
    return kFields;
}

bool UIStreamWidget::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    LoadKindFields(*this, table, KindFields());
    ClearStreams();
    const script::LuaRef streams = GetSubTable(table, "Streams");
    const int32_t count = GetLength(streams);
    // Lua counts from 1. Entries that are not strings are passed over, and no clip opens yet; Tick
    // does that.
    for (int32_t i = 1; i <= count; ++i) {
        const script::LuaRef entry = GetTableElement(streams, i);
        if (entry.IsString()) AddStream(ToString(entry, ""));
    }
    m_laidOutSize = m_size;
    return true;
}

bool UIStreamWidget::SaveCustom(script::WriteLua& writer) {
    UIWidget::SaveCustom(writer);
    SaveKindFields(*this, writer, KindFields());
    writer.BeginTable("Streams");
    for (const std::string& name : m_streams) writer.WriteLine("\"%s\",", script::WriteLua::Escape(name).c_str());
    writer.EndTable(true);
    return true;
}

UIWidget* UIStreamWidget::Clone() {
    auto* clone = new UIStreamWidget(m_parent, NextCloneName());
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    CopyKindFields(*clone, *this, KindFields());
    // The user data pointers are shared with the original. The clip is not copied: the clone opens
    // its own on a Tick.
    clone->m_streams = m_streams;
    clone->m_streamData = m_streamData;
    clone->m_current = m_current;
    clone->m_laidOutSize = m_laidOutSize;
    return clone;
}

// ---- The list ----

void UIStreamWidget::AddStream(const std::string& name, void* userData) {
    if (name.empty()) return;
    m_streams.push_back(name);
    m_streamData.push_back(userData);
    UpdateLooping();
}

void* UIStreamWidget::GetStreamData(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(m_streamData.size()) ? m_streamData[static_cast<size_t>(index)]
                                                                            : nullptr;
}

void UIStreamWidget::RemoveStream(const std::string& name) {
    const std::string wanted = util::ToLower(name);
    // Runs backwards, so that an erase does not shift the entries still to be looked at. Every
    // match goes, whatever its case.
    for (size_t i = m_streams.size(); i-- > 0;) {
        if (util::ToLower(m_streams[i]) != wanted) continue;
        if (static_cast<int32_t>(i) == m_current && m_clip) CloseClip();
        m_streams.erase(m_streams.begin() + static_cast<std::ptrdiff_t>(i));
        m_streamData.erase(m_streamData.begin() + static_cast<std::ptrdiff_t>(i));
    }
    UpdateLooping();
    const int32_t count = static_cast<int32_t>(m_streams.size());
    m_current = count == 0 ? -1 : std::min(m_current, count - 1);
}

void UIStreamWidget::ClearStreams() {
    CloseClip();
    m_streams.clear();
    m_streamData.clear();
    m_bag.clear();
    m_current = -1;
    m_queued = -1;
}

// Just notes the choice, which a later Tick acts on; another valid call before then replaces it.
void UIStreamWidget::QueueStream(int32_t index) {
    if (index != m_current && index >= 0 && index < static_cast<int32_t>(m_streams.size())) m_queued = index;
}

// A lone clip loops by itself. With two or more it has to reach its end, as AdvanceClip waits for
// IsDone before it moves on.
void UIStreamWidget::UpdateLooping() {
    if (m_clip) m_clip->SetLoop(m_streams.size() == 1);
}

// ---- The clip ----

bool UIStreamWidget::OpenStream(const std::string& name) {
    CloseClip();
    m_clip = OpenVideo(name);
    if (!m_clip) return false;
    m_clip->WaitForFirstFrame(kFirstFrameMilliseconds, kFirstFrameTries);
    // Held until Tick sees a dt above 0 and releases it.
    m_clip->SetPaused(true);
    UpdateLooping();
    m_clip->Tick();
    Fit();
    FireEvent(kEventClipStarted);
    m_clipEndPending = true;
    return true;
}

void UIStreamWidget::CloseClip() { m_clip.reset(); }

void UIStreamWidget::Fit() {
    m_fit = m_clip ? FitVideo(*m_clip, m_size) : VideoFit{};
    m_laidOutSize = m_size;
}

bool UIStreamWidget::Tick(float dt) {
    if (!UIWidget::Tick(dt)) return false;
    if (m_clip) {
        m_clip->SetPaused(dt <= 0.0f);
        m_clip->Tick();
        AdvanceClip();
    }
    if (!m_clip) OpenNext();
    return true;
}

void UIStreamWidget::AdvanceClip() {
    const bool finished = m_clip->IsDone();
    if (!finished && m_queued < 0) return;
    if (m_clipEndPending) {
        // Cleared before the event, so that a handler that leads back here cannot raise it twice
        // for one clip.
        m_clipEndPending = false;
        FireEvent(kEventClipEnded);
    }
    if (m_streams.size() >= 2) {
        // With 3 entries and m_current at 2 this gives (2 + 1) % 3 = 0. A queued or random choice
        // is left to OpenNext.
        if (!m_random && m_queued < 0) m_current = (m_current + 1) % static_cast<int32_t>(m_streams.size());
        // A clip switched away from mid-play lets its decoder settle before it goes.
        if (!finished && m_clip) m_clip->WaitForFirstFrame(kFirstFrameMilliseconds, kFirstFrameTries);
    }
    CloseClip();
}

void UIStreamWidget::OpenNext() {
    if (m_streams.empty() || !m_visible || (m_parent && !m_parent->IsVisibleInTree())) return;
    const int32_t count = static_cast<int32_t>(m_streams.size());
    int32_t index = m_current;
    if (m_queued >= 0) {
        // The list may have shrunk since the stream was queued.
        index = m_queued < count ? m_queued : 0;
    } else if (m_random) {
        index = PickRandom();
    }
    index = std::max(index, 0);
    // Cleared before opening: OpenStream raises an event, and a stream queued by its handler must
    // not be lost.
    m_queued = -1;
    // A name that fails to open is removed, so the loop ends with a clip or with an empty list.
    // The entry after a dropped one moves into its index and is tried next.
    while (!m_clip && !m_streams.empty()) {
        // A dropped last entry leaves the index past the end: start the list again.
        if (index >= static_cast<int32_t>(m_streams.size())) index = 0;
        m_current = index;
        // A copy, because RemoveStream erases the entry that a reference would point to.
        const std::string name = m_streams[static_cast<size_t>(index)];
        if (!OpenStream(name)) RemoveStream(name);
    }
}

int32_t UIStreamWidget::PickRandom() {
    const int32_t count = static_cast<int32_t>(m_streams.size());
    if (count == 0) return -1;
    // The bag holds the indices not yet drawn in this round. One past the end means that the list
    // has shrunk, and the round starts over.
    const bool stale =
        m_bag.empty() || std::any_of(m_bag.begin(), m_bag.end(), [count](int32_t i) { return i >= count; });
    if (stale) {
        m_bag.clear();
        for (int32_t i = 0; i < count; ++i) m_bag.push_back(i);
    }
    // With a fresh bag of 0, 1, 2 and m_current at 1, a draw of position 1 is moved on to 2.
    size_t position = static_cast<size_t>(std::rand()) % m_bag.size();
    // The first pick of a new round never repeats the clip just played.
    if (stale && m_bag[position] == m_current && m_bag.size() > 1) position = (position + 1) % m_bag.size();
    const int32_t index = m_bag[position];
    m_bag.erase(m_bag.begin() + static_cast<std::ptrdiff_t>(position));
    return index;
}

// ---- Visibility and drawing ----

void UIStreamWidget::OnVisibilityChanged(UIWidget* widget) {
    UIWidget::OnVisibilityChanged(widget);
    // CloseClip raises no event, so a clip cut off by hiding gets no clip-ended event.
    if (!m_visible || (m_parent && !m_parent->IsVisibleInTree())) CloseClip();
}

void UIStreamWidget::PostRender() {
    if (!m_clip || !m_clip->HasClip()) return;
    if (m_size.x != m_laidOutSize.x || m_size.y != m_laidOutSize.y) Fit();
    DrawVideoQuad(*m_clip, ToRenderSpace(m_pos + m_fit.offset), m_fit.size * m_renderScale, m_fit.uv0, m_fit.uv1,
                  m_colour);
}

}  // namespace ui
