// Check boxes: toggling on a release inside, a child that takes the release, the image
// shown for each state, and the panel-file keys.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/controls/ui_check_box.h"
#include "tests/engine/ui/controls/control_test_support.h"

namespace {

using ui::UICheckBox;

// At pixels 100..200 x 50..100.
constexpr const char* kBox =
    "{ Name = \"box\", Pos = { 0.1, 0.1 }, Size = { 0.1, 0.1 }, CheckedImg = \"pics/on.png\","
    " UncheckedImg = \"pics/off.png\", DisabledImg = \"pics/grey.png\"";

// Counts the box's release events. It is shared by all the tests here, so SetUp sets it back to 0.
int g_releases = 0;
// The handler is a plain function that ignores its context pointer and counts in the global
// instead.
bool CountRelease(void*, int32_t, ui::UIWidget*) {
    ++g_releases;
    return true;
}

class CheckBoxTest : public controltest::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The pictures have to be known to the renderer before a box that names them is loaded.
        for (const char* name : {"pics/on.png", "pics/off.png", "pics/grey.png"}) Gfx().AddPicture(name, 16, 16);
        g_releases = 0;
    }
    // kBox leaves its table open so that more keys can be added before the closing brace. Extra
    // keys therefore have to begin with a comma.
    std::unique_ptr<UICheckBox> Box(const std::string& extraKeys = "") {
        auto box = Load<UICheckBox>(std::string(kBox) + extraKeys + " }");
        box->SetEventHandler(ui::kEventLmbRelease, {&CountRelease, nullptr});
        // Whatever loading drew is dropped, so a test sees only its own draws.
        Gfx().ClearRecord();
        return box;
    }
    // Calls the widget directly, without a manager, so the widget's own hit test decides whether
    // the point counts.
    static void Click(ui::UIWidget& widget, const math::Vec2& point) {
        widget.OnMouseDown(point, 0);
        widget.OnMouseUp(point, 0);
    }
    // Pixel (150, 75) on the 1000 x 500 screen, the centre of the box.
    const math::Vec2 kInside{0.15f, 0.15f};
};

TEST_F(CheckBoxTest, ClickInsideTogglesWithOneReleaseEventAndTheClickSound) {
    auto box = Box();
    Click(*box, kInside);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(g_releases, 1);
    // The sound may be logged by the base fixture's host or by the control host that SetUp makes
    // current. The sum checks that it was played once in all.
    EXPECT_EQ(std::count(m_host.log.begin(), m_host.log.end(), "sound:button_press") +
                  std::count(m_controls.log.begin(), m_controls.log.end(), "sound:button_press"),
              1);
    Click(*box, kInside);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(g_releases, 2);
}

TEST_F(CheckBoxTest, ReleasesThatDoNotToggle) {
    struct Case {
        const char* what;
        const char* keys;
        math::Vec2 point;
    };
    // The inactive and hidden boxes are released at their centre, so only their state can refuse
    // the release. The first case is a working box released at pixel (500, 250), well outside it.
    const Case cases[] = {{"outside", "", {0.5f, 0.5f}},
                          {"inactive", ", Active = 0", {0.15f, 0.15f}},
                          {"hidden", ", Visible = 0", {0.15f, 0.15f}}};
    for (const Case& c : cases) {
        auto box = Box(c.keys);
        // The mouse and the touch path are both tried, since each has its own entry point.
        EXPECT_FALSE(box->OnMouseUp(c.point, 0)) << c.what;
        EXPECT_FALSE(box->OnTouchUp(c.point, 1)) << c.what;
        EXPECT_FALSE(box->IsChecked()) << c.what;
    }
    EXPECT_EQ(g_releases, 0);
}

TEST_F(CheckBoxTest, ChildButtonTakesItsClickWithoutToggling) {
    auto box = Box();
    // The child sits in the box's top left corner and covers 0.1 to 0.15 both ways, so (0.12,
    // 0.12) lies in both widgets.
    ui::UIWidget* child = AddChild(*box, "child", {0.0f, 0.0f}, {0.05f, 0.05f});
    int childReleases = 0;
    // The lambda captures nothing, so it can serve as a plain function pointer; the counter
    // reaches it through the context pointer.
    child->SetEventHandler(ui::kEventLmbRelease, {[](void* count, int32_t, ui::UIWidget*) {
                                                      ++*static_cast<int*>(count);
                                                      return true;
                                                  },
                                                  &childReleases});
    Click(*box, {0.12f, 0.12f});
    EXPECT_EQ(childReleases, 1);
    EXPECT_FALSE(box->IsChecked());
    // The box raises no release event of its own either, so its handler can't mistake the child's
    // click for a toggle.
    EXPECT_EQ(g_releases, 0);

    EXPECT_TRUE(box->OnTouchUp({0.18f, 0.18f}, 2));  // outside the child: the box toggles
    EXPECT_TRUE(box->IsChecked());
}

TEST_F(CheckBoxTest, ShowsTheImageOfItsState) {
    struct Case {
        bool checked;
        bool active;
        const char* picture;
    };
    // The disabled image goes before the checked one: an inactive box shows grey whether it is
    // checked or not.
    const Case cases[] = {{false, true, "pics/off.png"},
                          {true, true, "pics/on.png"},
                          {true, false, "pics/grey.png"},
                          {false, false, "pics/grey.png"}};
    for (const Case& c : cases) {
        auto box = Box(", Text = \"never drawn\"");
        box->SetChecked(c.checked);
        box->SetActive(c.active);
        Gfx().ClearRecord();
        EXPECT_TRUE(box->Render(false));
        // One draw in all means that the text given above was not drawn and no second state image
        // lies under the first.
        ASSERT_EQ(Gfx().Draws().size(), 1u) << c.picture;
        EXPECT_EQ(DrawsOf(c.picture).size(), 1u) << c.picture;
    }
}

TEST_F(CheckBoxTest, KeysSurviveASaveAndSetCheckedRaisesNothing) {
    auto box = Box(", IsChecked = true");
    EXPECT_TRUE(box->IsChecked());
    box->SetChecked(false);
    EXPECT_EQ(g_releases, 0);
    const std::string saved = SaveText(*box);
    // The flag is loaded from true but written as a number, so a reload has to accept 0 and 1 as
    // well.
    EXPECT_NE(saved.find("IsChecked = 0"), std::string::npos) << saved;
    EXPECT_NE(saved.find("CheckedImg = \"pics/on.png\""), std::string::npos) << saved;
    // Load puts "Panel = " in front itself, so the saved text is cut to begin at its opening
    // brace.
    auto again = Load<UICheckBox>(saved.substr(saved.find('{')));
    EXPECT_FALSE(again->IsChecked());
    EXPECT_TRUE(again->HasStateImage(UICheckBox::kUncheckedSprite));
    EXPECT_TRUE(again->HasStateImage(UICheckBox::kCheckedSprite));

    // Clone hands over a raw pointer that the caller owns.
    std::unique_ptr<ui::UIWidget> clone(box->Clone());
    ASSERT_NE(dynamic_cast<UICheckBox*>(clone.get()), nullptr);
    EXPECT_EQ(clone->GetKind(), ui::kKindCheckBox);
}

// Each key of the box's own through SaveCustom, a reload of the written text and a clone.
TEST_F(CheckBoxTest, ItsOwnKeysSurviveASaveAReloadAndAClone) {
    // HeldLoader keeps each loaded widget alive only until the next load.
    fieldtest::ExpectKindFieldsRoundTrip(
        {{"IsChecked", "true"}, {"UncheckedImg", "\"pics/off.png\""}, {"CheckedImg", "\"pics/on.png\""}},
        HeldLoader<UICheckBox>());
}

}  // namespace
