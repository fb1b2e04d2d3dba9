// The shop page before the day over a running level: the customer forecast of the menu
// variant (shares rounded down, slots only for kinds with an icon, counters of the chosen
// menu products each kind likes), the money, the tags over the objects a purchasable upgrade
// changes (grey through "desaturate" when the player cannot afford it) and the menu markers
// over the prop-menu slots, the region's chapter picture, the play and customer buttons, and
// the HUD panel hidden while the page is open.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/shaders/shader.h"
#include "engine/text/localization/localized_numbers.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/wvh/ui/shop/shop_fixture.h"
#include "wvh/data/service_tables.h"
#include "wvh/ui/hud/wvh_game_ui.h"

namespace upgrade_ui_test {

using Tag = wvh::WVHUpgradeUI::Tag;

// What the page's play button called back.
struct Owner {
    std::vector<std::pair<int32_t, ui::UIWidget*>> calls;
    static bool Record(void* data, int32_t eventId, ui::UIWidget* widget) {
        static_cast<Owner*>(data)->calls.emplace_back(eventId, widget);
        return true;
    }
    wvh::WVHPopupCallback Callback() { return {this, &Owner::Record}; }
};

// A shader package that notes how many draws the renderer had when it began and ended.
class DrawCountingShader : public graphics::Shader {
public:
    DrawCountingShader(const testsupport::RecordingGraphics* graphics, std::shared_ptr<std::vector<std::string>> log)
        : m_graphics(graphics), m_log(std::move(log)) {}
    bool IsValid() const override { return true; }
    bool SetParameter(const std::string&, int32_t) override { return true; }
    bool SetParameter(const std::string&, const math::Vec4&) override { return true; }
    bool SetParameter(const std::string&, const math::Vec2&) override { return true; }
    bool SetParameter(const std::string&, float) override { return true; }
    void Begin() override { m_log->push_back("Begin@" + std::to_string(m_graphics->Draws().size())); }
    void End() override { m_log->push_back("End@" + std::to_string(m_graphics->Draws().size())); }
    std::unique_ptr<graphics::Shader> Clone() const override { return std::make_unique<DrawCountingShader>(m_graphics, m_log); }

private:
    const testsupport::RecordingGraphics* m_graphics;
    std::shared_ptr<std::vector<std::string>> m_log;
};

class UpgradeUiTest : public shoptest::ShopTest {
protected:
    void OpenMenuShop() {
        Hud().ShowPropMenuShop(m_Owner.Callback());
        Frame();
        ASSERT_TRUE(Shop().IsOpen());
    }
    void OpenUpgradeShop() {
        Hud().ShowUpgradeShop(m_Owner.Callback());
        Frame();
        ASSERT_TRUE(Shop().IsOpen());
    }
    // The level's drawing of the popups' backgrounds, with the level's camera.
    void Draw() { Hud().RenderPopupBackgrounds(m_Level->GetCameraPos(), m_Level->GetZoom()); }
    std::vector<std::string> TagNames() {
        std::vector<std::string> names;
        for (const Tag& tag : Hud().GetUpgradeShop()->GetTags()) names.push_back(tag.name);
        return names;
    }
    std::vector<std::string> Percents() {
        std::vector<std::string> texts;
        for (int i = 1; i <= kSlots; ++i)
            texts.push_back(Text(Shop(), "customer" + std::to_string(i) + "_percent_forecast"));
        return texts;
    }
    std::vector<std::string> Counters() {
        std::vector<std::string> texts;
        for (int i = 1; i <= kSlots; ++i)
            texts.push_back(Text(Shop(), "customer" + std::to_string(i) + "_menu_item_counter"));
        return texts;
    }
    // Upgrades offered at stage 3: the counters and the poster (100), the oven by name though
    // its ReplaceProp names the counters (200), the big counter that comes in new (50); one
    // bought and one of a later stage tag nothing.
    void LoadUpgrades() {
        Load<wvh::WVHUpgradeData>(
            "Upgrades = {\n"
            "  { Name = 'Counters', AvailableFromIndex = 1, AvailableUntilIndex = 5, Cost = 100,"
            " ReplaceProp = 'Counter[BigCounter]', ReplaceDeco = 'Poster[Lamp]' },\n"
            "  { Name = 'Oven', AvailableFromIndex = 3, AvailableUntilIndex = 3, Cost = 200,"
            " ShowTagObjects = 'Oven', ReplaceProp = 'Counter[Oven]' },\n"
            "  { Name = 'Extra', AvailableFromIndex = 1, AvailableUntilIndex = 5, Cost = 50,"
            " ReplaceProp = 'new[BigCounter]' },\n"
            "  { Name = 'Bought', AvailableFromIndex = 1, AvailableUntilIndex = 5, Cost = 10,"
            " ShowTagObjects = 'Counter' },\n"
            "  { Name = 'Later', AvailableFromIndex = 4, AvailableUntilIndex = 5, Cost = 10,"
            " ShowTagObjects = 'Oven' },\n"
            "}\n");
        Profile().AddUpgrade("Bought");
    }
    const wvh::WVHUpgradeInfo& Upgrade(const char* name) { return *wvh::WVHUpgradeData::Instance().FindByName(name); }

    Owner m_Owner;
};

TEST_F(UpgradeUiTest, ForecastSharesAreRoundedDownAndAZeroSumShowsNothing) {
    const struct {
        int32_t weight;
        int32_t sum;
        int32_t share;
    } cases[] = {{1, 3, 33}, {2, 3, 66}, {1, 1, 100}, {7, 100, 7}, {3, 10, 30},
                 {0, 0, 0},  {5, 0, 0},  {1, -2, 0},  {0, 4, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(wvh::WVHUpgradeUI::ForecastShare(c.weight, c.sum), c.share) << c.weight << " of " << c.sum;
}

TEST_F(UpgradeUiTest, TheMenuVariantShowsTheStagesCustomersWithTheirSharesAndHidesTheHud) {
    m_Stage.customers.Parse("Ann[1], Bob[1], Dee[1]");
    Profile().m_Money = 12345;
    ASSERT_TRUE(Hud().GetPanel()->IsVisible());
    OpenMenuShop();

    EXPECT_EQ(Percents(), (std::vector<std::string>{"33%", "33%", "33%"}));
    const char* icons[] = {"cust_ann", "cust_bob", "cust_dee"};
    for (int i = 1; i <= kSlots; ++i) {
        EXPECT_TRUE(Visible(Shop(), "customer" + std::to_string(i))) << i;
        EXPECT_EQ(Image(Shop(), "customer" + std::to_string(i) + "_icon"), icons[i - 1]) << i;
    }
    EXPECT_EQ(Text(Shop(), "level_name_txt"), "s1");
    EXPECT_EQ(Text(Shop(), "shopping_money_txt"), "$" + util::FormatNumberLocalized(12345));
    EXPECT_NE(util::FormatNumberLocalized(12345), "12345") << "the money is grouped";
    EXPECT_FALSE(Hud().GetPanel()->IsVisible());
    // The forecast, not the region's picture.
    EXPECT_TRUE(Visible(Shop(), "customer_bg"));
    EXPECT_FALSE(Visible(Shop(), "chapters"));
    EXPECT_FALSE(Visible(Shop(), "upgrade_screen_bg"));

    // From the first frame on the money reads the number alone.
    Draw();
    EXPECT_EQ(Text(Shop(), "shopping_money_txt"), util::FormatNumberLocalized(12345));
    Profile().m_Money = 700;
    Draw();
    EXPECT_EQ(Text(Shop(), "shopping_money_txt"), "700");

    // A customer or the forecast's background opens the prop menu; play calls the mode back.
    ASSERT_TRUE(Widget(Shop(), "customer2")->FireEvent(ui::kEventLmbRelease));
    ASSERT_TRUE(Widget(Shop(), "customer_bg")->FireEvent(ui::kEventLmbRelease));
    EXPECT_EQ(PropMenu().shows, 2);
    EXPECT_TRUE(m_Owner.calls.empty());
    ui::UIWidget* play = Widget(Shop(), "btn_play");
    ASSERT_TRUE(play->FireEvent(ui::kEventLmbRelease));
    ASSERT_EQ(m_Owner.calls.size(), 1u);
    EXPECT_EQ(m_Owner.calls[0].first, ui::kEventLmbRelease);
    EXPECT_EQ(m_Owner.calls[0].second, play);
    EXPECT_TRUE(Shop().IsOpen()) << "the mode closes the page";

    Shop().Hide();
    EXPECT_TRUE(Hud().GetPanel()->IsVisible());
    EXPECT_TRUE(Shop().GetTags().empty());
    Frame();
    EXPECT_FALSE(Shop().IsOpen());
}

TEST_F(UpgradeUiTest, KindsWithoutIconWeighInButTakeNoSlotAndCountersFollowTheSlots) {
    // Cid has no icon, Zed is not in the table, the second Ann finds no slot: the sum is
    // 2 + 1 + 3 + 2 + 2 = 10.
    m_Stage.customers.Parse("Cid[2], Ann[1], Zed[9], Bob[3], Dee[2], Ann[2]");
    Profile().SetMenuChoice(3, "CakeStand");
    Profile().SetMenuChoice(7, "SconeTray");
    Profile().SetMenuChoice(9, "TeaPot");  // no PropMenu entry: not a choice of this stage
    OpenMenuShop();

    EXPECT_EQ(Percents(), (std::vector<std::string>{"10%", "30%", "20%"}));
    EXPECT_EQ(Image(Shop(), "customer1_icon"), "cust_ann");
    EXPECT_EQ(Image(Shop(), "customer2_icon"), "cust_bob");
    EXPECT_EQ(Image(Shop(), "customer3_icon"), "cust_dee");
    ASSERT_EQ(Shop().GetShownCustomers().size(), 4u);
    // Ann likes the chosen cake stand's cake; nobody likes scones.
    EXPECT_EQ(Counters(), (std::vector<std::string>{"1", "0", "0"}));

    Profile().SetMenuChoice(3, "TeaPot");
    Shop().RefreshMenuCounters();
    EXPECT_EQ(Counters(), (std::vector<std::string>{"0", "1", "0"}));
}

TEST_F(UpgradeUiTest, ZeroWeightsShowNoShareAndSlotsBeyondTheListStayHidden) {
    m_Stage.customers.Parse("Ann[0], Bob");
    OpenMenuShop();
    EXPECT_EQ(Text(Shop(), "customer1_percent_forecast"), "0%");
    EXPECT_EQ(Text(Shop(), "customer2_percent_forecast"), "0%");
    EXPECT_TRUE(Visible(Shop(), "customer2"));
    EXPECT_FALSE(Visible(Shop(), "customer3"));
}

TEST_F(UpgradeUiTest, TheUpgradeVariantShowsTheRegionsChapterAndTagsWhatUpgradesChange) {
    LoadUpgrades();
    m_Level->SetCamera(math::Vec2(0.1f, 0.05f), 2.0f);
    wvh::WVHProp* counter1 = AddProp("Counter", 1, 1);
    wvh::WVHProp* counter2 = AddProp("Counter", 2, 1);
    wvh::WVHProp* oven = AddProp("Oven", 3, 1);
    AddProp("SoupPot", 4, 1);
    wvh::WVHDeco* poster = AddDeco("Poster", 5, 1);
    wvh::WVHProp* big = AddProp("BigCounter", 6, 1);
    OpenUpgradeShop();

    EXPECT_FALSE(Visible(Shop(), "customer_bg"));
    EXPECT_TRUE(Visible(Shop(), "chapters"));
    EXPECT_TRUE(Visible(Shop(), "Town"));
    EXPECT_FALSE(Visible(Shop(), "Harbour"));
    EXPECT_TRUE(Visible(Shop(), "upgrade_screen_bg"));
    EXPECT_FALSE(Shop().AreTagsBuilt());
    EXPECT_TRUE(Shop().GetTags().empty());

    Draw();
    ASSERT_TRUE(Shop().AreTagsBuilt());
    EXPECT_EQ(TagNames(), (std::vector<std::string>{"Counter", "Counter", "Poster", "Oven", "BigCounter"}));
    const std::vector<Tag>& tags = Shop().GetTags();
    const int32_t costs[] = {100, 100, 100, 200, 50};
    for (size_t i = 0; i < tags.size(); ++i) {
        EXPECT_EQ(tags[i].cost, costs[i]) << i;
        EXPECT_EQ(tags[i].nameId, names::HashedNameKey(tags[i].name)) << i;
        EXPECT_EQ(tags[i].sprite->GetName(), "tag");
        EXPECT_EQ(tags[i].sprite->GetColor(), 0xFFFFFFFFu);
    }
    // The tag's size is its picture's at the level's zoom: 40 x 20 pixels on 1000 x 500.
    const math::Vec2 size(0.04f * 2.0f, 0.04f * 2.0f);
    EXPECT_NEAR(tags[0].sprite->GetDrawSize().x, size.x, 1e-6f);
    EXPECT_NEAR(tags[0].sprite->GetDrawSize().y, size.y, 1e-6f);
    // Props carry it at their widget attach point, other objects centred on their position.
    const std::vector<std::pair<wvh::WVHProp*, size_t>> props = {{counter1, 0}, {counter2, 1}, {oven, 3}, {big, 4}};
    for (const auto& [prop, index] : props) {
        math::Vec2 at;
        prop->GetWidgetAttachPosition(at, size);
        EXPECT_NEAR(tags[index].sprite->GetPosition().x, at.x, 1e-6f) << index;
        EXPECT_NEAR(tags[index].sprite->GetPosition().y, at.y, 1e-6f) << index;
    }
    const math::Vec2 centred = (poster->GetPosition() - size * 0.5f - math::Vec2(0.1f, 0.05f)) * 2.0f;
    EXPECT_NEAR(tags[2].sprite->GetPosition().x, centred.x, 1e-6f);
    EXPECT_NEAR(tags[2].sprite->GetPosition().y, centred.y, 1e-6f);

    // Later frames draw the same tags.
    Draw();
    EXPECT_EQ(Shop().GetTags().size(), 5u);
}

TEST_F(UpgradeUiTest, BuyingRemovesOnlyThatUpgradesTags) {
    LoadUpgrades();
    AddProp("Counter", 1, 1);
    AddProp("Oven", 3, 1);
    AddDeco("Poster", 5, 1);
    AddProp("BigCounter", 6, 1);
    OpenUpgradeShop();
    Draw();
    ASSERT_EQ(TagNames(), (std::vector<std::string>{"Counter", "Poster", "Oven", "BigCounter"}));

    // The oven's tags go by its ShowTagObjects; its ReplaceProp's counters keep theirs.
    Hud().RemoveUpgradeTags(Upgrade("Oven"));
    EXPECT_EQ(TagNames(), (std::vector<std::string>{"Counter", "Poster", "BigCounter"}));
    // new[BigCounter] stands for the kind that comes in.
    Hud().RemoveUpgradeTags(Upgrade("Extra"));
    EXPECT_EQ(TagNames(), (std::vector<std::string>{"Counter", "Poster"}));
    Hud().RemoveUpgradeTags(Upgrade("Counters"));
    EXPECT_TRUE(TagNames().empty());
    // Not rebuilt on the next frame.
    Draw();
    EXPECT_TRUE(TagNames().empty());
}

TEST_F(UpgradeUiTest, TagsThePlayerCannotAffordAreDrawnGrey) {
    LoadUpgrades();
    AddProp("Counter", 1, 1);
    AddProp("Oven", 3, 1);
    AddProp("BigCounter", 6, 1);
    Profile().m_Money = 100;

    // Without the package every tag is drawn in colour.
    OpenUpgradeShop();
    Gfx().ClearRecord();
    Draw();
    EXPECT_EQ(Gfx().Draws().size(), 3u);
    Shop().Hide();
    Frame();

    auto log = std::make_shared<std::vector<std::string>>();
    Gfx().AddShaderPackage("desaturate", std::make_unique<DrawCountingShader>(&Gfx(), log));
    OpenUpgradeShop();
    // Counter (100), Oven (200), BigCounter (50): with 100 only the oven is grey.
    Gfx().ClearRecord();
    Draw();
    ASSERT_EQ(Gfx().Draws().size(), 3u);
    EXPECT_EQ(*log, (std::vector<std::string>{"Begin@1", "End@2"}));
    // One unit less and the counter's tag turns grey too.
    log->clear();
    Profile().m_Money = 99;
    Gfx().ClearRecord();
    Draw();
    EXPECT_EQ(*log, (std::vector<std::string>{"Begin@0", "End@1", "Begin@1", "End@2"}));
    // The menu variant's markers never are.
    Shop().Hide();
    Frame();
    AddProp("CakeStand", 2, 2);
    OpenMenuShop();
    log->clear();
    Draw();
    ASSERT_EQ(TagNames(), (std::vector<std::string>{"CakeStand"}));
    EXPECT_TRUE(log->empty());
}

TEST_F(UpgradeUiTest, TheMenuVariantMarksTheFirstPropOfEverySlotOfTheStage) {
    m_Level->SetCamera(math::Vec2(0.0f, 0.0f), 1.5f);
    wvh::WVHProp* box = AddProp("wvh_gift_box", 2, 2);
    box->SetSlot(3);
    AddProp("TeaPot", 3, 2);  // slot 3 too, after the box
    wvh::WVHProp* scones = AddProp("SconeTray", 4, 2);
    // The soup slot has no prop in the level.
    OpenMenuShop();
    Draw();

    ASSERT_EQ(TagNames(), (std::vector<std::string>{"wvh_gift_box", "SconeTray"}));
    const std::vector<Tag>& tags = Shop().GetTags();
    const math::Vec2 size(0.02f * 1.5f, 0.04f * 1.5f);
    const std::pair<wvh::WVHProp*, size_t> marked[] = {{box, 0}, {scones, 1}};
    for (const auto& [prop, index] : marked) {
        EXPECT_EQ(tags[index].sprite->GetName(), "ui_menu_switch");
        EXPECT_EQ(tags[index].cost, 0);
        math::Vec2 at;
        prop->GetWidgetAttachPosition(at, size);
        EXPECT_NEAR(tags[index].sprite->GetPosition().x, at.x, 1e-6f) << index;
        EXPECT_NEAR(tags[index].sprite->GetPosition().y, at.y, 1e-6f) << index;
    }
    // The open slot's gift box is handed to the controller for its unlock effect.
    EXPECT_EQ(Controller().UnlockPositions().size(), 1u);

    // Shown again, the page builds its markers anew on its first frame.
    Shop().Hide();
    Frame();
    OpenMenuShop();
    EXPECT_TRUE(Shop().GetTags().empty());
    Draw();
    EXPECT_EQ(TagNames().size(), 2u);
}

TEST_F(UpgradeUiTest, TheChapterOfAStageOutsideEveryRegionKeepsItsPictures) {
    m_Stage.index = 9;
    OpenUpgradeShop();
    EXPECT_TRUE(Visible(Shop(), "chapters"));
    EXPECT_TRUE(Visible(Shop(), "Town"));
    EXPECT_TRUE(Visible(Shop(), "Harbour"));

    Shop().Hide();
    Frame();
    m_Stage.index = 5;
    OpenUpgradeShop();
    EXPECT_FALSE(Visible(Shop(), "Town"));
    EXPECT_TRUE(Visible(Shop(), "Harbour"));
}

// The upgrade mode's glowing objects and the prop menu's gift boxes are clicked in the scene
// while the page is open: a click beside the page's widgets reaches the level, and the popup
// manager's dim panel stays away, in both variants.
TEST_F(UpgradeUiTest, ClicksBesideThePageReachTheSceneAndNothingIsDimmed) {
    WritePanel("dim", "Dim", "");
    ui::UIWidget* dim = UI().AddPanel("ui/dim.ui");
    ASSERT_NE(dim, nullptr);
    dim->SetVisible(false);
    Popups().SetDimPanel(dim);
    struct Undim {
        gameflow::UIPopupManager& popups;
        ~Undim() { popups.SetDimPanel(nullptr); }
    } undim{Popups()};
    wvh::WVHProp* counter = AddProp("CakeStand", 6, 6);
    ASSERT_NE(counter, nullptr);
    const math::Vec2 onCounter = (counter->GetPosition() - m_Level->GetCameraPos()) * m_Level->GetZoom();

    for (const bool upgradeVariant : {true, false}) {
        SCOPED_TRACE(upgradeVariant ? "upgrade shop" : "menu shop");
        if (upgradeVariant)
            OpenUpgradeShop();
        else
            OpenMenuShop();
        const gameflow::UIPopup* record = Shop().GetPopup();
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->IsModal());
        EXPECT_TRUE(record->IsNoDim());
        EXPECT_FALSE(dim->IsVisible());
        EXPECT_FALSE(UI().IsMouseOverUI(onCounter)) << "the object under the page";
        EXPECT_FALSE(UI().IsMouseOverUI({0.5f, 0.4f}));
        // The page's own buttons still take their clicks.
        EXPECT_TRUE(UI().IsMouseOverUI(Widget(Shop(), "btn_play")->GetCenter()));
        Shop().Hide();
        Frame();
    }
}

TEST_F(UpgradeUiTest, ARefusedPageChangesNothing) {
    Popups().SetStateChangeQuery([] { return true; });
    Hud().ShowPropMenuShop(m_Owner.Callback());
    Popups().SetStateChangeQuery({});
    EXPECT_EQ(Shop().GetPopup(), nullptr);
    EXPECT_TRUE(Hud().GetPanel()->IsVisible());
    Shop().RenderBackground(math::Vec2(0.0f, 0.0f), 1.0f);  // nothing to write into
}

}  // namespace upgrade_ui_test
