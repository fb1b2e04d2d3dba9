#pragma once
// cutscene::VideoVisSoftbody ("softbody"): a video object shown as a soft body (a picture on
// a grid of springs) from a definition file. The body hangs from the owner's screen
// position (fixed mode: its nodes move with the position), sized by the owner's horizontal
// screen scale, in the owner's colour, additive flag and drawing flip. It simulates only
// while the owner is enabled and visible; clicks hit the quadrilateral of its corner nodes.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/cutscene/video/video_vis.h"

namespace vfx {
class SFXSoftbody;
}

namespace cutscene {

class VideoVisSoftbody : public VideoVisBase {
public:
    static constexpr uint32_t kDebugBoxColour = 0xFFFFFFFFu;

    static void Register(VideoVisFactory& factory);

    explicit VideoVisSoftbody(VidObjBase* owner);
    ~VideoVisSoftbody() override;

    // Deletes the body and loads a new one from the definition; when it loads, the owner
    // takes the body's size.
    void SetSource(const std::string& name) override;
    void Render(const math::Vec2& origin, float scale) override;
    // A white box from the body's pivot over its size, then the body's own debug drawing.
    void RenderDebug(const math::Vec2& origin, float scale) override;
    bool Update(float dt) override;
    // Lets the body's picture go.
    void ReleaseResources() override;
    bool HitTest(const math::Vec2& point) override;
    // True while a body is loaded.
    bool CanHitTest() const override;

    // Null before a source was set.
    vfx::SFXSoftbody* GetBody() const { return m_body.get(); }

private:
    bool HasBody() const;
    // Position, scale, colour, additive and flip from the owner.
    void Place();

    std::unique_ptr<vfx::SFXSoftbody> m_body;
};

}  // namespace cutscene
