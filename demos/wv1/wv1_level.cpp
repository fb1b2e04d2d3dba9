#include "demos/wv1/wv1_level.h"

#include <cstdlib>

#include "engine/core/math/random.h"
#include "wvh/objects/wvh_prop.h"

namespace wv1 {

bool WV1Level::SetStage(const std::string& stage) {
    if (IsDeveloperMode()) {
        std::srand(kDeveloperSeed);
        math::Random::Instance().Seed(kDeveloperSeed);
    }
    m_firstOrderShown = false;
    return wvh::WVHLevel::SetStage(stage);
}

void WV1Level::OnOrderShown(const std::vector<std::string>& order) {
    if (m_firstOrderShown || order.empty() || GetStageName() != kTutorialStage) return;
    m_firstOrderShown = true;
    std::vector<wvh::WVHProp*> makers;
    FindPropsGrantingItem(HashedName(order.front()), makers);
    TriggerTipPopup(kFirstOrderTip, true, makers.empty() ? nullptr : makers.front(), nullptr, nullptr, nullptr);
}

void WV1Level::BuildModeQueue() {
    m_leaving = false;
    wvh::WVHLevel::BuildModeQueue();
}

// The finished last mode stays current: a level still ticked during the transition would
// come here again every frame.
void WV1Level::OnModeQueueFinished() {
    if (m_leaving) return;
    m_leaving = true;
    wvh::WVHLevel::OnModeQueueFinished();
}

}  // namespace wv1
