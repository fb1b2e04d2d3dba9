#pragma once
// Where VIDEO effects get their clips. The clip cache lives in a later subsystem, so the
// effect system reaches it through this small interface: the cache installs a source with
// SetVideoSource at start-up. While none is installed every request answers none, and a
// VIDEO effect ends in its first update as it does for a clip the cache lacks.
//
// vfx::EffectVideo is the part of a clip the effect uses: its timing, where and how it is
// drawn, and its tint.

#include <cstdint>
#include <string>

#include "engine/core/math/vector.h"

namespace vfx {

class EffectVideo {
public:
    virtual ~EffectVideo() = default;

    // Advances the clip by dt seconds; flag as the cache's clips take it (false here).
    virtual void Tick(float dt, bool flag) = 0;
    // Draws at (position - offset) x scale, screen units.
    virtual void Render(const math::Vec2& offset, float scale) = 0;
    virtual void SetColor(const math::Vec4& tint) { colour = tint; }

    bool loop = false;
    float time = 0.0f;       // seconds played
    float frameTime = 0.0f;  // seconds per frame
    int32_t frameCount = 0;
    bool mirrored = false;
    math::Vec2 position{0.0f, 0.0f};
    float scale = 1.0f;
    math::Vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
};

class VideoSource {
public:
    virtual ~VideoSource() = default;

    // A clip of that name handed out until ReleaseVideo; null when there is none.
    virtual EffectVideo* GetVideo(const std::string& name) = 0;
    virtual void ReleaseVideo(EffectVideo* video) = 0;
    // Gets the clip and gives it straight back, leaving it loaded.
    virtual void PreloadVideo(const std::string& name) = 0;
};

// The installed source, or null. Not owned: the installer keeps it alive while installed
// and installs null before it goes.
VideoSource* GetVideoSource();
void SetVideoSource(VideoSource* source);

}  // namespace vfx
