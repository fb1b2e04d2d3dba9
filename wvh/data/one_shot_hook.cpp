#include "wvh/data/one_shot_hook.h"

namespace wvh {

void OneShotHook::RunOnce() {
    if (!m_pending) return;
    m_pending = false;  // before the call: the hook may come back through the accessor
    (WVHConfig::Instance().*m_hook)();
}

}  // namespace wvh
