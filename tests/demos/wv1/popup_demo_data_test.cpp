// The game's own popup data: its animation file names animations that exist and bring a
// popup back to rest, and its dim panel loads hidden.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/gameflow/popup_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using popuptest::PopupTest;

// Runs the yes/no box, the prompt and the dim panel from copies of the demo's files in the test's
// own folder, so a bad entry in that data shows up as a failed check. The set-up copies everything
// before it makes the manager, and the tests then drive popups frame by frame. One test repeats
// whole open and close cycles, and the other reads back the list of visible panels.
class PopupDemoData : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        for (const char* file : {"infos/popup_anim.lua", "ui/yesno.ui", "ui/prompt.ui", "ui/popup_dim.ui"}) {
            // copy_file creates no folders, so each target's parent must exist first.
            std::filesystem::create_directories(std::filesystem::path(Folder().File(file)).parent_path());
            std::filesystem::copy_file(std::string(WV_DEMO_DATA_DIR) + "/" + file, Folder().File(file),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        MakeManager();
        m_appRunning = true;
    }
};

TEST_F(PopupDemoData, EveryOpenAndCloseAnimationEndsWithThePanelInPlaceOrHidden) {
    ASSERT_TRUE(m_animations->IsLoaded());
    for (const char* entry : {"StartAnimations", "EndAnimations"}) {
        SCOPED_TRACE(entry);
        EXPECT_NE(m_animations->GetAnimation(entry), "");
    }
    for (const char* popupName : {"Yesno", "Prompt"}) {
        SCOPED_TRACE(popupName);
        gameflow::UIPopup* popup = Popups().GetPopup(popupName, false, true);
        ASSERT_NE(popup, nullptr);
        // Eight rounds make it likely, though not certain, that each start animation is run.
        for (int round = 0; round < 8; ++round) {  // the start animation is picked at random
            Popups().StartPopup(popupName);
            Frame();
            EXPECT_TRUE(popup->IsAnimating());
            // The position only counts once the movers have finished; during the animation the
            // panel may be anywhere.
            SettleMovers();
            EXPECT_FLOAT_EQ(popup->GetPanel()->GetPos().x, 0.0f);
            EXPECT_FLOAT_EQ(popup->GetPanel()->GetPos().y, 0.0f);
            Popups().ClosePopup(popupName);
            Frame();
            SettleMovers();
            EXPECT_FALSE(popup->IsOpen());
        }
    }
}

TEST_F(PopupDemoData, TheDimPanelLoadsHiddenAndDarkensBehindTheQuitQuestion) {
    ui::UIWidget* dim = UI().AddPanel("ui/popup_dim.ui");
    ASSERT_NE(dim, nullptr);
    EXPECT_FALSE(dim->IsVisible());
    Popups().SetDimPanel(dim);
    Popups().SetDimColor(1.0f, 1.0f, 1.0f, 0.5f);
    ASSERT_TRUE(Popups().AskYesNo(u"QUIT_YES_NO", [] {}));
    Frame();
    // The comparison is ordered: the dim panel must be listed before the box.
    EXPECT_EQ(VisiblePanels(), (std::vector<std::string>{"PopupDim", "Yesno"}));
}

}  // namespace
