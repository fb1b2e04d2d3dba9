/*
 * Keeps two copies of the playback state equal by wrapping each forwarded call in a push before
 * and a pull after. Loop, mirroring, position and scale travel both ways. Time, frame data and
 * colour only come out of the scene, so a value written to those fields is lost at the next pull.
 */
#include "engine/cutscene/video/video_effect.h"

#include "engine/cutscene/video/video.h"

namespace cutscene {

void VideoEffect::Tick(float dt, bool flag) {
    PushToScene();
    m_video.Tick(dt, flag);
    PullFromScene();
}

void VideoEffect::Render(const math::Vec2& offset, float scale) {
    PushToScene();
    m_video.Render(offset, scale);
    PullFromScene();
}

void VideoEffect::SetColor(const math::Vec4& tint) {
    PushToScene();
    m_video.SetColor(tint);
    PullFromScene();
}

void VideoEffect::PushToScene() {
    m_video.SetLooping(loop);
    m_video.SetMirrored(mirrored);
    m_video.SetOffset(position);
    m_video.SetScale(scale);
}

void VideoEffect::PullFromScene() {
    loop = m_video.IsLooping();
    time = m_video.GetTime();
    frameTime = m_video.GetFrameTime();
    frameCount = m_video.GetFrameCount();
    mirrored = m_video.IsMirrored();
    position = m_video.GetOffset();
    scale = m_video.GetScale();
    colour = m_video.GetColor();
}

}  // namespace cutscene
