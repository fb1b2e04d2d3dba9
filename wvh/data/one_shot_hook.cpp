#include "wvh/data/one_shot_hook.h"

namespace wvh {

void OneShotHook::RunOnce() {
    if (!m_Pending) return;
    m_Pending = false;  // before the call: the hook may come back through the accessor
    (WVHConfig::Instance().*m_Hook)();
}

}  // namespace wvh
