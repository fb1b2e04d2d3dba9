#pragma once
// What the level-event popup tests share: the HUD level of the popup tests (process popup and
// UI managers, recording renderer of 1000 x 500) with a "ui/minigame.ui" written by the test,
// the ring's two pictures in the sprite registry, a recording "variable_alpha" package and an
// event of the test's.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/wvh/recording_shader.h"
#include "tests/wvh/ui/score/hud_level_fixture.h"
#include "wvh/data/progress_tables.h"
#include "wvh/ui/minigame/wvh_minigame_prog_widget.h"
#include "wvh/ui/minigame/wvh_minigame_ui.h"

namespace minigametest {

class MinigameTest : public hudtest::HudLevelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The panel: the banner "bg" (0.4 x 0.1) with the goal text and both icons, and the ring's
    // background "minigame_circle_bg" (0.1 x 0.1). Without the banner when withBanner is false.
    void WriteMinigamePanel(bool withBanner = true);
    // A popup of the level; shown with the event when show is set, and opened by a frame.
    wvh::WVHMinigameUI& MakePopup(int32_t goalParts, bool show = true);
    // The popup manager's frame and the UI's.
    void Frame();
    ui::UIWidget* Widget(const std::string& name) const;
    // What the fade shader's clones were asked, then forgets it.
    std::vector<std::string> TakeShaderCalls();

    wvh::WVHEventInfo m_Event;
    std::unique_ptr<wvh::WVHMinigameUI> m_popup;
    std::shared_ptr<testsupport::RecordingShader::Log> m_shaderLog;
};

}  // namespace minigametest
