#include "wvh/ui/popups/wvh_popup.h"

namespace wvh {

WVHPopup::WVHPopup(WVHLevel* level, bool dimsScreen, bool pausesLevel, bool centreInPlayArea)
    : m_Level(level), m_PausesLevel(pausesLevel), m_DimsScreen(dimsScreen), m_CentreInPlayArea(centreInPlayArea) {}
WVHPopup::~WVHPopup() { m_Level = nullptr; }
void WVHPopup::Show() {}
void WVHPopup::Hide() {}
bool WVHPopup::IsOpen() const { return false; }
void WVHPopup::RenderBackground(const math::Vec2&, float) {}
void WVHPopup::Preload() {}
void PreloadPopupPanels() {}

}  // namespace wvh
