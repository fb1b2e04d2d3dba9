// UI states get background scenes once the seams are connected: the scene data beside a
// panel file loads into the state's scene, which is drawn from the offset the state places
// it at.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/anim_seams.h"
#include "engine/anim/background/bg_ui_scene.h"
#include "engine/gameflow/app/app_language_hooks.h"
#include "engine/gameflow/flow/ui_state.h"
#include "engine/gameflow/loading/asset_loader.h"
#include "engine/gameflow/screen/logical_screen_size.h"
#include "engine/ui/input/mouse_state.h"
#include "engine/ui/movers/ui_mover.h"
#include "tests/engine/anim/background/bg_test_support.h"
#include "tests/support/ui/manager_test_support.h"

namespace bg_ui_scene_test {

constexpr float kTol = 1e-5f;

class BGUISceneTest : public managertest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        m_previousReference = gameflow::GetLayoutReferenceSize();
        gameflow::SetLayoutReferenceSize({spritetest::kScreenWidth, spritetest::kScreenHeight});
        gameflow::UIState::SetUIManager(&Manager());
        bgtest::RegisterTestMark();
    }
    void TearDown() override {
        gameflow::UIStateScene::SetFactory(nullptr);
        gameflow::UIState::SetUIManager(nullptr);
        gameflow::SetLayoutReferenceSize(m_previousReference);
        ManagerTest::TearDown();
    }

private:
    math::Vec2 m_previousReference;
};

TEST_F(BGUISceneTest, EveryUIStateLoadsTheSceneBesideItsPanel) {
    anim::ConnectSeams();
    // The other seams go back to their unconnected state for the next tests.
    ui::SetMoverParticlesMaker(nullptr);
    gameflow::AssetLoader::SetExternalLoader(gameflow::kAssetBipeds, nullptr);
    gameflow::AppLanguageHooks::SetTextClearer(nullptr);

    WriteFile("ui/menu.ui", R"(Panel = { Type = "Panel", Name = "Menu", Pos = { 0, 0 }, Size = { 1, 1 } })");
    WriteFile("ui/menu.lua", R"(BGScene = { Info = { Width = 0 },
        Background = { { Type = "TestMark", Pos = { 0.2, 0.2 }, Size = { 0.1, 0.1 }, Sort = 1, Tag = "sun" } },
        Waypoints = { { Pos = { 0.5, 0.5 }, ID = 2 } } })");
    gameflow::UIState state(nullptr, "ui/menu.ui");
    auto* adapter = dynamic_cast<background::BGUIScene*>(&state.GetScene());
    ASSERT_NE(adapter, nullptr);
    background::BGScene& scene = adapter->GetScene();
    EXPECT_EQ(scene.GetFileName(), "ui/menu.lua");
    ASSERT_EQ(scene.GetWaypoints().size(), 1u);
    ASSERT_NE(scene.FindElementByName("sun"), nullptr);
    EXPECT_FALSE(adapter->ScrollsByEdge()) << "only while the editor is open";
}

TEST_F(BGUISceneTest, TheSceneIsDrawnFromTheStatesOffset) {
    background::BGUIScene adapter;
    background::BGScene& scene = adapter.GetScene();
    scene.SetCameraBounds({0, 0}, {3, 3});
    auto mark = bgtest::MakeMark(&scene, 1.0f);
    mark->SetPosition({1.2f, 0.5f});
    mark->SetSize({0.1f, 0.1f});
    bgtest::TestMark* raw = mark.get();
    scene.AddElement(std::move(mark));

    adapter.SetOffset({0.0f, 0.0f});
    adapter.RenderAbove(1.0f);
    EXPECT_EQ(raw->renders, 0) << "off the screen to the right";
    // Drawn half a screen to the left, the scene shows what lies half a screen right of
    // its camera.
    adapter.SetOffset({-0.5f, 0.0f});
    adapter.RenderAbove(1.0f);
    EXPECT_EQ(raw->renders, 1);
    EXPECT_NEAR(scene.GetCamera().x, 0.0f, kTol) << "the camera itself stays";
}

// A click (the release) the UI did not take pokes every visible element under it, seen
// through the scene's camera; a press alone pokes nothing.
TEST_F(BGUISceneTest, AClickPokesTheVisibleElementsUnderIt) {
    background::BGUIScene adapter;
    background::BGScene& scene = adapter.GetScene();
    scene.SetCameraBounds({0, 0}, {3, 3});
    scene.SetCamera({0.5f, 0.0f});
    struct Placed {
        const char* what;
        float sort;
        math::Vec2 position;
        bool visible;
        int32_t pokes;
    };
    const Placed cases[] = {
        {"below the board, holding the point", -1.0f, {0.6f, 0.2f}, true, 1},
        {"above the board, holding the point", 1.0f, {0.65f, 0.25f}, true, 1},
        {"where the point lies without the camera", 1.0f, {0.1f, 0.2f}, true, 0},
        {"hidden", -1.0f, {0.6f, 0.2f}, false, 0},
    };
    std::vector<bgtest::TestMark*> marks;
    for (const Placed& c : cases) {
        auto mark = bgtest::MakeMark(&scene, c.sort);
        mark->SetPosition(c.position);
        mark->SetSize({0.2f, 0.2f});
        mark->SetVisible(c.visible);
        marks.push_back(mark.get());
        scene.AddElement(std::move(mark));
    }
    input::MouseButtonState button;
    input::MousePointer pointer;
    pointer.position = math::Vec2(0.2f, 0.3f);  // the scene's (0.7, 0.3)

    adapter.OnMouseDown(button, pointer.position, 0);
    for (const bgtest::TestMark* mark : marks) EXPECT_EQ(mark->pokes, 0) << "a press alone";
    adapter.OnMouseUp(button, pointer, 0);
    for (size_t i = 0; i < marks.size(); ++i) EXPECT_EQ(marks[i]->pokes, cases[i].pokes) << cases[i].what;
}

}  // namespace bg_ui_scene_test
