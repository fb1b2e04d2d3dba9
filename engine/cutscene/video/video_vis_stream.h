#pragma once
// cutscene::VideoVisStream ("ogv"): a video object shown as a video clip, opened through the
// renderer by clip name and kept open until the name changes (setting the same name again
// does nothing, so a keyframe repeating its image costs nothing). A newly opened clip is
// given up to kFirstFramePolls polls, kFirstFramePollMs apart, for its first frame, so that
// the object shows a picture on the frame it appears; the owner then takes the clip's size
// on the logical screen (half the width for a clip in the alpha layout, whose frames hold
// colour and alpha side by side).
//
// The clip is drawn as one quad of the owner's size, scale, colour and rotation about the
// owner's drawing position. It plays only while the owner is enabled and visible: a hidden
// owner's clip is paused, so it shows where it stopped when it appears again. The scene's
// seeks move the clip to the scene time. Clicks test the owner's box.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/cutscene/video/video_vis.h"

namespace graphics {
class TheoraStream;
}

namespace cutscene {

class VideoVisStream : public VideoVisBase {
public:
    static constexpr uint32_t kFirstFramePolls = 10;
    static constexpr uint32_t kFirstFramePollMs = 25;

    static void Register(VideoVisFactory& factory);

    explicit VideoVisStream(VidObjBase* owner);
    ~VideoVisStream() override;

    // A name other than the current one: closes the clip and opens the named one (see
    // above). A clip that cannot be opened leaves none and the owner's size as it was.
    void SetSource(const std::string& name) override;
    void Render(const math::Vec2& origin, float scale) override;
    void RenderDebug(const math::Vec2& origin, float scale) override;
    // Pauses or resumes the clip with the owner's animating state; ticks it while it plays.
    bool Update(float dt) override;
    // Closes the clip.
    void ReleaseResources() override;
    // Seeks the clip to the scene time.
    void SetAnimTime(float seconds) override;
    // The owner's screen box.
    bool HitTest(const math::Vec2& point) override;
    // True while a clip is open.
    bool CanHitTest() const override;

    // Null when no clip is open.
    graphics::TheoraStream* GetClip() const { return m_clip.get(); }

private:
    void Open(const std::string& name);

    std::unique_ptr<graphics::TheoraStream> m_clip;
    bool m_paused = false;  // paused here because the owner stopped animating
};

}  // namespace cutscene
