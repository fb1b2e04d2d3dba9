// Panel files: trees built by kind, the panel list they join, failures remembered, platform
// variants, the tooltip panel and rescaling from the design size.

#include <gtest/gtest.h>

#include "engine/core/log/logger.h"
#include "engine/ui/manager/panel_widget.h"
#include "engine/ui/manager/widget_factory.h"
#include "tests/support/log_capture.h"
#include "tests/support/ui/manager_test_support.h"

namespace {

using managertest::ManagerTest;
using PanelFiles = ManagerTest;

// A kind registered from outside the manager's folder, as the value widgets plug in.
class KnobWidget : public ui::UIWidget {
public:
    using UIWidget::UIWidget;
    bool Load(const script::LuaRef& table) override {
        UIWidget::Load(table);
        m_kind = ui::kKindSlider;
        return true;
    }
};

ui::UIWidget* MakeKnob(ui::UIWidget* parent) { return new KnobWidget(parent, ""); }

TEST_F(PanelFiles, BuildsTheTreeByKindAndJoinsThePanelList) {
    ASSERT_TRUE(ui::RegisterWidgetKind("TestKnob", &MakeKnob));
    testsupport::LogCapture log;
    ui::UIWidget* panel = LoadPanel("ui/main.ui", R"({ Type = "Panel", Name = "Main", Size = { 1, 1 }, Children = {
        { Name = "plain", Size = { 0.1, 0.1 } },
        { Type = "gizmo", Name = "unknown", Size = { 0.1, 0.1 } },
        { Type = "TESTKNOB", Name = "knob", Size = { 0.1, 0.1 } },
    } })");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetKind(), ui::kKindPanel);
    EXPECT_NE(dynamic_cast<ui::UIPanelWidget*>(panel), nullptr);
    EXPECT_EQ(panel->FindChild("plain")->GetKind(), ui::kKindWidget);
    EXPECT_EQ(panel->FindChild("unknown")->GetKind(), ui::kKindWidget);
    EXPECT_NE(dynamic_cast<KnobWidget*>(panel->FindChild("knob")), nullptr);
    EXPECT_EQ(panel->GetFileName(), "ui/main.ui");
    EXPECT_TRUE(log.Contains("UI panel Main loaded from file ui/main.ui"));

    EXPECT_TRUE(Manager().IsPanel(panel));
    EXPECT_EQ(Manager().GetPanel("MAIN"), panel);
    EXPECT_EQ(Manager().GetPanelByFile("UI/Main.ui"), panel);

    // A second load hands back the loaded panel with its state.
    panel->FindChild("plain")->SetVisible(false);
    EXPECT_EQ(Manager().AddPanel("ui/main.ui"), panel);
    EXPECT_EQ(Manager().GetPanels().size(), 1u);
    EXPECT_FALSE(panel->FindChild("plain")->IsVisible());
}

TEST_F(PanelFiles, AFailedFileIsLoggedOnceAndNeverTriedAgain) {
    struct Case {
        const char* file;
        const char* text;  // null: no file at all
    };
    const Case cases[] = {
        {"ui/missing.ui", nullptr},
        {"ui/broken.ui", "Panel = {"},
        {"ui/nopanel.ui", "System = { AssetWidth = 1000 }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.text) WriteFile(c.file, c.text);
        testsupport::LogCapture log;
        EXPECT_EQ(Manager().AddPanel(c.file), nullptr);
        // Even once the file is mended, the failure stands for the process.
        WriteFile(c.file, "Panel = { Name = \"Fixed\" }");
        EXPECT_EQ(Manager().AddPanel(c.file), nullptr);
        EXPECT_EQ(log.Count(std::string("Unable to load UI panel ") + c.file + "!"), 1);
        EXPECT_TRUE(Manager().IsInvalidPanel(c.file));
    }
    testsupport::LogCapture log;
    EXPECT_EQ(Manager().AddPanel(""), nullptr);
    EXPECT_TRUE(log.Contains("Unable to load empty UI file!"));
    EXPECT_TRUE(Manager().GetPanels().empty());
}

TEST_F(PanelFiles, APlatformVariantIsTriedBeforeTheFile) {
    WriteFile("ui/menu.ui", "Panel = { Name = \"Menu\", Children = { { Name = \"plain\" } } }");
    WriteFile("ui/menu_tablet.ui", "Panel = { Name = \"MenuForTablets\", Children = { { Name = \"big\" } } }");
    Manager().AddPlatformTag("");  // ignored
    Manager().AddPlatformTag("phone");
    Manager().AddPlatformTag("tablet");

    std::string path = "ui/menu.ui";
    EXPECT_TRUE(Manager().ResolvePlatformFile(path));
    EXPECT_EQ(path, "ui/menu_tablet.ui");

    testsupport::LogCapture log;
    ui::UIWidget* panel = Manager().AddPanel("ui/menu.ui");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(log.Contains("Loaded OS or platform-specific panel for ui/menu.ui"));
    EXPECT_EQ(panel->GetName(), "menu");  // the base name of the file asked for
    EXPECT_EQ(panel->GetFileName(), "ui/menu_tablet.ui");
    EXPECT_NE(panel->FindChild("big"), nullptr);

    Manager().ClearPlatformTags();
    std::string plain = "ui/menu.ui";
    EXPECT_FALSE(Manager().ResolvePlatformFile(plain));
    EXPECT_EQ(plain, "ui/menu.ui");
}

TEST_F(PanelFiles, ANameWithCapitalsOpensTheLowerCaseFileAndLogsTheCorrection) {
    const std::string correction =
        "Case sensitivity error! The filename you're using is case sensitive. Use lowercase only! : ";
    WriteFile("ui/options.ui", "Panel = { Name = \"Options\" }");
    WriteFile("ui/credits.ui", "Panel = { Name = \"Credits\" }");
    WriteFile("ui/credits_tablet.ui", "Panel = { Name = \"CreditsForTablets\" }");
    testsupport::LogCapture log;
    ui::UIWidget* options = Manager().AddPanel("UI/Options.ui");
    ASSERT_NE(options, nullptr) << log.Text();
    EXPECT_EQ(options->GetFileName(), "ui/options.ui");
    EXPECT_EQ(log.Count(correction + "UI/Options.ui corrected to ui/options.ui"), 1);
    EXPECT_FALSE(Manager().IsInvalidPanel("ui/options.ui"));

    // The platform variant is looked for under the corrected name too; the panel keeps the
    // base name as it was asked for.
    Manager().AddPlatformTag("tablet");
    ui::UIWidget* credits = Manager().AddPanel("UI/Credits.UI");
    ASSERT_NE(credits, nullptr) << log.Text();
    EXPECT_EQ(credits->GetFileName(), "ui/credits_tablet.ui");
    EXPECT_EQ(credits->GetName(), "Credits");
    EXPECT_EQ(log.Count(correction + "UI/Credits.UI corrected to ui/credits.ui"), 1);
    Manager().ClearPlatformTags();
}

TEST_F(PanelFiles, TheTipsPanelReplacesTheLastAndStartsWithItsTipsHidden) {
    testsupport::LogCapture log;
    EXPECT_EQ(LoadPanel("ui/tips1.ui", R"({ Name = "_TipsPanel", Children = { { Name = "Old" } } })"), nullptr);
    ASSERT_NE(Manager().GetTooltipPanel(), nullptr);
    EXPECT_TRUE(log.Contains("TIPS panel loaded from file ui/tips1.ui"));

    EXPECT_EQ(LoadPanel("ui/tips2.ui", R"({ Name = "_TipsPanel", Children = { { Name = "A" }, { Name = "B" } } })"),
              nullptr);
    ui::UIWidget* tips = Manager().GetTooltipPanel();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->FindChild("Old"), nullptr);
    EXPECT_FALSE(tips->FindChild("A")->IsVisible());
    EXPECT_FALSE(tips->FindChild("B")->IsVisible());
    EXPECT_TRUE(Manager().GetPanels().empty());
}

TEST_F(PanelFiles, DesignSizeRescalesWithFontScalingOnlyForShorterDesigns) {
    Gfx().SetResolution(1366, 768);
    struct Case {
        int width, height;
        float fontScale;
        bool resized;
    };
    const Case cases[] = {
        {1024, 768, 1.0f, true},    // equal heights: no font scaling
        {1366, 768, 1.0f, false},   // the screen's own size
        {683, 384, 2.0f, false},    // same shape, half the size: fonts double
        {1024, 384, 1366.0f / 1024.0f, true},  // both wide: the smaller of the two ratios
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const std::string file = "ui/scaled" + std::to_string(index++) + ".ui";
        ui::UIWidget* panel = LoadPanel(file,
                                        "{ Name = \"P" + std::to_string(index) +
                                            "\", Size = { 1, 1 }, Children = { { Name = \"box\", Pos = { 0.25, 0.25 }, "
                                            "Size = { 0.5, 0.5 } } } }",
                                        "{ AssetWidth = " + std::to_string(c.width) +
                                            ", AssetHeight = " + std::to_string(c.height) + " }");
        ASSERT_NE(panel, nullptr);
        ui::UIWidget* box = panel->FindChild("box");
        EXPECT_FLOAT_EQ(box->GetTextBlock().GetFontScale(), c.fontScale);
        EXPECT_EQ(box->GetSize().x != 0.5f || box->GetSize().y != 0.5f, c.resized);
        // The full-screen root without an image keeps its place.
        EXPECT_FLOAT_EQ(panel->GetSize().x, 1.0f);
    }
}

}  // namespace

namespace {

// A rectangle in screen pixels.
struct PixelRect {
    float x, y, width, height;
};

PixelRect InPixels(const ui::UIWidget& widget, float sw, float sh) {
    return {widget.GetPos().x * sw, widget.GetPos().y * sh, widget.GetSize().x * sw, widget.GetSize().y * sh};
}

}  // namespace

// A 1366 x 768 design with a full-screen picture, a button and a nested label on screens of
// other shapes: every rectangle is the design's times one factor plus the letterbox offset,
// so picture, button and label stay together, and fonts follow the same factor.
TEST_F(PanelFiles, DesignedPanelsFitTheScreenAsOneLetterbox) {
    struct Case {
        float sw, sh;
        float scale;           // screen pixels per design pixel
        float offsetX, offsetY;  // the letterbox margins, pixels
    };
    const Case cases[] = {
        {1366, 768, 1.0f, 0.0f, 0.0f},
        {1024, 768, 1024.0f / 1366.0f, 0.0f, (768.0f - 768.0f * 1024.0f / 1366.0f) / 2.0f},
        {1280, 1024, 1280.0f / 1366.0f, 0.0f, (1024.0f - 768.0f * 1280.0f / 1366.0f) / 2.0f},
        {2049, 1152, 1.5f, 0.0f, 0.0f},
        {683, 384, 0.5f, 0.0f, 0.0f},
        {1920, 768, 1.0f, (1920.0f - 1366.0f) / 2.0f, 0.0f},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.sw)) + "x" + std::to_string(static_cast<int>(c.sh)));
        Gfx().SetResolution(static_cast<uint32_t>(c.sw), static_cast<uint32_t>(c.sh));
        const std::string file = "ui/fit" + std::to_string(index++) + ".ui";
        ui::UIWidget* panel = LoadPanel(file,
                                        R"({ Name = "Fit)" + std::to_string(index) + R"(", Size = { 1, 1 }, Children = {
            { Name = "background", Size = { 1, 1 } },
            { Name = "button", Pos = { 523 / 1366, 640 / 768 }, Size = { 320 / 1366, 72 / 768 },
              Children = { { Name = "label", Pos = { 20 / 1366, 10 / 768 }, Size = { 100 / 1366, 40 / 768 } } } },
        } })",
                                        "{ AssetWidth = 1366, AssetHeight = 768 }");
        ASSERT_NE(panel, nullptr);
        const struct {
            const char* name;
            PixelRect design;
        } widgets[] = {
            {"background", {0, 0, 1366, 768}},
            {"button", {523, 640, 320, 72}},
            {"label", {543, 650, 100, 40}},
        };
        for (const auto& w : widgets) {
            SCOPED_TRACE(w.name);
            ui::UIWidget* widget = panel->FindChild(w.name);
            ASSERT_NE(widget, nullptr);
            const PixelRect got = InPixels(*widget, c.sw, c.sh);
            EXPECT_NEAR(got.x, c.offsetX + w.design.x * c.scale, 0.05f);
            EXPECT_NEAR(got.y, c.offsetY + w.design.y * c.scale, 0.05f);
            EXPECT_NEAR(got.width, w.design.width * c.scale, 0.05f);
            EXPECT_NEAR(got.height, w.design.height * c.scale, 0.05f);
            EXPECT_NEAR(widget->GetTextBlock().GetFontScale(), c.scale, 1e-4f);
        }
        // The root groups the children and still covers the whole screen.
        EXPECT_FLOAT_EQ(panel->GetSize().x, 1.0f);
        EXPECT_FLOAT_EQ(panel->GetSize().y, 1.0f);
    }
}
