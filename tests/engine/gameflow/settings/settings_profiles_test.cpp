// The profile dialogs on the real popup manager, UI manager and save store: the list's
// window over the profiles, row clicks, the create dialog with its default names, the
// maximum, deleting with its question, and the display mode of per-profile stores.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/save/game_rms.h"
#include "engine/ui/input/modifier_keys.h"
#include "engine/ui/scroll/ui_scroll_list.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/engine/gameflow/settings/settings_dialog_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/ui/input_test_support.h"

namespace settings_profiles_test {

using settingstest::SettingsDialogTest;
using Texts = std::vector<std::string>;

// The row of the current profile is expected in the first colour and the other rows in the second,
// rows without a profile included.
constexpr uint32_t kSelectedText = 0xFFFFFFFF;
constexpr uint32_t kOtherText = 0xFF808080;

// Fixture for the profile dialogs. SetUp writes the panel files, makes the popups from them and
// binds them to m_settings; a test then fills the store, opens a dialog, clicks widgets found by
// name and compares the store with what the widgets show. The flags on m_settings are set by the
// single test before the step that depends on them.
class ProfileDialogs : public SettingsDialogTest {
protected:
    void SetUp() override {
        SettingsDialogTest::SetUp();
        // Three rows, or a list of three visible cells.
        const std::string rows =
            m_settings.profileScrollList
                ? R"({ Name = "profile_scrolllist", Type = "scrolllist", Pos = { 0.1, 0.1 }, Size = { 0.3, 0.15 },
                       CanScrollVert = 1, ColC = 1, SmoothScroll = 0, SpacingY = 0, Sample = "Cell" },
                     { Name = "Cell", Pos = { 0.6, 0.6 }, Size = { 0.3, 0.05 } },)"
                : Child("ProfileEntry1", 0.1f, 0.1f) + Child("ProfileEntry2", 0.1f, 0.2f) +
                      Child("ProfileEntry3", 0.1f, 0.3f);
        // The panel files are written before the CreatePopup calls below, which name the popups
        // made from them. The buttons are laid out apart from the rows so that a click meets one
        // widget only.
        WritePanel("profile", "Profile",
                   rows + Child("arrowup", 0.4f, 0.1f) + Child("arrowdown", 0.4f, 0.3f) + Child("OkBtn", 0.7f, 0.8f) +
                       Child("NewProfile", 0.5f, 0.8f) + Child("DeleteProfile", 0.3f, 0.8f));
        // Both boxes are editable: the tests type into NAME, while LOC keeps its default text and
        // ends up in the new profile.
        WritePanel("createprofile", "CreateProfile",
                   Child("NAME", 0.1f, 0.1f, "CanEdit = true,") + Child("LOC", 0.1f, 0.2f, "CanEdit = true,") +
                       Child("OKWidget", 0.3f, 0.8f) + Child("CancelButton", 0.5f, 0.8f));
        WritePanel("yesno", "Yesno",
                   Child("YesNoText", 0.1f, 0.1f) + Child("YesWidget", 0.3f, 0.8f) + Child("NoWidget", 0.5f, 0.8f));
        WritePanel("prompt", "Prompt",
                   Child("namebox", 0.1f, 0.1f) + Child("messagebox", 0.1f, 0.2f) + Child("btn_ok", 0.3f, 0.8f));
        // The tests compare with these texts. %PARAM% is the place for a value, such as the
        // maximum or a profile's name, and YES_TXT doubles as a profile name in one test.
        UseStrings("localization/english.bin", {{u"TOO_MANY_PROFILES_TXT", u"No more than %PARAM% players"},
                                                {u"DEFAULT_NAME", u"Player"},
                                                {u"DEFAULT_LOC", u"Home town"},
                                                {u"CONFIRM_DELETE_PROFILE", u"Delete %PARAM%?"},
                                                {u"YES_TXT", u"Yes"}});
        // As the settings' start-up makes and binds them.
        gameflow::UIPopup* profile = CreatePopup("ui/profile.ui");
        gameflow::UIPopup* create = CreatePopup("ui/createprofile.ui");
        CreatePopup("ui/prompt.ui", "btn_ok");
        CreatePopup("ui/yesno.ui");
        // True is passed for this first set-up of a fresh popup. Tests that only want the boxes
        // filled again call SetupCreateProfile with false on the same popup.
        m_settings.SetupProfilePanel(profile, true);
        m_settings.SetupCreateProfile(create, true);
    }

    // Asks for the list and runs one frame, so the checks see the state after an update. Without
    // profiles it is the create dialog that opens.
    void Open() {
        m_settings.OpenProfilePanel();
        Frame();
    }
    // Rows count from 1 and profiles from 0: with the window starting at profile f, row n shows
    // profile f + n - 1. With f = 4, row 3 shows profile 6.
    ui::UIWidget* Row(int n) const { return Widget("Profile", "ProfileEntry" + std::to_string(n)); }
    ui::UIWidget* Button(const std::string& name) const { return Widget("Profile", name); }
    ui::UIWidget* NameBox() const { return Widget("CreateProfile", "NAME"); }
    // Reads the three fixed rows, so it suits the row panel and not the scroll list. A row without
    // a profile gives an empty string.
    Texts RowTexts() const {
        Texts texts;
        for (int n = 1; n <= 3; ++n) texts.push_back(Row(n)->GetDisplayText());
        return texts;
    }
    std::vector<uint32_t> RowColours() const {
        std::vector<uint32_t> colours;
        for (int n = 1; n <= 3; ++n) colours.push_back(Row(n)->GetTextBlock().GetColor());
        return colours;
    }
    // Reads the names from the store and not from the widgets, so a test can check the data and
    // the drawn rows separately.
    Texts ProfileNames() {
        Texts names;
        for (int32_t i = 0; i < Store().GetProfileCount(); ++i) names.push_back(Store().GetProfileName(i));
        return names;
    }
};

TEST_F(ProfileDialogs, WithoutProfilesTheCreateDialogOpensInsteadAndCannotBeCancelled) {
    Open();
    EXPECT_TRUE(IsOpen("CreateProfile"));
    EXPECT_FALSE(IsOpen("Profile"));

    ClickAndFrame(Widget("CreateProfile", "CancelButton"));
    EXPECT_TRUE(IsOpen("CreateProfile")) << "the player has to make a profile first";

    // The dialog stays open while the profile is added, so the second click shows that cancelling
    // depends on the profiles there are at the click, not on those at the opening.
    AddProfiles({"Ann"});
    ClickAndFrame(Widget("CreateProfile", "CancelButton"));
    EXPECT_FALSE(IsOpen("CreateProfile"));
}

TEST_F(ProfileDialogs, TheNameBoxTakesTheKeyboardAndOnlyLettersAndDigits) {
    m_settings.OpenCreateProfile();
    Frame();
    // The characters below are sent to the UI manager without naming a widget, so they reach the
    // box only while it holds the edit focus.
    ASSERT_EQ(UI().GetEditFocus(), NameBox());
    // Of the seven characters typed, the space, the hyphen and the exclamation mark are dropped,
    // which leaves "Zoe1".
    for (const char c : std::string("Zo e-1!")) UI().OnChar(static_cast<uint32_t>(c));
    EXPECT_EQ(NameBox()->GetDisplayText(), "Zoe1");
}

TEST_F(ProfileDialogs, OpeningScrollsTheRowsJustEnoughToShowTheCurrentProfile) {
    AddProfiles({"Ann", "Ben", "Cat", "Dan", "Eve", "Fay", "Gus"});
    struct Case {
        int32_t current;
        // Index of the profile in the top row, counted from 0 like current.
        int32_t first;
        Texts rows;
        std::vector<uint32_t> colours;
    };
    // The window stays where it was left as long as the current profile is inside it.
    const Case cases[] = {
        {6, 4, {"Eve", "Fay", "Gus"}, {kOtherText, kOtherText, kSelectedText}},
        {5, 4, {"Eve", "Fay", "Gus"}, {kOtherText, kSelectedText, kOtherText}},
        {1, 1, {"Ben", "Cat", "Dan"}, {kSelectedText, kOtherText, kOtherText}},
        {3, 1, {"Ben", "Cat", "Dan"}, {kOtherText, kOtherText, kSelectedText}},
        {0, 0, {"Ann", "Ben", "Cat"}, {kSelectedText, kOtherText, kOtherText}},
    };
    // The cases share one window, so their order matters. Profile 6 lies below 0..2 and moves the
    // start to 6 - 3 + 1 = 4; 5 is inside 4..6 and moves nothing; 1 lies above and becomes the
    // start; 3 is the last of 1..3 and stays; 0 lies above again.
    for (const Case& c : cases) {
        Store().SetProfile(c.current);
        Open();
        ASSERT_TRUE(IsOpen("Profile"));
        EXPECT_EQ(m_settings.GetFirstProfileShown(), c.first) << "current " << c.current;
        EXPECT_EQ(RowTexts(), c.rows) << "current " << c.current;
        EXPECT_EQ(RowColours(), c.colours) << "current " << c.current;
        // Closing makes the next Open a real opening, which is when the window is fitted to the
        // current profile.
        Popups().ClosePopup("Profile");
        Frame();
    }
}

TEST_F(ProfileDialogs, ArrowsMoveTheWindowOneProfileAtATimeWithinTheList) {
    m_settings.showProfileArrows = true;
    // Five profiles in three rows let the window start at 0, 1 or 2. At 0 the up arrow is hidden
    // and at 2 the down arrow, so two clicks down reach the end.
    AddProfiles({"Ann", "Ben", "Cat", "Dan", "Eve"});
    Store().SetProfile(0);
    Open();
    EXPECT_EQ(m_settings.GetProfileRowCount(), 3);
    EXPECT_FALSE(Button("arrowup")->IsVisible());
    EXPECT_TRUE(Button("arrowdown")->IsVisible());

    ClickAndFrame(Button("arrowdown"));
    EXPECT_EQ(RowTexts(), (Texts{"Ben", "Cat", "Dan"}));
    EXPECT_TRUE(Button("arrowup")->IsVisible());
    ClickAndFrame(Button("arrowdown"));
    EXPECT_EQ(RowTexts(), (Texts{"Cat", "Dan", "Eve"}));
    EXPECT_FALSE(Button("arrowdown")->IsVisible()) << "the last profile shows";

    ClickAndFrame(Button("arrowup"));
    EXPECT_EQ(RowTexts(), (Texts{"Ben", "Cat", "Dan"}));
    EXPECT_EQ(Store().GetCurrentProfileIndex(), 0) << "scrolling picks no profile";
}

TEST_F(ProfileDialogs, AClickOnAFilledRowMakesItsProfileCurrentAndRecoloursTheRows) {
    AddProfiles({"Ann", "Ben"});
    Store().SetProfile(0);
    Open();
    // Two profiles leave the third row empty but still present, and it keeps the colour of an
    // unselected row after the click.
    EXPECT_EQ(RowTexts(), (Texts{"Ann", "Ben", ""}));

    ClickAndFrame(Row(2));
    EXPECT_EQ(Store().GetCurrentProfileIndex(), 1);
    EXPECT_EQ(RowColours(), (std::vector<uint32_t>{kOtherText, kSelectedText, kOtherText}));
    EXPECT_TRUE(IsOpen("Profile"));
    EXPECT_FALSE(IsOpen("CreateProfile"));
}

TEST_F(ProfileDialogs, AClickOnAnEmptyRowOpensTheCreateDialogInItsPlace) {
    AddProfiles({"Ann"});
    Open();
    // With one profile, row 2 is the first empty one. The click leads to the create dialog and
    // leaves the current profile as it was.
    ClickAndFrame(Row(2));
    EXPECT_TRUE(IsOpen("CreateProfile"));
    EXPECT_FALSE(IsOpen("Profile"));
    EXPECT_EQ(Store().GetCurrentProfileIndex(), 0);
}

// YES_TXT is a key in the loaded strings with the text "Yes". A row that treated the name as a key
// would show "Yes", at the opening or when the texts are refreshed.
TEST_F(ProfileDialogs, ANameThatIsAlsoAStringKeyShowsAsTypedAndCanBeClicked) {
    AddProfiles({"Ann", "YES_TXT"});
    Store().SetProfile(0);
    Open();
    EXPECT_EQ(RowTexts(), (Texts{"Ann", "YES_TXT", ""}));
    UI().RefreshText();  // as after a language switch
    EXPECT_EQ(Row(2)->GetDisplayText(), "YES_TXT");

    ClickAndFrame(Row(2));
    EXPECT_EQ(Store().GetCurrentProfileIndex(), 1);
}

TEST_F(ProfileDialogs, NewProfileOpensTheCreateDialogBelowTheMaximumAndThePromptAtIt) {
    // The same number has to appear in the prompt's text below, put in for %PARAM%.
    m_settings.maxProfiles = 5;
    AddProfiles({"Ann", "Ben", "Cat", "Dan"});
    Open();
    ClickAndFrame(Button("NewProfile"));
    EXPECT_TRUE(IsOpen("CreateProfile"));
    EXPECT_FALSE(IsOpen("Profile"));

    Popups().ClosePopup("CreateProfile");
    // The fifth name brings the store to the maximum, so the same button now leads to the prompt
    // and the list stays open beneath it.
    AddProfiles({"Eve"});
    Open();
    ClickAndFrame(Button("NewProfile"));
    EXPECT_FALSE(IsOpen("CreateProfile"));
    EXPECT_TRUE(IsOpen("Profile"));
    ASSERT_TRUE(IsOpen("Prompt"));
    EXPECT_EQ(Widget("Prompt", "messagebox")->GetDisplayText(), "No more than 5 players");

    // Confirming a name typed before the maximum was reached adds nothing either.
    NameBox()->SetText(u"Fay");
    // The create dialog is closed at this point, so its confirm step is called directly. The limit
    // therefore has to hold in that step too and not only behind the NewProfile button.
    m_settings.ConfirmCreateProfile(Widget("CreateProfile", "OKWidget"));
    EXPECT_EQ(Store().GetProfileCount(), 5);
}

// The plain default name is tried first, then the name with 1, 2 and so on until one is free, so
// gaps are filled. With Player and Player2 taken, Player fails and Player1 is free; with only
// Player1 taken, plain Player is free.
TEST_F(ProfileDialogs, ThePrefilledNameIsTheFirstDefaultNameNoProfileHas) {
    struct Case {
        // Goes to localizeDefaultName; when false, the search for a free name is not made.
        bool localize;
        Texts taken;
        std::string shown;
    };
    const Case cases[] = {
        {true, {}, "Player"},
        {true, {"Player"}, "Player1"},
        {true, {"player", "Player1", "PLAYER2"}, "Player3"},  // names compare without case
        {true, {"Player", "Player2"}, "Player1"},
        {true, {"Player", "Player1", "Player2", "Player3", "Player4", "Player5", "Player6"}, "Player7"},
        {true, {"Player1"}, "Player"},
        // Without localizing, the key's text is shown whatever the profiles are called.
        {false, {"Player"}, "Player"},
    };
    m_settings.prefillName = true;
    for (const Case& c : cases) {
        // A new store for each case keeps the names of one case from counting as taken in the
        // next.
        MakeStore();
        AddProfiles(c.taken);
        m_settings.localizeDefaultName = c.localize;
        // False fills the popup made in SetUp again, so the box has to lose the name that the case
        // before left in it.
        m_settings.SetupCreateProfile(Popups().FindPopup("CreateProfile"), false);
        EXPECT_EQ(NameBox()->GetDisplayText(), c.shown) << c.taken.size() << " taken";
        EXPECT_TRUE(NameBox()->GetTextBlock().IsEditable());
    }
    EXPECT_EQ(Widget("CreateProfile", "LOC")->GetDisplayText(), "Home town");

    m_settings.prefillName = false;
    m_settings.SetupCreateProfile(Popups().FindPopup("CreateProfile"), false);
    EXPECT_EQ(NameBox()->GetDisplayText(), "");
}

TEST_F(ProfileDialogs, ConfirmingAddsTheTrimmedNameWithTheLanguageAndPlace) {
    // The language is set before the profile is made, because the new profile takes it over into
    // text2.
    Store().SetLanguage("german");
    AddProfiles({"Ann"});
    m_settings.OpenCreateProfile();
    Frame();
    ASSERT_TRUE(IsOpen("CreateProfile"));

    // Trimmed, this is "ann", which equals Ann when case is ignored. The refusal leaves the dialog
    // open, so another name can be typed.
    NameBox()->SetText(u" ann\t");
    ClickAndFrame(Widget("CreateProfile", "OKWidget"));
    EXPECT_EQ(Store().GetProfileCount(), 1) << "a name in use is refused";
    EXPECT_TRUE(IsOpen("CreateProfile"));

    NameBox()->SetText(u"  Zoe ");
    // The Enter event of the name box confirms just as a click on OKWidget does, spaces around the
    // name removed again.
    NameBox()->FireEvent(ui::kEventTextEnter);
    Frame();
    EXPECT_EQ(ProfileNames(), (Texts{"Ann", "Zoe"}));
    EXPECT_EQ(Store().GetCurrentProfileIndex(), 1);
    EXPECT_STREQ(Store().GetCurrentProfile()->text2, "german");
    EXPECT_STREQ(Store().GetCurrentProfile()->text3, "Home town");
    EXPECT_FALSE(IsOpen("CreateProfile"));
    EXPECT_TRUE(m_settings.fullScreenToggles.empty()) << "the base store keeps one display mode";
}

// The current index stays where it was, so the next profile moves into it: deleting 0 of Ann, Ben,
// Cat leaves Ben at 0. Deleting the last, 2, leaves no profile there, and the index drops to the
// new last, 1.
TEST_F(ProfileDialogs, DeletingAsksFirstAndThenPicksTheProfileInTheFreedPlaceOrTheNewLast) {
    struct Case {
        int32_t deleted;
        Texts left;
        int32_t current;
    };
    const Case cases[] = {
        {2, {"Ann", "Ben"}, 1},
        {0, {"Ben", "Cat"}, 0},
        {1, {"Ann", "Cat"}, 1},
    };
    for (const Case& c : cases) {
        MakeStore();
        AddProfiles({"Ann", "Ben", "Cat"});
        Store().SetProfile(c.deleted);
        Open();

        ClickAndFrame(Button("DeleteProfile"));
        ASSERT_TRUE(IsOpen("Yesno"));
        // The placeholder stays in the question as it is, since nameInDeleteQuestion is not turned
        // on here.
        EXPECT_EQ(Widget("Yesno", "YesNoText")->GetDisplayText(), "Delete %PARAM%?");
        // Answering no comes first, so the second round also shows that the question can be asked
        // again after a refusal.
        ClickAndFrame(Widget("Yesno", "NoWidget"));
        EXPECT_EQ(Store().GetProfileCount(), 3) << "no keeps the profile";

        ClickAndFrame(Button("DeleteProfile"));
        ClickAndFrame(Widget("Yesno", "YesWidget"));
        EXPECT_EQ(ProfileNames(), c.left) << "deleted " << c.deleted;
        EXPECT_EQ(Store().GetCurrentProfileIndex(), c.current) << "deleted " << c.deleted;
        EXPECT_EQ(RowTexts(), (Texts{c.left[0], c.left[1], ""})) << "the rows follow at once";
        // The window starts at profile 0 with two profiles left, so the current profile is in row
        // current + 1.
        EXPECT_EQ(Row(c.current + 1)->GetTextBlock().GetColor(), kSelectedText);
        EXPECT_TRUE(IsOpen("Profile"));
        Popups().ClosePopup("Profile");
        Frame();
    }
}

TEST_F(ProfileDialogs, TheDeleteQuestionCanNameTheProfile) {
    m_settings.nameInDeleteQuestion = true;
    AddProfiles({"Ann", "Ben"});
    // No profile is picked here: AddProfiles leaves the last one added current, so the question
    // names Ben.
    Open();
    ClickAndFrame(Button("DeleteProfile"));
    EXPECT_EQ(Widget("Yesno", "YesNoText")->GetDisplayText(), "Delete Ben?");
}

TEST_F(ProfileDialogs, DeletingTheOnlyProfileLeavesTheListForTheCreateDialog) {
    for (const bool openCreate : {true, false}) {
        m_settings.openCreateWhenEmpty = openCreate;
        MakeStore();
        AddProfiles({"Ann"});
        Open();
        // Deletes straight away, without the question that the button asks. With no profile left
        // the list closes for either value of the flag, which decides only whether the create
        // dialog follows.
        m_settings.DeleteCurrentProfile();
        Frame();
        EXPECT_EQ(Store().GetProfileCount(), 0);
        EXPECT_FALSE(IsOpen("Profile"));
        EXPECT_EQ(IsOpen("CreateProfile"), openCreate);
        Popups().ClosePopup("CreateProfile");
        Frame();
    }
}

TEST_F(ProfileDialogs, WithCheatsCtrlDeleteRemovesEveryProfileWithoutAsking) {
    inputtest::FakeInputHost keys;
    // The left Ctrl key counts as held for the rest of the test. The first click, made without
    // cheats, still asks; the second, with them, deletes at once.
    keys.systemKeysDown.insert(input::kVkLeftControl);
    AddProfiles({"Ann", "Ben", "Cat"});
    Open();

    ClickAndFrame(Button("DeleteProfile"));
    EXPECT_EQ(Store().GetProfileCount(), 3) << "Ctrl alone is not enough";
    ASSERT_TRUE(IsOpen("Yesno"));
    ClickAndFrame(Widget("Yesno", "NoWidget"));

    m_app.cheats = true;
    ClickAndFrame(Button("DeleteProfile"));
    EXPECT_EQ(Store().GetProfileCount(), 0);
    EXPECT_FALSE(IsOpen("Yesno"));
    EXPECT_FALSE(IsOpen("Profile"));
    EXPECT_TRUE(IsOpen("CreateProfile"));
}

// Each change of the profiles is written to the save file at once: a selection, a new
// profile, a deletion, and the cheat that deletes them all.
TEST_F(ProfileDialogs, EachChangeOfTheProfilesIsSavedAtOnce) {
    inputtest::FakeInputHost keys;
    AddProfiles({"Ann", "Ben"});
    Store().SetProfile(0);
    Open();
    // The cases are one sequence and can't be reordered: each starts from the profiles, the
    // current index and the open dialogs that the one before left.
    const struct {
        const char* name;
        std::function<void()> change;
        Texts names;
        int32_t current;
    } cases[] = {
        {"a row clicked", [&] { ClickAndFrame(Row(2)); }, {"Ann", "Ben"}, 1},
        {"a profile created",
         [&] {
             ClickAndFrame(Button("NewProfile"));
             NameBox()->SetText(u"Zoe");
             ClickAndFrame(Widget("CreateProfile", "OKWidget"));
         },
         {"Ann", "Ben", "Zoe"},
         2},
        {"the current one deleted",
         [&] {
             // Creating Zoe put the create dialog in the list's place and then closed it, so the
             // list has to be opened again. Zoe, at 2, is current; her deletion moves the index to
             // the new last, 1.
             Open();
             ClickAndFrame(Button("DeleteProfile"));
             ClickAndFrame(Widget("Yesno", "YesWidget"));
         },
         {"Ann", "Ben"},
         1},
        {"all deleted with the cheat",
         [&] {
             // The list is still open after the deletion before, so no Open is needed here.
             m_app.cheats = true;
             keys.systemKeysDown.insert(input::kVkLeftControl);
             ClickAndFrame(Button("DeleteProfile"));
         },
         {},
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, started just before the change, so the count of one covers
        // that change alone. Two saves for one change would fail as well.
        testsupport::LogCapture log;
        c.change();
        EXPECT_EQ(log.Count("Progress saved (players)"), 1) << log.Text();
        // A second store on the same host loads what was written, so the names come from the save
        // and not from the memory of the store under test.
        savetest::LegacyStore saved(m_host);
        saved.Load();
        Texts names;
        for (int32_t i = 0; i < saved.GetProfileCount(); ++i) names.push_back(saved.GetProfileName(i));
        EXPECT_EQ(names, c.names);
        // A negative index marks the case that leaves no profile, where only the empty list of
        // names is compared.
        if (c.current >= 0) {
            EXPECT_EQ(saved.GetCurrentProfileIndex(), c.current);
        }
    }
    // A click on the row of the current profile changes nothing and writes nothing.
    AddProfiles({"Ann", "Ben"});
    Store().SetProfile(0);
    // The cheat left the create dialog open. It is closed so that the list can be opened on the
    // two profiles just added.
    Popups().ClosePopup("CreateProfile");
    Open();
    // Started after the profiles are added and picked, so saves made by that preparation don't
    // count. The shorter text also matches save messages other than the one for players.
    testsupport::LogCapture log;
    ClickAndFrame(Row(1));
    EXPECT_EQ(log.Count("Progress saved"), 0);
}

// The same dialogs with a scroll list in place of the three rows. Row, RowTexts and RowColours
// find nothing to read here; Cell takes their place.
class ProfileScrollList : public ProfileDialogs {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, which chooses the panel's widgets by this flag.
        m_settings.profileScrollList = true;
        ProfileDialogs::SetUp();
    }
    // The cell showing profile i (item i + 1), or null while it is out of view.
    ui::UIWidget* Cell(int32_t profile) const {
        // The cast is unchecked and holds because this fixture's panel declares the widget with
        // the type scrolllist.
        auto* list = static_cast<ui::UIScrollList*>(Widget("Profile", "profile_scrolllist"));
        return list->GetItemWidgetByKey(static_cast<uintptr_t>(profile + 1));
    }
    // Runs several frames, more than Open does, so that the list has scrolled and filled its cells
    // before they are looked up.
    void Settle() {
        for (int i = 0; i < 5; ++i) Frame();
    }
};

TEST_F(ProfileScrollList, OpensScrolledToTheCurrentProfileAndAClickedItemBecomesCurrent) {
    // Three of the five cells fit. Showing profile 3 takes the window to 1..3, so Ann's cell is
    // out of view and Ben's is the top one.
    AddProfiles({"Ann", "Ben", "Cat", "Dan", "Eve"});
    Store().SetProfile(3);
    Open();
    Settle();
    EXPECT_EQ(Cell(0), nullptr) << "scrolled down to show Dan";
    ASSERT_NE(Cell(1), nullptr);
    ASSERT_NE(Cell(3), nullptr);
    EXPECT_EQ(Cell(1)->GetDisplayText(), "Ben");
    EXPECT_EQ(Cell(3)->GetDisplayText(), "Dan");
    EXPECT_EQ(Cell(3)->GetTextBlock().GetColor(), kSelectedText);
    EXPECT_EQ(Cell(1)->GetTextBlock().GetColor(), kOtherText);

    // Ben is already in view, so both cells can still be looked up afterwards, and the test sees
    // the old and the new selection recoloured.
    ClickAndFrame(Cell(1));
    EXPECT_EQ(Store().GetCurrentProfileIndex(), 1);
    EXPECT_EQ(Cell(1)->GetTextBlock().GetColor(), kSelectedText);
    EXPECT_EQ(Cell(3)->GetTextBlock().GetColor(), kOtherText) << "the item let go is drawn as the others";
}

class PerProfileDisplay : public ProfileDialogs {
protected:
    void SetUp() override {
        ProfileDialogs::SetUp();
        // Replaces the store after the dialogs are set up, with one that keeps a display mode for
        // each profile.
        MakeStore<settingstest::ProfileSettingsStore>();
    }
};

TEST_F(PerProfileDisplay, OkSwitchesTheDisplayWhenTheChosenProfilePlaysInTheOtherMode) {
    AddProfiles({"Ann", "Ben"});
    // SetFullscreen writes to the current profile, so each profile is picked before its mode is
    // set. This ends with Ben current and windowed.
    Store().SetProfile(0);
    Store().SetFullscreen(true);
    Store().SetProfile(1);
    Store().SetFullscreen(false);
    Open();

    ClickAndFrame(Row(1));  // Ann plays fullscreen; the game runs windowed
    ClickAndFrame(Button("OkBtn"));
    EXPECT_FALSE(IsOpen("Profile"));
    ASSERT_EQ(m_settings.fullScreenToggles.size(), 1u);
    // Each recorded switch holds the widget that caused it and a flag for messages.
    EXPECT_EQ(m_settings.fullScreenToggles[0].first, Button("OkBtn"));
    EXPECT_FALSE(m_settings.fullScreenToggles[0].second) << "without messages";

    // The record grows with each switch, so it is emptied before checking that the next OK adds
    // none.
    m_settings.fullScreenToggles.clear();
    m_app.fullscreen = true;  // the same mode: nothing to switch
    Open();
    ClickAndFrame(Button("OkBtn"));
    EXPECT_TRUE(m_settings.fullScreenToggles.empty());

    m_app.fullscreen = false;
    m_app.allowsFullscreen = false;  // a game that never runs fullscreen
    // Ann is still current and fullscreen while the game is windowed, so the modes differ as in
    // the first part, and only allowsFullscreen holds the switch back.
    Open();
    ClickAndFrame(Button("OkBtn"));
    EXPECT_TRUE(m_settings.fullScreenToggles.empty());
}

// The new profile becomes current with fullscreen on while the game runs windowed, so confirming
// the dialog asks for one switch, with the create dialog's OK button as its source.
TEST_F(PerProfileDisplay, ANewProfileStartsFullscreen) {
    m_settings.OpenCreateProfile();
    Frame();
    NameBox()->SetText(u"Zoe");
    ClickAndFrame(Widget("CreateProfile", "OKWidget"));
    ASSERT_EQ(Store().GetProfileCount(), 1);
    EXPECT_TRUE(Store().GetFullscreen());
    ASSERT_EQ(m_settings.fullScreenToggles.size(), 1u) << "the game ran windowed";
    EXPECT_EQ(m_settings.fullScreenToggles[0].first, Widget("CreateProfile", "OKWidget"));
}

}  // namespace settings_profiles_test
