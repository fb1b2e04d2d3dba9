// The level's tutorial tips: the hints gate, the missing-tip line, the shown-tips record of the
// profile, what the tip points at, its texts, and the closing of one tip by the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log/logger.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/level/hints/hint_fixture.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace hinttest {
namespace {

void Trigger(HintLevel& level, const std::string& tip, bool checkShown, wvh::WVHObj* target = nullptr,
             wvh::WVHObj* context = nullptr) {
    level.TriggerTipPopup(tip, checkShown, target, nullptr, nullptr, context);
}

bool WasTipShown(const std::string& tip) {
    const wvh::WVHProfile* profile = wvh::WVHSaveData::Instance().GetCurrentProfile();
    return profile && profile->IsTipShown(names::HashedName(tip).hash);
}

TEST_F(HintTest, TipsAndHintsStartWhileHintsAreOnOrTheModeForcesThem) {
    ASSERT_NE(Prop("Counter", 2, 2), nullptr);
    wvh::WVHObj* oven = Prop("Oven", 4, 2);
    ASSERT_NE(oven, nullptr);
    level->MakeTipPopup();
    enum Mode { kNoMode, kPlainMode, kForcingMode };
    struct Case {
        const char* what;
        bool withStore;
        bool hints;
        Mode mode;
        bool starts;
    };
    const Case cases[] = {
        {"hints on", true, true, kNoMode, true},
        {"hints off", true, false, kNoMode, false},
        {"hints on, plain mode", true, true, kPlainMode, true},
        {"hints off, plain mode", true, false, kPlainMode, false},
        {"hints off, mode forces hints", true, false, kForcingMode, true},
        {"no save store", false, false, kNoMode, false},
        {"no save store, mode forces hints", false, false, kForcingMode, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tip()->Close();
        calls.clear();
        store->SetHints(c.hints);
        save::GameRMS::SetInstance(c.withStore ? store.get() : nullptr);
        level->UseMode(c.mode == kNoMode ? nullptr : new HintMode(level.get(), c.mode == kForcingMode));
        const size_t hints = level->GetSequenceHints().size();

        Trigger(*level, "Welcome", false);
        level->ShowObjectHint(oven);
        EXPECT_EQ(Tip()->IsOpen(), c.starts);
        EXPECT_EQ(calls.size(), c.starts ? 2u : 0u);
        EXPECT_EQ(level->GetSequenceHints().size(), hints + (c.starts ? 1u : 0u));
    }
    save::GameRMS::SetInstance(store.get());
}

TEST_F(HintTest, AMissingTipIsLoggedAndNothingOpens) {
    level->MakeTipPopup();
    testsupport::LogCapture log;
    Trigger(*level, "Goodbye", true);
    EXPECT_TRUE(calls.empty());
    std::vector<std::string> lines;
    for (const auto& entry : log.Entries())
        if (entry.level == util::MSG_BADDATA) lines.push_back(entry.text);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Tip popup Goodbye does not exist!"), std::string::npos) << lines[0];
}

TEST_F(HintTest, ACheckedTipOpensOncePerProfileAndAnUncheckedOneEveryTime) {
    // Before the stage made the tip popup nothing shows, and the tip is not used up.
    Trigger(*level, "Welcome", true);
    EXPECT_FALSE(WasTipShown("Welcome"));

    level->MakeTipPopup();
    Trigger(*level, "welcome", true);  // names ignore case
    EXPECT_EQ(calls, (std::vector<std::string>{"Show tipbubble|TIP_TEXT|TIP_TITLE|none", "Open"}));
    EXPECT_TRUE(WasTipShown("Welcome"));

    Tip()->Close();
    calls.clear();
    Trigger(*level, "Welcome", true);
    EXPECT_TRUE(calls.empty()) << "shown before";
    Trigger(*level, "Welcome", false);
    EXPECT_EQ(calls.size(), 2u) << "not checked: opens again";

    // Another player has not seen it yet.
    Tip()->Close();
    calls.clear();
    AddProfile("Bea");
    EXPECT_FALSE(WasTipShown("Welcome"));
    Trigger(*level, "Welcome", true);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(WasTipShown("Welcome"));
}

TEST_F(HintTest, TheTipPointsAtTheTargetElseAtItsAttentionObject) {
    wvh::WVHObj* counter = Prop("Counter", 2, 2);
    wvh::WVHObj* oven = Prop("Oven", 4, 2);
    wvh::WVHObj* heroine = Make("ACTOR", "Heroine", 3, 3);
    ASSERT_TRUE(counter && oven && heroine);
    level->MakeTipPopup();
    struct Case {
        const char* tip;
        wvh::WVHObj* target;
        wvh::WVHObj* context;
        wvh::WVHObj* attention;
    };
    const Case cases[] = {
        {"Welcome", nullptr, nullptr, counter},  // AttentionObj "Counter"
        {"Welcome", oven, nullptr, oven},        // a target replaces it
        {"AboutMe", nullptr, nullptr, nullptr},  // "me" without a context
        {"AboutMe", nullptr, heroine, heroine},
        {"AboutMe", oven, heroine, oven},
        {"Refill", nullptr, oven, nullptr},      // a prop that is no refillable pickup
        {"Refill", nullptr, heroine, nullptr},   // an actor without a current action
        {"Styled", nullptr, heroine, nullptr},   // no AttentionObj
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.tip) + " target " + (c.target ? c.target->GetDataName() : "none") +
                                 " context " + (c.context ? c.context->GetDataName() : "none");
        Trigger(*level, c.tip, false, c.target, c.context);
        EXPECT_TRUE(Tip()->IsOpen()) << what;
        EXPECT_EQ(Tip()->GetAttentionObject(), c.attention) << what;
    }
    // Placed next to what it points at, with the first text box width, the screen dimmed; the
    // style is the tip's, "tipbubble" by default.
    EXPECT_EQ(Tip()->position.x, 0.0f);
    EXPECT_EQ(Tip()->position.y, 0.0f);
    EXPECT_FLOAT_EQ(Tip()->textWidth, 0.25f);
    EXPECT_FALSE(Tip()->noDarkening);
    EXPECT_EQ(calls.back(), "Open");
    EXPECT_EQ(calls[calls.size() - 2], "Show dialog|TIP_TEXT||none");
}

TEST_F(HintTest, TextsComeFromTheStringTableOrAreTheKeysThemselves) {
    UseTexts({{"TIP_TITLE", "Welcome to the shop"}, {"OTHER", "unused"}});
    level->MakeTipPopup();
    Trigger(*level, "AboutMe", false);
    EXPECT_EQ(calls.front(), "Show tipbubble|TIP_TEXT|Welcome to the shop|none");
}

// What the tips call back when they close: the user data and the closing event.
std::vector<std::pair<void*, int32_t>> g_closed;

bool OnTipClosed(void* userData, int32_t eventId, ui::UIWidget*) {
    g_closed.emplace_back(userData, eventId);
    return true;
}

TEST_F(HintTest, ASecondTipClosesTheFirstAndEachCallsBackWithItsUserData) {
    g_closed.clear();
    level->MakeTipPopup();
    int first = 1;
    int second = 2;
    level->TriggerTipPopup("AboutMe", false, nullptr, &first, &OnTipClosed, nullptr);
    level->TriggerTipPopup("Styled", false, nullptr, &second, &OnTipClosed, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"Show tipbubble|TIP_TEXT|TIP_TITLE|none", "Open", "Close",
                                               "Show dialog|TIP_TEXT||none", "Open"}));
    EXPECT_EQ(g_closed, (std::vector<std::pair<void*, int32_t>>{{&first, 14}}));

    // The script's end_tip closes the open tip; once closed, neither end_tip nor a popup
    // opening closes anything again.
    level->EndTip();
    EXPECT_FALSE(Tip()->IsOpen());
    EXPECT_EQ(g_closed, (std::vector<std::pair<void*, int32_t>>{{&first, 14}, {&second, 14}}));
    level->EndTip();
    level->CloseTipPopup();
    EXPECT_EQ(g_closed.size(), 2u);
    EXPECT_EQ(calls.back(), "Close");
    EXPECT_EQ(calls.size(), 6u);
}

}  // namespace
}  // namespace hinttest
