// The demo game's boot pages, read from its data folder: every picture page can be made from
// the demo's pictures, the window-sized logo is chosen for the game's 1366 x 768 window, the
// page sound exists, and the clip page names a clip of the video folder that only its Skip
// button skips.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
    }
};

TEST_F(BootDemoDataTest, TheDemoPagesRunWithTheirPicturesAndSound) {
    struct Case {
        int32_t width, height;
        const char* logo;
        bool fullscreen;
    };
    const Case cases[] = {{1366, 768, "boot_logo_hd", true}, {1024, 768, "boot_logo", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logo);
        m_window.SetWindowSize(c.width, c.height);
        gameflow::BootLoader boot(true, true);
        boot.Load("distro/distro.lua");
        const auto& pages = boot.GetPages();
        ASSERT_EQ(pages.size(), 3u);
        EXPECT_EQ(pages[0]->image, c.logo);
        EXPECT_EQ(pages[0]->fullscreen, c.fullscreen);
        ASSERT_FALSE(pages[0]->sound.empty());
        EXPECT_TRUE(std::filesystem::exists(pages[0]->sound)) << pages[0]->sound;
        EXPECT_FALSE(pages[1]->allowSkip);
        EXPECT_EQ(pages[2]->kind, "theora");
        EXPECT_TRUE(std::filesystem::exists("video/" + pages[2]->image + ".ogv")) << pages[2]->image;
        EXPECT_FALSE(pages[2]->allowSkip);
        EXPECT_TRUE(std::filesystem::exists("ui/video_splash.ui"));

        int32_t frames = 0;
        std::vector<std::string> shown;
        while (!boot.IsDone() && frames < 400) {
            Frame(boot);
            ++frames;
            if (boot.GetCurrentPage() && (shown.empty() || shown.back() != boot.GetCurrentPage()->GetImageName()))
                shown.push_back(boot.GetCurrentPage()->GetImageName());
        }
        EXPECT_TRUE(boot.IsDone());
        // The sized-picture renderer plays no clips: the clip page is dropped, the others run.
        EXPECT_EQ(shown, (std::vector<std::string>{c.logo, "boot_engine"})) << "no picture page was dropped";
        EXPECT_EQ(boot.GetPages().size(), 2u);
    }
}

}  // namespace
}  // namespace boottest

#endif  // WV_DEMO_DATA_DIR
