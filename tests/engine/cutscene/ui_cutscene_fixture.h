#pragma once
// The UI cutscene tests' fixture: the offscreen device renderer (64 x 64 logical screen) in a
// working folder with three solid pictures and a fixture panel file, the process's UI
// manager as the widget host, cutscene files written from element tables, and an entry
// drawn on black and read back. The cache, the atlas pages and the panels are emptied at
// tear-down, before the renderer goes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/cutscene/entries/entry_cache.h"
#include "engine/cutscene/ui/ui_cutscene.h"
#include "engine/graphics/atlas/atlas_cache.h"
#include "engine/ui/manager/panel_widget.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/support/gl/images_test_support.h"

namespace uicutscenetest {

// Red 16 x 16 pixels at (8, 8); blue 8 x 8 at (32, 32) with a green 4 x 4 child at (40, 32);
// "Side" 8 x 8 placed against the right edge of the screen.
inline constexpr const char* kPanel = R"(Panel = { Type = "panel", Name = "Fixture", Size = { 1, 1 }, Children = {
  { Name = "Red", Pos = { 0.125, 0.125 }, Size = { 0.25, 0.25 }, MouseOff = "pics/red.png" },
  { Name = "Blue", Pos = { 0.5, 0.5 }, Size = { 0.125, 0.125 }, MouseOff = "pics/blue.png", Children = {
    { Name = "Dot", Pos = { 0.125, 0 }, Size = { 0.0625, 0.0625 }, MouseOff = "pics/green.png" } } },
  { Name = "Side", Pos = { 0, 0.75 }, Size = { 0.125, 0.125 }, MouseOff = "pics/red.png", SnapToHorz = "right" },
} }
)";

inline std::string Vec2Track(const std::string& name, const std::string& keys) {
    return "{ Name = '" + name + "', Type = 1, Values = { " + keys + " } }";
}

class UICutsceneGl : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        ui::SpriteSet::GetInstance().Clear();
        ui::UISprite::s_TexelInsetSwitch = false;
        m_previousHost = &ui::WidgetHost::Current();
        ui::WidgetHost::SetCurrent(&ui::UIManager::GetInstance());
        WritePicture("pics/red.png", imagestest::Solid(8, 8, dx9test::kRed));
        WritePicture("pics/blue.png", imagestest::Solid(8, 8, dx9test::kBlue));
        WritePicture("pics/green.png", imagestest::Solid(8, 8, dx9test::kGreen));
        WriteFile("ui/fixture.ui", kPanel);
    }
    void TearDown() override {
        ui::UIPanelWidget::SetAnimSource(nullptr);
        cutscene::VFXEntryCache::ClearAll();
        graphics::AtlasCache::Instance().ReleasePages();
        ui::UIManager::GetInstance().RemoveAllPanels();
        ui::UIManager::GetInstance().ForgetInvalidPanels();
        ui::WidgetHost::SetCurrent(m_previousHost);
        ui::SpriteSet::GetInstance().Clear();
        ImagesGlTest::TearDown();
    }

    // A cutscene file of the fixture panel with these element tables.
    void WriteCutscene(const std::string& name, const std::string& elements, const std::string& uiFile = "ui/fixture.ui") {
        const std::string settings = uiFile.empty() ? "" : "UIFile = '" + uiFile + "', ";
        WriteFile("cutscenes/" + name + ".lua", "UICutscene = { Settings = { " + settings +
                                                    "NativeWidth = 64, NativeHeight = 64 }, Elements = { " +
                                                    elements + " } }");
    }
    cutscene::UICutscene* Take(const std::string& name) {
        return dynamic_cast<cutscene::UICutscene*>(cutscene::VFXEntryCache::GetEntry(cutscene::UICutscene::kKeyword, name));
    }
    // The entry drawn on black and read back.
    std::vector<uint32_t> DrawEntry(cutscene::UICutscene& entry) {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        entry.Render({0.0f, 0.0f}, 1.0f);
        Renderer().EndScene();
        return ReadBack();
    }
    uint32_t Rgb(const std::vector<uint32_t>& pixels, uint32_t x, uint32_t y) const {
        return PixelAt(pixels, x, y) & 0x00FFFFFFu;
    }

    ui::WidgetHost* m_previousHost = nullptr;
};

}  // namespace uicutscenetest
