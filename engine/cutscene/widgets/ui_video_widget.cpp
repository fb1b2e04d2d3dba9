/*
 * Shows one cutscene scene at a time, picked by the widget's mouse state and borrowed from the
 * entry cache. LoadStateVideo is where an entry is taken: it gives the old one back, skips empty
 * and failed states, and raises the start event. Tick follows the mouse state, advances the entry,
 * and once the scene has ended lets the random set choose the next. PostRender then places
 * whatever entry is held.
 */
#include "engine/cutscene/widgets/ui_video_widget.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/core/strings/string_util.h"
#include "engine/cutscene/entries/entry_cache.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

namespace {

constexpr const char* kSceneKind = "video";
// Delays at or below this are not written.
constexpr float kDelayEpsilon = 0.00001f;

// The end is the frame count itself: a scene of 30 frames is at its end at frame 30, not 29.
bool IsCurrentFrameAtEnd(const cutscene::VFXEntry& entry) {
    return entry.GetCurrentFrame() >= entry.GetFrameCount();
}

}  // namespace

UIVideoWidget::UIVideoWidget(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
    m_kind = kKindVideo;
}

UIVideoWidget::~UIVideoWidget() { ReleaseEntry(); }

// Load and SaveCustom address this table by first and last key, so moving a row changes which call
// covers it. SetDelay and AnimSet are written by hand in SaveCustom.
const KindFieldTable<UIVideoWidget>& UIVideoWidget::KindFields() {
    using M = UIVideoWidget;
    using F = KindField<M>;
    // In the order SaveCustom writes them. The over and pressed files keep the off file read
    // before them when their keys are missing.
    static const KindFieldTable<M> kFields = {
        {"Video", &M::m_fileOff, "", FieldSave::kWhenPositive},
        {"VideoMouseOver", &M::m_fileOver, {}, FieldSave::kWhenPositive},
        {"VideoMouseClick", &M::m_fileClick, {}, FieldSave::kWhenPositive},
        {"Looping", &M::m_looping, true, FieldSave::kUnlessDefault},
        {"SetDelay", &M::m_setDelay, 0.0f, FieldSave::kNever},
        {"VideoScale", &M::m_videoScale, 1.0f, FieldSave::kUnlessDefault},
        {"AnimSet", F::ByHand{FileValue::kTable}},
        {"RenderAtPos", &M::m_renderAtPos, false, FieldSave::kWhenPositive},
        {"RenderAtCenterPos", &M::m_renderAtCenterPos, false, FieldSave::kWhenPositive},
        {"RenderUsingCenter", &M::m_renderUsingCenter, false, FieldSave::kWhenPositive},
        {"RenderAtRefPos", &M::m_renderAtRefPos, false, FieldSave::kWhenPositive},
        {"RefPos", &M::m_refPos, math::Vec2(0.0f, 0.0f), FieldSave::kAlways, &M::IsRenderAtRefPos},
    };
    return kFields;
}

std::string& UIVideoWidget::FileOf(int32_t state) {
    if (state == 1) return m_fileOver;
    if (state == 2) return m_fileClick;
    return m_fileOff;
}

const std::string& UIVideoWidget::GetVideoFile(int32_t state) const {
    return const_cast<UIVideoWidget*>(this)->FileOf(state);
}

bool UIVideoWidget::IsStateFailed(int32_t state) const {
    return state >= 0 && state < kSceneStates && m_failed[static_cast<size_t>(state)];
}

// A mouse state outside 0 to 2, such as 3, shows the off scene.
int32_t UIVideoWidget::SceneState() const { return m_mouseState >= 0 && m_mouseState < kSceneStates ? m_mouseState : 0; }

bool UIVideoWidget::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    m_fileOff.clear();
    m_refPos = math::Vec2(0.0f, 0.0f);
    LoadKindFields(*this, table, KindFields(), "Video", "Video");
    // The off file must be read before this copy and the other two after it; otherwise the copy
    // would overwrite files the table names.
    m_fileOver = m_fileClick = m_fileOff;
    LoadKindFields(*this, table, KindFields(), "VideoMouseOver", nullptr);
    // Cleared before the first LoadStateVideo, which would skip a state still marked from an
    // earlier load.
    m_failed.fill(false);
    LoadAnimSet(table);
    // PlayAnimSet waits for the shown scene to reach its end, so a widget with a set does not
    // loop.
    if (!m_animSet.empty()) m_looping = false;
    m_delay.Start(m_setDelay);
    LoadStateVideo(0);
    if (m_entry) m_entry->SetLooping(m_looping);
    return true;
}

void UIVideoWidget::LoadAnimSet(const script::LuaRef& table) {
    m_animSet.clear();
    const script::LuaRef list = script::ScriptHelper::GetSubTable(table, "AnimSet");
    if (!list.IsTable()) return;
    const int32_t count = script::ScriptHelper::GetLength(list);
    // Lua lists count from 1. Items that are not strings are left out, so the set can be shorter
    // than the list.
    for (int32_t i = 1; i <= count; ++i) {
        const script::LuaRef item = script::ScriptHelper::GetTableElement(list, i);
        if (item.IsString()) m_animSet.push_back(script::ScriptHelper::ToString(item, ""));
    }
}

bool UIVideoWidget::SaveCustom(script::WriteLua& writer) {
    UIWidget::SaveCustom(writer);
    SaveKindFields(*this, writer, KindFields(), "Video", "Looping");
    // Written between the two table ranges to keep the key in its table position.
    if (m_setDelay > kDelayEpsilon) writer.WriteFloat("SetDelay", m_setDelay);
    SaveKindFields(*this, writer, KindFields(), "VideoScale", "VideoScale");
    if (!m_animSet.empty()) {
        writer.BeginTable("AnimSet");
        for (const std::string& name : m_animSet) writer.WriteLine("\"%s\",", script::WriteLua::Escape(name).c_str());
        writer.EndTable(true);
    }
    SaveKindFields(*this, writer, KindFields(), "RenderAtPos", nullptr);
    return true;
}

// The clone does not receive m_entry. Each widget gives back the entry it holds, so a shared
// pointer would be released twice; the clone borrows its own when it next follows its mouse state.
UIWidget* UIVideoWidget::Clone() {
    auto* clone = new UIVideoWidget(m_parent, NextCloneName());
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    CopyKindFields(*clone, *this, KindFields());
    clone->m_failed = m_failed;
    clone->m_animSet = m_animSet;
    clone->m_delay.Start(m_setDelay);
    return clone;
}

bool UIVideoWidget::HasStateImage(int32_t index) const {
    if (index >= 0 && index < kSceneStates) return !GetVideoFile(index).empty();
    return UIWidget::HasStateImage(index);
}

void UIVideoWidget::ReleaseEntry() {
    if (!m_entry) return;
    cutscene::VFXEntryCache::ReleaseEntry(m_entry);
    m_entry = nullptr;
}

// The old entry goes back before any check, so a state that is out of range, empty or failed
// leaves nothing shown.
void UIVideoWidget::LoadStateVideo(int32_t state) {
    ReleaseEntry();
    if (state < 0 || state >= kSceneStates) return;
    const std::string& file = FileOf(state);
    if (file.empty() || m_failed[static_cast<size_t>(state)]) return;
    m_entry = cutscene::VFXEntryCache::GetEntry(kSceneKind, file);
    if (!m_entry) {
        // FollowMouseState runs on every visible tick and would otherwise ask the cache for the
        // missing file each time.
        m_failed[static_cast<size_t>(state)] = true;
        return;
    }
    m_entry->SetLooping(m_looping);
    FireEvent(kEventClipStarted);
}

void UIVideoWidget::SetVideo(const std::string& file, int32_t state) {
    if (state < 0 || state >= kSceneStates) {
        LOG_ERROR << "Video widget " << m_name << ": no scene state " << state;
        return;
    }
    std::string& current = FileOf(state);
    if (util::ToLower(current) == util::ToLower(file)) return;
    current = file;
    // The mark belongs to the old file and would make LoadStateVideo skip the new one.
    m_failed[static_cast<size_t>(state)] = false;
    if (state == SceneState()) LoadStateVideo(state);
}

void UIVideoWidget::FollowMouseState() {
    const int32_t state = SceneState();
    // "cutscenes/logo.lua" and "logo" both name the scene "logo".
    const std::string shown = m_entry ? util::GetFileBaseName(m_entry->GetFileName()) : std::string();
    if (shown == util::GetFileBaseName(FileOf(state))) return;
    // With both the over and pressed files empty, those states keep the present scene. If either
    // is set, a current state without a file shows nothing.
    if (state == 0 || !m_fileOver.empty() || !m_fileClick.empty()) LoadStateVideo(state);
}

bool UIVideoWidget::EntryAtEnd() const { return m_entry && IsCurrentFrameAtEnd(*m_entry); }

void UIVideoWidget::AdvanceEntry(float dt) {
    if (!m_entry) return;
    // The end is sampled before and after the tick, so the event marks the step that crosses it
    // and is not repeated while the scene rests there.
    const bool wasAtEnd = EntryAtEnd();
    m_entry->Tick(dt, false);
    if (!wasAtEnd && EntryAtEnd()) FireEvent(kEventClipEnded);
}

void UIVideoWidget::PlayAnimSet(float dt) {
    // The delay counts only after the scene has ended. Having no entry also lets it count, so a
    // scene that failed to load does not stop the set.
    if (m_animSet.empty() || (m_entry && !EntryAtEnd())) return;
    m_delay.Advance(dt);
    if (!m_delay.IsDone()) return;
    m_delay.Restart();
    const std::string pick = m_animSet[static_cast<size_t>(std::rand()) % m_animSet.size()];
    // All states get the same pick, so moving the mouse over the widget does not change the scene.
    // SetVideo loads it for the current state alone.
    for (int32_t state = 0; state < kSceneStates; ++state) SetVideo(pick, state);
    if (m_entry) m_entry->SetLooping(false);
}

bool UIVideoWidget::Tick(float dt) {
    const bool shown = IsVisibleInTree();
    if (shown) FollowMouseState();
    UIWidget::Tick(dt);
    // The scene stands still while the widget is hidden or inactive, though the base tick has
    // already run.
    if (!shown || !IsActiveInTree()) return false;
    AdvanceEntry(dt);
    PlayAnimSet(dt);
    return true;
}

void UIVideoWidget::PostRender() {
    if (!m_entry) return;
    // This mode wins over the other placement flags. A render-space centre of (0.7, 0.5) gives the
    // entry an offset of (0.2, 0).
    if (m_renderUsingCenter) {
        // The scene's centre stands on the widget's centre and it scales about it.
        m_entry->SetOffset(ToRenderSpace(GetCenter()) - math::Vec2(0.5f, 0.5f));
        m_entry->SetScale(m_videoScale * m_renderScale);
        m_entry->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        return;
    }
    math::Vec2 shift(0.0f, 0.0f);
    // One rule applies, tested in this order: reference point, position, centre. For the centre
    // rule, a widget at 0.1 with size 0.2 gets a shift of 0.5 - 0.1 - 0.1 = 0.3 on that axis.
    if (m_renderAtRefPos)
        shift = m_refPos - m_pos;
    else if (m_renderAtPos)
        shift = math::Vec2(0.0f, 0.0f) - m_pos;
    else if (m_renderAtCenterPos)
        shift = math::Vec2(0.5f - m_pos.x - m_size.x / 2.0f, 0.5f - m_pos.y - m_size.y / 2.0f);
    // The centred mode leaves its offset and scale on the entry; without this reset they would add
    // to the shift and scale passed below.
    m_entry->SetOffset(math::Vec2(0.0f, 0.0f));
    m_entry->SetScale(1.0f);
    m_entry->Render(m_renderOffset + shift, m_videoScale * m_renderScale);
}

void UIVideoWidget::RestartSprites(bool recursive) {
    // An entry already held is left as it stands; a missing one is taken and ticked by zero
    // seconds.
    if (!m_entry) {
        LoadStateVideo(SceneState());
        if (m_entry) m_entry->Tick(0.0f, false);
    }
    UIWidget::RestartSprites(recursive);
}

void UIVideoWidget::RefreshMedia() {
    if (IsVisibleInTree()) {
        // Read before LoadStateVideo gives the entry back. Frame 12 at 0.05 seconds a frame
        // resumes at 0.6 seconds. A hidden widget drops its entry instead and takes one again when
        // it is next shown.
        const int32_t frame = m_entry ? m_entry->GetCurrentFrame() : 0;
        LoadStateVideo(SceneState());
        if (m_entry) m_entry->SetTime(static_cast<float>(frame) * m_entry->GetFrameTime());
    } else {
        ReleaseEntry();
    }
    UIWidget::RefreshMedia();
}

void UIVideoWidget::InvalidateRenderCache(bool drop) {
    // The entry stays borrowed and keeps its place; just its resources are let go.
    if (m_entry) m_entry->ReleaseResources();
    UIWidget::InvalidateRenderCache(drop);
}

}  // namespace ui
