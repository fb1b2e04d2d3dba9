#include "wvh/ui/hints/wvh_tip_popup_ui.h"

#include <algorithm>
#include <vector>

#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/fonts/font_scale_guard.h"
#include "engine/text/localization/strman.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/objects/wvh_util.h"
#include "wvh/ui/hints/wvh_autosize_window.h"
#include "wvh/ui/popups/wvh_popup.h"

namespace wvh {

namespace {

// The layout argument of the label's measure and draw.
constexpr int32_t kLabelLayout = 64;
// How far the target stands from the attention object: across towards the screen's middle,
// and up (lower half) or down (upper half), so that the window does not cover the object.
constexpr float kTargetAcross = 0.2f;
constexpr float kTargetUp = 0.1f;
constexpr float kTargetDown = 0.3f;
// A window below an object starts at least this far below the object's point, and is laid
// out again at most this often to get there.
constexpr float kObjectClearance = 0.1f;
constexpr int kLayoutTries = 3;

}  // namespace

WVHTipPopupUI::WVHTipPopupUI(WVHLevel* level) : m_Window(std::make_unique<WVHAutosizeWindow>()), m_Level(level) {
    m_Arrow.SetImageUV(kArrowImage, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
    m_Arrow.SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, 0xFFFFFFFFu);
}

WVHTipPopupUI::~WVHTipPopupUI() { m_Arrow.Release(); }

math::Vec2 WVHTipPopupUI::TargetBeside(const math::Vec2& p) {
    return {p.x > 0.5f ? p.x - kTargetAcross : p.x + kTargetAcross, p.y > 0.5f ? p.y - kTargetUp : p.y + kTargetDown};
}

math::Vec2 WVHTipPopupUI::AttentionPoint() const {
    const WVHObj* attention = m_AttentionObject.Get();
    if (!attention) return {0.5f, 0.5f};
    const math::Vec2 camera = m_Level ? m_Level->GetCameraPos() : math::Vec2{0.0f, 0.0f};
    const float zoom = m_Level ? m_Level->GetZoom() : 1.0f;
    return (attention->GetPosition() - camera) * zoom;
}

math::Vec2 WVHTipPopupUI::ChooseTarget(const math::Vec2& position) const {
    if (position.x != 0.0f || position.y != 0.0f) return position;
    if (!m_AttentionObject.Get()) return {0.5f, 0.5f};
    return TargetBeside(AttentionPoint());
}

bool WVHTipPopupUI::LayOut(const std::string& style, const std::u16string& text, const std::u16string& title,
                           const math::Vec2& target, float textWidth) {
    const float bottomSpace = m_HasOkButton ? m_OkSize.y : 0.0f;
    return m_Window->Init(names::HashedName(style), text, title, target, {textWidth, kFirstBoxHeight}, {1.0f, 1.0f},
                          bottomSpace, 0.0f, 0.0f, WVHAutosizeWindow::kPlaceAbove);
}

void WVHTipPopupUI::MeasureOkLabel() {
    m_OkText = lang::StrMan::Instance().GetW(u"OK_TXT", u"");
    m_OkSize = {0.0f, 0.0f};
    fonts::Font* font = fonts::FontManager::Instance().GetFont(kOkFont);
    if (!font) return;
    const fonts::FontScaleGuard scale(*font, WVHUtil::GetUIScaleStep());
    math::Vec2 position{0.0f, 0.0f};
    font->MeasureW(m_OkText, {1.0f, 1.0f}, position, m_OkSize, kLabelLayout, nullptr);
}

void WVHTipPopupUI::Show(const std::string& style, const std::u16string& text, const std::u16string& title,
                         WVHObj* attention, const WVHPopupCallback& callback, const math::Vec2& position,
                         float textWidth, bool noDarkening) {
    m_DimsScreen = !noDarkening;
    m_AttentionObject = attention;
    m_HasOkButton = true;
    m_Callback = callback;
    MeasureOkLabel();

    math::Vec2 target = ChooseTarget(position);
    const WVHGameUIBase* hud = m_Level ? m_Level->GetHUD() : nullptr;
    const WVHScreenBand band = hud ? hud->GetClearBand() : WVHScreenBand{};
    m_Window->SetClearBand(band.top, band.bottom);
    if (!LayOut(style, text, title, target, textWidth)) return;
    // Beside an object in the upper half the window stands below it: a window taller than the
    // distance to its target would cover the object it points at, so it moves further down
    // (a new layout may choose another text box: a few tries).
    const bool besideObject = position.x == 0.0f && position.y == 0.0f && m_AttentionObject.Get();
    const float objectY = AttentionPoint().y;
    for (int pass = 0; besideObject && objectY <= 0.5f && pass < kLayoutTries; ++pass) {
        const float clear = objectY + kObjectClearance;
        if (m_Window->GetFrameMin().y >= clear) break;
        target.y = clear + (m_Window->GetFrameMax().y - m_Window->GetFrameMin().y);
        LayOut(style, text, title, target, textWidth);
    }
    const float centreX = (m_Window->GetFrameMin().x + m_Window->GetFrameMax().x) * 0.5f;
    m_OkPos = {centreX - m_OkSize.x * 0.5f, m_Window->GetTextRectMax().y};
    m_IsOpen = false;
}

void WVHTipPopupUI::Open() {
    m_IsOpen = true;
    if (m_Level) m_Level->Pause();
}

void WVHTipPopupUI::Close() {
    if (!m_IsOpen) return;
    m_IsOpen = false;
    // The level's Resume closes its tip too; it finds this one closed already.
    if (m_Level) m_Level->Resume();
    if (m_Callback.IsSet()) m_Callback.Call(kCloseEvent, nullptr);
}

void WVHTipPopupUI::Tick(float dt) { m_Arrow.Tick(dt); }

void WVHTipPopupUI::Render(const math::Vec2& camera, float zoom) {
    if (!m_IsOpen) return;
    if (m_DimsScreen) RenderScreenDim();
    if (WVHObj* attention = m_AttentionObject.Get()) RenderAttention(*attention, camera, zoom);
    m_Window->Render(1.0f);
    if (m_HasOkButton) RenderOkLabel();
}

void WVHTipPopupUI::RenderAttention(WVHObj& object, const math::Vec2& camera, float zoom) {
    math::Vec2 arrowSize{0.0f, 0.0f};
    m_Arrow.GetSize(arrowSize, zoom);

    // A customer points the arrow over its group and lights all of its members.
    WVHCustomerGroup* group = nullptr;
    auto* actor = dynamic_cast<WVHActor*>(&object);
    if (actor && object.IsCustomer() && m_Level && m_Level->GetController())
        group = dynamic_cast<WVHCustomerGroup*>(m_Level->GetController()->FindGroupOfActor(actor));

    math::Vec2 arrowPos{0.0f, 0.0f};
    if (group) {
        if (m_DimsScreen) {
            std::vector<WVHObj*> members;
            for (const WVHCustomerGroupBase::Member& member : group->GetMembers())
                if (member.actor) members.push_back(member.actor);
            std::stable_sort(members.begin(), members.end(), &WVHLevel::CompareRenderDepth);
            for (WVHObj* member : members) member->Render(camera, zoom);
        }
        arrowPos = (group->GetBubbleAnchor(false) - camera) * zoom;
    } else {
        if (m_DimsScreen) object.Render(camera, zoom);
        auto* prop = dynamic_cast<WVHProp*>(&object);
        const math::Vec2 point =
            prop && object.IsProp() ? prop->GetRenderCentre() : (object.GetPosition() - camera) * zoom;
        arrowPos = WVHUtil::ArrowCornerAt(point, arrowSize);
    }
    m_Arrow.SetRect(arrowPos, arrowSize, 0.0f, 0xFFFFFFFFu);
    m_Arrow.Draw();
}

void WVHTipPopupUI::RenderOkLabel() {
    fonts::Font* font = fonts::FontManager::Instance().GetFont(kOkFont);
    if (!font) return;
    const fonts::FontScaleGuard scale(*font, WVHUtil::GetUIScaleStep());
    font->DrawW(m_OkText, m_OkPos, {1.0f, 1.0f}, kLabelLayout, 0xFFFFFFFFu);
}

bool WVHTipPopupUI::IsOverWindow(const math::Vec2& point) const {
    if (!m_IsOpen) return false;
    const math::Vec2& min = m_Window->GetFrameMin();
    const math::Vec2& max = m_Window->GetFrameMax();
    return point.x > min.x && point.x < max.x && point.y > min.y && point.y < max.y;
}

void WVHTipPopupUI::OnClick(const math::Vec2& point) {
    if (!m_HasOkButton || !IsOverWindow(point)) return;
    const math::Vec2 max = m_OkPos + m_OkSize;
    if (point.x > m_OkPos.x && point.x < max.x && point.y > m_OkPos.y && point.y < max.y) Close();
}

}  // namespace wvh
