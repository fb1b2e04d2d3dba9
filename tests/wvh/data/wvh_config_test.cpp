// The framework factory: the installed instance, the pause menu that follows the foldout
// menu, the shared names, the default item balancer and the operations whose products the
// framework does not build yet.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/names/name_hash.h"
#include "tests/support/log_capture.h"
#include "wvh/data/wvh_config.h"
#include "wvh/data/wvh_item_balancer.h"

namespace {

using testsupport::LogCapture;
using wvh::WVHConfig;

// Puts the framework's own factory back whatever a test installed.
class WVHConfigTest : public ::testing::Test {
protected:
    // The tests install factories that are locals of their own bodies, and Instance() hands back
    // that very address. Clearing it here keeps the next test from reaching a factory that has
    // already gone.
    void TearDown() override { WVHConfig::SetInstance(nullptr); }
};

// The level and the item are only declared here: a test passes an address of its own, never
// dereferenced.
template <typename T>
T* Marker() {
    // One static byte for each T, so repeated calls for one class give the same non-null address
    // and pointers can be compared. T may stay an incomplete type, as nothing is built or read
    // through it.
    static char marker;
    return reinterpret_cast<T*>(&marker);
}

// Overrides a single operation, so a call that arrives here can only have come through the virtual
// CreateFoldoutMenuGame.
class FoldoutOnlyConfig : public WVHConfig {
public:
    // The menu class lives in a later layer: the game's answer is told apart by the level
    // it was asked for and by the framework's warning it does not log.
    wvh::Made<wvh::WVHFoldoutMenuGame> CreateFoldoutMenuGame(wvh::WVHLevelBase* level) override {
        m_askedFor = level;
        return nullptr;
    }
    // Null until the operation is asked for; a match with the level passed in therefore proves
    // that the call arrived.
    wvh::WVHLevelBase* m_askedFor = nullptr;
};

// Counts the lines at exactly WARNING that name the operation. The space after the name ends the
// match: "CreateMap " is not found in a line about CreateMapUI.
int WarningsNaming(const LogCapture& log, const std::string& operation) {
    int count = 0;
    for (const LogCapture::Entry& entry : log.Entries()) {
        if (entry.level == util::MSG_WARNING && entry.text.find("wvh::WVHConfig::" + operation + " ") != std::string::npos)
            ++count;
    }
    return count;
}

TEST_F(WVHConfigTest, InstanceIsTheInstalledFactoryAndTheFrameworksOwnOtherwise) {
    WVHConfig& framework = WVHConfig::Instance();
    // Equal addresses show that the default factory is one lasting object, not a new one for each
    // call.
    EXPECT_EQ(&framework, &WVHConfig::Instance());

    FoldoutOnlyConfig game;
    WVHConfig::SetInstance(&game);
    EXPECT_EQ(&WVHConfig::Instance(), &game);

    WVHConfig::SetInstance(nullptr);
    // Null does not leave the factory unset: the same default object as before the installation
    // answers again.
    EXPECT_EQ(&WVHConfig::Instance(), &framework);
}

TEST_F(WVHConfigTest, OverridingTheFoldoutMenuChangesThePauseMenuForTheSameLevel) {
    FoldoutOnlyConfig game;
    WVHConfig::SetInstance(&game);
    wvh::WVHLevelBase* level = Marker<wvh::WVHLevelBase>();

    {
        // The inner block ends this capture before the second one starts, so each factory's lines
        // are counted apart.
        LogCapture log;
        EXPECT_EQ(WVHConfig::Instance().CreatePauseMenu(level), nullptr);
        EXPECT_EQ(game.m_askedFor, level);
        // Both factories answer null, so the absent warning is what shows that the game's override
        // ran in place of the framework's operation.
        EXPECT_EQ(WarningsNaming(log, "CreateFoldoutMenuGame"), 0);
    }

    // The framework's pause menu is its foldout menu too: not built yet, and the warning
    // names the foldout menu's operation.
    LogCapture log;
    // The game is still the installed instance here, yet this object is called directly. The one
    // warning shows that CreatePauseMenu asks the object it is called on, not whatever Instance()
    // returns.
    WVHConfig framework;
    EXPECT_EQ(framework.CreatePauseMenu(level), nullptr);
    EXPECT_EQ(WarningsNaming(log, "CreateFoldoutMenuGame"), 1);
}

TEST_F(WVHConfigTest, SharedNamesAreFixedTexts) {
    EXPECT_EQ(WVHConfig::GetGameStateName(), "game");
    EXPECT_EQ(WVHConfig::GetMapStateName(), "map");
    FoldoutOnlyConfig game;
    WVHConfig::SetInstance(&game);
    // The name comes from a static function, so installing a derived factory has no influence on
    // it.
    EXPECT_EQ(WVHConfig::Instance().GetMapStateName(), "map");
}

TEST_F(WVHConfigTest, ItemPlacementIdIsOneCaseInsensitiveRecord) {
    const names::HashedName& first = WVHConfig::GetItemPlacementId();
    const names::HashedName& second = WVHConfig::GetItemPlacementId();
    // The addresses are compared, not just the values: callers may hold on to the reference, as
    // both calls return the same record.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.name, "itemplacementx1");
    EXPECT_EQ(first.hash, static_cast<int32_t>(names::NameHash("itemplacementx1", true)));
    for (const char* spelling : {"ItemPlacementX1", "ITEMPLACEMENTX1", "itemplacementx1"}) {
        EXPECT_EQ(first, names::HashedName(spelling)) << spelling;
    }
    // Guards the loop above against an equality that would hold for any two names.
    EXPECT_NE(first, names::HashedName("itemplacementx2"));
}

TEST_F(WVHConfigTest, DefaultItemBalancerRefusesNothingAndHasNoCategories) {
    std::unique_ptr<wvh::WVHItemBalancer> balancer = WVHConfig::Instance().CreateItemBalancer();
    ASSERT_NE(balancer, nullptr);
    // "Cake" appears twice, so a balancer that turned down repeated items would have a reason to
    // answer above 0 here.
    const std::vector<names::HashedName> crowded = {names::HashedName("Cake"), names::HashedName("Cake"), names::HashedName("Pie")};
    // The default has to answer without looking into the item: the first is null and the second
    // points at a single marker byte.
    const wvh::WVHItemInfo* items[] = {nullptr, Marker<wvh::WVHItemInfo>()};
    for (const wvh::WVHItemInfo* item : items) {
        const names::HashedName category = balancer->GetItemCategory(item);
        EXPECT_TRUE(category.IsEmpty());
        // An empty name carries the hash -1, not 0, so code that tests the hash alone must compare
        // with -1.
        EXPECT_EQ(category.hash, -1);
        EXPECT_EQ(category.name, "");
        for (int32_t difficulty : {0, 1, 2}) {
            EXPECT_EQ(balancer->GetRejectChance(item, {}, difficulty), 0);
            EXPECT_EQ(balancer->GetRejectChance(item, crowded, difficulty), 0);
        }
    }
}

// Every operation whose product a later layer builds: null, and one WARNING that names it.
TEST_F(WVHConfigTest, OperationsWithoutAProductYetAnswerNullWithOneWarning) {
    WVHConfig config;
    wvh::WVHLevelBase* level = Marker<wvh::WVHLevelBase>();
    // The products have different classes, so each call reduces its answer to a const void* to fit
    // one table. The owning pointer is a temporary that ends with the call, which leaves the
    // address good only for the comparison with null.
    struct Case {
        const char* operation;
        std::function<const void*()> call;
    };
    const Case cases[] = {
        {"CreateLevel", [&] { return config.CreateLevel().get(); }},
        {"CreateController", [&] { return config.CreateController(level).get(); }},
        {"CreateEventManager", [&] { return config.CreateEventManager(level).get(); }},
        {"CreateGameUI", [&] { return config.CreateGameUI(level).get(); }},
        {"CreateStartLevelUI", [&] { return config.CreateStartLevelUI().get(); }},
        {"CreateReplayLevelUI", [&] { return config.CreateReplayLevelUI().get(); }},
        {"CreateEndLevelUI", [&] { return config.CreateEndLevelUI(level).get(); }},
        {"CreateCutsceneManager", [&] { return config.CreateCutsceneManager().get(); }},
        {"CreateUpgradeUI", [&] { return config.CreateUpgradeUI(level).get(); }},
        {"CreateProfileUI", [&] { return config.CreateProfileUI().get(); }},
        {"CreateUpgradeItemUI", [&] { return config.CreateUpgradeItemUI(level).get(); }},
        {"CreateMapUI", [&] { return config.CreateMapUI().get(); }},
        {"CreateMenuSelectUI", [&] { return config.CreateMenuSelectUI(level).get(); }},
        {"CreatePropMenuUI", [&] { return config.CreatePropMenuUI(level).get(); }},
        {"CreateTipPopup", [&] { return config.CreateTipPopup(level).get(); }},
        {"CreateMinigameUI", [&] { return config.CreateMinigameUI(level).get(); }},
        {"CreateSubpanelSettings", [&] { return config.CreateSubpanelSettings(nullptr).get(); }},
        {"CreateCustomerGroup", [&] { return config.CreateCustomerGroup(level).get(); }},
        {"CreateHelpUI", [&] { return config.CreateHelpUI().get(); }},
        {"CreateMap", [&] { return config.CreateMap().get(); }},
        {"CreateFloater", [&] { return config.CreateFloater().get(); }},
        {"CreateFoldoutMenuGame", [&] { return config.CreateFoldoutMenuGame(level).get(); }},
        {"CreateFoldoutMenuMain", [&] { return config.CreateFoldoutMenuMain().get(); }},
        {"CreateActor", [&] { return config.CreateActor(level).get(); }},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the earlier operations' warnings out of the count.
        LogCapture log;
        EXPECT_EQ(c.call(), nullptr) << c.operation;
        // Counts entries of every level, so an extra line milder than a warning fails the case
        // too.
        EXPECT_EQ(log.Entries().size(), 1u) << c.operation;
        EXPECT_EQ(WarningsNaming(log, c.operation), 1) << c.operation << ": " << log.Text();
    }
}

}  // namespace
