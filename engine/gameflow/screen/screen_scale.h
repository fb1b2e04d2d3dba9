#pragma once
// gameflow::ScreenScale: draws the game at its logical size when the window is opened at
// a scaled size (the command line's "Scale" item). Each frame the state draws into an
// off-screen target of the logical size (BeginTarget ... EndTarget), then DrawToScreen
// stretches that target over the game area of the window inside the window's scene; the
// renderer's letterbox bars cover the rest of the window when its shape differs.
//
// The target comes from the renderer's pool; its sides are the smallest powers of two
// (at least 2) that hold the logical size. Around a reset of the display the scaler gives
// the target up and makes it again (it listens on DisplayResetHooks).
//
// One process-wide instance; tests make their own. Main thread only.

#include <cstdint>

#include "engine/core/math/vector.h"
#include "engine/gameflow/screen/display_reset_hooks.h"
#include "engine/graphics/camera/abstract_camera.h"

namespace graphics { class ImageCache; }

namespace gameflow {

// The scaler's camera: the transforms and viewport of the target or of the window.
class ScreenScaleCamera : public camera::AbstractCamera {
public:
    ScreenScaleCamera();
    // Sets the renderer's view and projection transforms, and the viewport when one is
    // set. True.
    bool Begin(bool clear) override;
    // True.
    bool End() override;
};

class ScreenScale : public DisplayResetListener {
public:
    static ScreenScale& Instance();

    // Registers with DisplayResetHooks.
    ScreenScale();
    // Gives the target back.
    ~ScreenScale() override;

    // Stores the window and logical sizes (pixels), takes a target from the pool (a target
    // held already is given back first), makes the logical size the renderer's screen size
    // and the process-wide logical size.
    void Init(int32_t windowWidth, int32_t windowHeight, int32_t logicalWidth, int32_t logicalHeight);
    // Gives the target back to the pool.
    void Release();
    // Starts drawing into the target, cleared to transparent white. False while drawing
    // already, without a target, or when the target cannot be drawn into.
    bool BeginTarget();
    void EndTarget();
    // Inside the window's scene: the target stretched over the game area. Nothing while
    // drawing into the target or without one.
    void DrawToScreen();
    // Around a device reset: the target is given up and, when it was held, made again.
    bool OnDeviceLost();
    bool OnDeviceReset();

    void OnDisplayLost() override { OnDeviceLost(); }
    void OnDisplayRestored() override { OnDeviceReset(); }

    // The smallest power of two from 2 upward that is >= size.
    static int32_t TargetSide(int32_t size);

    graphics::ImageCache* GetTarget() const { return m_target; }
    bool HasTarget() const { return m_target != nullptr; }
    bool IsDrawing() const { return m_drawing; }
    bool IsLost() const { return m_lost; }
    int32_t GetWindowWidth() const { return m_windowWidth; }
    int32_t GetWindowHeight() const { return m_windowHeight; }
    int32_t GetLogicalWidth() const { return m_logicalWidth; }
    int32_t GetLogicalHeight() const { return m_logicalHeight; }
    int32_t GetTargetWidth() const { return m_targetWidth; }
    int32_t GetTargetHeight() const { return m_targetHeight; }
    // Logical size / target size; set by DrawToScreen.
    const math::Vec2& GetUVScale() const { return m_uvScale; }
    ScreenScaleCamera& GetCamera() { return m_camera; }

private:
    // The window's back buffer, or the stored window size when no window handler tells.
    void GetScreenViewport(uint32_t& width, uint32_t& height) const;

    graphics::ImageCache* m_target = nullptr;  // owned by the renderer's pool while held
    int32_t m_windowWidth = 1;
    int32_t m_windowHeight = 1;
    int32_t m_logicalWidth = 1;
    int32_t m_logicalHeight = 1;
    math::Vec2 m_uvScale{0.0f, 0.0f};
    int32_t m_targetWidth = 1;
    int32_t m_targetHeight = 1;
    bool m_drawing = false;
    ScreenScaleCamera m_camera;
    bool m_lost = false;
};

}  // namespace gameflow
