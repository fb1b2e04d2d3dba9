// Drawing of the world map's nodes: the node image (or its debug box), the unlock blink, the
// stage number and the overlay of a passed stage.

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/ui/map/wvh_map_waypoint.h"

namespace wvh {

namespace {

constexpr uint32_t kDebugRed = 0xFFFF0000u;
constexpr uint32_t kWaypointWhite = 0xFFFFFFFFu;
constexpr float kDebugHalfPixels = 15.0f;
constexpr float kLabelRisePixels = 20.0f;
constexpr float kBelowNodePixels = 15.0f;
constexpr int32_t kLabelFlags = 64;
constexpr const char* kLabelFont = "bigfont";
constexpr const char* kBlinkImage = "node_unlocked";
constexpr const char* kStarBurst = "fx_starburst";
constexpr const char* kStarSound = "fx_poppingcoin";
constexpr const char* kMouseImage = "ui_mouse";
constexpr const char* kMouseKey = "mouse_found";
constexpr float kBlinkPeriod = 0.1f;
constexpr float kSmallScale = 0.75f;
constexpr int32_t kDrawStarCount = 3;

const math::Vec2 kStarUV1(0.0f, 0.0f);
const math::Vec2 kStarUV2(1.0f, 1.0f);

const WVHProfile* WaypointDrawProfile() { return WVHSaveData::Instance().GetCurrentProfile(); }

math::Vec2 Pixels(float x, float y) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    return math::Vec2(x * screen.invWidth, y * screen.invHeight);
}

// The sprite at the scale with its top-left corner at the point.
void DrawAt(ui::UISprite& sprite, const math::Vec2& topLeft, float scale) {
    math::Vec2 size(0.0f, 0.0f);
    sprite.GetSize(size, scale);
    sprite.SetDrawSize(size);
    sprite.SetPosition(topLeft);
    sprite.Draw();
}

}  // namespace

// ---- WVHMapWaypoint ----------------------------------------------------------------------

void WVHMapWaypoint::Render(const math::Vec2& offset, float zoom) {
    if (!HasImage()) {
        DrawDebug(offset, zoom);
        return;
    }
    math::Vec2 size(0.0f, 0.0f);
    m_Sprite.GetSize(size, zoom);
    m_Sprite.SetDrawSize(size);
    m_Sprite.SetPosition(ScreenPos(offset, zoom));
    m_Sprite.DrawRotated();
}

void WVHMapWaypoint::DrawDebug(const math::Vec2& offset, float zoom) {
    const math::Vec2 centre = ScreenPos(offset, zoom);
    // No zoom is applied to the half size, so the box stays equally large on the screen at every
    // zoom.
    const math::Vec2 half = Pixels(kDebugHalfPixels, kDebugHalfPixels);
    dd::Manager::Instance().AddBox2D(centre - half, centre + half, kDebugRed);
}

// ---- WVHMapWaypointLevel -----------------------------------------------------------------

void WVHMapWaypointLevel::Render(const math::Vec2& offset, float zoom) {
    // Comes first because the blink draws the same sprite again with the size and position set
    // here. The label and the overlay follow so that they lie on top.
    WVHMapWaypoint::Render(offset, zoom);
    if (m_Animating && m_IsUnlockAnim && m_AnimStep == 0) RenderUnlockBlink();
    DrawLabel(offset, zoom);
    RenderOverlay(offset, zoom);
}

void WVHMapWaypointLevel::RenderUnlockBlink() {
    // The time within the current tenth, in (0, 0.1], and how many tenths were taken off:
    // the overlay fades out over one tenth and in over the next.
    float t = m_AnimTimer.GetProgress();
    int32_t tenths = 0;
    // At progress 0.23 the loop takes off three tenths and leaves t at -0.07, so t becomes 0.03
    // and the fraction 0.3; three is odd, which gives alpha 0.7. At 0.13 two are taken off and
    // alpha is 0.3. At progress 0 the loop does not run and alpha is 1.
    while (t > 0.0f) {
        t -= kBlinkPeriod;
        ++tenths;
    }
    t += kBlinkPeriod;
    const float fraction = t / kBlinkPeriod;
    const float alpha = tenths % 2 == 0 ? fraction : 1.0f - fraction;

    // The blink lays the unlocked picture over whatever the node shows, such as the gray one. The
    // next Tick puts the wanted image back.
    if (m_Sprite.GetName() != kBlinkImage) m_Sprite.SetImageUV(kBlinkImage, kStarUV1, kStarUV2, false);
    m_Sprite.SetColor(ui::ColorSetAlpha(kWaypointWhite, alpha));
    m_Sprite.DrawRotated();
    // The sprite also draws the plain node in the next frame, which would otherwise stay faded.
    m_Sprite.SetColor(kWaypointWhite);
}

void WVHMapWaypointLevel::DrawLabel(const math::Vec2& offset, float zoom) {
    if (!m_Stage) return;
    fonts::Font* font = fonts::FontManager::Instance().GetFont(kLabelFont);
    if (!font) return;
    // The rise is taken off before the zoom is applied, so the gap between number and node grows
    // with the map.
    const math::Vec2 at = (m_Pos - math::Vec2(0.0f, Pixels(0.0f, kLabelRisePixels).y) - offset) * zoom;
    // The font comes from the manager and may serve other text, so its scale and pixel snap are
    // saved here and put back after drawing.
    const float scale = font->GetScale();
    const bool snap = font->GetPixelSnap();
    font->SetScale(zoom);
    font->SetPixelSnap(false);
    font->DrawCentered(GetLabelText(), at, math::Vec2(1.0f, 1.0f), kLabelFlags, kWaypointWhite);
    font->SetScale(scale);
    font->SetPixelSnap(snap);
}

void WVHMapWaypointLevel::RenderOverlay(const math::Vec2& offset, float zoom) {
    const WVHProfile* profile = WaypointDrawProfile();
    if (!m_Stage || !profile || !profile->IsStagePassed(m_Stage->name.name)) return;
    const math::Vec2 screen = ScreenPos(offset, zoom);

    ui::UISprite star;
    math::Vec2 starSize(0.0f, 0.0f);
    for (int32_t i = 0; i < kDrawStarCount; ++i) {
        // StarImage also sets m_Stars and the trophy's picture, so this loop has to run before the
        // burst and the trophy below.
        star.SetImageUV(StarImage(i), kStarUV1, kStarUV2, false);
        star.GetSize(starSize, zoom);
        star.SetDrawSize(starSize);
        star.SetRotation(static_cast<float>(i) * 30.0f - 30.0f);
        // The offset is in screen units already and takes no zoom: the stars change size with the
        // map but keep their distance from the node.
        star.SetPosition(screen + StarOffset(i));
        star.DrawRotated();
    }

    // Each step bursts once, because m_StarStep is cleared after playing. Steps beyond the stars
    // earned stay silent: with 2 stars, step 3 plays nothing.
    if (m_Animating && !m_IsUnlockAnim && m_StarStep > 0 && m_StarStep <= m_Stars) {
        const math::Vec2 at = screen + StarOffset(m_StarStep - 1) + starSize * 0.5f;
        vfx::VFXSystem::Instance().Play(kStarBurst, at, -1.0f, false);
        audio::AudioManager::Instance().PlaySound(kStarSound, true);
        m_StarStep = 0;
    }

    if (m_EventBadge.GetImage()) {
        math::Vec2 size(0.0f, 0.0f);
        m_EventBadge.GetSize(size, zoom);
        // Centred under the node, with the badge's top edge at the height of the node's centre.
        DrawAt(m_EventBadge, math::Vec2(screen.x - size.x * 0.5f, screen.y), zoom);
    }

    // The trophy and the mouse mark stay hidden until the running animation has ended.
    if (m_Animating) return;
    const float below = Pixels(0.0f, kBelowNodePixels).y;
    // The trophy's left edge lines up with that of the node image, whose draw size was set by the
    // base Render earlier in the frame.
    DrawAt(m_Trophy, math::Vec2(screen.x - m_Sprite.GetDrawSize().x * 0.5f, screen.y + below), kSmallScale * zoom);
    if (GetProfileValue(m_Stage->name.name, kMouseKey) > 0) {
        ui::UISprite mouse;
        mouse.SetImageUV(kMouseImage, kStarUV1, kStarUV2, false);
        math::Vec2 size(0.0f, 0.0f);
        mouse.GetSize(size, kSmallScale * zoom);
        DrawAt(mouse, math::Vec2(screen.x + size.x * 0.5f, screen.y + below), kSmallScale * zoom);
    }
}

}  // namespace wvh
