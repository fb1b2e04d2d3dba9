// The demo game's boot pages, read from its data folder: the studio logo's scene plays first,
// every picture page can be made from the demo's pictures, and the clip page names a clip of
// the video folder that only its Skip button skips.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/anim/vfx/system/video_source.h"
#include "engine/cutscene/cutscene_seams.h"
#include "engine/cutscene/entries/entry_cache.h"
#include "engine/ui/manager/panel_widget.h"
#include "engine/ui/sprite/sprite_set.h"
#include "platform/image/image_codec.h"
#include "tests/support/gameflow/boot_test_support.h"

#ifdef WV_DEMO_DATA_DIR

namespace boottest {
namespace {

class BootDemoDataTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);
        // The image renderer answers with the real pictures' sizes.
        for (const char* name : {"distro/logo.png", "distro/logo_hd.png", "distro/engine.png"}) {
            std::ifstream file(name, std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            img::ImageInfo info;
            ASSERT_EQ(img::ReadImageInfo(bytes.data(), bytes.size(), info), img::Status::Ok) << name;
            EXPECT_TRUE(img::IsPowerOfTwo(info.width) && img::IsPowerOfTwo(info.height)) << name;
            Gfx().AddPicture(name, info.width, info.height);
        }
        ui::SpriteSet::GetInstance().AddSet("distro/sprites.lua", true);
        cutscene::VFXEntryCache::ClearAll();
        cutscene::ConnectSeams();
    }
    void TearDown() override {
        vfx::SetVideoSource(nullptr);
        // The panels of the suites after this one show and hide at once again.
        ui::UIPanelWidget::SetAnimSource(nullptr);
        cutscene::VFXEntryCache::ClearAll();
        BootTest::TearDown();
    }
};

TEST_F(BootDemoDataTest, TheDemoPagesRunWithTheirSceneAndPictures) {
    gameflow::BootLoader boot(true, true);
    boot.Load("distro/distro.lua");
    const auto& pages = boot.GetPages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0]->kind, "video");
    EXPECT_TRUE(std::filesystem::exists("cutscenes/" + pages[0]->image + ".lua")) << pages[0]->image;
    EXPECT_EQ(pages[1]->image, "boot_engine");
    EXPECT_FALSE(pages[1]->allowSkip);
    EXPECT_EQ(pages[2]->kind, "theora");
    EXPECT_TRUE(std::filesystem::exists("video/" + pages[2]->image + ".ogv")) << pages[2]->image;
    EXPECT_FALSE(pages[2]->allowSkip);
    EXPECT_TRUE(std::filesystem::exists("ui/video_splash.ui"));

    int32_t frames = 0;
    float sceneSeconds = 0.0f;
    std::vector<std::string> shown;
    while (!boot.IsDone() && frames < 400) {
        Frame(boot);
        ++frames;
        gameflow::BootLoaderState* page = boot.GetCurrentPage();
        if (!page) continue;
        if (shown.empty() || shown.back() != page->GetImageName()) shown.push_back(page->GetImageName());
        if (page->GetKindName() == "video") sceneSeconds = static_cast<float>(frames) * kStep;
    }
    EXPECT_TRUE(boot.IsDone());
    // The sized-picture renderer plays no clips: the clip page is dropped, the others run.
    EXPECT_EQ(shown, (std::vector<std::string>{"logo", "boot_engine"})) << "no page of the scene or a picture was dropped";
    EXPECT_EQ(boot.GetPages().size(), 2u);
    // The logo's scene plays whole and keeps the way to the menu short.
    EXPECT_GT(sceneSeconds, 0.6f);
    EXPECT_LT(sceneSeconds, 1.0f);
}

}  // namespace
}  // namespace boottest

#endif  // WV_DEMO_DATA_DIR
