// The application's inline-tag registry: installed as the fonts' tag handler by the start-up
// and emptied by the shutdown.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/text/fonts/font_draw_hooks.h"
#include "engine/ui/text/font_custom_draw.h"
#include "tests/support/gameflow/app_test_support.h"

namespace {

using apptest::AppTest;
using apptest::TestApp;

// Hands the registry a minimal tag, with a fixed size and an empty Draw, and looks at the
// registry's count before and after the shutdown.
class NamedTag : public ui::FontCustomDrawObj {
public:
    std::string GetTag() const override { return "apptag"; }
    void Measure(math::Vec2& size, fonts::Font*, const std::string&) override { size = math::Vec2(5.0f, 5.0f); }
    void Draw(fonts::Font*, const std::string&, graphics::Vertex2D*) override {}
};

TEST_F(AppTest, StartUpInstallsTheTagRegistryAndShutdownEmptiesIt) {
    // Cleared first, so that finding the registry as handler below proves the start-up put it
    // there.
    fonts::SetFontTagHandler(nullptr);
    std::unique_ptr<TestApp> app = MakeApp();
    ASSERT_TRUE(Start(*app));
    ui::FontCustomDrawManager& registry = ui::FontCustomDrawManager::Instance();
    EXPECT_EQ(fonts::GetFontTagHandler(), &registry);
    registry.Register(std::make_unique<NamedTag>());
    // Asks only for more than zero, so tags registered by others do not matter.
    EXPECT_GT(registry.GetCount(), 0u);

    app->Shutdown();
    EXPECT_EQ(registry.GetCount(), 0u);
    fonts::SetFontTagHandler(nullptr);
}

}  // namespace
