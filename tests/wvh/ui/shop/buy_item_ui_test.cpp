// The buy-item popup over the real popup and UI managers in a running level: the upgrade's
// texts and picture, the buy button active exactly when the current profile's money covers
// the cost, the buy click calling the owner before the popup closes, and a popup shown
// without an upgrade.
#include <gtest/gtest.h>

#include <string>

#include "engine/text/localization/localized_numbers.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/wvh/ui/shop/shop_popups_fixture.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/wvh_level.h"
#include "wvh/ui/shop/wvh_upgrade_item_ui.h"

namespace {

using shoppopuptest::HandlerCalls;
using shoppopuptest::ShopPopupsTest;

// Drives WVHUpgradeItemUI against a panel written by the fixture, so the popup meets its widgets
// under the names listed in SetUp. A test normally hands it m_upgrade through SetItem, calls Show,
// runs one Frame, and then reads widgets back or fires their release event. The purse belongs to
// the current profile and the price to m_upgrade, so the money cases are built around the cost of
// 1500 set here. The last test leaves SetItem out to cover a popup with nothing to sell.
class BuyItemTest : public ShopPopupsTest {
protected:
    void SetUp() override {
        ShopPopupsTest::SetUp();
        std::string children;
        float y = 0.2f;
        // The widgets are stacked 0.08 apart from y = 0.2, so the sixth, btn_close, sits at 0.2 +
        // 5 * 0.08 = 0.6 and the 0.05-high boxes do not overlap.
        for (const char* name : {"item_name_txt", "item_desc_txt", "store_amount_container_txt", "upgrade_img",
                                 "buy_btn", "btn_close"}) {
            children += "{ Name = \"" + std::string(name) + "\", Pos = { 0.3, " + std::to_string(y) +
                        " }, Size = { 0.2, 0.05 } },\n";
            y += 0.08f;
        }
        WritePanel("upgrade_item", "upgrade_item", children);
        StartLevel();
        AddProfile("Ann", "face_1");
        m_upgrade.name = names::HashedName("FastShoes");
        m_upgrade.cost = 1500;
        m_upgrade.upgradeDesc = "fast_shoes_desc";
        m_upgrade.upgradeImage = "upgrade_fast_shoes";
    }

    // A missing widget gives a marker text instead of a null dereference, so the test fails on a
    // readable mismatch and does not crash.
    static std::string Text(const wvh::WVHPopup& popup, const std::string& name) {
        ui::UIWidget* widget = Widget(popup, name);
        return widget ? widget->GetText() : "<missing>";
    }

    // The popup is given the address of this member, which therefore has to outlive the popup; the
    // popups are locals of the tests, so it does.
    wvh::WVHUpgradeInfo m_upgrade;
};

TEST_F(BuyItemTest, TheBuyButtonIsActiveExactlyWhenTheMoneyCoversTheCost) {
    // The first three amounts bracket the cost of 1500, and equality must count as enough. The
    // zero comes after two active cases on the same popup object, so a button state left over from
    // an earlier opening would show up.
    const struct {
        int32_t money;
        bool active;
    } cases[] = {{1499, false}, {1500, true}, {1501, true}, {0, false}};
    wvh::WVHUpgradeItemUI popup(m_Level.get());
    popup.SetItem(&m_upgrade);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        // The money changes while the popup is closed, so each Show has to work the button's state
        // out again.
        List().GetCurrentProfile()->m_Money = c.money;
        popup.Show();
        Frame();
        ASSERT_TRUE(popup.IsOpen());
        ASSERT_NE(Widget(popup, "buy_btn"), nullptr);
        EXPECT_EQ(Widget(popup, "buy_btn")->IsActive(), c.active);
        popup.Hide();
        Frame();
    }
}

TEST_F(BuyItemTest, ShowsTheUpgradesNameDescriptionPriceAndPicture) {
    AddSprites({"upgrade_fast_shoes"});
    wvh::WVHUpgradeItemUI popup(m_Level.get());
    popup.SetItem(&m_upgrade);
    popup.Show();
    Frame();
    EXPECT_EQ(Text(popup, "item_name_txt"), "FastShoes");
    EXPECT_EQ(Text(popup, "item_desc_txt"), "fast_shoes_desc");
    // The expected price goes through the same localized formatter, so the check does not depend
    // on how the locale groups digits.
    EXPECT_EQ(Text(popup, "store_amount_container_txt"), util::FormatNumberLocalized(1500));
    EXPECT_EQ(Widget(popup, "upgrade_img")->GetSprite(0).GetName(), "upgrade_fast_shoes");
    // The popup pauses the level while it is open.
    EXPECT_TRUE(m_Level->IsPaused());
    popup.Hide();
    EXPECT_FALSE(m_Level->IsPaused());
}

TEST_F(BuyItemTest, BuyingCallsTheOwnerWhileOpenThenCloses) {
    List().GetCurrentProfile()->m_Money = 2000;
    wvh::WVHUpgradeItemUI popup(m_Level.get());
    HandlerCalls buys;
    // The recorder needs the popup to note, at the moment of the call, whether it was still open.
    buys.popup = &popup;
    popup.SetItem(&m_upgrade);
    popup.SetCallback(buys.Callback());
    popup.Show();
    Frame();
    ui::UIWidget* buy = Widget(popup, "buy_btn");
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(buy->FireEvent(ui::kEventLmbRelease));
    // The count is asserted because the lines below index calls[0].
    ASSERT_EQ(buys.calls.size(), 1u);
    EXPECT_EQ(buys.calls[0].eventId, ui::kEventLmbRelease);
    EXPECT_EQ(buys.calls[0].widget, buy);
    EXPECT_TRUE(buys.calls[0].popupOpen);
    // No Frame runs between the click and this check: the popup is already let go when FireEvent
    // returns.
    EXPECT_EQ(popup.GetPopup(), nullptr);
    // The popup spends nothing itself.
    EXPECT_EQ(List().GetCurrentProfile()->m_Money, 2000);
}

TEST_F(BuyItemTest, TheCloseButtonClosesWithoutBuying) {
    wvh::WVHUpgradeItemUI popup(m_Level.get());
    HandlerCalls buys;
    popup.SetItem(&m_upgrade);
    popup.SetCallback(buys.Callback());
    popup.Show();
    Frame();
    ASSERT_TRUE(Widget(popup, "btn_close")->FireEvent(ui::kEventLmbRelease));
    EXPECT_TRUE(buys.calls.empty());
    EXPECT_EQ(popup.GetPopup(), nullptr);
}

TEST_F(BuyItemTest, WithoutAnUpgradeThePanelOpensEmptyAndBindsNothing) {
    // The purse is well filled, so the missing buy handler can only be due to the missing upgrade
    // and not to a lack of money.
    List().GetCurrentProfile()->m_Money = 2000;
    wvh::WVHUpgradeItemUI popup(m_Level.get());
    popup.Show();
    Frame();
    EXPECT_TRUE(popup.IsOpen());
    EXPECT_EQ(Text(popup, "item_name_txt"), "");
    EXPECT_FALSE(Widget(popup, "buy_btn")->HasEventHandler(ui::kEventLmbRelease));
    // The close button is unbound as well, which is why the test has to end with Hide and not with
    // a click.
    EXPECT_FALSE(Widget(popup, "btn_close")->HasEventHandler(ui::kEventLmbRelease));
    popup.Hide();
}

}  // namespace
