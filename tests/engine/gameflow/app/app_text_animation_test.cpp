// The application installs the text engine's glyph animations for the widgets' texts.

#include <gtest/gtest.h>

#include <memory>

#include "engine/text/anim/font_anim_kinds.h"
#include "engine/ui/text/ui_font_animation.h"
#include "engine/ui/text/ui_text_animation.h"
#include "tests/support/gameflow/app_test_support.h"

namespace {

using apptest::AppTest;
using apptest::TestApp;

// The factory is process-wide state, so the test empties it first: one found after Start can then
// only come from the start-up. It is emptied again at the end, so that later tests do not inherit
// it.
TEST_F(AppTest, StartUpInstallsTheGlyphAnimationsForWidgetTexts) {
    ui::SetUITextAnimationFactory({});
    std::unique_ptr<TestApp> app = MakeApp();
    ASSERT_TRUE(Start(*app));
    const ui::UITextAnimationFactory& factory = ui::GetUITextAnimationFactory();
    ASSERT_TRUE(factory);
    std::unique_ptr<ui::UITextAnimation> made = factory("Drop", "time[0.2]");
    // The cast gives null both for a missing animation and for one of another type, so the
    // assertion covers both before GetAnimation is called.
    auto* played = dynamic_cast<ui::UIFontAnimation*>(made.get());
    ASSERT_NE(played, nullptr);
    EXPECT_NE(dynamic_cast<fonts::FontAnimDrop*>(&played->GetAnimation()), nullptr);
    EXPECT_EQ(played->GetAnimation().GetKeyword(), "Drop");
    // An unknown keyword yields null instead of some default animation.
    EXPECT_EQ(factory("wobble", ""), nullptr);
    EXPECT_TRUE(app->Shutdown());
    ui::SetUITextAnimationFactory({});
}

}  // namespace
