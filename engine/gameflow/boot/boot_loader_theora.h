#pragma once
// gameflow::BootLoaderTheora: a boot page playing one video clip. The page stays for the
// clip's length (unless the page file gives a stay time) and its fade-out starts when the
// clip ends; the clip never loops. It shows the panel "ui/video_splash.ui" over the picture
// while the page runs: its button "skip_btn" sends the page to its fade-out whatever the
// page's "AllowSkip" says. The picture is stretched over the screen when the page is full
// screen, else drawn centred at the size of its texture's valid fraction; the page fades
// through a black quad over both.

#include <memory>
#include <string>

#include "engine/gameflow/boot/boot_loader_state.h"

namespace graphics {
class TheoraStream;
}

namespace ui {
class UIWidget;
}

namespace gameflow {

class BootLoaderTheora : public BootLoaderState {
public:
    static constexpr const char* kPanelFile = "ui/video_splash.ui";
    static constexpr const char* kSkipButton = "skip_btn";

    explicit BootLoaderTheora(BootLoader& owner);
    ~BootLoaderTheora() override;

    // Opens the clip: the stay time becomes its length; it ticks once and waits paused for
    // the page's first tick.
    void SetImage(const std::string& name) override;
    void Render() override;
    void Tick(float dt) override;
    // A clip was opened.
    bool IsValid() override;
    // Shows the panel (and turns the UI on) and binds its skip button.
    void OnStart() override;
    // Hides the panel, turns the UI off again and unbinds the skip button.
    void OnEnd() override;

    graphics::TheoraStream* GetStream() const { return m_stream.get(); }
    ui::UIWidget* GetPanel() const { return m_panel; }

private:
    static bool OnSkipButton(void* page, int32_t eventId, ui::UIWidget* widget);
    // The skip button of the panel when the panel is still loaded, else null.
    ui::UIWidget* FindSkipButton() const;

    std::unique_ptr<graphics::TheoraStream> m_stream;
    ui::UIWidget* m_panel = nullptr;  // owned by the UI manager
    bool m_waitingToStart = false;
};

}  // namespace gameflow
