#pragma once
// The demo shop on the offscreen device, read from a copy of the game's data folder.
//
// The logical screen is the game's 1366 x 768 pixels, the test screen 64 x 64, and nothing
// scales one onto the other: frames are drawn through the level's camera zoom of 64 / 1366,
// which shrinks the whole shop onto the top 64 x 36 test pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "demos/wv1/wv1_config.h"
#include "demos/wv1/wv1_level.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/anim/bones/vanim_cache.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/wvh/ui_makers.h"
#include "wvh/data/wvh_config.h"
#include "wvh/data/framework_tables.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_factory.h"
#include "wvh/objects/wvh_util.h"

namespace demotest {

constexpr int kSide = static_cast<int>(dx9test::kSize);
// The camera zoom that fits the logical screen's width to the test screen's.
constexpr float kZoom = static_cast<float>(kSide) / static_cast<float>(math::kDefaultScreenWidth);

class DemoShopGl : public imagestest::ImagesGlTest {
protected:
    // The folders of the game's data the shop needs, and the sprite sets read from them in
    // that order.
    DemoShopGl(std::vector<std::string> folders, std::vector<std::string> spriteSets)
        : m_folders(std::move(folders)), m_spriteSets(std::move(spriteSets)) {}

    void SetUp() override {
        ImagesGlTest::SetUp();
        // The game's logical screen; the base restores the test screen afterwards.
        math::SetScreenSize(static_cast<float>(math::kDefaultScreenWidth),
                            static_cast<float>(math::kDefaultScreenHeight));
        const std::filesystem::path demo(WV_DEMO_DATA_DIR);
        const std::filesystem::path folder(Folder().Path());
        std::error_code error;
        for (const std::string& sub : m_folders) {
            std::filesystem::copy(
                demo / sub, folder / sub,
                std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, error);
            ASSERT_FALSE(error) << sub << ": " << error.message();
        }
        // The tables of this folder, whatever an earlier test of the process read.
        wvh::ReloadFrameworkTables();
        bones::VAnimCache::Instance().Clear();
        ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true));
        for (const std::string& set : m_spriteSets) ui::SpriteSet::GetInstance().AddSet(set, false);
        Renderer().ReloadShaders();
    }
    void TearDown() override {
        wvh::WVHUtil::ReleaseOutlineShader();
        Renderer().ReleaseShaders();
        bones::VAnimCache::Instance().Clear();
        // The levels' effect system and the panels the HUD and its popups loaded keep pictures
        // of the resource manager, which the base tear-down empties: let them go first.
        vfx::VFXSystem::Instance().Clear();
        // The popups (the HUD's level-event popup among them) go with their panels.
        gameflow::UIPopupManager::Instance().Clear();
        ui::UIManager::GetInstance().RemoveAllPanels();
        ui::SpriteSet::GetInstance().Clear();
        ImagesGlTest::TearDown();
    }

    // One frame of the level at kZoom, camera where the level has it, read back.
    std::vector<uint32_t> Frame(wv1::WV1Level& level) {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        level.Render(level.GetCameraPos(), kZoom);
        level.RenderOverlay(level.GetCameraPos(), kZoom);
        RenderOver(level);
        Renderer().EndScene();
        return ReadBack();
    }
    // What a suite draws over the level in each frame.
    virtual void RenderOver(wv1::WV1Level& level) { (void)level; }

private:
    std::vector<std::string> m_folders;
    std::vector<std::string> m_spriteSets;
};

// The demo shop with the game's own configuration: its HUD, popups and modes.
class DemoHudShopGl : public DemoShopGl {
protected:
    DemoHudShopGl()
        : DemoShopGl({"infos", "level", "vanim", "shaders", "ui", "ui_img", "effects", "anim"},
                     {"ui_img/actors/sprites.lua", "ui_img/props/sprites.lua", "ui_img/hud/sprites.lua"}) {}

    void SetUp() override {
        DemoShopGl::SetUp();
        if (HasFatalFailure()) return;
        wv1::WV1Config::Install();
        // The game's prop logics join the framework's when the first prop asks for one.
        wvh::WVHPropLogicFactory::Reset();
        // Suites that ran before may have asked for the panel where there was none.
        ui::UIManager::GetInstance().ForgetInvalidPanels();
    }
    void TearDown() override {
        uitest::DisconnectUiMakers();
        wvh::WVHConfig::SetInstance(nullptr);
        wvh::WVHPropLogicFactory::Reset();
        DemoShopGl::TearDown();
    }
};

}  // namespace demotest
