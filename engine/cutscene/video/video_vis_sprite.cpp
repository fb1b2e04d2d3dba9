/*
 * Shows a single picture laid out from the owner's state. Layout copies position, size, rotation,
 * colour and blending into the sprite, and Draw then paints it and records the drawn box, so
 * Layout has to succeed before Draw. UpdateLayout does the first half alone, which refreshes the
 * rectangle HitTest uses without drawing. Loading a picture also gives the owner its size, and the
 * lip-sync handling relies on the same loading path to bring the source picture back.
 */
#include "engine/cutscene/video/video_vis_sprite.h"

#include "engine/core/strings/string_util.h"
#include "engine/cutscene/video/vid_obj.h"

namespace cutscene {

namespace {

constexpr uint32_t kMaskDebugColour = 0xA0FF0000u;

}  // namespace

void VideoVisSprite::Register(VideoVisFactory& factory) {
    factory.Register(kKind, [](VidObjBase* owner) -> std::unique_ptr<VideoVisBase> {
        return std::make_unique<VideoVisSprite>(owner);
    });
}

VideoVisSprite::VideoVisSprite(VidObjBase* owner) : VideoVisBase(owner) {}

VideoVisSprite::~VideoVisSprite() = default;

bool VideoVisSprite::Layout(const math::Vec2& origin, float scale) {
    if (!m_sprite.GetImage() || !m_owner) return false;
    const math::Vec2 screenScale = m_owner->GetScreenScale();
    // An owner size of 0.2, render scale 2 and screen scale 1.5 give 0.6 on that axis.
    const math::Vec2 size(m_owner->GetSize().x * scale * screenScale.x, m_owner->GetSize().y * scale * screenScale.y);
    m_sprite.SetRect(GetDrawPosition(origin, scale), size, m_owner->GetRotation(), m_owner->GetColor());
    m_sprite.SetAdditive(m_owner->IsAdditive());
    return true;
}

void VideoVisSprite::Draw() {
    if (!IsDrawnFlipped()) {
        m_sprite.DrawRotated();
    } else {
        const math::Vec2 uv1 = m_sprite.GetUV1();
        const math::Vec2 uv2 = m_sprite.GetUV2();
        const float rotation = m_sprite.GetRotation();
        // Only the horizontal coordinates are exchanged: (0,0)-(1,1) becomes (1,0)-(0,1), which
        // mirrors left to right and keeps the picture upright.
        m_sprite.SetUV(math::Vec2(uv2.x, uv1.y), math::Vec2(uv1.x, uv2.y));
        m_sprite.SetRotation(-rotation);
        m_sprite.DrawRotated();
        // The stored coordinates and rotation are put back, otherwise the next flipped drawing
        // would exchange them again and undo the mirror.
        m_sprite.SetUV(uv1, uv2);
        m_sprite.SetRotation(rotation);
    }
    // The recorded box is the unrotated rectangle about the centre, even for a turned picture.
    const math::Vec2 half = m_sprite.GetDrawSize() * 0.5f;
    SetDrawnBox(m_sprite.GetPosition() - half, m_sprite.GetPosition() + half);
}

void VideoVisSprite::Render(const math::Vec2& origin, float scale) {
    if (Layout(origin, scale)) Draw();
}

void VideoVisSprite::RenderDebug(const math::Vec2& origin, float scale) {
    if (!m_isMask || !Layout(origin, scale)) return;
    // Set after Layout, which writes the owner's colour; the next Layout puts that colour back.
    m_sprite.SetColor(kMaskDebugColour);
    Draw();
}

bool VideoVisSprite::Update(float dt) {
    if (IsOwnerAnimating()) m_sprite.Tick(dt);
    return false;
}

void VideoVisSprite::SetSource(const std::string& name) {
    VideoVisBase::SetSource(name);
    m_sprite.SetImageUV(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    if (m_sprite.GetImage() && m_owner) {
        // Starts from the owner's current size, which GetSize is then given to fill in.
        math::Vec2 size = m_owner->GetSize();
        m_sprite.GetSize(size, 1.0f);
        m_owner->SetSize(size);
    }
}

void VideoVisSprite::ReleaseResources() { m_sprite.UnloadImage(); }

void VideoVisSprite::SetAnimTime(float seconds) { m_sprite.SetAnimTime(seconds); }

// Loads the source again through SetSource, so the owner's size is also set again.
void VideoVisSprite::Renew() { SetSource(m_sourceName); }

bool VideoVisSprite::HitTest(const math::Vec2& point) { return m_sprite.HitTestRect(point, true, 0.0f); }

bool VideoVisSprite::CanHitTest() const { return m_sprite.GetImage() != nullptr; }

void VideoVisSprite::UpdateLayout(const math::Vec2& origin, float scale) { Layout(origin, scale); }

void VideoVisSprite::SetLipSync(const audio::VoiceLipSync* source, const std::string& name,
                                const std::string& secondName) {
    // The base call comes first because the check below reads the voice source it is given here.
    VideoVisBase::SetLipSync(source, name, secondName);
    if (m_voiceSource || m_sourceName.empty()) return;
    // A talking sprite may have been switched to a mouth picture: show the source again.
    if (util::ToLower(m_sprite.GetName()) != util::ToLower(m_sourceName)) SetSource(m_sourceName);
}

}  // namespace cutscene
