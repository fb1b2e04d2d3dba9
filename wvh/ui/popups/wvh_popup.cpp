#include "wvh/ui/popups/wvh_popup.h"

#include <cmath>

#include "engine/core/log/logger.h"
#include "engine/core/math/colour.h"
#include "engine/core/strings/format.h"
#include "engine/core/vfs/vfs.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/movers/ui_mover.h"
#include "engine/ui/widget/widget.h"
#include "wvh/level/wvh_level.h"
#include "wvh/ui/hud/wvh_game_ui.h"

namespace wvh {

namespace {

// How dark the screen gets behind a dimming popup.
constexpr float kDimAlpha = 0.6f;

}  // namespace

WVHPopup::WVHPopup(WVHLevel* level, bool dimsScreen, bool pausesLevel, bool centreInPlayArea)
    : m_Level(level), m_PausesLevel(pausesLevel), m_DimsScreen(dimsScreen), m_CentreInPlayArea(centreInPlayArea) {}

WVHPopup::~WVHPopup() { m_Level = nullptr; }

void WVHPopup::Preload() { gameflow::UIPopupManager::Instance().PreloadPopup(GetLayoutName()); }

void WVHPopup::Show() {
    // Full darkening at once; the popup does not take the manager's focus.
    m_Popup = gameflow::UIPopupManager::Instance().StartPopup(GetLayoutName(), 0, 0, true, false);
    if (!m_Popup || !m_Level) return;
    m_Level->CloseTipPopup();
    if (m_PausesLevel) m_Level->Pause();
    if (m_CentreInPlayArea && !IsInventoryHorizontal()) CentreInPlayArea();
}

void WVHPopup::Hide() {
    if (!m_Popup || !m_Popup->GetPanel()) return;
    ui::UIWidget* panel = m_Popup->GetPanel();
    panel->ClearEventHandlers(true);
    panel->FinishMovers();
    // A stopped mover stays on the panel until the panel's next tick, and the popup manager
    // ignores a close request while the panel has movers: put each at its end state now and
    // take them off, so that a popup closed during its opening animation does close.
    for (const auto& mover : panel->GetMovers()) mover->Update(0.0f);
    panel->ClearMovers();
    if (ui::UIWidget::GetUnloadWhenHidden()) panel->UnloadImages();
    gameflow::UIPopupManager::Instance().ClosePopup(GetLayoutName(), 0, 0, false);
    m_Popup = nullptr;
    if (m_Level && m_PausesLevel) m_Level->Resume();
}

bool WVHPopup::IsOpen() const { return m_Popup && m_Popup->GetPanel() && m_Popup->GetPanel()->IsVisible(); }

void WVHPopup::RenderBackground(const math::Vec2&, float) {
    if (m_DimsScreen) RenderScreenDim();
}

void RenderScreenDim() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics) return;
    graphics->SetTexture(0, nullptr);
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    const uint32_t count = BuildQuad({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f},
                                     ColorFromFloats(0.0f, 0.0f, 0.0f, kDimAlpha), vertices);
    graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
}

bool WVHPopup::IsInventoryHorizontal() const {
    const auto* hud = m_Level ? dynamic_cast<const WVHGameUI*>(m_Level->GetHUD()) : nullptr;
    return hud && hud->IsInventoryHorizontal();
}

// A full-screen back panel whose window is "bg": the window moves to the middle of the part
// of the screen right of the vertical inventory bar.
void WVHPopup::CentreInPlayArea() {
    ui::UIWidget* panel = m_Popup->GetPanel();
    if (!panel) return;
    const float offset = std::fabs(m_Level->GetCameraPos().x * m_Level->GetZoom());
    panel->Tick(0.0f);
    ui::UIWidget* window = m_Popup->GetWidget("bg");
    if (panel->GetSize().x != 1.0f || panel->GetSize().y != 1.0f || !window || window == panel) return;
    LOG_COMMENT << "Found BG widget with 1,1 back panel, moving";
    const math::Vec2 centre(offset + (1.0f - offset) * 0.5f, 0.5f);
    window->SetScreenPos(centre - window->GetLayoutSize() * 0.5f);
}

void PreloadPopupPanels() {
    static const char* const kPanels[] = {"menu_item",   "menu_screen", "newcustomers", "pause",
                                          "replaylevel", "story",       "upgrade_item", "upgrade_menu"};
    gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
    // A popup whose panel the data does not hold is made when something first opens it.
    for (const char* name : kPanels) {
        if (vfs::VFS::Instance().FileExists(util::Format("ui/%s.ui", name))) popups.PreloadPopup(name);
    }
}

}  // namespace wvh
