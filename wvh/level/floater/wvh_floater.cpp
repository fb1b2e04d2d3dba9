#include "wvh/level/floater/wvh_floater.h"

#include "wvh/data/wvh_config.h"

namespace wvh {

namespace {
WVHFloaterBase* MakeFloater() { return new WVHFloater(); }
}  // namespace

void ConnectFloater() { WVHConfig::SetFrameworkFloaterMaker(&MakeFloater); }

WVHFloater::WVHFloater() = default;
WVHFloater::~WVHFloater() { Clear(); }

void WVHFloater::Render(const math::Vec2& position, float) { m_Anchor = position; }
void WVHFloater::AddText(const std::u16string&, uint32_t, int32_t, bool) {}
void WVHFloater::Tick(float) {}
void WVHFloater::Clear() {
    m_Active.clear();
    m_Deferred.clear();
}
void WVHFloater::ShowNextDeferred() {}
void WVHFloater::WrapText(const std::u16string&, std::vector<std::u16string>& lines) { lines.clear(); }

}  // namespace wvh
