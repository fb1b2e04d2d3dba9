// The game guides a new player: the first order of a day asks for the tip "FirstCustomer" over
// the prop that makes the first ordered item, in the game's English texts, once per profile; a
// new player sees it on the first day. A cake's order starts its sequence hint (the till, the
// shelf, the table) once per profile. The day is played headless by the scripted player from a copy of the
// game's data with the game's factory, a player's profile (hints on) and a tip popup that
// records what the level asks of it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "demos/wv1/wv1_level.h"
#include "engine/core/strings/unicode.h"
#include "engine/text/localization/strman.h"
#include "tests/demos/wv1/shop_world_test.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/demo/scripted_day.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/service_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/customers/wvh_customer_state.h"
#include "wvh/objects/interfaces/wvh_tip_popup.h"
#include "wvh/objects/sequence/wvh_sequence_helper.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace first_order_tip_test {

// With this seed the first party orders a cake first.
constexpr uint32_t kSeed = 6;
// The first party is at its table well within this.
constexpr float kLimitSeconds = 90.0f;
// A new player's first day.
constexpr const char* kFirstDay = "STAGE_1";

// "Show <style>|<text>|<title>|<attention>" and "Open", in order.
std::vector<std::string> g_calls;

class RecordingTip : public wvh::WVHTipPopup {
public:
    void Show(const std::string& style, const std::u16string& text, const std::u16string& title,
              wvh::WVHObj* attention, const wvh::WVHPopupCallback&, const math::Vec2&, float, bool) override {
        g_calls.push_back("Show " + style + "|" + util::WideToUtf8(text) + "|" + util::WideToUtf8(title) + "|" +
                          (attention ? attention->GetDataName() : std::string("none")));
        m_attention = attention;
    }
    void Open() override { g_calls.push_back("Open"); }
    wvh::WVHObj* GetAttentionObject() const override { return m_attention; }

private:
    wvh::WVHObj* m_attention = nullptr;
};

wvh::Made<wvh::WVHTipPopup> MakeRecordingTip(wvh::WVHLevelBase*) { return std::make_unique<RecordingTip>(); }

class FirstOrderTip : public demotest::ShopWorldTest {
protected:
    void SetUp() override {
        ShopWorldTest::SetUp();
        if (HasFatalFailure()) return;
        lang::StrMan::Instance().Clear();
        ASSERT_TRUE(lang::StrMan::Instance().AddLangBin("localization/english.bin"));

        wvh::WVHSaveData::Instance().Clear();
        std::filesystem::create_directories(Folder().File("save"));
        m_host = std::make_unique<savetest::TestHost>(Folder().File("save"));
        m_store = std::make_unique<wvh::WVHGameRMS>(*m_host);
        save::GameRMS::SetInstance(m_store.get());
        m_store->Load();
        ASSERT_TRUE(m_store->AddProfile("Mabel", "", ""));
        ASSERT_TRUE(m_store->GetHints()) << "a new player starts with hints on";

        g_calls.clear();
        wvh::WVHConfig::SetFrameworkTipPopupMaker(&MakeRecordingTip);
    }
    void TearDown() override {
        wvh::WVHConfig::SetFrameworkTipPopupMaker(nullptr);
        save::GameRMS::SetInstance(nullptr);
        m_store.reset();
        wvh::WVHSaveData::Instance().Clear();
        lang::StrMan::Instance().Clear();
        ShopWorldTest::TearDown();
    }

    // The first party showing its order; none when no party waits.
    static const wvh::WVHCustomerGroup* WaitingGroup(const demorun::ScriptedDay& day) {
        for (const wvh::WVHCustomerGroup* group : day.GetController()->GetGroups())
            if (group->GetGroupState().hash == wvh::customer_state::WAITING().hash && !group->GetOrder().empty())
                return group;
        return nullptr;
    }

    // The recorded calls from the first-order tip's Show on (other tips, such as the shop cat's,
    // may open before it).
    static std::vector<std::string> FirstOrderCalls() {
        for (auto call = g_calls.begin(); call != g_calls.end(); ++call)
            if (call->find("|First order!|") != std::string::npos) return {call, g_calls.end()};
        return {};
    }

    std::unique_ptr<savetest::TestHost> m_host;
    std::unique_ptr<wvh::WVHGameRMS> m_store;
};

TEST_F(FirstOrderTip, TheFirstOrderPointsTheTipAtItsMakerAndStartsTheCakesHintOnce) {
    demorun::ScriptedDay day(kSeed);
    ASSERT_TRUE(day.IsLoaded());
    wv1::WV1Level& level = day.GetLevel();
    const auto frames = static_cast<int>(kLimitSeconds / demorun::ScriptedDay::kStep);
    for (int i = 0; i < frames && g_calls.empty(); ++i) day.Step();
    ASSERT_EQ(g_calls.size(), 2u) << "the first order opened no tip";

    const wvh::WVHCustomerGroup* group = WaitingGroup(day);
    ASSERT_NE(group, nullptr);
    const std::vector<std::string>& order = group->GetOrder();
    ASSERT_EQ(order.front(), "Cake") << "the seed was chosen for a cake first";
    std::vector<wvh::WVHProp*> makers;
    level.FindPropsGrantingItem(names::HashedName(order.front()), makers);
    ASSERT_FALSE(makers.empty());
    EXPECT_EQ(makers.front()->GetDataName(), "Shelf");
    EXPECT_EQ(level.GetTipPopup()->GetAttentionObject(), makers.front());
    EXPECT_EQ(g_calls[0],
              "Show tipbubble|Your first customer has ordered. Click here to make the order, then click their table "
              "to serve it.|First order!|Shelf");
    EXPECT_EQ(g_calls[1], "Open");
    const wvh::WVHProfile* profile = wvh::WVHSaveData::Instance().GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(profile->IsTipShown(names::HashedName(wv1::WV1Level::kFirstOrderTip).hash));

    // The cake's hint: the till, the shelf, then the party's table.
    ASSERT_EQ(level.GetSequenceHints().size(), 1u);
    std::vector<std::string> targets;
    for (const wvh::WVHProp* prop : level.GetSequenceHints().front()->GetTargets())
        targets.push_back(prop->GetDataName());
    EXPECT_EQ(targets, (std::vector<std::string>{"Cashier", "Shelf", "Table"}));
    EXPECT_EQ(wvh::GetProfileKeyValue("Cake_seqhint_seen"), 1);
    const wvh::WVHItemInfo* cake = wvh::WVHItemData::Instance().FindByName("Cake");
    ASSERT_NE(cake, nullptr);
    level.StartSequenceHint(cake, nullptr);
    EXPECT_EQ(level.GetSequenceHints().size(), 1u) << "a later cake order starts no other hint";

    // The next party's order, and the first order of another day, open no tip for this player.
    level.OnOrderShown({"Tea"});
    ASSERT_TRUE(level.SetStage(demorun::ScriptedDay::kStage));
    level.OnOrderShown({"Tea"});
    EXPECT_EQ(g_calls.size(), 2u);
}

TEST_F(FirstOrderTip, ANewPlayersFirstDayOpensTheTipAtItsFirstOrderAndNoOtherOrder) {
    demorun::ScriptedDay day(kSeed, kFirstDay);
    ASSERT_TRUE(day.IsLoaded());
    wv1::WV1Level& level = day.GetLevel();
    const auto frames = static_cast<int>(kLimitSeconds / demorun::ScriptedDay::kStep);
    for (int i = 0; i < frames && !WaitingGroup(day); ++i) day.Step();
    const wvh::WVHCustomerGroup* group = WaitingGroup(day);
    ASSERT_NE(group, nullptr) << "no party showed its order";

    // The first order opened the tip over the prop that makes its first item.
    std::vector<wvh::WVHProp*> makers;
    level.FindPropsGrantingItem(names::HashedName(group->GetOrder().front()), makers);
    ASSERT_FALSE(makers.empty()) << group->GetOrder().front();
    ASSERT_EQ(FirstOrderCalls(), (std::vector<std::string>{
                                     "Show tipbubble|Your first customer has ordered. Click here to make the order, "
                                     "then click their table to serve it.|First order!|" +
                                         makers.front()->GetDataName(),
                                     "Open"}));
    EXPECT_EQ(level.GetTipPopup()->GetAttentionObject(), makers.front());
    const wvh::WVHProfile* profile = wvh::WVHSaveData::Instance().GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(profile->IsTipShown(names::HashedName(wv1::WV1Level::kFirstOrderTip).hash));

    // The next orders of the day, and the first order of the next day and of a later stage,
    // open no tip for this player.
    level.OnOrderShown({"Tea"});
    ASSERT_TRUE(level.SetStage(kFirstDay));
    level.OnOrderShown({"Tea"});
    ASSERT_TRUE(level.SetStage(demorun::ScriptedDay::kStage));
    level.OnOrderShown({"Tea"});
    EXPECT_EQ(FirstOrderCalls().size(), 2u);
}

}  // namespace first_order_tip_test
