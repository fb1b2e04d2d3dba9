/*
 * Points an arrow at a row of props, one after another, and moves on when the awaited prop is
 * clicked. SetTargets or one of the Init forms fills m_Targets and resets m_CurrentIndex;
 * PointAtCurrent then places the arrow, starts its show time and asks the level to report clicks.
 * A report comes back through OnWatchedClick to OnTargetClicked, which steps the index and points
 * again. The sequence is over when the index reaches the end of the list, which is also how an
 * empty list reads.
 */
#include "wvh/objects/sequence/wvh_sequence_helper.h"

#include "engine/core/log/logger.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/objects/wvh_util.h"

namespace wvh {

namespace {

constexpr const char* kArrowImage = "arrow_move_down";
constexpr uint32_t kWhite = 0xFFFFFFFFu;

}  // namespace

WVHSequenceHelper::WVHSequenceHelper(WVHLevelBase* level) : m_Level(level) {
    m_Arrow.SetImageUV(kArrowImage, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
}

WVHSequenceHelper::~WVHSequenceHelper() = default;

bool WVHSequenceHelper::SetTargets(const std::vector<WVHProp*>& props) {
    m_Targets.clear();
    for (WVHProp* prop : props) {
        if (prop) m_Targets.push_back(prop);
    }
    m_CurrentIndex = 0;
    PointAtCurrent();
    return !m_Targets.empty();
}

bool WVHSequenceHelper::Init(const std::string& propKind) {
    if (!m_Level) return false;
    const WVHControllerBase* controller = m_Level->GetController();
    const names::HashedName kind = controller ? controller->MapObjectName(propKind) : names::HashedName(propKind);
    std::vector<WVHProp*> props;
    m_Level->FindPropsByName(kind, props, true);
    // Failing here leaves the earlier targets in place, unlike the item-list form, which clears
    // them before it starts.
    if (props.empty()) {
        LOG_ERROR << "Could not find a prop " << kind.name << " so the sequence helper was canceled.";
        return false;
    }
    m_Targets.assign(1, props.front());
    m_CurrentIndex = 0;
    PointAtCurrent();
    return true;
}

bool WVHSequenceHelper::Init(const names::HashedNameList& items) {
    m_Targets.clear();
    if (!m_Level) return false;
    std::vector<WVHProp*> props;
    for (const names::HashedName& item : items) {
        props.clear();
        m_Level->FindPropsGrantingItem(item, props);
        if (props.empty()) {
            LOG_ERROR << "Could not find a prop which provides item " << item.name
                      << " so the sequence helper was canceled. (" << items.ToString() << ")";
            // All or nothing: if the third item has no prop, the two already found are dropped as
            // well.
            m_Targets.clear();
            return false;
        }
        m_Targets.push_back(props.front());
    }
    m_CurrentIndex = 0;
    PointAtCurrent();
    return !m_Targets.empty();
}

void WVHSequenceHelper::Render(const math::Vec2&, float) {
    if (IsArrowShown()) m_Arrow.Draw();
}

bool WVHSequenceHelper::Tick(float dt) {
    m_ShowTimer.Advance(dt);
    return m_Arrow.Tick(dt);
}

void WVHSequenceHelper::OnTargetClicked(WVHProp* prop) {
    if (IsFinished()) return;
    // A click on another prop leaves the index alone, but the call below still restarts the show
    // time, so an arrow that had timed out appears again.
    if (prop == GetCurrentTarget()) ++m_CurrentIndex;
    PointAtCurrent();
}

bool WVHSequenceHelper::IsFinished() const { return m_CurrentIndex >= static_cast<int32_t>(m_Targets.size()); }

void WVHSequenceHelper::PointAtCurrent() {
    WVHProp* target = GetCurrentTarget();
    if (!target) return;
    math::Vec2 size{0.0f, 0.0f};
    m_Arrow.GetSize(size, m_Level ? m_Level->GetViewScale() : 1.0f);
    m_Arrow.SetRect(WVHUtil::ArrowCornerAt(target->GetRenderCentre(), size), size, 0.0f, kWhite);
    m_ShowTimer.Start(kShowTime);
    // The watch is set by data name, so OnTargetClicked still compares the pointer to tell this
    // prop from another of the same name.
    if (m_Level) m_Level->AddClickCallback(this, &WVHSequenceHelper::OnWatchedClick, names::HashedName(target->GetDataName()));
}

WVHProp* WVHSequenceHelper::GetCurrentTarget() const {
    return IsFinished() || m_CurrentIndex < 0 ? nullptr : m_Targets[static_cast<size_t>(m_CurrentIndex)];
}

bool WVHSequenceHelper::IsArrowShown() const { return !IsFinished() && !m_ShowTimer.IsDone(); }

void WVHSequenceHelper::OnWatchedClick(void* helper, WVHProp* prop) {
    static_cast<WVHSequenceHelper*>(helper)->OnTargetClicked(prop);
}

}  // namespace wvh
