// The main menu's background scene (ui/main_menu.lua beside its panel) behind the real menu
// state, on the recording renderer in the demo's data folder: the scene holds every kind the
// menu shows, and a click that no panel takes reaches the banner, which wobbles.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "demos/wv1/game/wv1_main_menu_state.h"
#include "engine/anim/anim_seams.h"
#include "engine/anim/background/bg_softbody.h"
#include "engine/anim/background/bg_ui_scene.h"
#include "engine/anim/bones/biped_animation_set.h"
#include "engine/anim/vfx/softbody/sfx_softbody.h"
#include "engine/gameflow/app/app_language_hooks.h"
#include "engine/gameflow/loading/asset_loader.h"
#include "engine/gameflow/screen/logical_screen_size.h"
#include "engine/ui/input/mouse_state.h"
#include "engine/ui/movers/ui_mover.h"
#include "tests/demos/wv1/demo_screen_test.h"

namespace {

class MenuScene : public demotest::DemoScreenTest {
protected:
    void SetUp() override {
        DemoScreenTest::SetUp();
        Gfx().AddPicture("effects/banner.png", 256, 128);
        m_reference = gameflow::GetLayoutReferenceSize();
        gameflow::SetLayoutReferenceSize({spritetest::kScreenWidth, spritetest::kScreenHeight});
        gameflow::UIState::SetUIManager(&Manager());
        anim::ConnectSeams();
        // Only the scene factory is wanted here: the other seams go back as they were.
        ui::SetMoverParticlesMaker(nullptr);
        gameflow::AssetLoader::SetExternalLoader(gameflow::kAssetBipeds, nullptr);
        gameflow::AppLanguageHooks::SetTextClearer(nullptr);
    }
    void TearDown() override {
        gameflow::UIStateScene::SetFactory(nullptr);
        gameflow::UIState::SetUIManager(nullptr);
        gameflow::SetLayoutReferenceSize(m_reference);
        bones::BipedAnimationSet::Instance().Clear();
        DemoScreenTest::TearDown();
    }

    static background::BGScene& SceneOf(wv1::WV1MainMenuState& menu) {
        return dynamic_cast<background::BGUIScene&>(menu.GetScene()).GetScene();
    }
    static void Release(wv1::WV1MainMenuState& menu, const math::Vec2& point) {
        input::MouseButtonState button;
        input::MousePointer pointer;
        pointer.position = point;
        menu.OnMouseUp(button, pointer, 0);
    }

private:
    math::Vec2 m_reference;
};

TEST_F(MenuScene, TheMenusSceneHoldsEveryKindItShows) {
    wv1::WV1MainMenuState menu(nullptr, {});
    const background::BGScene& scene = SceneOf(menu);
    EXPECT_EQ(scene.GetFileName(), "ui/main_menu.lua");
    EXPECT_EQ(scene.GetGridWidth(), 2);
    EXPECT_EQ(scene.GetGridHeight(), 2);
    EXPECT_TRUE(scene.HasGrid());
    EXPECT_TRUE(scene.GetAboveElements().empty()) << "all of it behind the panel";
    std::set<std::string> kinds;
    for (const auto& element : scene.GetBelowElements()) kinds.insert(element->GetTypeKeyword());
    EXPECT_EQ(kinds, (std::set<std::string>{"decal", "uvdecal", "bobdecal", "glowdecal", "pandecal", "partsys", "biped",
                                            "softbody", "VFXDrop"}));
    for (const auto& element : scene.GetBelowElements()) {
        if (element->GetTypeKeyword() == "partsys") {
            EXPECT_GT(element->GetStartTime(), 0.0f) << "pre-warmed";
        }
    }
}

TEST_F(MenuScene, AClickBesideTheMenusWidgetsWobblesTheBannerAndAPanelOverItKeepsIt) {
    wv1::WV1MainMenuState menu(nullptr, {});
    background::BGSoftbody* banner = nullptr;
    for (const auto& element : SceneOf(menu).GetBelowElements())
        if (auto* body = dynamic_cast<background::BGSoftbody*>(element.get())) banner = body;
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->IsBodyLoaded());
    const math::Vec2 onBanner = banner->GetPosition() + banner->GetSize() * 0.5f;
    const auto clickTime = [&] { return banner->GetBody()->GetClickTimer().m_remaining; };

    // A panel over the menu (a popup's place) keeps the click.
    const std::string file = WriteFile("over.ui", R"(Panel = { Type = "panel", Name = "Over", Size = { 1, 1 }, BlockAll = 1 })");
    ui::UIWidget* over = Manager().AddPanel(Folder().Path() + "/" + file);
    ASSERT_NE(over, nullptr);
    Release(menu, onBanner);
    EXPECT_LT(clickTime(), 0.0f);

    // With nothing over the scene it gets the click.
    over->SetVisible(false);
    Release(menu, onBanner);
    EXPECT_FLOAT_EQ(clickTime(), 1.0f) << "the banner's click gust started";
}

}  // namespace
