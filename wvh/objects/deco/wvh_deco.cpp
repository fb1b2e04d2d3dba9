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
    m_drawingGlow = false;
    WVHObj::Init(dataName);
    m_info = WVHDecoData::Instance().FindByName(dataName);
    if (!m_info) return false;
    if (m_rememberedName.IsEmpty()) m_rememberedName = m_info->name;
    SetDepthBias(m_info->sortOffset);
    ReleaseVisuals();
    if (!m_info->sprite.empty()) SetImage(m_info->sprite);
    if (!m_info->vAnim.empty()) CreateVAnim(m_info->vAnim);
    if (!m_info->cutscene.empty()) CreateVideoEntry(m_info->cutscene);
    if (!m_info->ogv.empty()) CreateStream(m_info->ogv);
    if (!m_info->shadowSprite.empty()) {
        m_shadowSprite.SetImageUV(m_info->shadowSprite, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
    }
    return true;
}

void WVHDeco::ReleaseVisuals() {
    m_animation.reset();
    if (m_videoEntry) {
        if (vfx::VideoSource* source = vfx::GetVideoSource()) source->ReleaseVideo(m_videoEntry);
        m_videoEntry = nullptr;
    }
    m_clip.reset();
    m_sprite.Release();
    // The shadow too: a record without one must not keep the previous record's.
    m_shadowSprite.Release();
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
    m_videoEntry = source ? source->GetVideo(name) : nullptr;
    if (m_videoEntry) m_videoEntry->loop = true;
}

void WVHDeco::CreateStream(const std::string& name) {
    m_clip = MakeDecoClip(name);
    if (!m_clip) return;
    m_clip->SetPaused(false);
    m_clip->WaitForFirstFrame(kFirstFramePolls, kFirstFramePollMillis);
    m_clip->SetLoop(true);
    m_clip->Tick();
}

void WVHDeco::SetImage(const std::string& image) { m_sprite.SetImageUV(image, {0.0f, 0.0f}, {1.0f, 1.0f}, false); }

void WVHDeco::SetGlow(bool on, float seconds) {
    m_glowing = on;
    m_glowTimer.Start(seconds);
}

void WVHDeco::Tick(float dt) {
    WVHObj::Tick(dt);
    if (m_videoEntry) m_videoEntry->Tick(dt, false);
    if (m_animation) m_animation->Update(dt);
    if (m_clip) {
        m_clip->SetPaused(dt <= 0.0f);
        m_clip->Tick();
    }
    if (m_glowing && m_glowTimer.m_duration != 0.0f) {
        m_glowTimer.Advance(dt);
        if (m_glowTimer.m_remaining < 0.0f) {
            m_glowing = false;
            m_glowTimer.Start(0.0f);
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
    if (m_clip) return "stream";
    if (m_videoEntry) return "video";
    return "sprite";
}

void WVHDeco::DrawDebug(const math::Vec2& offset, float scale) {
    if (!IsDebugSwitchOn(DRAW_DECO_DEBUG)) return;
    WVHObj::DrawDebug(offset, scale);
    fonts::FontManager::Instance().Printf((m_position - offset) * scale, "%s:%s", GetKindWord(), m_dataName.c_str());
}

math::Vec2 WVHDeco::GetAnchor() const { return m_position + math::Vec2{TileWidth() * 0.5f, TileHeight()}; }

float WVHDeco::RecordScale() const { return m_info ? m_info->scale : 1.0f; }

}  // namespace wvh
