// The actor-action registry: lookup by case-insensitive keyword, keep and replace, and
// what creation answers for missing owners, unknown keywords and refused parameters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/log/logger.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/objects/actions/test_actions.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/data/wvh_config.h"
#include "wvh/objects/actions/wvh_action_factory.h"

namespace action_factory_test {

using actiontest::ActorFixture;

// Two descriptor records, to see DescribeParams start from an empty list.
class DescribedAction : public wvh::WVHAction {
public:
    using WVHAction::WVHAction;
    void DescribeParams() override {
        WVHAction::DescribeParams();
        m_Params.push_back({"Score to add", "integer", 0, "", 0, 0.0f, 0});
        m_Params.push_back({"Silver?", "boolean", 0, "", 0, 0.0f, 0});
    }
};

std::unique_ptr<wvh::WVHAction> MakeDescribed(wvh::WVHActor* owner) {
    return std::make_unique<DescribedAction>(owner);
}
std::unique_ptr<wvh::WVHAction> MakePlain(wvh::WVHActor* owner) { return std::make_unique<wvh::WVHAction>(owner); }

class ActionFactoryTest : public ::testing::Test, public ActorFixture {
protected:
    wvh::WVHActor& hero = Actor("hero");
};

TEST_F(ActionFactoryTest, KeywordsMatchWhateverTheirCapitals) {
    for (const char* written : {"t_hold", "T_HOLD", "T_Hold"}) {
        std::unique_ptr<wvh::WVHAction> action = wvh::WVHAction::CreateFromName(written, &hero, "p", nullptr);
        ASSERT_NE(action, nullptr) << written;
        EXPECT_NE(dynamic_cast<actiontest::JournalAction*>(action.get()), nullptr);
        EXPECT_EQ(action->GetKeyword().name, written);  // the text as written
        EXPECT_EQ(action->GetKeyword(), names::HashedName("t_hold"));
        EXPECT_EQ(action->GetOwner(), &hero);
        EXPECT_EQ(action->GetParamText(), "p");
    }
    EXPECT_TRUE(wvh::WVHAction::IsRegistered("T_INSTANT"));
    EXPECT_FALSE(wvh::WVHAction::IsRegistered("t_never"));
}

TEST_F(ActionFactoryTest, FrameworkRegistrationKeepsAndRegisterReplaces) {
    wvh::WVHActionFactory& factory = wvh::WVHActionFactory::Instance();
    factory.Register("t_swap", &MakePlain);
    factory.Register("t_swap", &MakeDescribed);  // keep: the first creator stays
    auto kept = wvh::WVHAction::CreateFromName("t_swap", &hero, "", nullptr);
    EXPECT_EQ(dynamic_cast<DescribedAction*>(kept.get()), nullptr);

    wvh::WVHAction::Register("T_Swap", &MakeDescribed);  // the game's register replaces
    auto replaced = wvh::WVHAction::CreateFromName("t_swap", &hero, "", nullptr);
    ASSERT_NE(dynamic_cast<DescribedAction*>(replaced.get()), nullptr);
    replaced->DescribeParams();
    replaced->DescribeParams();
    EXPECT_EQ(replaced->GetParams().size(), 2u);
    wvh::WVHAction::Register("t_swap", &MakePlain);
}

TEST_F(ActionFactoryTest, FailedCreationsAnswerNone) {
    testsupport::LogCapture log;
    EXPECT_EQ(wvh::WVHAction::CreateFromName("t_hold", nullptr, "", nullptr), nullptr);
    EXPECT_TRUE(log.Entries().empty());  // no owner: silently

    EXPECT_EQ(wvh::WVHAction::CreateFromName("t_refuse", &hero, "no", nullptr), nullptr);
    EXPECT_TRUE(log.Entries().empty());  // the action's own Init speaks, not the factory
    EXPECT_NE(wvh::WVHAction::CreateFromName("t_refuse", &hero, "yes", nullptr), nullptr);

    EXPECT_EQ(wvh::WVHAction::CreateFromName("", &hero, "", nullptr), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, util::MSG_BADDATA);
    // Nothing follows the fixed text but the blanks before the log's level tag.
    const std::string& text = log.Entries()[0].text;
    const std::string fixed = "unable to create object ";
    const size_t at = text.find(fixed);
    ASSERT_NE(at, std::string::npos) << text;
    const size_t next = text.find_first_not_of(" \r\n", at + fixed.size());
    EXPECT_TRUE(next == std::string::npos || text[next] == '[') << text;
}

// The game's registration hook runs once, on the first use of the registry, before the first
// lookup answers. The registry is process-wide and other tests build it early, so this runs
// in a fresh process of its own.
class HookedConfig : public wvh::WVHConfig {
public:
    void RegisterActions() override {
        ++calls;
        wvh::WVHAction::Register("t_from_game", &MakeDescribed);
    }
    int calls = 0;
};

int FirstLookupSeesTheGamesKeywords() {
    HookedConfig config;
    wvh::WVHConfig::SetInstance(&config);
    const bool seen = wvh::WVHAction::IsRegistered("t_from_game");
    wvh::WVHActionFactory::Instance();
    wvh::WVHAction::IsRegistered("t_instant");
    wvh::WVHConfig::SetInstance(nullptr);
    return seen && config.calls == 1 ? 0 : 1;
}

TEST(ActionFactoryDeathTest, RegisterActionsHookRunsOnceBeforeTheFirstLookup) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(FirstLookupSeesTheGamesKeywords()), ::testing::ExitedWithCode(0), "");
}

}  // namespace action_factory_test
