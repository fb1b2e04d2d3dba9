/*
 * Keeps a camera's look-at basis and perspective values, and clears the target through the
 * renderer. LookAt and SetProjection store their inputs and both end in UpdateMatrices, whose body
 * is empty. Refresh feeds the stored values back through the same two methods.
 */
#include "engine/graphics/camera/abstract_camera.h"

#include "engine/core/log/logger.h"
#include "engine/graphics/graphics.h"

namespace camera {

namespace {

math::Vec3 Subtract(const math::Vec3& a, const math::Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

math::Vec3 Add(const math::Vec3& a, const math::Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

math::Vec3 Cross(const math::Vec3& a, const math::Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

math::Vec3 Normalized(math::Vec3 v) { return v.Normalize(); }

}  // namespace

graphics::Matrix4 IdentityMatrix() {
    graphics::Matrix4 identity;
    // Writes the diagonal alone and relies on Matrix4's default construction for the zeros
    // elsewhere.
    for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
    return identity;
}

AbstractCamera::AbstractCamera(const math::Vec3& eye, const math::Vec3& target, const math::Vec3& up, float fov,
                               float aspect, const math::Vec2& nearFar)
    : m_view(IdentityMatrix()), m_projection(IdentityMatrix()) {
    LOG_INIT << "Camera created";
    LookAt(eye, target, up);
    SetProjection(nearFar, fov, aspect);
    m_clearColour = 0xFF000000;
}

AbstractCamera::~AbstractCamera() { LOG_COMMENT << "Camera Destroyed"; }

void AbstractCamera::Refresh() {
    // Copies keep the arguments independent of m_eye and m_up, which LookAt overwrites while it
    // holds references.
    const math::Vec3 eye = m_eye;
    const math::Vec3 up = m_up;
    LookAt(eye, Add(eye, m_forward), up);
    SetProjection(m_nearFar, m_fov, m_aspect);
}

void AbstractCamera::Tick(float dt) {}

void AbstractCamera::LookAt(const math::Vec3& eye, const math::Vec3& target, const math::Vec3& up) {
    m_eye = eye;
    m_forward = Normalized(Subtract(target, eye));
    // The order matters: right needs the new forward, and the second up is rebuilt perpendicular
    // to both. With forward (0, 0, 1) and up (0, 1, 1), right becomes (1, 0, 0) and up ends as (0,
    // 1, 0). An up parallel to forward leaves right and up zero.
    m_up = Normalized(up);
    m_right = Normalized(Cross(m_up, m_forward));
    m_up = Normalized(Cross(m_forward, m_right));
    UpdateMatrices();
}

void AbstractCamera::SetProjection(const math::Vec2& nearFar, float fov, float aspect) {
    m_projection = IdentityMatrix();
    m_nearFar = nearFar;
    m_fov = fov;
    m_aspect = aspect;
    UpdateMatrices();
}

void AbstractCamera::UpdateMatrices() {}

void AbstractCamera::SetViewport(uint32_t width, uint32_t height, uint32_t x, uint32_t y, float minZ, float maxZ) {
    // Later calls overwrite the same record, so a pointer from GetViewport stays valid and sees
    // the new values.
    if (!m_viewport) m_viewport = std::make_unique<graphics::Viewport>();
    m_viewport->width = width;
    m_viewport->height = height;
    m_viewport->x = x;
    m_viewport->y = y;
    m_viewport->minZ = minZ;
    m_viewport->maxZ = maxZ;
}

void AbstractCamera::ClearTarget(bool clearTarget, bool clearDepth, bool clearStencil, float depth) {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (graphics) graphics->Clear(m_clearColour, depth, 0, clearTarget, clearDepth, clearStencil);
}

}  // namespace camera
