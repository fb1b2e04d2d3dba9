// The game's save store asks for another name on the game's own prompt panel when a new
// player's name is refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "demos/wv1/wv1_progress.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/gameflow/popup_test_support.h"
#include "wvh/data/profile/wvh_save_data.h"

namespace {

// Drives the save store's name check with real popups: a refused name opens the prompt, the test
// reads its message and clicks it away, and the next name follows. The store gets the fixture's
// popup manager and a save folder inside the test's folder, so both sides work on temporary files.
// Profile data lives in a singleton shared between tests and is cleared at the end of each one.
class SaveStorePrompt : public popuptest::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        std::filesystem::create_directories(Folder().File("ui"));
        std::filesystem::create_directories(Folder().File("save"));
        std::filesystem::copy_file(std::string(WV_DEMO_DATA_DIR) + "/ui/prompt.ui", Folder().File("ui/prompt.ui"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        // Without this the profile added here would still be in the singleton when the next test
        // starts.
        wvh::WVHSaveData::Instance().Clear();
        PopupTest::TearDown();
    }

    static std::u16string SourceOf(const ui::UIWidget* widget) {
        return widget ? widget->GetTextBlock().GetSource() : u"<none>";
    }
};

TEST_F(SaveStorePrompt, RefusedNamesOpenThePromptWithTheirMessage) {
    // The host is declared before the store that uses it, so it is destroyed after it.
    savetest::TestHost host(Folder().File("save"));
    wv1::WV1GameRMS store(host, &Popups());
    store.Load();
    // The duplicate case needs this profile: " ANNA " matches "Anna" once outer spaces and letter
    // case are ignored.
    ASSERT_TRUE(store.AddProfile("Anna", "english", ""));

    struct Case {
        std::string name;
        const char16_t* message;
    } cases[] = {
        {"", u"TXT_ENTER_VALID_NAME"},
        {std::string(249, 'x'), u"TXT_ENTER_VALID_NAME"},
        {"   ", u"TXT_ENTER_VALID_NAME"},
        {" ANNA ", u"TXT_DUPLICATE_NAME"},
    };
    for (const Case& c : cases) {
        // This reads like a plain query, but a refusal also starts the prompt, which opens in the
        // next Frame.
        EXPECT_FALSE(store.IsProfileNameValid(c.name));
        Frame();
        gameflow::UIPopup* prompt = Popups().GetPopup(gameflow::UIPopupManager::kPromptPopup, false, false);
        ASSERT_NE(prompt, nullptr);
        ASSERT_TRUE(prompt->IsOpen()) << c.name;
        EXPECT_EQ(SourceOf(prompt->GetWidget("messagebox")), c.message);
        EXPECT_EQ(SourceOf(prompt->GetWidget("namebox")), u"");
        // The prompt must be gone before the next name, or its IsOpen check could pass on the old
        // one.
        ClickWidget(prompt->GetWidget("btn_ok"));
        Frame();
        EXPECT_FALSE(prompt->IsOpen());
    }
    // A valid name and other error codes show nothing.
    EXPECT_TRUE(store.IsProfileNameValid("Bert"));
    store.SetError(save::GameRMS::kErrorCannotWrite);
    Frame();
    EXPECT_EQ(Popups().CountShownDialogs(), 0);
}

}  // namespace
