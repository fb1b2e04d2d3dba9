// Per-language UI fonts: entries read from "fonts/ui_localization.lua", widgets linked when
// their tree is built, fonts and scales switched with the language and given back, and
// widgets that are destroyed.

#include <gtest/gtest.h>

#include "engine/ui/fonts/ui_localization.h"
#include "tests/engine/ui/widget/widget_test_support.h"

namespace {

// Links and unlinks widgets the way the UI manager does, into a table of the test's own.
class LocalizingHost : public widgettest::RecordingHost {
public:
    explicit LocalizingHost(ui::UILocalization& table) : m_table(table) {}
    void LinkLanguageFont(ui::UIWidget& widget) override { m_table.Link(widget); }
    void UnlinkLanguageFont(ui::UIWidget& widget) override { m_table.Unlink(widget); }

private:
    ui::UILocalization& m_table;
};

constexpr const char* kEntries = R"(UILocalization = {
    { Name = "Title", Language = "japanese", Font = "JP_Title", Scale = 0.8 },
    { Name = "title", Language = "JAPANESE", Font = "Second", Scale = 2 },
    { Name = "Title", Language = "russian", Scale = 1.5 },
    { Name = "Title", Language = "greek", Font = "GR_Title", Scale = 0 },
    { Name = "Title", Font = "NoLanguage" },
    { Name = "", Language = "french", Font = "Nobody" },
    { Name = "Caption", Language = "french", Font = "FR_Caption" },
})";

class UILocalizationTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        WriteFile("fonts/ui_localization.lua", kEntries);
        m_table = std::make_unique<ui::UILocalization>();
        m_table->Load();
        m_localizing = std::make_unique<LocalizingHost>(*m_table);
        ui::WidgetHost::SetCurrent(m_localizing.get());
    }
    void TearDown() override {
        ui::WidgetHost::SetCurrent(nullptr);
        WidgetTest::TearDown();
    }
    std::unique_ptr<ui::UIWidget> Panel() {
        auto panel = LoadWidget(
            "{ Name = \"panel\", Children = {"
            " { Name = \"Title\", Font = \"Body\", FontScale = 1.25 },"
            " { Name = \"Other\", Font = \"Body\" } } }");
        panel->LinkAfterLoad();
        return panel;
    }
    static std::pair<std::string, float> FontOf(ui::UIWidget& panel, const char* name) {
        ui::UIWidget* widget = panel.FindChild(name);
        return {widget->GetTextBlock().GetFontName(), widget->GetTextBlock().GetFontScale()};
    }

    std::unique_ptr<ui::UILocalization> m_table;
    std::unique_ptr<LocalizingHost> m_localizing;
};

TEST_F(UILocalizationTest, EntriesAreGroupedByWidgetWithTheFirstPerLanguage) {
    EXPECT_EQ(m_table->GetRecords().Count(), 2u);
    const ui::UILocSet* title = m_table->Find("TITLE");
    ASSERT_NE(title, nullptr);
    const ui::UILocInfo* japanese = title->FindLanguage("Japanese");
    ASSERT_NE(japanese, nullptr);
    EXPECT_EQ(japanese->fontName, "JP_Title");
    EXPECT_FLOAT_EQ(japanese->scale, 0.8f);
    EXPECT_FLOAT_EQ(title->FindLanguage("russian")->scale, 1.5f);
    EXPECT_EQ(title->FindLanguage("russian")->fontName, "");
    EXPECT_EQ(title->FindLanguage(""), nullptr);
}

TEST_F(UILocalizationTest, LanguageSwitchesGiveTheEntryOrTheWidgetsOwnFontAndScale) {
    auto panel = Panel();
    struct Step {
        const char* language;
        const char* font;
        float scale;
    };
    const Step steps[] = {
        {"japanese", "JP_Title", 0.8f},  // both from the entry
        {"Russian", "Body", 1.5f},       // scale only: the own font stays
        {"greek", "GR_Title", 1.25f},    // scale 0: the own scale stays
        {"english", "Body", 1.25f},      // no entry: the widget's own again
        {"JAPANESE", "JP_Title", 0.8f},
    };
    for (const Step& step : steps) {
        m_table->ApplyAll(step.language);
        const auto [font, scale] = FontOf(*panel, "Title");
        EXPECT_EQ(font, step.font) << step.language;
        EXPECT_FLOAT_EQ(scale, step.scale) << step.language;
        EXPECT_EQ(FontOf(*panel, "Other").first, "Body") << step.language;  // not listed
    }
}

TEST_F(UILocalizationTest, DestroyedWidgetLeavesItsSetWithoutWidget) {
    auto first = Panel();
    auto second = Panel();  // the newest widget of the name holds the link
    ui::UILocSet* title = m_table->Find("Title");
    EXPECT_EQ(title->GetWidget(), second->FindChild("Title"));
    first.reset();  // an older widget of the same name does not cut the newer link
    EXPECT_EQ(title->GetWidget(), second->FindChild("Title"));
    second.reset();
    EXPECT_EQ(title->GetWidget(), nullptr);
    m_table->ApplyAll("japanese");  // nothing to change, nothing touched
}

TEST_F(UILocalizationTest, MissingFileLeavesNoEntries) {
    ui::UILocalization table("fonts/absent.lua");
    table.Load();
    EXPECT_EQ(table.GetRecords().Count(), 0u);
    auto panel = Panel();
    table.ApplyAll("japanese");
    EXPECT_EQ(FontOf(*panel, "Title").first, "Body");
}

}  // namespace
