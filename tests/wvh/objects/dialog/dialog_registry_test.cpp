// The keywords of dialogs, bubbles, tips and the HUD in the action registry: the class each
// creates with its fixed settings, the parameter descriptors, and the game's hook replacing
// "dialog" for every later creation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/wvh/stand_in_level.h"
#include "wvh/data/wvh_config.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actions/wvh_bubble_actions.h"
#include "wvh/objects/actions/wvh_dialog_actions.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace dialog_registry_test {

using Names = std::vector<std::string>;

class DialogRegistryTest : public ::testing::Test {
protected:
    std::unique_ptr<wvh::WVHAction> Make(const std::string& keyword) {
        // An empty parameter text and no issuing prop are enough here, since these tests look only
        // at the class, its fixed settings and its descriptors.
        return wvh::WVHAction::CreateFromName(keyword, &actor, "", nullptr);
    }
    // Declared before the actor, which is built with its address, so the level is constructed
    // first and destroyed last.
    testsupport::StandInLevel level;
    wvh::WVHActor actor{&level};
};

// Gives null both for an action of another class and for no action at all, so one check against
// null covers a keyword that is unknown and one that creates the wrong class.
template <typename T>
const T* As(const std::unique_ptr<wvh::WVHAction>& action) {
    return dynamic_cast<const T*>(action.get());
}

TEST_F(DialogRegistryTest, KeywordsCreateTheirClassesWithTheirSettings) {
    struct DialogCase {
        const char* keyword;
        const char* placement;
    };
    // "DialogRT" is written with mixed capitals on purpose of the check: a keyword has to be found
    // whatever its capitals.
    for (const DialogCase& c : {DialogCase{"dialog", "T"}, DialogCase{"dialogl", "L"}, DialogCase{"dialoglt", "TL"},
                                DialogCase{"DialogRT", "TR"}, DialogCase{"dialogr", "R"}}) {
        SCOPED_TRACE(c.keyword);
        auto action = Make(c.keyword);
        // This has to be an ASSERT, because the next line dereferences the result of the same
        // cast.
        ASSERT_NE(As<wvh::WVHDialog>(action), nullptr);
        EXPECT_EQ(As<wvh::WVHDialog>(action)->GetPlacement(), c.placement);
    }
    for (const char* keyword : {"emote", "emote_noheart"}) {
        auto action = Make(keyword);
        ASSERT_NE(As<wvh::WVHEmote>(action), nullptr) << keyword;
        // Both keywords share one class and differ only in this setting, which must be true for
        // "emote_noheart" and false for "emote".
        EXPECT_EQ(As<wvh::WVHEmote>(action)->HidesHearts(), std::string(keyword) == "emote_noheart");
    }
    for (const char* keyword : {"prop_alert", "alert", "prop_stop_alert", "stop_alert"}) {
        auto action = Make(keyword);
        ASSERT_NE(As<wvh::WVHAlert>(action), nullptr) << keyword;
        // The expected value is derived from the keyword: "prop_stop_alert" contains "stop" and
        // must not be a start, while "prop_alert" does not contain it and must be one.
        EXPECT_EQ(As<wvh::WVHAlert>(action)->IsStart(), std::string(keyword).find("stop") == std::string::npos);
    }
    // The action is a temporary that is deleted at the end of the check, so the cast pointer may
    // only be compared with null here and must not be kept.
    EXPECT_NE(As<wvh::WVHDialogImg>(Make("dialog_img")), nullptr);
    EXPECT_NE(As<wvh::WVHDialogBranch>(Make("branch_dialog")), nullptr);
    EXPECT_NE(As<wvh::WVHStopDialog>(Make("end_dialog")), nullptr);
    EXPECT_NE(As<wvh::WVHEmoteStop>(Make("emote_end")), nullptr);
    EXPECT_NE(As<wvh::WVHDoFloater>(Make("floater")), nullptr);
    EXPECT_NE(As<wvh::WVHTriggerTip>(Make("trigger_tip")), nullptr);
    EXPECT_NE(As<wvh::WVHEndTip>(Make("end_tip")), nullptr);
    EXPECT_NE(As<wvh::WVHSetAttention>(Make("set_attention")), nullptr);
    EXPECT_NE(As<wvh::WVHShowGamescreenUI>(Make("force_show_gamescreen_ui")), nullptr);
}

// The three speech-bubble classes hold the actor in place; a floating text is no behaviour of
// the actor's own.
TEST_F(DialogRegistryTest, OnlyDialogsWaitInPlaceAndOnlyTheFloaterIsNoBehaviour) {
    const Names keywords{"force_show_gamescreen_ui",
                         "set_attention",
                         "emote",
                         "emote_noheart",
                         "emote_end",
                         "dialog",
                         "dialog_img",
                         "dialogl",
                         "dialoglt",
                         "dialogrt",
                         "dialogr",
                         "branch_dialog",
                         "trigger_tip",
                         "end_tip",
                         "end_dialog",
                         "prop_alert",
                         "prop_stop_alert",
                         "alert",
                         "stop_alert",
                         "floater"};
    // Both lists are filled in the order of the keywords above, so the expected lists must keep
    // that order too. Comparing whole lists also catches a keyword that has the property but
    // should not.
    Names waiting, notBehaviour;
    for (const std::string& keyword : keywords) {
        auto action = Make(keyword);
        ASSERT_NE(action, nullptr) << keyword;
        if (action->WaitsInPlace()) waiting.push_back(keyword);
        if (!action->IsBehaviour()) notBehaviour.push_back(keyword);
    }
    EXPECT_EQ(waiting, (Names{"dialog", "dialog_img", "dialogl", "dialoglt", "dialogrt", "dialogr", "branch_dialog"}));
    EXPECT_EQ(notBehaviour, (Names{"floater"}));
}

// "label|type|optional|default", the default as the type keeps it.
Names Described(wvh::WVHAction& action) {
    // Turns each descriptor into one line that can be compared. An optional time with a default of
    // -1 becomes "Timeout|time|1|-1", and a required text without a default ends in "|0|" with
    // nothing after it.
    action.DescribeParams();
    action.DescribeParams();  // the second call starts from an empty list
    Names lines;
    for (const wvh::WVHActionParam& param : action.GetParams()) {
        std::ostringstream line;
        line << param.label << "|" << param.type << "|" << int(param.optional) << "|";
        // A time keeps its default as a number of seconds and the other types keep theirs as text,
        // so the field to print depends on the type.
        if (param.type == "time")
            line << param.defaultSeconds;
        else
            line << param.defaultText;
        // Checked here rather than printed, since the value has to be 0 for the parameters of
        // every keyword in the table.
        EXPECT_EQ(param.trailing, 0);
        lines.push_back(line.str());
    }
    return lines;
}

TEST_F(DialogRegistryTest, ParameterDescriptors) {
    struct Case {
        const char* keyword;
        Names params;
    };
    // Shared by "dialog" and "dialogr": the described default position is "T" for both, although
    // "dialogr" creates its action with the placement "R".
    const Names dialog{"Dialog text|loc_string|0|", "Dialog style|string|1|dialog",
                       "Timeout (-1 to wait for click)|time|1|-1", "Position (R,L,TL,TR,T)|string|1|T"};
    const Case cases[] = {
        {"dialog", dialog},
        {"dialogr", dialog},
        {"dialog_img",
         {"Image to show|sprite|0|", "Dialog text|loc_string|0|", "Dialog style|string|1|dialog",
          "Timeout (-1 to wait for click)|time|1|-1"}},
        {"branch_dialog", {"Dialog text|loc_string|0|", "Dialog style|string|1|dialog"}},
        {"emote_noheart", {"Timeout|time|1|-1"}},
        {"trigger_tip", {"Tip name|string|0|"}},
        {"set_attention", {"Object (blank to stop)|prop|1|"}},
        {"floater", {}},
        {"alert", {}},
        {"end_dialog", {}},
    };
    for (const Case& c : cases) {
        auto action = Make(c.keyword);
        ASSERT_NE(action, nullptr) << c.keyword;
        EXPECT_EQ(Described(*action), c.params) << c.keyword;
    }
}

// The game registers its own "dialog" through the registration hook; every "dialog" made
// from then on is the game's, and the other speech-bubble keywords stay the framework's.
class GameDialog : public wvh::WVHDialog {
public:
    // Takes only the owner and fixes the placement to "T", the one the framework's own "dialog"
    // has.
    explicit GameDialog(wvh::WVHActor* owner) : WVHDialog(owner, "T") {}
};

class DialogHookConfig : public wvh::WVHConfig {
public:
    void RegisterActions() override { wvh::WVHAction::Register("dialog", &wvh::MakeAction<GameDialog>); }
};

// Runs inside the child process of the death test and returns the number of failed checks, which
// becomes the exit code; 0 means that every check held.
int GameDialogReplacesTheFrameworks() {
    DialogHookConfig config;
    // Installed before the first action is created, so that the hook's registration already counts
    // for the creations below.
    wvh::WVHConfig::SetInstance(&config);
    testsupport::StandInLevel level;
    wvh::WVHActor actor(&level);
    int failures = 0;
    for (const char* keyword : {"dialog", "DIALOG"}) {
        auto action = wvh::WVHAction::CreateFromName(keyword, &actor, "HELLO", nullptr);
        if (!dynamic_cast<GameDialog*>(action.get())) ++failures;
    }
    auto left = wvh::WVHAction::CreateFromName("dialogl", &actor, "HELLO", nullptr);
    // GameDialog is itself a WVHDialog, so the first cast alone could not tell them apart; the
    // second makes sure that "dialogl" was not replaced along with "dialog".
    if (!dynamic_cast<wvh::WVHDialog*>(left.get()) || dynamic_cast<GameDialog*>(left.get())) ++failures;
    // The config is a local object, so the global pointer to it has to be taken back before the
    // function returns.
    wvh::WVHConfig::SetInstance(nullptr);
    return failures;
}

TEST(DialogRegistryDeathTest, GamesDialogReplacesTheFrameworksForLaterCreations) {
    // The "threadsafe" style starts the test binary anew for the child, so the check does not
    // inherit a registry that earlier tests have used. The replaced "dialog" stays in that child
    // as well and cannot reach the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(GameDialogReplacesTheFrameworks()), ::testing::ExitedWithCode(0), "");
}

}  // namespace dialog_registry_test
