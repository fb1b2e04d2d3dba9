// The registration hooks of the keyword factories: each runs once per process, on the first
// use of its factory, after the framework's keywords, and may register through the factory's
// own accessor; a registry rebuilt later never sees the hook again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/meta_factory.h"
#include "wvh/data/one_shot_hook.h"
#include "wvh/data/wvh_config.h"

namespace {

using wvh::OneShotHook;
using wvh::WVHConfig;

// Records which hooks ran, in order.
class RecordingConfig : public WVHConfig {
public:
    void RegisterActions() override { m_ran.push_back("RegisterActions"); }
    void RegisterPropActions() override { m_ran.push_back("RegisterPropActions"); }
    void RegisterActorLogics() override { m_ran.push_back("RegisterActorLogics"); }
    void RegisterPropLogics() override { m_ran.push_back("RegisterPropLogics"); }
    void RegisterTileLogics() override { m_ran.push_back("RegisterTileLogics"); }
    std::vector<std::string> m_ran;
};

class OneShotHookTest : public ::testing::Test {
protected:
    void SetUp() override { WVHConfig::SetInstance(&m_config); }
    void TearDown() override { WVHConfig::SetInstance(nullptr); }
    RecordingConfig m_config;
};

TEST_F(OneShotHookTest, EachHookCallsItsOwnOperationOnce) {
    struct Case {
        OneShotHook::Hook hook;
        const char* name;
    };
    const Case cases[] = {
        {&WVHConfig::RegisterActions, "RegisterActions"},
        {&WVHConfig::RegisterPropActions, "RegisterPropActions"},
        {&WVHConfig::RegisterActorLogics, "RegisterActorLogics"},
        {&WVHConfig::RegisterPropLogics, "RegisterPropLogics"},
        {&WVHConfig::RegisterTileLogics, "RegisterTileLogics"},
    };
    for (const Case& c : cases) {
        m_config.m_ran.clear();
        OneShotHook hook(c.hook);
        EXPECT_FALSE(hook.HasRun());
        for (int call = 0; call < 3; ++call) hook.RunOnce();
        EXPECT_TRUE(hook.HasRun());
        EXPECT_EQ(m_config.m_ran, std::vector<std::string>{c.name});
    }
}

// A keyword factory of the test's own, built the way the framework's are.
struct Thing {
    virtual ~Thing() = default;
    virtual std::string Kind() const = 0;
};
struct FrameworkThing : Thing {
    std::string Kind() const override { return "framework"; }
};
struct GameThing : Thing {
    std::string Kind() const override { return "game"; }
};

class ThingFactory : public num::MetaFactory0<Thing> {
public:
    static ThingFactory& Instance() {
        static ThingFactory factory;
        static OneShotHook hook(&WVHConfig::RegisterActorLogics);
        hook.RunOnce();
        return factory;
    }
    void RegisterFrameworkKeywords() {
        Register("t_plain", [] { return std::unique_ptr<Thing>(std::make_unique<FrameworkThing>()); });
        Register("t_shared", [] { return std::unique_ptr<Thing>(std::make_unique<FrameworkThing>()); });
    }

private:
    ThingFactory() { RegisterFrameworkKeywords(); }
};

// The game's hook registers through the accessor it is called from.
class GameConfig : public WVHConfig {
public:
    void RegisterActorLogics() override {
        ++m_calls;
        ThingFactory& factory = ThingFactory::Instance();  // re-entering must not recurse
        m_sawFrameworkKeywords = factory.IsRegistered("t_plain") && factory.IsRegistered("t_shared");
        factory.Register("t_game", [] { return std::unique_ptr<Thing>(std::make_unique<GameThing>()); });
        factory.Register("T_SHARED", [] { return std::unique_ptr<Thing>(std::make_unique<GameThing>()); }, true);
    }
    int m_calls = 0;
    bool m_sawFrameworkKeywords = false;
};

class OneShotHookRegistry : public ::testing::Test {
protected:
    void TearDown() override { WVHConfig::SetInstance(nullptr); }
};

// The accessor's hook is process-wide: this is the only test that uses ThingFactory.
TEST_F(OneShotHookRegistry, HookRunsOnFirstUseOnlyEvenAfterTheRegistryIsRebuilt) {
    GameConfig game;
    WVHConfig::SetInstance(&game);

    std::unique_ptr<Thing> first = ThingFactory::Instance().Create("t_game");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Kind(), "game");
    EXPECT_EQ(game.m_calls, 1);
    EXPECT_TRUE(game.m_sawFrameworkKeywords);
    EXPECT_EQ(ThingFactory::Instance().Create("t_shared")->Kind(), "game");
    EXPECT_EQ(ThingFactory::Instance().Create("t_plain")->Kind(), "framework");
    EXPECT_EQ(game.m_calls, 1);

    // Cleared and refilled with the framework's keywords only: the game's stay away.
    ThingFactory::Instance().ClearEntries();
    ThingFactory::Instance().RegisterFrameworkKeywords();
    EXPECT_EQ(ThingFactory::Instance().Create("t_game"), nullptr);
    EXPECT_EQ(ThingFactory::Instance().Create("t_shared")->Kind(), "framework");
    EXPECT_EQ(game.m_calls, 1);
}

}  // namespace
