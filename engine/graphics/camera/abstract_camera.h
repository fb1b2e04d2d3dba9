#pragma once
// camera::AbstractCamera: what the renderer needs to start drawing a view: the view and
// projection transforms, an optional viewport and the colour to clear with.
//
// The game is 2D: the camera keeps a look-at basis and perspective values (Refresh builds
// from them again), but the view and projection it hands to the renderer stay the
// identity. The renderer is Graphics::Instance; without one the drawing calls do nothing.

#include <cstdint>
#include <memory>

#include "engine/core/math/vector.h"
#include "engine/graphics/graphics_types.h"

namespace camera {

class AbstractCamera {
public:
    // Logs "Camera created", then LookAt and SetProjection with the values; the clear colour
    // is opaque black.
    AbstractCamera(const math::Vec3& eye, const math::Vec3& target, const math::Vec3& up, float fov, float aspect,
                   const math::Vec2& nearFar);
    // Logs "Camera Destroyed".
    virtual ~AbstractCamera();
    AbstractCamera(const AbstractCamera&) = delete;
    AbstractCamera& operator=(const AbstractCamera&) = delete;

    // Starts drawing a frame; clears when asked. False when the renderer cannot begin.
    virtual bool Begin(bool clear) = 0;
    virtual bool End() = 0;
    // LookAt and SetProjection again with the stored values.
    virtual void Refresh();
    // Nothing in this system.
    virtual void Tick(float dt);

    // The basis: forward = normalise(target - eye), right = normalise(up x forward), up =
    // normalise(forward x right). A zero vector stays zero, so eye = target leaves the
    // whole basis zero.
    void LookAt(const math::Vec3& eye, const math::Vec3& target, const math::Vec3& up);
    // Stores the values; the projection matrix goes back to the identity.
    void SetProjection(const math::Vec2& nearFar, float fov, float aspect);
    // Makes the viewport record on first use; Begin then sets it.
    void SetViewport(uint32_t width, uint32_t height, uint32_t x, uint32_t y, float minZ, float maxZ);
    // Graphics::Clear with the clear colour, the depth value and stencil 0.
    void ClearTarget(bool clearTarget, bool clearDepth, bool clearStencil, float depth);

    const graphics::Matrix4& GetView() const { return m_view; }
    const graphics::Matrix4& GetProjection() const { return m_projection; }
    const math::Vec3& GetEye() const { return m_eye; }
    const math::Vec3& GetForward() const { return m_forward; }
    const math::Vec3& GetUp() const { return m_up; }
    const math::Vec3& GetRight() const { return m_right; }
    float GetFov() const { return m_fov; }  // degrees, as given
    float GetAspect() const { return m_aspect; }
    const math::Vec2& GetNearFar() const { return m_nearFar; }
    // Null until SetViewport.
    const graphics::Viewport* GetViewport() const { return m_viewport.get(); }
    uint32_t GetClearColour() const { return m_clearColour; }  // ARGB
    void SetClearColour(uint32_t argb) { m_clearColour = argb; }
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }

protected:
    // After every LookAt and SetProjection. Neither the basis nor the perspective values
    // enter the matrices: the view stays as made and the projection is the identity.
    void UpdateMatrices();

    graphics::Matrix4 m_view;
    math::Vec3 m_eye;
    math::Vec3 m_forward;
    math::Vec3 m_up;
    math::Vec3 m_right;
    graphics::Matrix4 m_projection;
    float m_fov = 0.0f;
    float m_aspect = 0.0f;
    math::Vec2 m_nearFar;
    std::unique_ptr<graphics::Viewport> m_viewport;
    uint32_t m_clearColour = 0xFF000000;
    uint32_t m_width = 1;
    uint32_t m_height = 1;
};

// The identity matrix.
graphics::Matrix4 IdentityMatrix();

}  // namespace camera
