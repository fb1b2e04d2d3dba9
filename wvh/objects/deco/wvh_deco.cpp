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

WVHDeco::~WVHDeco() { ReleaseVisuals(); }

bool WVHDeco::Init(const std::string& dataName) {
    m_DrawingGlow = false;
    WVHObj::Init(dataName);
    m_info = WVHDecoData::Instance().FindByName(dataName);
    if (!m_info) return false;
    if (m_RememberedName.IsEmpty()) m_RememberedName = m_info->name;
    SetDepthBias(m_info->sortOffset);
    ReleaseVisuals();
    if (!m_info->sprite.empty()) SetImage(m_info->sprite);
    if (!m_info->vAnim.empty()) CreateVAnim(m_info->vAnim);
    if (!m_info->cutscene.empty()) CreateVideoEntry(m_info->cutscene);
    if (!m_info->ogv.empty()) CreateStream(m_info->ogv);
    if (!m_info->shadowSprite.empty()) {
        m_ShadowSprite.SetImageUV(m_info->shadowSprite, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
    }
    return true;
}

void WVHDeco::ReleaseVisuals() {
    m_animation.reset();
    if (m_VideoEntry) {
        if (vfx::VideoSource* source = vfx::GetVideoSource()) source->ReleaseVideo(m_VideoEntry);
        m_VideoEntry = nullptr;
    }
    m_Clip.reset();
    m_sprite.Release();
    // The shadow too: a record without one must not keep the previous record's.
    m_ShadowSprite.Release();
}

void WVHDeco::CreateVAnim(const std::string& name) {
    auto animation = std::make_unique<bones::VAnimInstance>();
    if (!animation->SetAnimation(name)) return;
    animation->SetLooping(true);
    animation->MarkAdditiveObjects();
    animation->SetColor(m_colour);
    m_animation = std::move(animation);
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
    m_Clip->WaitForFirstFrame(kFirstFramePolls, kFirstFramePollMillis);
    m_Clip->SetLoop(true);
    m_Clip->Tick();
}

void WVHDeco::SetImage(const std::string& image) { m_sprite.SetImageUV(image, {0.0f, 0.0f}, {1.0f, 1.0f}, false); }

void WVHDeco::SetGlow(bool on, float seconds) {
    m_Glowing = on;
    m_GlowTimer.Start(seconds);
}

void WVHDeco::Tick(float dt) {
    WVHObj::Tick(dt);
    if (m_VideoEntry) m_VideoEntry->Tick(dt, false);
    if (m_animation) m_animation->Update(dt);
    if (m_Clip) {
        m_Clip->SetPaused(dt <= 0.0f);
        m_Clip->Tick();
    }
    if (m_Glowing && m_GlowTimer.m_duration != 0.0f) {
        m_GlowTimer.Advance(dt);
        if (m_GlowTimer.m_remaining < 0.0f) {
            m_Glowing = false;
            m_GlowTimer.Start(0.0f);
        }
    }
}

bool WVHDeco::HitTest(const math::Vec2& point) {
    const math::Vec2 viewOffset = m_level ? m_level->GetViewOffset() : math::Vec2{0.0f, 0.0f};
    const float viewScale = m_level ? m_level->GetViewScale() : 1.0f;
    const math::Vec2 p = (point - viewOffset) * viewScale;
    if (m_sprite.GetImage()) return m_sprite.HitTestRect(p, false, 0.0f);
    if (m_animation) return m_animation->HitTestObject(p) != nullptr;
    return false;
}

void WVHDeco::SetColor(uint32_t colour) {
    WVHObj::SetColor(colour);
    m_sprite.SetColor(colour);
    if (m_animation) m_animation->SetColor(colour);
}

const char* WVHDeco::GetKindWord() const {
    if (m_animation) return "vanim";
    if (m_Clip) return "stream";
    if (m_VideoEntry) return "video";
    return "sprite";
}

void WVHDeco::DrawDebug(const math::Vec2& offset, float scale) {
    if (!IsDebugSwitchOn(DRAW_DECO_DEBUG)) return;
    WVHObj::DrawDebug(offset, scale);
    fonts::FontManager::Instance().Printf((m_position - offset) * scale, "%s:%s", GetKindWord(), m_DataName.c_str());
}

math::Vec2 WVHDeco::GetAnchor() const { return m_position + math::Vec2{TileWidth() * 0.5f, TileHeight()}; }

float WVHDeco::RecordScale() const { return m_info ? m_info->scale : 1.0f; }

}  // namespace wvh
