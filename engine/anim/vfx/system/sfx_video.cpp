/*
 * Plays a clip borrowed from the video source and undoes its scale and tint changes. Start notes
 * the clip's own scale and tint, Render applies the effect's scale only for the draw, and Release
 * puts the tint back before returning the clip.
 */
#include "engine/anim/vfx/system/sfx_video.h"

#include <cmath>

#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/anim/vfx/system/video_source.h"

namespace vfx {

void SFXVideo::Start() {
    if (!m_info) return;
    SFXType::Start();
    VideoSource* source = GetVideoSource();
    m_video = source ? source->GetVideo(m_info->file) : nullptr;
    if (!m_video) return;
    m_baseScale = m_video->scale;
    m_savedColour = m_video->colour;
}

void SFXVideo::Update(float dt) {
    if (!m_video) {
        m_done = true;
        return;
    }
    if (m_video->loop) {
        m_video->Tick(dt, false);
        return;
    }
    // A clip without a frame time has no frame to show.
    const float frames = m_video->frameTime > 0.0f ? std::ceil(m_video->time / m_video->frameTime) : INFINITY;
    // With a frame time of 0.5 and 4 frames, time 1.25 gives 3 and ticks on; time 1.75 gives 4 and
    // ends the effect.
    if (frames < static_cast<float>(m_video->frameCount))
        m_video->Tick(dt, false);
    else
        m_done = true;
}

void SFXVideo::Render(const math::Vec2& offset, float scale) {
    if (!m_video) return;
    // Clips are placed half a unit up and left of the effect position.
    m_video->position = m_position - math::Vec2(0.5f, 0.5f);
    m_video->mirrored = m_flipped;
    m_video->scale = m_scale * m_baseScale;
    if (m_colourPending) {
        m_video->SetColor(m_colour);
        m_colourPending = false;
    }
    m_video->Render(offset, scale);
    m_video->scale = m_baseScale;
}

void SFXVideo::Release() {
    if (!m_video) return;
    m_video->SetColor(m_savedColour);
    if (VideoSource* source = GetVideoSource()) source->ReleaseVideo(m_video);
    // Cleared so that a second Release does nothing.
    m_video = nullptr;
}

void SFXVideo::SetColor(const math::Vec4& colour) {
    m_colour = colour;
    // The flag keeps the clip's own tint until a colour is set, as m_colour starts as all zeros.
    m_colourPending = true;
}

}  // namespace vfx
