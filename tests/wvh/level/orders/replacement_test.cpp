// Ordered items after the player's choices: the order-item map, combinations rebuilt from
// their replaced ingredients, and the recipe look-up behind it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/wvh/level/orders/order_fixture.h"

namespace ordertest {
namespace {

using Names = std::vector<std::string>;

const char* const kNoCombo =
    "Autoform items have been replaced by prop menu; but no new autoform is available with the new selected "
    "props. The order is not fulfillable!";

TEST_F(OrderTest, FindAutoformResultMatchesTheWholeRecipeInOrder) {
    struct Case {
        Names ingredients;
        const char* result;  // null: none
    };
    const Case cases[] = {
        {{"coffee", "milk"}, "latte"},  // latte_twin has the same recipe but comes later
        {{"COFFEE", "Milk"}, "latte"},
        {{"coffee", "cream"}, "coffee_cream"},
        {{"latte", "sugar"}, "sweet_latte"},
        {{"milk", "coffee"}, nullptr},
        {{"coffee"}, nullptr},
        {{"coffee", "milk", "sugar"}, nullptr},
        {{}, nullptr},
    };
    for (const Case& c : cases) {
        const wvh::WVHItemInfo* found = controller.FindAutoformResult(c.ingredients);
        if (!c.result) {
            EXPECT_EQ(found, nullptr) << (c.ingredients.empty() ? "(empty)" : c.ingredients[0]);
            continue;
        }
        ASSERT_NE(found, nullptr) << c.result;
        EXPECT_EQ(found->name.name, c.result);
    }
}

TEST_F(OrderTest, ReplacementFollowsTheOrderItemMapAndRebuildsCombinations) {
    using Swap = std::pair<const char*, const char*>;
    struct Case {
        std::vector<Swap> swaps;
        const char* item;
        const char* expected;
        const char* combo;  // the "New combo: " line when the combination is lost, else null
    };
    const Case cases[] = {
        {{}, "tea", "tea", nullptr},
        {{}, "ghost", "ghost", nullptr},
        {{}, "latte", "latte", nullptr},
        // An unreplaced combination finds the first item with its recipe.
        {{}, "latte_twin", "latte", nullptr},
        {{{"tea", "soup"}}, "TEA", "soup", nullptr},
        {{{"milk", "cream"}}, "milk", "cream", nullptr},
        {{{"milk", "cream"}}, "latte", "coffee_cream", nullptr},
        // Through a combination made of a combination.
        {{{"milk", "cream"}}, "sweet_latte", "sweet_coffee_cream", nullptr},
        {{{"coffee", "cocoa"}}, "latte", "latte", "New combo: cocoa, milk"},
        {{{"coffee", "cocoa"}, {"milk", "cream"}}, "latte", "latte", "New combo: cocoa, cream"},
        // A combination mapped itself is not rebuilt.
        {{{"latte", "tea"}, {"milk", "cream"}}, "latte", "tea", nullptr},
    };
    for (const Case& c : cases) {
        OrderController fresh(&level);
        for (const Swap& swap : c.swaps) fresh.RecordGrantedItemSwap(names::HashedName(swap.first), names::HashedName(swap.second));
        testsupport::LogCapture log;
        EXPECT_EQ(fresh.GetReplacementOrderItem(c.item), c.expected) << c.item;
        const Names expectedErrors = c.combo ? Names{kNoCombo, c.combo} : Names{};
        EXPECT_EQ(DataErrors(log), expectedErrors) << c.item;
    }
}

}  // namespace
}  // namespace ordertest
