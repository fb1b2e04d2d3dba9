#pragma once
// "VIDEO" effects: a clip borrowed from the installed video source (video_source.h), drawn
// centred on the effect's position at the effect's scale times the clip's own scale, and
// given back with its own tint when the effect goes. A clip the source lacks ends the effect
// in its first update.

#include "engine/anim/vfx/system/sfx_type.h"

namespace vfx {

class EffectVideo;

class SFXVideo : public SFXType {
public:
    using SFXType::SFXType;

    void Start() override;
    // Done without a clip, and when a clip that does not loop has shown its last frame.
    void Update(float dt) override;
    void Render(const math::Vec2& offset, float scale) override;
    // Puts the clip's own tint back and returns the clip to the source.
    void Release() override;
    // The tint reaches the clip at its next render.
    void SetColor(const math::Vec4& colour) override;

    EffectVideo* GetVideo() const { return m_video; }

private:
    EffectVideo* m_video = nullptr;  // borrowed from the video source
    float m_baseScale = 1.0f;        // the clip's own scale
    math::Vec4 m_savedColour{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_colourPending = false;
};

}  // namespace vfx
