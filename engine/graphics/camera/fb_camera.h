#pragma once
// camera::FbCamera: the frame-buffer camera the application makes when it sets graphics up.
// It frames a whole scene: Begin (scene, transforms, viewport, clear), End, Present.

#include "engine/graphics/camera/abstract_camera.h"

namespace camera {

class FbCamera : public AbstractCamera {
public:
    // The base's construction, then the size of the logical screen in pixels and the
    // projection with the aspect width / height in place of the one given.
    FbCamera(const math::Vec3& eye, const math::Vec3& target, const math::Vec3& up, const math::Vec2& nearFar,
             float fov, float aspect);

    // Graphics::BeginScene; when it fails, false and nothing else. Otherwise the view and
    // projection transforms, the viewport when one was set, and Graphics::Clear with the
    // clear colour, depth 1 and stencil 0, each of target, depth and stencil cleared as
    // `clear` says.
    bool Begin(bool clear) override;
    // Graphics::EndScene; true.
    bool End() override;
    // Graphics::Present.
    virtual void Present();
};

}  // namespace camera
