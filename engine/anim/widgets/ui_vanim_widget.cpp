/*
 * Plays one vertex animation at a time, chosen from lists that belong to the mouse states.
 * Restarts are mostly requested through m_restartPending: Load, Clone, a state change or the end
 * of a looping animation sets it, and FollowMouseState serves it on a visible tick by passing
 * PickFor's name to StartVAnim. m_lastState is what the next state change is judged against.
 * PostRender then places and scales the player for the draw.
 */
#include "engine/anim/widgets/ui_vanim_widget.h"

#include <algorithm>

#include "engine/anim/bones/vanim_instance.h"
#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

namespace {

// The list keys in the order of the mouse states.
constexpr const char* kListKeys[UIVAnimWidget::kListCount] = {"VAnimMouseOff", "VAnimMouseOver", "VAnimMouseClick"};
// "RenderAtPos" is the only keyword that anchors at the position: any other text, a missing
// key included, reads as the centre.
constexpr const char* kRenderTypeNames[] = {"RenderAtPos", "RenderAtCenter"};

}  // namespace

UIVAnimWidget::UIVAnimWidget(UIWidget* parent, const std::string& name)
    : UIWidget(parent, name), m_player(std::make_unique<bones::VAnimInstance>()) {
    m_kind = kKindVAnim;
}

UIVAnimWidget::~UIVAnimWidget() = default;

const KindFieldTable<UIVAnimWidget>& UIVAnimWidget::KindFields() {
    using M = UIVAnimWidget;
    using F = KindField<M>;
    static const KindFieldTable<M> kFields = {
        {kListKeys[0], F::ByHand{FileValue::kString}},
        {kListKeys[1], F::ByHand{FileValue::kString}},
        {kListKeys[2], F::ByHand{FileValue::kString}},
        {"RenderType", F::Keyword{&M::m_renderType, kRenderTypeNames, 2}, int32_t{kRenderAtCenter}},
        {"Looping", &M::m_looping, true, FieldSave::kUnlessDefault},
        {"VideoScale", &M::m_videoScale, 1.0f, FieldSave::kUnlessDefault},
    };
    return kFields;
}

const names::HashedNameList& UIVAnimWidget::GetList(int32_t state) const {
    return m_lists[state >= 0 && state < kListCount ? state : 0];
}

// A mouse state outside 0 to 2 counts as off, which keeps the result usable as an index into
// m_lists.
int32_t UIVAnimWidget::ListState() const { return m_mouseState >= 0 && m_mouseState < kListCount ? m_mouseState : 0; }

math::Vec2 UIVAnimWidget::GetAnchor() const { return m_renderType == kRenderAtPos ? m_pos : GetCenter(); }

bool UIVAnimWidget::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    for (int32_t i = 0; i < kListCount; ++i)
        m_lists[i].Parse(script::ScriptHelper::GetTableString(table, kListKeys[i], ""));
    LoadKindFields(*this, table, KindFields());
    // The first visible tick picks from the list of the state the widget is in.
    m_lastState = ListState();
    m_restartPending = true;
    return true;
}

bool UIVAnimWidget::SaveCustom(script::WriteLua& writer) {
    UIWidget::SaveCustom(writer);
    // An empty list can be left out because Load reads a missing key as empty text.
    for (int32_t i = 0; i < kListCount; ++i)
        if (!m_lists[i].empty()) writer.WriteString(kListKeys[i], m_lists[i].ToString());
    SaveKindFields(*this, writer, KindFields());
    return true;
}

UIWidget* UIVAnimWidget::Clone() {
    auto* clone = new UIVAnimWidget(m_parent, NextCloneName());
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    CopyKindFields(*clone, *this, KindFields());
    clone->m_lists = m_lists;
    // Names that already failed stay excluded, so the clone neither loads nor logs them again.
    clone->m_failed = m_failed;
    clone->m_lastState = clone->ListState();
    // The clone's player starts without an animation; this makes its first visible tick pick one,
    // which may differ from the original's.
    clone->m_restartPending = true;
    return clone;
}

bool UIVAnimWidget::HasStateImage(int32_t index) const {
    if (index >= 0 && index < kListCount) return !m_lists[index].empty();
    return UIWidget::HasStateImage(index);
}

bool UIVAnimWidget::StartVAnim(const std::string& name) {
    // The widget picks the next animation itself at an end.
    m_player->SetLooping(false);
    if (name.empty()) {
        m_player->SetAnimation("");
        return false;
    }
    // A known bad name leaves the player untouched, so an animation already there stays and the
    // answer is still true.
    if (m_failed.ContainsName(name)) return m_player->GetAnimation() != nullptr;
    if (!m_player->SetAnimation(name)) {
        LOG_BADDATA << "Cannot load animation " << name;
        m_failed.push_back(names::HashedName(name));
        m_player->SetAnimation("");
        return false;
    }
    m_player->SetPosition(GetAnchor());
    return true;
}

std::string UIVAnimWidget::PickFor(int32_t state) const {
    // The state is not range-checked here; callers pass ListState().
    const names::HashedNameList& list = m_lists[state].empty() ? m_lists[0] : m_lists[state];
    return names::PickRandomHashedName(list).name;
}

void UIVAnimWidget::FollowMouseState() {
    const int32_t state = ListState();
    // A restart already pending skips this test, so the keep rules cannot cancel it. For example,
    // going from 0 to 1 with an empty over list keeps the off animation, and going from 2 to 0
    // lets the click animation finish. Going from 1 to 0 restarts unless the off list holds the
    // playing name.
    if (!m_restartPending && state != m_lastState) {
        const names::HashedNameList& list = m_lists[state];
        const bool keep = m_lastState == 2 || list.ContainsName(m_player->GetAnimationName()) ||
                          (list.empty() && state != 0);
        m_restartPending = !keep;
    }
    if (m_restartPending) {
        StartVAnim(PickFor(state));
        m_restartPending = false;
    }
    m_lastState = state;
}

bool UIVAnimWidget::Tick(float dt) {
    if (IsVisibleInTree()) FollowMouseState();
    UIWidget::Tick(dt);
    if (!IsActiveInTree()) return false;
    if (!m_player->GetAnimation()) return true;
    // Sampled before Update so that the end is seen as a crossing and raised once. With duration
    // 2.0, time 1.9 and a step of 0.2, this is true before and the end test holds after; on the
    // next tick it is false, so a held last frame raises nothing more.
    const bool wasPlaying = m_player->GetDuration() > m_player->GetTime();
    m_player->Update(dt);
    if (wasPlaying && m_player->GetDuration() <= m_player->GetTime()) {
        FireEvent(kEventClipEnded);
        // The pick waits for FollowMouseState, so a widget that is active but hidden restarts only
        // when it is visible again.
        if (m_looping) m_restartPending = true;
    }
    return true;
}

void UIVAnimWidget::RestartSprites(bool recursive) {
    StartVAnim(PickFor(ListState()));
    m_player->Update(0.0f);
    UIWidget::RestartSprites(recursive);
}

void UIVAnimWidget::RefreshMedia() {
    if (IsVisibleInTree()) {
        // Name and time are taken first because StartVAnim replaces the animation; the time is
        // then put back so that playback continues where it was.
        const std::string name = m_player->GetAnimationName();
        const float time = m_player->GetTime();
        if (StartVAnim(name)) m_player->SetTime(time);
    } else {
        StartVAnim("");
    }
    UIWidget::RefreshMedia();
}

void UIVAnimWidget::InvalidateRenderCache(bool drop) {
    m_player->UnloadSprites();
    UIWidget::InvalidateRenderCache(drop);
}

void UIVAnimWidget::PostRender() {
    // The scale check also protects the divisions below. With anchor 0.5, render offset 0.1,
    // VideoScale 2 and render scale 1, the player draws at (0.25 - 0.05) x 2 = 0.4, the same as
    // (0.5 - 0.1) x 1 without VideoScale.
    if (!m_player->GetAnimation() || m_videoScale <= 0.0f) return;
    // The player draws at (position - offset) x scale: both divided by the figure's scale
    // put the anchor where the widget's render transform puts it.
    m_player->SetPosition(GetAnchor() / m_videoScale);
    m_player->Render(m_renderOffset / m_videoScale, m_videoScale * m_renderScale);
}

}  // namespace ui
