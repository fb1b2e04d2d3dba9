// The first stage's menu-select popup in a running level: which of a slot's two props is the
// casual choice, the tip it opens over the menu (with and without the widget it is placed
// over), the casual option's blinking, and the close button that waits for the casual prop
// while a slot without a casual choice closes freely.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "demos/wv1/ui/wv1_tutorial_prop_ui.h"
#include "engine/core/math/colour.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/demos/wv1/ui/prop_popups_fixture.h"

namespace {

using propuitest::RecordingTip;
using wv1::WV1TutorialPropUI;

const uint32_t kWhite = ColorFromFloats(1.0f, 1.0f, 1.0f, 1.0f);
const uint32_t kGrey = ColorFromFloats(0.7f, 0.7f, 0.7f, 1.0f);
// A little more than the blink period: each such tick is one blink step.
constexpr float kBlinkStep = 0.6f;

class TutorialPropUiTest : public propuitest::PropPopupsTest {
protected:
    void Open(WV1TutorialPropUI& popup, const char* entry) {
        popup.SetEntry(Entry(entry));
        popup.Show();
        Frame();
        ASSERT_TRUE(popup.IsOpen()) << entry;
    }
    void Close(WV1TutorialPropUI& popup) {
        popup.Hide();
        Frame();
    }
    static RecordingTip* Tip(const WV1TutorialPropUI& popup) { return dynamic_cast<RecordingTip*>(popup.GetTip()); }
    static bool Click(const WV1TutorialPropUI& popup, const char* widget) {
        ui::UIWidget* target = Widget(popup, widget);
        return target && target->FireEvent(ui::kEventLmbRelease);
    }
    static uint32_t Colour(const WV1TutorialPropUI& popup, const char* widget) {
        return Widget(popup, widget)->GetColor();
    }
};

TEST_F(TutorialPropUiTest, TheCasualChoiceIsTheCasualsPropOrTheSecondThatNobodyLikes) {
    const struct {
        const char* entry;
        bool hasCasual;
        bool casualFirst;
    } cases[] = {
        // The scones are the casuals'.
        {"Scones", true, true},
        // The suits come first in liking tea, so the cake stand is the casual choice.
        {"Teas", true, false},
        // Nobody likes fudge: the fudge tray counts as the casual choice.
        {"Jams", true, false},
        // Both props are the suits'.
        {"Soups", false, false},
        // Nobody likes buns, but the first prop's item decides nothing.
        {"Buns", false, false},
    };
    // One popup for every slot, as the tutorial reuses it.
    WV1TutorialPropUI popup(m_Level.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Open(popup, c.entry);
        EXPECT_EQ(popup.HasCasualChoice(), c.hasCasual);
        if (c.hasCasual) {
            EXPECT_EQ(popup.IsCasualFirst(), c.casualFirst);
        }
        // No prop stands in the slot: only a slot without a casual choice may close.
        EXPECT_EQ(popup.IsCasualChosen(), !c.hasCasual);
        ASSERT_EQ(popup.GetTip() != nullptr, c.hasCasual);
        if (c.hasCasual) {
            EXPECT_TRUE(popup.GetTip()->IsOpen());
        }
        EXPECT_EQ(m_Level->IsPaused(), c.hasCasual) << "an open tip pauses the level";
        Close(popup);
        EXPECT_FALSE(popup.IsOpen());
        EXPECT_FALSE(m_Level->IsPaused());
    }
}

TEST_F(TutorialPropUiTest, TheTipStandsOverTheMenuBackgroundAndIsDrawnInItsOwnPassWithoutDarkening) {
    UseTexts();
    WV1TutorialPropUI popup(m_Level.get());
    // "ui_menu_bg" spans 0.3 to 0.7 across and starts 0.2 down. Over a horizontal inventory
    // strip the tip stands at its top; beside a vertical one right of it, its foot level with
    // the widget's, in the gap up to the screen's edge.
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal inventory" : "vertical inventory");
        Hud().horizontal = horizontal;
        Open(popup, "Scones");
        RecordingTip* tip = Tip(popup);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->shows, 1);
        EXPECT_EQ(tip->style, "tipbubble");
        EXPECT_EQ(tip->text, u"Pick what the casual guests like!");
        EXPECT_EQ(tip->title, u"Tutorial");
        EXPECT_EQ(tip->attention, nullptr);
        const ui::UIWidget* box = Widget(popup, "ui_menu_bg");
        ASSERT_NE(box, nullptr);
        EXPECT_FLOAT_EQ(tip->position.x, horizontal ? 0.5f : 0.85f);
        EXPECT_FLOAT_EQ(tip->position.y, horizontal ? 0.2f : box->GetPos().y + box->GetSize().y);
        EXPECT_FLOAT_EQ(tip->textWidth, horizontal ? 0.7f : 0.3f * WV1TutorialPropUI::kTipTextShareBesideBox);
        // The popup darkens the screen itself and stays lit under its tip.
        EXPECT_TRUE(tip->noDarkening);
        EXPECT_TRUE(tip->IsOpen());

        // The tip is drawn in the tip pass above the UI, not with the popup's background.
        popup.RenderBackground({0.0f, 0.0f}, 1.0f);
        EXPECT_EQ(tip->renders, 0);
        popup.RenderTip({0.0f, 0.0f}, 1.0f);
        EXPECT_EQ(tip->renders, 1);
        Close(popup);
        EXPECT_FALSE(tip->IsOpen());
        popup.RenderTip({0.0f, 0.0f}, 1.0f);
        EXPECT_EQ(tip->renders, 1) << "a closed tip draws nothing";
    }
}

TEST_F(TutorialPropUiTest, WithoutTheirTextsTheTipShowsTheKeys) {
    WV1TutorialPropUI popup(m_Level.get());
    Open(popup, "Teas");
    ASSERT_NE(Tip(popup), nullptr);
    EXPECT_EQ(Tip(popup)->text, u"txt_tutorial_select_casual");
    EXPECT_EQ(Tip(popup)->title, u"txt_tutorial");
}

TEST_F(TutorialPropUiTest, WithoutTheMenuBackgroundTheTipOpensUnfilled) {
    WriteMenuItemPanel(false);
    WV1TutorialPropUI popup(m_Level.get());
    Open(popup, "Scones");
    ASSERT_EQ(Widget(popup, "ui_menu_bg"), nullptr);
    ASSERT_NE(Tip(popup), nullptr);
    EXPECT_EQ(Tip(popup)->shows, 0);
    EXPECT_TRUE(Tip(popup)->IsOpen());
    EXPECT_TRUE(m_Level->IsPaused());
    // The casual choice works as with the widget.
    EXPECT_TRUE(Click(popup, "btn_close"));
    Frame();
    EXPECT_TRUE(IsPromptOpen());
    EXPECT_TRUE(popup.IsOpen());
    Close(popup);
    EXPECT_FALSE(Tip(popup)->IsOpen());
    EXPECT_FALSE(m_Level->IsPaused());
}

TEST_F(TutorialPropUiTest, TheCasualOptionBlinksGreyAndWhiteEveryHalfSecond) {
    const struct {
        const char* entry;
        const char* blinking;
        const char* still;
    } cases[] = {{"Scones", "menu1", "menu2"}, {"Teas", "menu2", "menu1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        WV1TutorialPropUI popup(m_Level.get());
        Open(popup, c.entry);
        EXPECT_EQ(Colour(popup, c.blinking), kWhite);
        popup.Tick(0.4f);
        EXPECT_FALSE(popup.GetBlinkState()) << "the half second has not run out";
        // White, grey, white, grey: one step each time the half second runs out.
        const uint32_t steps[] = {kWhite, kGrey, kWhite, kGrey};
        bool state = false;
        for (uint32_t expected : steps) {
            popup.Tick(kBlinkStep);
            state = !state;
            EXPECT_EQ(Colour(popup, c.blinking), expected);
            EXPECT_EQ(popup.GetBlinkState(), state);
            EXPECT_EQ(Colour(popup, c.still), kWhite);
        }
        // Hidden grey, it is white again (the panel stays with the popup manager).
        ui::UIWidget* blinking = Widget(popup, c.blinking);
        Close(popup);
        EXPECT_EQ(blinking->GetColor(), kWhite);
    }
}

TEST_F(TutorialPropUiTest, ASlotForOtherCustomersHasNoTipNoBlinkingAndClosesFreely) {
    WV1TutorialPropUI popup(m_Level.get());
    Open(popup, "Soups");
    EXPECT_EQ(popup.GetTip(), nullptr);
    for (int step = 0; step < 4; ++step) {
        popup.Tick(kBlinkStep);
        EXPECT_EQ(Colour(popup, "menu1"), kWhite);
        EXPECT_EQ(Colour(popup, "menu2"), kWhite);
    }
    for (const char* option : {"menu1", "menu2"}) {
        ASSERT_TRUE(Click(popup, option));
        EXPECT_TRUE(Widget(popup, "btn_close")->IsActive()) << option;
    }
    ASSERT_TRUE(Click(popup, "btn_close"));
    Frame();
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_FALSE(IsPromptOpen());
}

TEST_F(TutorialPropUiTest, TheCloseButtonWaitsForTheCasualProp) {
    UseTexts();
    AddProp("TeaPot", 2, 2);
    WV1TutorialPropUI popup(m_Level.get());
    Open(popup, "Teas");
    ASSERT_FALSE(popup.IsCasualChosen());

    // Too early: the prompt opens over the popup, which stays.
    ASSERT_TRUE(Click(popup, "btn_close"));
    Frame();
    EXPECT_TRUE(IsPromptOpen());
    EXPECT_EQ(PromptMessage(), u"Choose the casual guests' treat first.");
    EXPECT_TRUE(popup.IsOpen());
    EXPECT_TRUE(popup.GetTip()->IsOpen());
    Popups().ClosePopup(gameflow::UIPopupManager::kPromptPopup);
    Frame();

    // The suits' tea pot: the close button goes inactive.
    ASSERT_TRUE(Click(popup, "menu1"));
    EXPECT_FALSE(popup.IsCasualChosen());
    EXPECT_FALSE(Widget(popup, "btn_close")->IsActive());
    // The casuals' cake stand replaces it in the shop; the button is active again.
    ASSERT_TRUE(Click(popup, "menu2"));
    EXPECT_TRUE(popup.IsCasualChosen());
    EXPECT_TRUE(Widget(popup, "btn_close")->IsActive());
    EXPECT_EQ(PropsInSlot(1), std::vector<std::string>{"CakeStand"});
    // And back: the choice can still be undone until the popup is closed.
    ASSERT_TRUE(Click(popup, "menu1"));
    EXPECT_FALSE(Widget(popup, "btn_close")->IsActive());
    ASSERT_TRUE(Click(popup, "menu2"));

    ASSERT_TRUE(Click(popup, "btn_close"));
    Frame();
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_FALSE(IsPromptOpen());
    EXPECT_FALSE(popup.GetTip()->IsOpen());
    EXPECT_FALSE(m_Level->IsPaused());

    // Opened again, the slot holds the casual prop already: it closes at once.
    Open(popup, "Teas");
    EXPECT_TRUE(popup.IsCasualChosen());
    ASSERT_TRUE(Click(popup, "btn_close"));
    Frame();
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_FALSE(IsPromptOpen());
}

TEST_F(TutorialPropUiTest, ASlotWhoseCasualPropStandsAlreadyClosesAtOnce) {
    const struct {
        const char* entry;
        const char* prop;
        int32_t tileX;
    } cases[] = {{"Scones", "SconeBasket", 2}, {"Teas", "CakeStand", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        AddProp(c.prop, c.tileX, 2);
        WV1TutorialPropUI popup(m_Level.get());
        Open(popup, c.entry);
        EXPECT_TRUE(popup.IsCasualChosen());
        // The tip still tells the player what the slot is about.
        ASSERT_NE(popup.GetTip(), nullptr);
        EXPECT_TRUE(popup.GetTip()->IsOpen());
        ASSERT_TRUE(Click(popup, "btn_close"));
        Frame();
        EXPECT_FALSE(popup.IsOpen());
        EXPECT_FALSE(IsPromptOpen());
    }
}

}  // namespace
