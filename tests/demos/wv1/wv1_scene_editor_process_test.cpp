// The background scene editor in a running game (developer switch on): a new player's Play
// leads into the first day; there a real F3 opens the level's scene editor, which draws its
// help over the shop, and the next F3 closes it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/demos/wv1/wv1_level_fixture.h"

namespace sceneeditorproc {

using wv1proc::DesignPoint;

class Wv1SceneEditor : public wv1proc::Wv1InLevel {
protected:
    Wv1SceneEditor() {
        m_withPlayer = false;
        m_lastStage.clear();
    }

    // The window's pixels, saved as a picture in the screens folder (to be looked at).
    bool GrabWindow(const std::string& name, std::vector<uint32_t>& pixels, int32_t& width, int32_t& height) const {
        if (!pointer.GetWindowSize(width, height) || !pointer.ReadPixels(0, 0, width, height, pixels)) return false;
        return !wv1proc::SaveScreenPicture(pixels, width, height, name).empty();
    }
};

// How many pixels differ in the help's corner (the left quarter, from 10 % to 60 % down).
int ChangedInHelpArea(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int32_t width, int32_t height) {
    int changed = 0;
    for (int32_t y = height / 10; y < height * 6 / 10; ++y)
        for (int32_t x = 0; x < width / 4; ++x) {
            const size_t i = static_cast<size_t>(y * width + x);
            if (i < a.size() && i < b.size() && a[i] != b[i]) ++changed;
        }
    return changed;
}

TEST_F(Wv1SceneEditor, F3InTheFirstDayOpensTheSceneEditorWithItsHelpAndF3ClosesIt) {
    ASSERT_TRUE(EnterFirstDayAsNewPlayer());
    ASSERT_TRUE(HoldsStill(kStorySkip));

    std::vector<uint32_t> before, during;
    int32_t width = 0, height = 0;
    ASSERT_TRUE(GrabWindow("scene_editor_before.png", before, width, height));
    ASSERT_TRUE(KeysUntil({"F3"}, "Scene editor open")) << run.Log();
    ASSERT_TRUE(HoldsStill({60, 200}));
    ASSERT_TRUE(GrabWindow("scene_editor_help.png", during, width, height));
    EXPECT_GT(ChangedInHelpArea(before, during, width, height), 500) << "the help text lies over the shop";
    ASSERT_TRUE(KeysUntil({"F3"}, "Scene editor closed")) << run.Log();
    EXPECT_TRUE(std::filesystem::exists(run.folder + "autosave/background_000")) << "the scene's first snapshot";
}

}  // namespace sceneeditorproc
