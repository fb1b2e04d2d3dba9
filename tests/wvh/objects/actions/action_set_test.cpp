// Action-set strings: the splitter, the item reading, and the actor's parser with its
// contexts, "*halt*" and detached runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/wvh/objects/actions/test_actions.h"
#include "wvh/objects/actions/action_list.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace action_set_test {

using actiontest::ActorFixture;
using actiontest::Journal;
using Names = std::vector<std::string>;

// Checks how the text of an action list turns into queued actions. The first two tests feed tables
// of strings to the two free functions that cut a list into items and an item into keyword and
// parameters. The rest give whole strings to AddActions and MakeDetachedSet on the actor hero,
// with x as the other actor to address. They run no frame, so the queues still show exactly what
// the parser put there and in what order.
TEST(SplitActionListTest, CutsAtSeparatorsOutsideBracketsAndQuotes) {
    struct Case {
        std::string text;
        Names items;
    };
    const std::vector<Case> cases = {
        {"a, b | c", {"a", "b", "c"}},
        {"go[x, y], b", {"go[x, y]", "b"}},
        {"say[\"hi, there\", 2], b", {"say[\"hi, there\", 2]", "b"}},
        {"[a, b], c", {"a", "b"}},  // the unmatched "]" ends the list
        {"[a, b]", {"a", "b"}},
        {"  a  ,  b  ", {"a", "b"}},
        {"a,,|b,", {"a", "b"}},
        {"if_then[x > 1, [a, b]], c", {"if_then[x > 1, [a, b]]", "c"}},
        {"", {}},
        {"   ", {}},
        {"] a, b", {}},
    };
    // One vector serves all cases and starts filled, so a case passes only if the splitter
    // replaces its contents, also for text that yields no items.
    Names items = {"left over"};
    for (const Case& c : cases) {
        wvh::SplitActionList(c.text, items);
        EXPECT_EQ(items, c.items) << c.text;
    }
}

TEST(SplitActionListTest, ItemsGiveKeywordAndParameterText) {
    struct Case {
        std::string item, keyword, params;
    };
    const std::vector<Case> cases = {
        {"wait", "wait", ""},
        {"go[x, y]", "go", "x, y"},
        {"if_then[a > 1, [b[2], c]]", "if_then", "a > 1, [b[2], c]"},
        {"say[\"a, b\"", "say", "\"a, b\""},  // no "]": to the end
        {"[odd[p]", "[odd", "p"},             // a leading bracket stays in the keyword
    };
    for (const Case& c : cases) {
        const wvh::ActionItem item = wvh::ParseActionItem(c.item);
        EXPECT_EQ(item.keyword, c.keyword) << c.item;
        EXPECT_EQ(item.params, c.params) << c.item;
    }
}

class AddActionsTest : public ::testing::Test, public ActorFixture {
protected:
    wvh::WVHActor& hero = Actor("hero");
    wvh::WVHActor& x = Actor("x");
};

TEST_F(AddActionsTest, HaltClearsOnlyAsTheFirstItemOfAContext) {
    hero.AddActions("t_hold[old]", nullptr, "test");
    x.AddActions("t_hold[x_old]", nullptr, "test");

    testsupport::LogCapture log;
    hero.AddActions("t_hold[a], *halt*", nullptr, "test");
    EXPECT_TRUE(log.Contains("*halt* special instruction must be the first item in the series of actions. Ignoring."));
    EXPECT_EQ(ActorFixture::QueueNames(hero), (Names{"old", "a"}));

    hero.AddActions("*HALT*, t_hold[b]", nullptr, "test");
    EXPECT_EQ(ActorFixture::QueueNames(hero), (Names{"b"}));

    // Being first counts per context: *halt* is the second item of this string but the first after
    // @x, so it clears x's queue and leaves hero's alone.
    hero.AddActions("@x, *halt*, t_hold[c]", nullptr, "test");
    EXPECT_EQ(ActorFixture::QueueNames(x), (Names{"c"}));
    EXPECT_EQ(ActorFixture::QueueNames(hero), (Names{"b"}));
}

TEST_F(AddActionsTest, ContextsAddressOtherActorsAndComeBack) {
    // Three sets come out of this string: a and b for hero, c for x, and d for hero again. The
    // result is the first action queued for the issuer.
    wvh::WVHAction* result = hero.AddActions("t_hold[a], t_hold[b], @x, t_hold[c], @this, t_hold[d]", nullptr, "test");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetParamText(), "a");
    EXPECT_EQ(ActorFixture::QueueNames(hero), (Names{"a", "b", "d"}));
    EXPECT_EQ(ActorFixture::ChainNames(result), (Names{"a", "b"}));  // d is a set of its own
    EXPECT_EQ(ActorFixture::QueueNames(x), (Names{"c"}));
    EXPECT_EQ(x.GetActionQueue().front()->GetOwner(), &x);

    // Every action went elsewhere: no result.
    EXPECT_EQ(hero.AddActions("@X, t_hold[e]", nullptr, "test"), nullptr);
    EXPECT_EQ(ActorFixture::QueueNames(x), (Names{"c", "e"}));
}

TEST_F(AddActionsTest, PercentContextPutsOneSetAtTheFront) {
    x.AddActions("t_hold[waiting]", nullptr, "test");
    // Both actions go ahead of the waiting one and keep their own order, c before d.
    hero.AddActions("%x, t_hold[c], t_hold[d]", nullptr, "test");
    EXPECT_EQ(ActorFixture::QueueNames(x), (Names{"c", "d", "waiting"}));
    EXPECT_EQ(ActorFixture::ChainNames(x.GetActionQueue().front().get()), (Names{"c", "d"}));
}

TEST_F(AddActionsTest, UnknownActorOrKeywordIsLoggedAndSkipped) {
    testsupport::LogCapture log;
    // The failed swap leaves the context at hero. The unknown keyword and the refused Init each
    // skip one item without breaking the set, so a is linked straight to c.
    wvh::WVHAction* result =
        hero.AddActions("@nobody, t_hold[a], t_nothing[b], t_refuse[no], t_hold[c]", nullptr, "test");
    EXPECT_TRUE(log.Contains("Actor context swap to nobody failed because the actor could not be found."));
    EXPECT_TRUE(log.Contains("unable to create object t_nothing"));
    EXPECT_EQ(ActorFixture::QueueNames(hero), (Names{"a", "c"}));
    EXPECT_EQ(ActorFixture::ChainNames(result), (Names{"a", "c"}));
}

TEST_F(AddActionsTest, DetachedRunReturnsTheIssuersChainOnly) {
    // Unlike AddActions, the detached run joins a and c into one chain across the change of
    // context. The caller owns the chain, so clearing it destroys the actions.
    wvh::WVHActionSet chain = hero.MakeDetachedSet("t_hold[a], @x, t_hold[b], @this, t_hold[c]", nullptr, "test");
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(ActorFixture::ChainNames(chain.front().get()), (Names{"a", "c"}));
    EXPECT_TRUE(hero.GetActionQueue().empty());
    EXPECT_TRUE(x.GetActionQueue().empty());
    EXPECT_EQ(Journal(), Names{});  // b was never made
    chain.clear();
    EXPECT_EQ(Journal(), (Names{"gone:a", "gone:c"}));
}

}  // namespace action_set_test
