#pragma once
// gameflow::ScreenCapTool: the developer's annotated screenshot. Opened by a UI state
// (Ctrl+Alt+S or five pointers down, while the application allows cheats), it freezes the
// last presented picture, hides the game's panels, lets any pointer draw red freehand
// strokes and place editable captions, and saves the composed screen as a JPEG in the save
// folder. While it is open the state ticks and draws the tool instead of its own frame, and
// deletes it once it asks to exit.
//
// Strokes go into a transparent overlay target that is never cleared; the frozen picture
// is a copy of the back buffer. Both targets come from the renderer's pool and go back to
// it with the tool. Positions are screen units. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/gameflow/flow/ui_state_hooks.h"
#include "engine/gameflow/screencap/screenshot_panel.h"

namespace graphics { class ImageCache; }

namespace ui {
class UIWidget;
}

namespace gameflow {

class ScreenCapTool : public UIStateTool {
public:
    static constexpr const char* kPanelName = "__SCREENCAP_TOOL";
    static constexpr float kStrokeSize = 5.0f / 1024.0f;
    static constexpr uint32_t kStrokeColour = 0xFFFF0000;
    static constexpr const char* kCaptionPrefix = "TEXT_NAME_";
    static constexpr int32_t kPointerCount = 11;

    struct PointerTrace {
        math::Vec2 previous;
        math::Vec2 current;
        bool down = false;
    };

    // Takes the overlay target, hides the visible panels and shows the tool's buttons.
    ScreenCapTool();
    // Gives both targets back, shows the hidden panels again and removes the tool's panel
    // with its captions.
    ~ScreenCapTool() override;
    ScreenCapTool(const ScreenCapTool&) = delete;
    ScreenCapTool& operator=(const ScreenCapTool&) = delete;

    // Copies the back buffer (the last presented frame) into the screen copy target; false
    // when no target can be had.
    bool FromBackBuffer();
    // Keeps other panels hidden, follows the pointers, places a caption in caption mode and
    // draws the strokes of the held pointers into the overlay. dt in seconds.
    void Tick(float dt) override;
    // The frozen picture, the strokes, the tool's panel with its captions and the caption
    // preview; nothing unless both targets exist.
    void Render() override;
    bool IsFinished() const override { return m_exitRequest; }

    // The buttons' handlers (user data: the tool).
    static bool OnExit(void* tool, int32_t eventId, ui::UIWidget* widget);
    static bool OnText(void* tool, int32_t eventId, ui::UIWidget* widget);
    static bool OnSave(void* tool, int32_t eventId, ui::UIWidget* widget);
    // A caption's "text_enter": editing ends.
    static bool OnCaptionEntered(void* tool, int32_t eventId, ui::UIWidget* widget);

    // The file name a save at that time writes, without the ".jpg" the renderer adds.
    static std::string ScreenshotName(const std::string& saveFolder, int64_t time);
    // Captions made so far in the process; the next is named after it.
    static int32_t GetCaptionCounter();

    const PointerTrace& GetTrace(int32_t pointer) const { return m_traces[pointer]; }
    const std::vector<ui::UIWidget*>& GetHiddenPanels() const { return m_hiddenPanels; }
    graphics::ImageCache* GetOverlayTarget() const { return m_overlay; }
    graphics::ImageCache* GetScreenCopyTarget() const { return m_screenCopy; }
    uint32_t GetTargetWidth() const { return m_targetWidth; }
    uint32_t GetTargetHeight() const { return m_targetHeight; }
    const math::Vec2& GetUVScale() const { return m_uvScale; }
    bool IsTextRequested() const { return m_textRequest; }
    ScreenshotPanel& GetPanel() { return m_panel; }

private:
    // Hides every visible panel but the tool's.
    void HideOtherPanels();
    // Pointer positions in screen units: a scaled window's pointers are stretched to it.
    static float PointerScale();
    // Queues the caption preview for the pointer and places a caption when its left button
    // went down this frame.
    void CaptionStep(const PointerTrace& trace, bool pressedNow);
    // The held pointers' strokes into the overlay.
    void DrawStrokes();

    PointerTrace m_traces[kPointerCount];
    std::vector<ui::UIWidget*> m_hiddenPanels;  // not owned
    graphics::ImageCache* m_overlay = nullptr;            // the pool's, while held
    graphics::ImageCache* m_screenCopy = nullptr;         // the pool's, while held
    uint32_t m_targetWidth = 0;
    uint32_t m_targetHeight = 0;
    math::Vec2 m_uvScale;
    bool m_textRequest = false;
    bool m_exitRequest = false;
    ScreenshotPanel m_panel;
};

}  // namespace gameflow
