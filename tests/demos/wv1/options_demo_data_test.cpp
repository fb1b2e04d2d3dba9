// The game's option dialogs and award pop-up, read from its data folder by a real UI manager
// and popup manager: the widgets the engine looks up by name and their kinds, the close
// buttons, the pictures, the layout inside each box and the text boxes; and the two
// achievement tables, read by the engine's own readers and run through the achievement store.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/gameflow/achievements/achievement_data.h"
#include "engine/gameflow/achievements/achievement_store.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget_names.h"
#include "platform/image/image_codec.h"
#include "tests/demos/wv1/demo_string_keys.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/gameflow/popup_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace options_demo_data_test {

namespace fs = std::filesystem;
using ui::UIWidget;

struct NamedWidget {
    const char* name;
    int32_t kind;
};

struct Dialog {
    const char* file;
    const char* closeWidget;  // the name the popup is made with; "" when none
    const char* panelName;
    std::vector<NamedWidget> widgets;
};

constexpr int32_t kBox = ui::kKindWidget;

// Every dialog as the engine makes it, with the widgets it finds by name.
const std::vector<Dialog>& Dialogs() {
    static const std::vector<Dialog> kDialogs = {
        {"ui/settings.ui", "Resume", "Settings",
         {{"HintsOn", ui::kKindCheckBox},       {"FULLSCREEN_ON", ui::kKindCheckBox}, {"borderless_window", ui::kKindCheckBox},
          {"SYSTEMCURSOR_ON", ui::kKindCheckBox}, {"NOTIFICATION_ON", ui::kKindCheckBox}, {"Music_volume1", ui::kKindCheckBox},
          {"Music_volume2", ui::kKindSlider},   {"Sound_volume1", ui::kKindCheckBox}, {"Sound_volume2", ui::kKindSlider},
          {"vo_volume1", ui::kKindCheckBox},    {"vo_volume2", ui::kKindSlider},      {"gamma_level", ui::kKindSlider},
          {"Credits", kBox},                    {"Language", kBox},                   {"Resume", kBox},
          {"DIFFEASY_ON", ui::kKindCheckBox},   {"DIFFNORMAL_ON", ui::kKindCheckBox}, {"DIFFHARD_ON", ui::kKindCheckBox},
          {"difficulty_tip_txt", kBox}}},
        {"ui/language.ui", "", "language",
         {{"language_1", kBox}, {"language_2", kBox}, {"language_3", kBox}, {"language_4", kBox}, {"flag_1", kBox},
          {"flag_2", kBox}, {"flag_3", kBox}, {"flag_4", kBox}, {"OkBtn", kBox}, {"arrowup", kBox}, {"arrowdown", kBox}}},
        {"ui/profile.ui", "", "Profile",
         {{"ProfileEntry1", kBox}, {"ProfileEntry2", kBox}, {"ProfileEntry3", kBox}, {"ProfileEntry4", kBox},
          {"ProfileEntry5", kBox}, {"arrowup", kBox}, {"arrowdown", kBox}, {"OkBtn", kBox}, {"NewProfile", kBox},
          {"DeleteProfile", kBox}}},
        {"ui/createprofile.ui", "", "CreateProfile",
         {{"NAME", kBox}, {"LOC", kBox}, {"OKWidget", kBox}, {"CancelButton", kBox}, {"DIFFEASY_ON", ui::kKindCheckBox},
          {"DIFFNORMAL_ON", ui::kKindCheckBox}, {"DIFFHARD_ON", ui::kKindCheckBox}, {"difficulty_tip_txt", kBox}}},
        {"ui/pause.ui", "", "Pause", {{"Resume", kBox}}},
        {"ui/achievement.ui", "achievement_close", "Achievement",
         {{"achievement_header", kBox}, {"Achievement_body", kBox}, {"Achievement_icon", kBox}, {"achievement_close", kBox}}},
    };
    return kDialogs;
}

// Each widget, then its children, depth first.
void VisitTree(UIWidget* widget, const std::function<void(UIWidget&)>& visit) {
    visit(*widget);
    for (const auto& entry : widget->GetChildList())
        if (entry.value) VisitTree(entry.value, visit);
}

bool Overlap(const UIWidget& a, const UIWidget& b) {
    constexpr float kSlack = 1e-4f;
    return a.GetPos().x + a.GetSize().x > b.GetPos().x + kSlack && b.GetPos().x + b.GetSize().x > a.GetPos().x + kSlack &&
           a.GetPos().y + a.GetSize().y > b.GetPos().y + kSlack && b.GetPos().y + b.GetSize().y > a.GetPos().y + kSlack;
}

bool Inside(const UIWidget& inner, const UIWidget& outer) {
    constexpr float kSlack = 1e-4f;
    return inner.GetPos().x >= outer.GetPos().x - kSlack && inner.GetPos().y >= outer.GetPos().y - kSlack &&
           inner.GetPos().x + inner.GetSize().x <= outer.GetPos().x + outer.GetSize().x + kSlack &&
           inner.GetPos().y + inner.GetSize().y <= outer.GetPos().y + outer.GetSize().y + kSlack;
}

// The dialogs made by a popup manager over the demo's data folder, on the sprite tests'
// renderer answering every picture file of the folder with its real size.
class OptionDialogs : public popuptest::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);  // the base fixture goes back to where it began
        for (const char* folder : {"ui", "ui_img"}) {
            for (const auto& entry : fs::recursive_directory_iterator(folder)) {
                if (entry.path().extension() != ".png") continue;
                const std::string bytes = testsupport::TempDir::Read(entry.path().string());
                img::ImageInfo info;
                ASSERT_EQ(img::ReadImageInfo(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), info),
                          img::Status::Ok)
                    << entry.path();
                Gfx().AddPicture(entry.path().generic_string(), info.width, info.height);
            }
        }
        MakeManager();
    }

    // Makes every dialog's popup; each must have its panel.
    void MakeDialogs() {
        for (const Dialog& dialog : Dialogs()) {
            gameflow::UIPopup* popup = Popups().CreatePopup(dialog.file, dialog.closeWidget);
            ASSERT_NE(popup, nullptr) << dialog.file;
            ASSERT_NE(popup->GetPanel(), nullptr) << dialog.file;
        }
    }
    UIWidget* Widget(const std::string& popup, const std::string& name) {
        gameflow::UIPopup* found = Popups().GetPopup(popup, false, false);
        UIWidget* widget = found ? found->GetWidget(name) : nullptr;
        EXPECT_NE(widget, nullptr) << popup << ": " << name;
        return widget;
    }
};

TEST_F(OptionDialogs, EachDialogHasTheNamedWidgetsOfTheirKinds) {
    MakeDialogs();
    for (const Dialog& dialog : Dialogs()) {
        SCOPED_TRACE(dialog.file);
        gameflow::UIPopup* popup = Popups().GetPopup(dialog.panelName, false, false);
        ASSERT_NE(popup, nullptr) << "the popup is known by its panel's name";
        EXPECT_EQ(popup->GetName(), dialog.panelName);
        EXPECT_FALSE(popup->IsOpen()) << "made hidden";
        // Popups animate their panel from and back to the screen's corner.
        EXPECT_FLOAT_EQ(popup->GetPanel()->GetPos().x, 0.0f);
        EXPECT_FLOAT_EQ(popup->GetPanel()->GetSize().x, 1.0f);
        for (const NamedWidget& expected : dialog.widgets) {
            const UIWidget* widget = popup->GetWidget(expected.name);
            ASSERT_NE(widget, nullptr) << expected.name;
            EXPECT_EQ(widget->GetKind(), expected.kind) << expected.name;
        }
    }
}

TEST_F(OptionDialogs, TheCloseButtonsCloseTheirDialogs) {
    MakeDialogs();
    struct Case {
        const char* popup;
        const char* button;
    };
    // The pause box is made without a close-widget name: its button closes it by its tag.
    const Case cases[] = {{"Settings", "Resume"},
                          {"Pause", "Resume"},
                          {"Achievement", "achievement_close"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        gameflow::UIPopup* popup = Popups().StartPopup(c.popup);
        ASSERT_NE(popup, nullptr);
        Frame();
        ASSERT_TRUE(popup->IsOpen());
        ClickWidget(Widget(c.popup, c.button));
        Frame();
        EXPECT_FALSE(popup->IsOpen());
    }
}

TEST_F(OptionDialogs, EveryPictureIsAFileOfTheFolderAndEveryKeyIsRead) {
    testsupport::LogCapture log;
    MakeDialogs();
    ASSERT_NE(UI().AddPanel("ui/gameui.ui"), nullptr);
    EXPECT_FALSE(UI().GetPanel("GameUI")->IsVisible()) << "the overlay loads hidden";

    const std::set<std::string> asked(Gfx().RequestedNames().begin(), Gfx().RequestedNames().end());
    EXPECT_GE(asked.size(), 10u);
    for (const std::string& name : asked) EXPECT_TRUE(fs::is_regular_file(name)) << name;
    EXPECT_FALSE(log.Contains("Unable to load image")) << log.Text();
    EXPECT_FALSE(log.Contains("of the wrong type")) << log.Text();
    // Keys outside the common list must be ones the widget kinds read: a misspelt key is
    // otherwise only a comment in the log.
    const std::set<std::string> kindKeys = {"UncheckedImg",  "CheckedImg",    "SliderIcon",  "SliderValue",
                                            "ProgressEmpty", "ProgressFull",  "ProgressType", "CanScrollVert",
                                            "ColC",          "VisColC",       "SpacingY",    "ScrollSpeed",
                                            "MouseWheelSpeed", "Sample",      "VertScrollBar", "VertPrevBtn",
                                            "VertNextBtn",   "IntroAnim",     "ExitAnim",    "AnimBackgroundWidget"};
    const std::string marker = "Key '";
    for (const auto& entry : log.Entries()) {
        if (entry.text.find("is not a common widget key") == std::string::npos) continue;
        const size_t start = entry.text.find(marker) + marker.size();
        const std::string key = entry.text.substr(start, entry.text.find('\'', start) - start);
        EXPECT_EQ(kindKeys.count(key), 1u) << entry.text;
    }
}

TEST_F(OptionDialogs, EveryTextKeyIsInBothLanguages) {
    MakeDialogs();
    std::set<std::string> used;
    for (const Dialog& dialog : Dialogs())
        VisitTree(Popups().GetPopup(dialog.panelName, false, false)->GetPanel(), [&](UIWidget& widget) {
            if (!widget.GetText().empty()) used.insert(widget.GetText());  // no table loaded: the key
        });
    EXPECT_GE(used.size(), 20u);
    // The keys the settings object, the popups and the application's prompts show from code.
    for (const char* key : {"DEFAULT_NAME", "DEFAULT_LOC", "CONFIRM_DELETE_PROFILE", "TOO_MANY_PROFILES",
                            "TOO_MANY_PROFILES_TXT", "RESOLUTION_TOO_SMALL_TXT", "PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT",
                            "OK", "OK_TXT", "YES_TXT", "NO_TXT", "QUIT_YES_NO", "difficulty_tip_1",
                            "difficulty_tip_2", "difficulty_tip_3", "txt_difficulty_changed_ingame",
                            "TXT_SAVE_FAILED"})
        used.insert(key);
    for (const char* language : {"english", "french"}) {
        SCOPED_TRACE(language);
        const std::set<std::string> keys = demotest::StringTableKeys(language);
        for (const std::string& key : used) EXPECT_EQ(keys.count(key), 1u) << key;
    }
}

// Inside each box nothing overlaps and nothing sticks out: the box is the panel's
// "<name>_bg" child.
TEST_F(OptionDialogs, EveryWidgetLiesInsideItsBoxWithoutOverlapping) {
    MakeDialogs();
    for (const Dialog& dialog : Dialogs()) {
        SCOPED_TRACE(dialog.file);
        UIWidget* panel = Popups().GetPopup(dialog.panelName, false, false)->GetPanel();
        const UIWidget* box = panel->FindChild(std::string(dialog.panelName) + "_bg");
        ASSERT_NE(box, nullptr);
        std::vector<const UIWidget*> parts;
        for (const auto& entry : panel->GetChildList())
            if (entry.value && entry.value != box) parts.push_back(entry.value);
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(Inside(*parts[i], *box)) << parts[i]->GetName();
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(Overlap(*parts[i], *parts[j])) << parts[i]->GetName() << " and " << parts[j]->GetName();
        }
    }
}

TEST_F(OptionDialogs, TheNewPlayerBoxesTakeTypingAndTheKeyboardStartsInTheName) {
    MakeDialogs();
    UIWidget* name = Widget("CreateProfile", "NAME");
    UIWidget* town = Widget("CreateProfile", "LOC");
    ASSERT_TRUE(name && town);
    for (const UIWidget* box : {name, town}) {
        EXPECT_TRUE(box->GetTextBlock().IsEditable()) << box->GetName();
        // The save store refuses names of 249 bytes or more; a short limit keeps rows readable.
        EXPECT_GE(box->GetTextBlock().GetMaxInput(), 12) << box->GetName();
        EXPECT_LE(box->GetTextBlock().GetMaxInput(), 32) << box->GetName();
    }
    ASSERT_NE(Popups().StartPopup("CreateProfile"), nullptr);
    Frame();
    EXPECT_EQ(UI().GetFocusWidget(), name);
    // Tab goes to the town and back.
    name->FireEvent(ui::kEventTabKey);
    EXPECT_EQ(UI().GetFocusWidget(), town);
    EXPECT_EQ(UI().GetEditFocus(), town);
    town->FireEvent(ui::kEventTabKey);
    EXPECT_EQ(UI().GetFocusWidget(), name);
}

// ---- The achievement tables --------------------------------------------------------------

struct ExpectedAchievement {
    const char* name;
    int32_t levels;
    bool hidden;
};

const ExpectedAchievement kAchievements[] = {
    {"PLAY_THREE_TIMES", 1, false}, {"LISTS_VISITOR", 2, false}, {"SETTINGS_TINKERER", 1, false},
    {"ALL_ROUNDER", 1, false},
    // the shop's
    {"achieve_earn1000", 1, false}, {"achieve_earn10000", 1, false}, {"achieve_register", 1, false},
    {"achieve_four_in_a_row", 1, false}, {"achieve_all_clean", 1, false}, {"achieve_tidy", 1, false},
    {"achieve_busy", 1, false}, {"achieve_second_day", 1, false}, {"achieve_upgrades", 1, false},
    {"achieve_mouse", 1, false},
};

std::string LevelSuffix(int32_t level) { return level < 2 ? "" : "_" + std::to_string(level); }

// The sprite names an icon entry can ask for over the levels: "base[locked|won]" shows the
// locked ending without level and the won one after each level's suffix; a plain name
// shows itself with the suffix, or with "_locked" where the game greys unwon medals.
std::vector<std::string> IconNames(const std::string& icon, int32_t levels) {
    std::vector<std::string> names;
    const size_t open = icon.find('[');
    if (open == std::string::npos) {
        names.push_back(icon + "_locked");
        for (int32_t level = 1; level <= levels; ++level) names.push_back(icon + LevelSuffix(level));
        return names;
    }
    const std::string base = icon.substr(0, open);
    const std::string endings = icon.substr(open + 1, icon.find(']') - open - 1);
    const size_t bar = endings.find('|');
    EXPECT_NE(bar, std::string::npos) << icon << ": two endings";
    names.push_back(base + endings.substr(0, bar));
    for (int32_t level = 1; level <= levels; ++level) names.push_back(base + LevelSuffix(level) + endings.substr(bar + 1));
    return names;
}

class DemoAchievements : public ::testing::Test {
protected:
    void SetUp() override {
        m_data.Load();
        m_triggers.Load();
    }

    scripttest::WorkingFolder m_folder{WV_DEMO_DATA_DIR};
    gameflow::AchievementData m_data{std::string(WV_DEMO_DATA_DIR) + "/" + gameflow::AchievementData::kFileName};
    gameflow::AchievementTriggerData m_triggers{std::string(WV_DEMO_DATA_DIR) + "/" +
                                                gameflow::AchievementTriggerData::kFileName};
};

TEST_F(DemoAchievements, EveryRecordHasItsTextsMedalsAndSound) {
    ASSERT_EQ(m_data.GetRecords().Count(), std::size(kAchievements));
    ASSERT_TRUE(m_folder.Ok());
    // No renderer here: the entries are kept without their pictures, whose files are checked.
    ui::SpriteSet& sprites = ui::SpriteSet::GetInstance();
    sprites.Clear();
    sprites.SetLoadOnDemand(true);
    sprites.AddSet("ui_img/achievements/sprites.lua", true);
    const std::set<std::string> english = demotest::StringTableKeys("english");
    const std::set<std::string> french = demotest::StringTableKeys("french");

    for (int32_t id = 0; id < static_cast<int32_t>(std::size(kAchievements)); ++id) {
        const ExpectedAchievement& expected = kAchievements[id];
        SCOPED_TRACE(expected.name);
        const gameflow::AchievementInfo* record = m_data.Find(expected.name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->loadId, id) << "in the order of the file";
        EXPECT_EQ(record->levels, expected.levels);
        EXPECT_EQ(record->hidden, expected.hidden);
        EXPECT_EQ(record->sound, "achievement");
        for (int32_t level = 1; level <= record->levels; ++level) {
            for (const std::string& key : {record->header + LevelSuffix(level), record->body + LevelSuffix(level)}) {
                EXPECT_EQ(english.count(key), 1u) << key;
                EXPECT_EQ(french.count(key), 1u) << key;
            }
        }
        for (const std::string& name : IconNames(record->icon, record->levels)) {
            const ui::SpriteInstance* sprite = sprites.GetSprite(name);
            ASSERT_NE(sprite, nullptr) << name;
            EXPECT_TRUE(fs::is_regular_file(sprite->GetImageFile())) << name;
        }
    }
    sprites.Clear();
    sprites.SetLoadOnDemand(false);
}

TEST_F(DemoAchievements, EveryTriggerNamesRecordsThatExist) {
    ASSERT_EQ(m_triggers.Triggers().size(), 15u);
    for (const auto& trigger : m_triggers.Triggers()) {
        EXPECT_NE(m_data.Find(trigger->name), nullptr) << trigger->name << " would be won unseen";
        EXPECT_LE(trigger->level, m_data.Find(trigger->name) ? m_data.Find(trigger->name)->levels : 1) << trigger->name;
        for (const auto& needed : trigger->achievement) EXPECT_NE(m_data.Find(needed.name), nullptr) << needed.name;
    }
}

// The game raises these counters and keywords; the store awards what the texts promise.
TEST_F(DemoAchievements, TheGamesCountersAndKeywordsWinTheAchievements) {
    gameflow::AchievementStore store(&m_data, &m_triggers);
    store.SetPerProfile(false);  // no save store here: everything in the global scope
    const auto wonNow = [&] {
        std::vector<std::string> names;
        for (const auto& expected : kAchievements)
            for (int32_t level = 1; level <= expected.levels; ++level)
                if (store.IsAwarded(expected.name, level)) names.push_back(expected.name + LevelSuffix(level));
        return names;
    };

    store.IncCounter("menu_play");
    store.IncCounter("menu_play");
    EXPECT_TRUE(wonNow().empty());
    store.IncCounter("menu_play");
    EXPECT_EQ(wonNow(), std::vector<std::string>{"PLAY_THREE_TIMES"});

    store.IncCounter("menu_lists");
    EXPECT_EQ(wonNow(), (std::vector<std::string>{"PLAY_THREE_TIMES", "LISTS_VISITOR"}));
    for (int visit = 2; visit <= 5; ++visit) store.IncCounter("menu_lists");
    EXPECT_TRUE(store.IsAwarded("LISTS_VISITOR", 2));

    // The third of the three completes the crowning one, whose pop-up waits behind every
    // other (the queue's back shows first).
    store.SetKeyword("settings_opened");
    EXPECT_TRUE(store.IsAwarded("SETTINGS_TINKERER", 1));
    EXPECT_TRUE(store.IsAwarded("ALL_ROUNDER", 1));
    const auto& queue = store.PopupQueue();
    ASSERT_EQ(queue.size(), 5u) << "one pop-up per award, both levels included";
    EXPECT_EQ(queue.front()->name, "ALL_ROUNDER");
    EXPECT_LT(queue.front()->priority, queue[1]->priority);
}

// The language dialog shows "flag_<language>" for each language the game has texts for.
TEST(DemoLanguageFlags, EveryLanguageHasAFlagSprite) {
    scripttest::WorkingFolder folder(WV_DEMO_DATA_DIR);
    ASSERT_TRUE(folder.Ok());
    ui::SpriteSet& sprites = ui::SpriteSet::GetInstance();
    sprites.Clear();
    sprites.SetLoadOnDemand(true);  // no renderer: the pictures' files are checked instead
    sprites.AddSet("ui_img/options/sprites.lua", true);
    int32_t languages = 0;
    for (const auto& entry : fs::directory_iterator("localization")) {
        if (entry.path().extension() != ".txt") continue;
        ++languages;
        const std::string name = "flag_" + entry.path().stem().string();
        const ui::SpriteInstance* sprite = sprites.GetSprite(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_TRUE(fs::is_regular_file(sprite->GetImageFile())) << name;
    }
    EXPECT_EQ(languages, 2);
    sprites.Clear();
    sprites.SetLoadOnDemand(false);
}

}  // namespace options_demo_data_test
