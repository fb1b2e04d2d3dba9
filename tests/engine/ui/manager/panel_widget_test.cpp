// The panel widget: shown and hidden at once without animations; with an animation
// source, the running animation decides the final visibility.

#include <gtest/gtest.h>

#include "engine/ui/manager/panel_widget.h"
#include "tests/support/ui/field_round_trip.h"
#include "tests/support/ui/manager_test_support.h"

namespace {

using managertest::ManagerTest;
using PanelWidget = ManagerTest;

// Stands in for the cutscene cache, which is not part of these tests: a fixed number of
// frames, one per tick.
class CountingAnim : public ui::PanelAnim {
public:
    void Start() override { frame = 0; }
    void Tick(float) override { ++frame; }
    void Render(const math::Vec2&, float) override { ++draws; }
    int32_t GetFrame() const override { return frame; }
    int32_t GetFrameCount() const override { return 3; }
    float GetTime() const override { return static_cast<float>(frame) * 0.1f; }
    float GetFrameTime() const override { return 0.1f; }
    int32_t frame = 0;
    int32_t draws = 0;
};

class OneAnimSource : public ui::PanelAnimSource {
public:
    ui::PanelAnim* GetEntry(const std::string& name) override { return name == "slide" ? &anim : nullptr; }
    void ReleaseEntry(ui::PanelAnim*) override { ++released; }
    CountingAnim anim;
    int32_t released = 0;
};

TEST_F(PanelWidget, WithoutAnimationsShowAndHideActAtOnce) {
    ui::UIWidget* panel = LoadPanel("ui/p.ui", R"({ Type = "panel", Name = "P", Visible = 0 })");
    ASSERT_NE(panel, nullptr);
    panel->Show();
    EXPECT_TRUE(panel->IsVisible());
    panel->Show();
    EXPECT_TRUE(panel->IsVisible());
    panel->Hide();
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(panel->HasMovers());
}

TEST_F(PanelWidget, TheRunningAnimationDecidesTheFinalVisibility) {
    OneAnimSource source;
    ui::UIPanelWidget::SetAnimSource(&source);
    auto* panel = dynamic_cast<ui::UIPanelWidget*>(
        LoadPanel("ui/p.ui", R"({ Type = "panel", Name = "P", IntroAnim = "slide", ExitAnim = "slide",
                                  Children = { { Name = "Child" } } })"));
    ASSERT_NE(panel, nullptr);

    panel->Hide();  // plays the exit
    EXPECT_TRUE(panel->IsAnimating());
    EXPECT_TRUE(panel->HasMovers());
    panel->Show();  // ignored while it runs
    Manager().ResetDrawnWidgets();
    Manager().Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(source.anim.draws, 1);
    EXPECT_EQ(Manager().GetDrawnWidgets(), 0);  // the children are not drawn by the panel
    for (int i = 0; i < 3; ++i) Manager().Tick(0.1f);
    EXPECT_FALSE(panel->IsAnimating());
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_EQ(source.released, 1);

    panel->Show();
    for (int i = 0; i < 3; ++i) Manager().Tick(0.1f);
    EXPECT_TRUE(panel->IsVisible());
    ui::UIPanelWidget::SetAnimSource(nullptr);
}

// Each key of the panel's own through SaveCustom, a reload of the written text and a clone,
// which keeps a background of its own.
TEST_F(PanelWidget, ItsOwnKeysSurviveASaveAReloadAndAClone) {
    int loads = 0;
    fieldtest::ExpectKindFieldsRoundTrip(
        {{"IntroAnim", "\"slide\""}, {"ExitAnim", "\"fade\""}, {"AnimBackgroundWidget", "\"Backdrop\""}},
        [&](const std::string& keys) {
            const std::string id = std::to_string(++loads);
            return LoadPanel("ui/own" + id + ".ui", "{ Type = \"panel\", Name = \"Own" + id + "\", " + keys + " }");
        },
        {"AnimBackgroundWidget"});
}

}  // namespace
