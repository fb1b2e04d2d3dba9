// The language dialog on the real popup manager, UI manager, save store, string tables and
// language list: the window of rows over the languages, the mark of the current one, the
// flags with their fall-back, the East Asian row font, and the switch on a click.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/save/game_rms.h"
#include "engine/text/localization/game_script.h"
#include "engine/text/localization/lang_manager.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/engine/gameflow/settings/settings_dialog_fixture.h"
#include "tests/support/log_capture.h"

namespace settings_language_test {

using settingstest::SettingsDialogTest;
using Texts = std::vector<std::string>;

// The colours the rows' text is compared with: opaque white marks the row of the current language,
// opaque grey the rest. RowColours() returns them in row order, so a test states the position of
// the mark as well.
constexpr uint32_t kCurrent = 0xFFFFFFFF;
constexpr uint32_t kOther = 0xFF808080;

// In listing order: english_uk (3) has no entry of its own and takes english as its base.
const Texts kLanguages = {"chinese", "dutch",   "english",  "english_uk", "french",
                          "german",  "italian", "japanese", "spanish"};

// Fixture with nine listed languages and four rows, so the first language shown can run from 0 to
// 5 while the window stays full. The tests' indexes count from 0 in the order of kLanguages: row
// k, counted from 1, shows the language at first shown + k - 1.
class LanguageDialog : public SettingsDialogTest {
protected:
    void SetUp() override {
        SettingsDialogTest::SetUp();
        for (const std::string& name : kLanguages) UseStrings("localization/" + name + ".bin", {{u"LANG", u"x"}});
        lang::StrMan::Instance().Clear();
        // Chinese and japanese are mapped to the same East Asian fonts, english has an entry
        // without a mapping and the others have none. The row font test rests on this difference.
        WriteFile("fonts/fonts.lua", R"(FONTS = {
            chinese = { MapTo = "EastAsia_Fonts" },
            japanese = { MapTo = "EastAsia_Fonts" },
            english = { },
        })");
        // The string files and the font table have to be written before this call, which builds
        // the list from them; the settings then get the finished list.
        m_languages.ListLanguages("localization/*.bin", "fonts/fonts.lua");
        m_settings.SetLanguageServices(&m_languages, &m_script);

        // Flags and name pictures for every language but the regional one and dutch.
        std::string sprites = "Sprites = {\n";
        // The two languages left out cover both outcomes of a missing picture: english_uk can
        // borrow those of its base english, dutch has nothing to borrow.
        for (const std::string& name : kLanguages) {
            if (name == "english_uk" || name == "dutch") continue;
            for (const std::string prefix : {"flag_", "language_"}) {
                Gfx().AddPicture("pics/" + prefix + name + ".png", 32, 16);
                sprites += "{ Name = \"" + prefix + name + "\", ImageFile = \"pics/" + prefix + name +
                           ".png\", SpriteC = 1 },\n";
            }
        }
        WriteFile("sprites.lua", sprites + "}\n");
        ui::SpriteSet::GetInstance().AddSet("sprites.lua", true);

        // Each row is three widgets sharing a number from 1 to 4: the name as text, the flag, and
        // the place for a name picture. "RowFont" is the font a row keeps unless the settings give
        // it another.
        std::string children;
        for (int k = 1; k <= 4; ++k) {
            children += Child("language_" + std::to_string(k), 0.2f, 0.1f * k, "Font = \"RowFont\",");
            children += Child("flag_" + std::to_string(k), 0.05f, 0.1f * k);
            children += Child("loctext_" + std::to_string(k), 0.35f, 0.1f * k);
        }
        WritePanel(
            "language", "language",
            children + Child("OkBtn", 0.5f, 0.8f) + Child("arrowup", 0.6f, 0.1f) + Child("arrowdown", 0.6f, 0.4f));
        // The stored language is italian, at index 6 and so outside the first window of four. As
        // this first set-up does not ask for scrolling, the window still starts at 0, which the
        // first test checks.
        Store().SetLanguage("italian");
        m_settings.SetupLanguagePanel(CreatePopup("ui/language.ui"), true, false);
    }

    // The settings panel's "Language" button: the dialog scrolled to the current language.
    void OpenThroughLanguageButton() {
        // The last argument asks for the scroll to the current language; with false there, as in
        // SetUp(), the window stays where it was. The frame afterwards lets the popup open, so
        // that its widgets take clicks.
        m_settings.SetupLanguagePanel(Popups().StartPopup("language"), false, true);
        Frame();
    }
    ui::UIWidget* Row(int k) const { return Widget("language", "language_" + std::to_string(k)); }
    ui::UIWidget* Flag(int k) const { return Widget("language", "flag_" + std::to_string(k)); }
    Texts RowTexts() const {
        Texts texts;
        for (int k = 1; k <= 4; ++k) texts.push_back(Row(k)->GetDisplayText());
        return texts;
    }
    std::vector<uint32_t> RowColours() const {
        std::vector<uint32_t> colours;
        for (int k = 1; k <= 4; ++k) colours.push_back(Row(k)->GetTextBlock().GetColor());
        return colours;
    }

    // The list is declared before the script because the script is constructed with it; members
    // are built in the order of their declaration.
    lang::LangManager m_languages;
    lang::GameScript m_script{lang::StrMan::Instance(), m_languages};
};

// Italian has index 6, so the smallest scroll that shows it in four rows starts at 6 - 3 = 3 and
// puts it last. The row at index 3 is english_uk, which reads "english".
TEST_F(LanguageDialog, TheLanguageButtonScrollsJustEnoughToShowAndMarkTheCurrentLanguage) {
    m_settings.OpenLanguageDialog();  // the plain entry opens where the dialog was left
    Frame();
    EXPECT_EQ(m_settings.GetFirstLanguageShown(), 0);
    Popups().ClosePopup("language");
    Frame();

    OpenThroughLanguageButton();
    EXPECT_EQ(m_settings.GetLanguageRowCount(), 4);
    EXPECT_EQ(m_settings.GetFirstLanguageShown(), 3);
    EXPECT_EQ(RowTexts(), (Texts{"english", "french", "german", "italian"})) << "rows show the base language";
    EXPECT_EQ(RowColours(), (std::vector<uint32_t>{kOther, kOther, kOther, kCurrent}));
}

// The window moves just when the current language lies outside it. English_uk at index 3 is the
// last row of the first window, so nothing moves; once the window starts at 5 it lies above, and
// the window goes back to 3 with the language in the first row.
TEST_F(LanguageDialog, ReopeningScrollsBackToACurrentLanguageLeftAboveTheWindow) {
    Store().SetLanguage("english_uk");
    OpenThroughLanguageButton();
    EXPECT_EQ(m_settings.GetFirstLanguageShown(), 0) << "already in view";

    // Six clicks are one more than the list allows: nine languages less four rows give 5 as the
    // last start, and the sixth click has to leave it there.
    for (int i = 0; i < 6; ++i) ClickAndFrame(Widget("language", "arrowdown"));
    EXPECT_EQ(m_settings.GetFirstLanguageShown(), 5) << "the last language ends the window";
    EXPECT_EQ(RowTexts(), (Texts{"german", "italian", "japanese", "spanish"}));
    ClickAndFrame(Widget("language", "OkBtn"));
    EXPECT_FALSE(IsOpen("language"));

    OpenThroughLanguageButton();
    EXPECT_EQ(m_settings.GetFirstLanguageShown(), 3);
    EXPECT_EQ(RowColours(), (std::vector<uint32_t>{kCurrent, kOther, kOther, kOther}));
}

// German has index 5, so the window starts at 2 and german is row 4. Clicking it must neither
// store, save nor retitle anything, which is why the host's record and the log are looked at
// besides the store.
TEST_F(LanguageDialog, AClickOnTheCurrentLanguageChangesNothingAndAnotherSwitchesToItAndIsSaved) {
    Store().SetLanguage("german");
    OpenThroughLanguageButton();
    const size_t storedBefore = m_host.languages.size();
    testsupport::LogCapture log;

    ASSERT_EQ(RowTexts(), (Texts{"english", "english", "french", "german"}));
    ClickAndFrame(Row(4));
    EXPECT_EQ(Store().GetLanguage(), "german");
    EXPECT_EQ(m_host.languages.size(), storedBefore);
    EXPECT_TRUE(m_app.titles.empty());
    EXPECT_TRUE(IsOpen("language"));
    EXPECT_EQ(log.Count("Progress saved"), 0);

    // Rows 1 and 2 both read "english", so the click has to be resolved by the entry behind the
    // flag and not by the text shown. The colours below tell the two apart in the same way.
    ClickAndFrame(Flag(2));  // english_uk, through its flag
    EXPECT_EQ(Store().GetLanguage(), "english_uk");
    EXPECT_EQ(log.Count("Progress saved (settings)"), 1);
    // A second store loaded through the same host reads what was really saved; the store in use
    // would show the new language even without a save.
    savetest::LegacyStore saved(m_host);
    saved.Load();
    EXPECT_EQ(saved.GetLanguage(), "english_uk");
    EXPECT_EQ(lang::StrMan::Instance().GetLanguageFile(), "localization/english_uk.bin");
    EXPECT_EQ(m_app.titles, (Texts{""})) << "the title follows the language";
    EXPECT_EQ(RowColours(), (std::vector<uint32_t>{kOther, kCurrent, kOther, kOther})) << "the mark follows";
    EXPECT_TRUE(IsOpen("language")) << "open until OK";
}

// With chinese current the window starts at 0, so the four rows are chinese, dutch, english and
// english_uk: a flag of its own, no flag at all, a flag of its own, and the base's flag.
TEST_F(LanguageDialog, AMissingRegionalFlagFallsBackToTheFlagOfItsBaseLanguage) {
    Store().SetLanguage("chinese");
    OpenThroughLanguageButton();
    EXPECT_EQ(RowTexts(), (Texts{"chinese", "dutch", "english", "english"}));
    EXPECT_EQ(Flag(1)->GetSprite(0).GetImageName(), "pics/flag_chinese.png");
    EXPECT_FALSE(Flag(2)->HasStateImage(0)) << "dutch has neither a flag nor another base";
    EXPECT_EQ(Flag(3)->GetSprite(0).GetImageName(), "pics/flag_english.png");
    EXPECT_EQ(Flag(4)->GetSprite(0).GetImageName(), "pics/flag_english.png");
    ASSERT_EQ(m_settings.GetLanguageEntries().size(), 8u) << "one entry per row and per flag";
}

TEST_F(LanguageDialog, WithNamePicturesTheRowsAreEmptyAndThePicturesCarryTheMark) {
    m_settings.languageImages = true;
    Store().SetLanguage("english_uk");
    OpenThroughLanguageButton();
    EXPECT_EQ(RowTexts(), (Texts{"", "", "", ""}));
    // Both rows end up with the same picture, so the tint is the one thing that tells the current
    // language from its base here.
    const ui::UIWidget* english = Widget("language", "loctext_3");
    const ui::UIWidget* regional = Widget("language", "loctext_4");
    EXPECT_EQ(english->GetSprite(0).GetImageName(), "pics/language_english.png");
    EXPECT_EQ(regional->GetSprite(0).GetImageName(), "pics/language_english.png") << "the base language's picture";
    EXPECT_EQ(regional->GetColor(), 0xFFFFFFFFu) << "the current language untinted";
    EXPECT_EQ(english->GetColor(), 0xFF7F7F7Fu) << "the others grey";

    ClickAndFrame(Row(3));  // the empty row still picks its language
    EXPECT_EQ(Store().GetLanguage(), "english");
}

// The panel is refilled without scrolling, so the window stays at 0 and rows 1 and 2 show chinese
// and dutch whichever language is current. Dutch is the control: its font must not change in any
// of the cases.
TEST_F(LanguageDialog, EastAsianNamesUseTheRowFontOnlyWhileTheInterfaceIsLatin) {
    struct Case {
        std::string rowFont;
        std::string current;
        std::string chinese;  // the font of the row showing chinese
        std::string dutch;
    };
    const Case cases[] = {
        {"AsiaRows", "english", "AsiaRows", "RowFont"},
        {"AsiaRows", "japanese", "RowFont", "RowFont"},
        {"AsiaRows", "chinese", "RowFont", "RowFont"},
        {"", "english", "RowFont", "RowFont"},
    };
    // The same widgets are filled again in each round. The second case therefore also proves that
    // row 1 goes back to "RowFont" after the first case gave it "AsiaRows".
    for (const Case& c : cases) {
        m_settings.languageRowFont = c.rowFont;
        Store().SetLanguage(c.current);
        m_settings.SetupLanguagePanel(Popups().FindPopup("language"), false, false);
        EXPECT_EQ(Row(1)->GetTextBlock().GetFontName(), c.chinese) << c.rowFont << " under " << c.current;
        EXPECT_EQ(Row(2)->GetTextBlock().GetFontName(), c.dutch) << c.rowFont << " under " << c.current;
    }
}

// With italian current the dialog opens at 3, between the ends 0 and 5, so both arrows show. Two
// clicks down reach 5, where the down arrow has nothing left to do and hides.
TEST_F(LanguageDialog, FittedRowsHideWithoutALanguageAndTheArrowsAtTheEnds) {
    m_settings.fitLanguageRows = true;
    OpenThroughLanguageButton();
    EXPECT_TRUE(Widget("language", "arrowup")->IsVisible());
    EXPECT_TRUE(Widget("language", "arrowdown")->IsVisible());
    ClickAndFrame(Widget("language", "arrowdown"));
    ClickAndFrame(Widget("language", "arrowdown"));
    EXPECT_FALSE(Widget("language", "arrowdown")->IsVisible());

    // A shorter list than rows, the window left further down than it reaches.
    lang::LangManager two;
    // Empty files are enough, as the list takes the languages from the file names.
    WriteFile("few/english.bin", "");
    WriteFile("few/german.bin", "");
    two.ListLanguages("few/*.bin", "fonts/fonts.lua");
    m_settings.SetLanguageServices(&two, &m_script);
    m_settings.SetupLanguagePanel(Popups().FindPopup("language"), false, false);
    // The window was left at 5, and a list of two has 1 as its last index. The refill pulls the
    // start back to that last language, not to 0, so german stands in row 1, the other rows are
    // empty and hidden, and english is still reachable with the up arrow.
    EXPECT_EQ(m_settings.GetFirstLanguageShown(), 1);
    EXPECT_EQ(RowTexts(), (Texts{"german", "", "", ""}));
    EXPECT_TRUE(Row(1)->IsVisible());
    EXPECT_FALSE(Row(2)->IsVisible());
    EXPECT_TRUE(Widget("language", "arrowup")->IsVisible());
    EXPECT_FALSE(Widget("language", "arrowdown")->IsVisible());
}

}  // namespace settings_language_test
