#pragma once
// What the loading-screen tests share: the sprite tests' recording renderer and empty
// working folder, a UI manager of their own for the states' panels, a loading panel, a
// loading state whose hooks the test chooses, and a frame loop that waits for the worker.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/gameflow/loading/loading_state.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_host.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace gameflow {
// Readable entries in failure messages.
inline void PrintTo(const AssetEntry& entry, std::ostream* out) { *out << "{\"" << entry.name << "\", " << entry.kind << "}"; }
}  // namespace gameflow

namespace loadingtest {

// A loading state without boot pages (unless asked) whose hooks answer from its fields.
class TestLoadingState : public gameflow::LoadingState {
public:
    TestLoadingState() : LoadingState(nullptr) {}

    bool HasSplashPages() const override { return splashPages; }
    bool UsesWorkerThread() const override { return worker; }
    int32_t GetDefaultUnits() const override { return defaultUnits; }
    bool RemembersUnits() const override { return remembersUnits; }
    float GetFadeInTime() const override { return fadeInTime; }
    bool ShowDisclaimer() const override { return disclaimer; }
    bool AcceptAsset(const std::string& name, int32_t kind) override { return kind != rejectedKind; }
    bool TicksWithoutFocus() const override { return ticksWithoutFocus; }

    bool splashPages = false;
    bool worker = true;
    int32_t defaultUnits = 1000;
    bool remembersUnits = false;
    float fadeInTime = -1.0f;
    bool disclaimer = true;
    int32_t rejectedKind = -1;
    bool ticksWithoutFocus = true;
};

// The threads of the process now.
int32_t CountThreads();
// True once the process runs no more threads than `count`, waiting up to five seconds for
// threads of other parts (audio, drivers) that end on their own time.
bool ThreadsBackTo(int32_t count);
// Waits until the loading state's worker has finished the load it runs, so that the next
// frame takes its units whatever the machine's load; false when it is still busy after 30 s.
bool WorkerIdle(const gameflow::LoadingState& state);

class LoadingTest : public spritetest::SpriteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    ui::UIManager& Manager() { return *m_manager; }
    // "ui/loading.ui" with the wheel, the bar and the disclaimer.
    void WriteLoadingPanel();
    // Ticks frames of dt 0.05 s (waiting a little while the worker loads) until the state is
    // done or the frames run out; answers the stage after each frame.
    std::vector<int32_t> RunUntilDone(gameflow::LoadingState& state, int32_t maxFrames = 200);

    std::unique_ptr<ui::UIManager> m_manager;
    ui::WidgetHost* m_previousHost = nullptr;  // current again once the manager goes
};

// The loading-state tests' fixture: the loading panel written, assets on request.
class LoadingStates : public LoadingTest {
protected:
    void SetUp() override {
        LoadingTest::SetUp();
        WriteLoadingPanel();
    }

    // Two sprite sets, a folder of data tables and a particle entry.
    void WriteAssets(int tables = 3) {
        WriteFile("menu/sprites.lua", R"(Sprites = {
            { Name = "menu_star", ImageFile = "menu/star.png", SpriteC = 1 },
            { Name = "menu_moon", ImageFile = "menu/moon.png", SpriteC = 1 } })");
        WriteFile("shop/sprites.lua", R"(Sprites = { { Name = "shop_till", ImageFile = "shop/till.png", SpriteC = 1 } })");
        for (int i = 0; i < tables; ++i) WriteFile("tables/t" + std::to_string(i) + ".lua", "T = { 1, 2 }");
        WriteFile("infos/spritelist.lua", R"(Sprites = { "menu/sprites.lua", "shop/sprites.lua" }
            Scripts = { "tables[lua]" }
            Particles = { "sparks" })");
    }
};

}  // namespace loadingtest
