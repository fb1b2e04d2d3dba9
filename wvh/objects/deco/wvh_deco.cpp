// The decoration's record and visuals: initialisation, ticking, the hit test, the colour, the
// glow switch and the debug label. Drawing is in wvh_deco_render.cpp.
#include "wvh/objects/deco/wvh_deco.h"

#include "engine/anim/vfx/system/video_source.h"
#include "engine/text/fonts/font_manager.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/deco/wvh_deco_clip.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/developer/wvh_debug_flags.h"

namespace wvh {

WVHDeco::WVHDeco(WVHLevelBase* level) : WVHObj(level) {}

// Also hands a borrowed video back, which destroying the members alone would not do.
WVHDeco::~WVHDeco() { ReleaseVisuals(); }

bool WVHDeco::Init(const std::string& dataName) {
    m_DrawingGlow = false;
    WVHObj::Init(dataName);
    m_Info = WVHDecoData::Instance().FindByName(dataName);
    if (!m_Info) return false;
    // A second Init with another record keeps the first name.
    if (m_RememberedName.IsEmpty()) m_RememberedName = m_Info->name;
    SetDepthBias(m_Info->sortOffset);
    // Old visuals go first, since each step below only fills what the new record names; a leftover
    // figure would otherwise keep drawing beside the new picture.
    ReleaseVisuals();
    if (!m_Info->sprite.empty()) SetImage(m_Info->sprite);
    if (!m_Info->vAnim.empty()) CreateVAnim(m_Info->vAnim);
    if (!m_Info->cutscene.empty()) CreateVideoEntry(m_Info->cutscene);
    if (!m_Info->ogv.empty()) CreateStream(m_Info->ogv);
    if (!m_Info->shadowSprite.empty()) {
        m_ShadowSprite.SetImageUV(m_Info->shadowSprite, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
    }
    return true;
}

void WVHDeco::ReleaseVisuals() {
    m_Animation.reset();
    if (m_VideoEntry) {
        // The entry belongs to the source, so it is returned, not deleted; with no source
        // installed the pointer is just dropped.
        if (vfx::VideoSource* source = vfx::GetVideoSource()) source->ReleaseVideo(m_VideoEntry);
        m_VideoEntry = nullptr;
    }
    m_Clip.reset();
    m_Sprite.Release();
    // The shadow too: a record without one must not keep the previous record's.
    m_ShadowSprite.Release();
}

void WVHDeco::CreateVAnim(const std::string& name) {
    auto animation = std::make_unique<bones::VAnimInstance>();
    if (!animation->SetAnimation(name)) return;
    animation->SetLooping(true);
    animation->MarkAdditiveObjects();
    // A colour set before Init reaches the new figure this way.
    animation->SetColor(m_Colour);
    m_Animation = std::move(animation);
}

void WVHDeco::CreateVideoEntry(const std::string& name) {
    vfx::VideoSource* source = vfx::GetVideoSource();
    m_VideoEntry = source ? source->GetVideo(name) : nullptr;
    if (m_VideoEntry) m_VideoEntry->loop = true;
}

void WVHDeco::CreateStream(const std::string& name) {
    m_Clip = MakeDecoClip(name);
    if (!m_Clip) return;
    m_Clip->SetPaused(false);
    // Blocks for about 10 x 25 = 250 ms at most. The result is ignored, so a clip whose first
    // frame is late is kept.
    m_Clip->WaitForFirstFrame(kFirstFramePolls, kFirstFramePollMillis);
    m_Clip->SetLoop(true);
    m_Clip->Tick();
}

void WVHDeco::SetImage(const std::string& image) { m_Sprite.SetImageUV(image, {0.0f, 0.0f}, {1.0f, 1.0f}, false); }

void WVHDeco::SetGlow(bool on, float seconds) {
    m_Glowing = on;
    m_GlowTimer.Start(seconds);
}

void WVHDeco::Tick(float dt) {
    WVHObj::Tick(dt);
    if (m_VideoEntry) m_VideoEntry->Tick(dt, false);
    if (m_Animation) m_Animation->Update(dt);
    if (m_Clip) {
        // The clip's Tick takes no dt, so a paused level has to stop it explicitly.
        m_Clip->SetPaused(dt <= 0.0f);
        m_Clip->Tick();
    }
    // Duration 0 marks an endless glow and skips the countdown. With SetGlow(true, 1) and ticks of
    // 0.5 the remainder goes 0.5, 0, -0.5, and the glow ends on the third tick.
    if (m_Glowing && m_GlowTimer.m_duration != 0.0f) {
        m_GlowTimer.Advance(dt);
        if (m_GlowTimer.m_remaining < 0.0f) {
            m_Glowing = false;
            m_GlowTimer.Start(0.0f);
        }
    }
}

bool WVHDeco::HitTest(const math::Vec2& point) {
    const math::Vec2 viewOffset = m_Level ? m_Level->GetViewOffset() : math::Vec2{0.0f, 0.0f};
    const float viewScale = m_Level ? m_Level->GetViewScale() : 1.0f;
    // The same mapping RenderSprite uses to place the picture: offset (2, 0) and scale 0.5 take
    // point (4, 1) to (1, 0.5).
    const math::Vec2 p = (point - viewOffset) * viewScale;
    // Tests against the position and draw size that the last RenderSprite left in the picture.
    if (m_Sprite.GetImage()) return m_Sprite.HitTestRect(p, false, 0.0f);
    if (m_Animation) return m_Animation->HitTestObject(p) != nullptr;
    return false;
}

// The clip needs no call here, because RenderClip reads m_Colour for each quad it draws.
void WVHDeco::SetColor(uint32_t colour) {
    WVHObj::SetColor(colour);
    m_Sprite.SetColor(colour);
    if (m_Animation) m_Animation->SetColor(colour);
}

const char* WVHDeco::GetKindWord() const {
    if (m_Animation) return "vanim";
    if (m_Clip) return "stream";
    if (m_VideoEntry) return "video";
    return "sprite";
}

void WVHDeco::DrawDebug(const math::Vec2& offset, float scale) {
    if (!IsDebugSwitchOn(DRAW_DECO_DEBUG)) return;
    WVHObj::DrawDebug(offset, scale);
    fonts::FontManager::Instance().Printf((m_Position - offset) * scale, "%s:%s", GetKindWord(), m_DataName.c_str());
}

// Y grows downwards: position (3, 2) with a 1 by 1 tile gives (3.5, 3).
math::Vec2 WVHDeco::GetAnchor() const { return m_Position + math::Vec2{TileWidth() * 0.5f, TileHeight()}; }

float WVHDeco::RecordScale() const { return m_Info ? m_Info->scale : 1.0f; }

}  // namespace wvh
