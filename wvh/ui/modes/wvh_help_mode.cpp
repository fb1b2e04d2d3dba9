/*
 * Builds the help overlay from the level's current objects and removes it again. On entry the
 * level is paused, the panel's two buttons are wired to this mode and a marker is computed for
 * each actor or prop that has a help entry. Rendering then only draws the stored sprites. Help key
 * lookup is shared by the markers and the click filter, so the objects marked and the objects
 * clickable follow the same table. Leaving undoes the entry steps: handlers first, then panel,
 * markers, HUD and pause.
 */
#include "wvh/ui/modes/wvh_help_mode.h"

#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_member_handler.h"
#include "engine/ui/widget/widget_names.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/ui/help/wvh_help_ui.h"
#include "wvh/ui/hud/wvh_game_ui.h"

namespace wvh {

namespace {

// Room for this many markers is made on entry.
constexpr size_t kMarkerRoom = 5;

std::vector<WVHObj*> HelpSceneObjects(WVHLevel& level) {
    std::vector<WVHObj*> objects;
    for (WVHObj* object : level.GetObjects()) objects.push_back(object);
    return objects;
}

}  // namespace

WVHHelpMode::WVHHelpMode(WVHLevel* level, WVHLevelMode* playMode) : WVHLevelMode(level, kName) {
    SetReturnMode(playMode);
}

// After OnExit the panel pointer is null and nothing happens here. Otherwise the handlers still
// hold this object's address and must be cleared before it is gone. The manager is asked first
// whether it still has the panel, because the pointer is not owned.
WVHHelpMode::~WVHHelpMode() {
    if (m_Panel && ui::UIManager::GetInstance().IsPanel(m_Panel)) BindButtons(false);
}

// An object with the data name "stove" gives the key "stove_001".
std::string WVHHelpMode::GetHelpKey(const WVHObj& object) { return object.GetDataName() + "_001"; }

const WVHHelpInfo* WVHHelpMode::FindHelp(const WVHObj& object) {
    return WVHHelpData::Instance().FindByName(GetHelpKey(object));
}

// A missing level, a missing HUD or a HUD of another type counts as not horizontal, so callers may
// use GetHUD() without a further check once this returns true.
bool WVHHelpMode::IsHudHorizontal() const {
    const auto* hud = m_Level ? dynamic_cast<const WVHGameUI*>(m_Level->GetHUD()) : nullptr;
    return hud && hud->IsInventoryHorizontal();
}

// ---- Entering and leaving ---------------------------------------------------------------------

void WVHHelpMode::OnEnter() {
    m_Markers.clear();
    m_Markers.reserve(kMarkerRoom);
    if (!m_Level) {
        SetFinished(true);
        return;
    }
    m_Level->Pause();
    if (IsHudHorizontal()) m_Level->GetHUD()->SetVisible(false);
    ui::UIManager& manager = ui::UIManager::GetInstance();
    m_Panel = manager.AddPanel(kPanelFile);
    // A panel that fails to load only sets the finished flag. The pause and the hidden HUD from
    // above stay in force until OnExit reverts them, which it does without needing a panel.
    if (!m_Panel) {
        SetFinished(true);
    } else {
        m_Panel->SetVisible(true);
        manager.SortPanelByLayer(m_Panel);
        BindButtons(true);
    }
    for (WVHObj* object : HelpSceneObjects(*m_Level))
        if (object->IsActor() || object->IsProp()) AddMarker(object);
}

void WVHHelpMode::OnExit() {
    if (m_Panel && ui::UIManager::GetInstance().IsPanel(m_Panel)) {
        // The level deletes this mode next: the buttons must not call it any more.
        BindButtons(false);
        m_Panel->SetVisible(false);
    }
    m_Panel = nullptr;
    m_Markers.clear();
    // The panel and markers are released even without a level; only the HUD and the pause need
    // one.
    if (!m_Level) return;
    if (IsHudHorizontal()) m_Level->GetHUD()->SetVisible(true);
    m_Level->Resume();
}

// Needs a non-null m_Panel, which both callers check. A button missing from the panel is skipped,
// and an empty handler replaces the bound one when bind is false.
void WVHHelpMode::BindButtons(bool bind) {
    ui::UIWidget* more = m_Panel->FindChild(kMoreButton);
    ui::UIWidget* close = m_Panel->FindChild(kCloseButton);
    if (more)
        more->SetEventHandler(ui::kEventLmbRelease,
                              bind ? ui::UIWidget::EventHandler{&ui::CallMember<&WVHHelpMode::OnAction>, this} : ui::UIWidget::EventHandler{});
    if (close)
        close->SetEventHandler(ui::kEventLmbRelease, bind ? ui::UIWidget::EventHandler{&ui::CallMember<&WVHHelpMode::OnDone>, this}
                                                          : ui::UIWidget::EventHandler{});
}

void WVHHelpMode::OnAction() {
    if (WVHHelpUI* help = WVHHelpUI::Instance()) help->ShowDefault();
}

// ---- Markers ----------------------------------------------------------------------------------

// Actors carry the marker centred on the point their figure stands on (half a tile right of
// and one tile below their position); props where their kind attaches widgets.
void WVHHelpMode::AddMarker(WVHObj* object) {
    const WVHHelpInfo* entry = FindHelp(*object);
    if (!entry) return;
    Marker marker;
    marker.entry = entry;
    marker.sprite.SetImageUV(kMarkerImage, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    const float zoom = m_Level->GetZoom();
    math::Vec2 size(0.0f, 0.0f);
    marker.sprite.GetSize(size, zoom);
    if (auto* prop = dynamic_cast<WVHProp*>(object)) {
        prop->GetWidgetAttachPosition(marker.position, size);
    } else {
        const math::Vec2 figure(m_Level->GetTileWidth() * 0.5f, m_Level->GetTileHeight());
        // World position becomes screen position: subtract the camera, scale by the zoom, then
        // step back half the marker to centre it. With 50 by 50 tiles, zoom 2, camera (100, 0), an
        // object at (200, 100) and a 40 by 40 marker this gives (230, 280).
        marker.position = (object->GetPosition() + figure - m_Level->GetCameraPos()) * zoom - size * 0.5f;
    }
    // The place is fixed with the zoom and camera of this moment. Render ignores its own camera
    // and zoom, so a marker does not follow a later change of view.
    marker.sprite.SetPosition(marker.position);
    marker.sprite.SetDrawSize(size);
    m_Markers.push_back(marker);
}

void WVHHelpMode::Render(const math::Vec2&, float) {
    for (Marker& marker : m_Markers) marker.sprite.Draw();
}

// ---- Clicks -----------------------------------------------------------------------------------

bool WVHHelpMode::OnClickObject(WVHObj* object, const math::Vec2&) {
    if (!object) return false;
    WVHHelpUI* help = WVHHelpUI::Instance();
    if (!help) return false;
    // While a help page is visible, clicks on objects leave it as it is instead of switching
    // pages.
    const bool open = help->GetRoot() && help->GetRoot()->IsVisible();
    if (!open) help->Show(GetHelpKey(*object));
    return false;
}

void WVHHelpMode::FilterClickable(std::vector<WVHObj*>& objects) {
    std::vector<WVHObj*> kept;
    for (WVHObj* object : objects)
        if (object && FindHelp(*object)) kept.push_back(object);
    objects.swap(kept);
}

}  // namespace wvh
