#pragma once
// cutscene::VideoEffect: a video scene as the effect layer's clip (vfx::EffectVideo). The
// effect layer reads and writes the clip's public fields between calls; the adapter copies
// them into the scene before each call and back out after it (and when the cache hands the
// scene out), so both views agree. position is the scene offset, scale the scene scale.

#include "engine/anim/vfx/system/video_source.h"

namespace cutscene {

class Video;

class VideoEffect : public vfx::EffectVideo {
public:
    explicit VideoEffect(Video& video) : m_video(video) {}

    void Tick(float dt, bool flag) override;
    void Render(const math::Vec2& offset, float scale) override;
    void SetColor(const math::Vec4& tint) override;

    // Fields -> scene.
    void PushToScene();
    // Scene -> fields.
    void PullFromScene();

    Video& GetVideo() const { return m_video; }

private:
    Video& m_video;
};

}  // namespace cutscene
