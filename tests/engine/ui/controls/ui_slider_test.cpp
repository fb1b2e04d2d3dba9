// Sliders: snapping to steps, dragging with capture and FollowWhileDown, the wheel, the
// hit area beyond the track's ends, the button's size and place, and the panel-file keys;
// the vertical slider's value, hit area and button along y, its clone, and its drag
// through a real UI manager and mouse.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/controls/ui_slider.h"
#include "tests/engine/ui/controls/control_test_support.h"
#include "tests/engine/ui/controls/managed_control_test.h"

namespace {

using controltest::Box;
using controltest::BoxOf;
using ui::UISlider;
using ui::UIVerSlider;

// Track at pixels 100..500 x 50..100; the knob picture is 20 x 20 pixels.
constexpr const char* kSlider =
    "{ Name = \"slider\", Pos = { 0.1, 0.1 }, Size = { 0.4, 0.1 }, SliderIcon = \"pics/knob.png\"";

// A global, because the event handler is a plain function and is registered here with a null
// context.
int g_changes = 0;
bool CountChange(void*, int32_t, ui::UIWidget*) {
    ++g_changes;
    return true;
}

class SliderTest : public controltest::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        Gfx().AddPicture("pics/knob.png", 20, 20);
        Gfx().AddPicture("pics/tall.png", 20, 40);
        // The counter outlives each test, so it has to start again from zero.
        g_changes = 0;
    }
    // As with the bar, extraKeys must be empty or start with a comma. The handler is attached
    // after loading, so a SliderValue key in the text adds nothing to g_changes.
    std::unique_ptr<UISlider> Slider(const std::string& extraKeys = "") {
        auto slider = Load<UISlider>(std::string(kSlider) + extraKeys + " }");
        slider->SetEventHandler(ui::kEventSliderChange, {&CountChange, nullptr});
        Gfx().ClearRecord();
        return slider;
    }
};

// With n steps the stops divide 0 to 1 into n - 1 equal parts, and a value halfway between two
// stops goes up. For 5 steps, 0.125 x 4 = 0.5 rounds to 1, which is 0.25. A single step has one
// stop in the middle, 0.5, and 0 steps means no snapping.
TEST_F(SliderTest, StepsSnapTheReportedValue) {
    struct Case {
        int32_t steps;
        float value;
        float reported;
    };
    const Case cases[] = {{5, 0.0f, 0.0f},  {5, 0.1f, 0.0f},   {5, 0.125f, 0.25f}, {5, 0.3f, 0.25f},
                          {5, 0.55f, 0.5f}, {5, 0.8f, 0.75f},  {5, 0.9f, 1.0f},    {1, 0.1f, 0.5f},
                          {1, 0.9f, 0.5f},  {0, 0.37f, 0.37f}, {2, 0.49f, 0.0f},   {2, 0.5f, 1.0f}};
    auto slider = Slider();
    for (const Case& c : cases) {
        slider->SetSteps(c.steps);
        slider->SetValue(c.value);
        EXPECT_FLOAT_EQ(slider->GetValue(false), c.reported) << c.steps << " steps at " << c.value;
        // Passing true reads the value as it was set, which SetValue leaves unsnapped; false gives
        // the snapped one.
        EXPECT_FLOAT_EQ(slider->GetValue(true), c.value);
    }
    slider->SetValue(1.7f);
    EXPECT_FLOAT_EQ(slider->GetValue(true), 1.0f);
    slider->SetValue(-0.2f);
    EXPECT_FLOAT_EQ(slider->GetValue(true), 0.0f);
}

// Points are fractions of the screen. The track runs from x = 0.1 to 0.5, so x = 0.3 gives (0.3 -
// 0.1) / 0.4 = 0.5.
TEST_F(SliderTest, DragCapturesFollowsAndReleasesOutsideClamped) {
    auto slider = Slider();
    EXPECT_TRUE(slider->OnMouseDown({0.2f, 0.15f}, 0));
    EXPECT_TRUE(slider->IsDragging());
    EXPECT_EQ(m_controls.capture, slider.get());

    slider->OnMouseHeld({0.3f, 0.15f}, 0);
    EXPECT_FLOAT_EQ(slider->GetValue(true), 0.5f);
    // The press itself reported no change; the first event comes from the held move.
    EXPECT_EQ(g_changes, 1);
    slider->OnMouseHeld({0.2f, 0.4f}, 0);  // below the track: followed anyway
    EXPECT_FLOAT_EQ(slider->GetValue(true), 0.25f);

    // The release sets the value once more: x = 0.8 would give 1.75, which is clamped to 1.
    EXPECT_TRUE(slider->OnMouseUp({0.8f, 0.4f}, 0));
    EXPECT_FLOAT_EQ(slider->GetValue(true), 1.0f);
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(m_controls.capture, nullptr);
    // Two held moves and the release.
    EXPECT_EQ(g_changes, 3);
}

TEST_F(SliderTest, WithoutFollowWhileDownThePointerMustStayInside) {
    auto slider = Slider(", FollowWhileDown = false");
    slider->OnMouseDown({0.2f, 0.15f}, 0);
    // The x lies on the track but y is below it, so the value must not move.
    slider->OnMouseHeld({0.4f, 0.4f}, 0);
    EXPECT_FLOAT_EQ(slider->GetValue(true), 0.0f);
    // A drop outside is refused and raises no event, while the next one, inside the track, sets
    // (0.4 - 0.1) / 0.4 = 0.75. That leaves a single change at the end.
    EXPECT_FALSE(slider->OnDrop({0.2f, 0.15f}, {0.4f, 0.4f}, nullptr));
    EXPECT_TRUE(slider->OnDrop({0.2f, 0.15f}, {0.4f, 0.15f}, nullptr));
    EXPECT_FLOAT_EQ(slider->GetValue(true), 0.75f);
    EXPECT_EQ(g_changes, 1);
}

TEST_F(SliderTest, TickKeepsFollowingThePointerOutsideWhileDragging) {
    auto slider = Slider();
    slider->OnMouseDown({0.2f, 0.15f}, 0);
    // Tick is given no position and asks the controls for the pointer, so the test places it
    // there.
    m_controls.pointer = {0.0f, 0.9f};
    slider->Tick(0.016f);
    EXPECT_FLOAT_EQ(slider->GetValue(true), 0.0f);
    // The clamped value 0 equals that of a fresh slider, so it is this count that proves Tick
    // acted.
    EXPECT_EQ(g_changes, 1);
    m_controls.pointer = {0.3f, 0.15f};  // inside: left to the mouse-held events
    slider->Tick(0.016f);
    // Were Tick to act inside the track as well, a move could be reported twice, once here and
    // once by the held event.
    EXPECT_EQ(g_changes, 1);
}

TEST_F(SliderTest, InputDisabledOrNoTrackMeansNoDrag) {
    auto slider = Slider(", EnableInput = false, BlockAll = true");
    // The press is answered although no drag begins, so its result says nothing about dragging;
    // the checks on the drag state and the capture do.
    EXPECT_TRUE(slider->OnMouseDown({0.2f, 0.15f}, 0));  // BlockAll answers
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(m_controls.capture, nullptr);
    slider->OnMouseWheel(1, {0.2f, 0.15f});
    EXPECT_FLOAT_EQ(slider->GetValue(true), 0.0f);
    EXPECT_EQ(g_changes, 0);
}

// No MouseWheelSpeed is given, so the default of 0.05 per notch applies: 0.5 goes up to 0.55, then
// down twice to 0.45.
TEST_F(SliderTest, WheelMovesByTheWheelSpeed) {
    auto slider = Slider(", SliderValue = 0.5");
    slider->OnMouseWheel(1, {0.2f, 0.15f});
    EXPECT_NEAR(slider->GetValue(true), 0.55f, 1e-6f);
    slider->OnMouseWheel(-1, {0.2f, 0.15f});
    slider->OnMouseWheel(-1, {0.2f, 0.15f});
    EXPECT_NEAR(slider->GetValue(true), 0.45f, 1e-6f);
    EXPECT_EQ(g_changes, 3);

    EXPECT_FALSE(slider->OnMouseWheel(1, {0.8f, 0.8f}));  // outside
    ui::UIWidget other(nullptr, "other");
    // While the controls name another widget as the wheel's owner, the slider must refuse the
    // wheel even with the pointer over it.
    m_controls.wheel = &other;
    EXPECT_FALSE(slider->OnMouseWheel(1, {0.2f, 0.15f}));  // the wheel belongs to another widget
    m_controls.wheel = slider.get();
    slider->OnMouseWheel(1, {0.2f, 0.15f});
    // Three changes from before plus this one; the two refused turns raised none.
    EXPECT_EQ(g_changes, 4);

    // The speed is not zero, so a notch would move the value to 0.2 if UseMouseWheel were ignored.
    auto still = Slider(", UseMouseWheel = false, MouseWheelSpeed = 0.2");
    still->OnMouseWheel(1, {0.2f, 0.15f});
    EXPECT_FLOAT_EQ(still->GetValue(true), 0.0f);
}

TEST_F(SliderTest, HitAreaReachesHalfAButtonBeyondTheEnds) {
    auto slider = Slider();
    // Half of the 20-pixel knob extends the track of 100 to 500 to 90 to 510. The points lie a few
    // pixels either side of those ends, clear of rounding.
    const std::pair<float, bool> cases[] = {
        {91.0f, true}, {85.0f, false}, {509.0f, true}, {515.0f, false}, {300.0f, true}};
    for (const auto& [x, hit] : cases) EXPECT_EQ(slider->HitTest({Px(x), Py(75.0f)}), hit) << x;
    // At x = 95 the point is within the extended length, so it is y = 40, above the track's top at
    // 50, that makes it miss.
    EXPECT_FALSE(slider->HitTest({Px(95.0f), Py(40.0f)}));  // not across the track
}

TEST_F(SliderTest, ButtonSizeFromTheIconAndFitButton) {
    auto plain = Slider();
    // The button size is a fraction of the screen per axis, so a square picture gives different x
    // and y values.
    EXPECT_NEAR(plain->GetButtonSize().x, Px(20.0f), 1e-5f);
    EXPECT_NEAR(plain->GetButtonSize().y, Py(20.0f), 1e-5f);

    auto fitted = Load<UISlider>(
        "{ Name = \"fit\", Pos = { 0.1, 0.1 }, Size = { 0.4, 0.1 }, SliderIcon = \"pics/tall.png\", FitButton = true "
        "}");
    // 20 x 40 pixels scaled to the track's 50-pixel height.
    EXPECT_NEAR(fitted->GetButtonSize().y, Py(50.0f), 1e-5f);
    // The width keeps the picture's proportions: 50 / 40 x 20 = 25 pixels.
    EXPECT_NEAR(fitted->GetButtonSize().x, Px(25.0f), 1e-5f);
    fitted->SetSize({0.4f, 0.2f});
    // The fitted size is checked after a Tick of zero seconds, so the update must not depend on
    // elapsed time. The new height is 0.2 x 500 = 100 pixels.
    fitted->Tick(0.0f);
    EXPECT_NEAR(fitted->GetButtonSize().y, Py(100.0f), 1e-5f);
}

TEST_F(SliderTest, ButtonIsDrawnCentredAtTheSnappedValue) {
    // Three steps have stops at 0, 0.5 and 1. The value 0.4 goes to 0.5, which places the knob's
    // centre at 100 + 0.5 x 400 = 300.
    auto slider = Slider(", SliderStepC = 3, SliderValue = 0.4");
    EXPECT_FLOAT_EQ(slider->GetValue(true), 0.5f);  // snapped at load
    EXPECT_TRUE(slider->Render(false));
    const auto knob = DrawsOf("pics/knob.png");
    ASSERT_EQ(knob.size(), 1u);
    const Box box = BoxOf(*knob[0]);
    EXPECT_NEAR((box.left + box.right) / 2.0f, 300.0f, 1.0f);
    EXPECT_NEAR((box.top + box.bottom) / 2.0f, 75.0f, 1.0f);
    EXPECT_NEAR(box.right - box.left, 20.0f, 1.0f);

    // Making this second slider clears the record, so the knob drawn above is not found again.
    auto hidden = Slider(", HideDisabled = true, Active = 0");
    hidden->Render(false);
    EXPECT_TRUE(DrawsOf("pics/knob.png").empty());
}

TEST_F(SliderTest, KeysSurviveASave) {
    auto slider = Slider(
        ", SliderStepC = 5, SliderValue = 0.3, MouseWheelSpeed = 0.1, UseMouseWheel = false,"
        " EnableInput = false, HideDisabled = true");
    const std::string saved = SaveText(*slider);
    EXPECT_NE(saved.find("SliderStepC = 5"), std::string::npos) << saved;
    // FollowWhileDown was left at its default and so must not be written.
    EXPECT_EQ(saved.find("FollowWhileDown"), std::string::npos) << saved;
    auto again = Load<UISlider>(saved.substr(saved.find('{')));
    EXPECT_EQ(again->GetSteps(), 5);
    // The 0.3 was snapped to the nearest of the five stops, 0.25, when first loaded, and that is
    // what comes back.
    EXPECT_FLOAT_EQ(again->GetValue(true), 0.25f);
    EXPECT_NEAR(again->GetButtonSize().x, Px(20.0f), 1e-5f);
    // This one call covers both switches, since either EnableInput or UseMouseWheel being false is
    // enough to stop the wheel.
    again->OnMouseWheel(1, {0.2f, 0.15f});
    EXPECT_FLOAT_EQ(again->GetValue(true), 0.25f);  // input and wheel stayed off

    std::unique_ptr<ui::UIWidget> clone(slider->Clone());
    auto* copy = dynamic_cast<UISlider*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetKind(), ui::kKindSlider);
    EXPECT_EQ(copy->GetSteps(), 5);
    EXPECT_FLOAT_EQ(copy->GetValue(true), 0.25f);
}

// Track at pixels 100..200 x 50..250, standing upright; the knob picture is 20 x 20 pixels.
constexpr const char* kVerSlider =
    "{ Name = \"ver\", Pos = { 0.1, 0.1 }, Size = { 0.1, 0.4 }, SliderIcon = \"pics/knob.png\"";

TEST_F(SliderTest, VerticalSliderTakesItsValueFromYAndIgnoresX) {
    // Loaded directly because the Slider helper builds the horizontal class; the change handler
    // therefore has to be attached here.
    auto slider = Load<UIVerSlider>(std::string(kVerSlider) + " }");
    slider->SetEventHandler(ui::kEventSliderChange, {&CountChange, nullptr});
    EXPECT_EQ(slider->GetKind(), ui::kKindVerSlider);
    EXPECT_TRUE(slider->IsVertical());

    EXPECT_TRUE(slider->OnMouseDown({0.15f, 0.2f}, 0));
    EXPECT_EQ(m_controls.capture, slider.get());
    // The track runs from y = 0.1 to 0.5, so y = 0.3 gives (0.3 - 0.1) / 0.4 = 0.5.
    slider->OnMouseHeld({0.15f, 0.3f}, 0);
    EXPECT_FLOAT_EQ(slider->GetValue(true), 0.5f);
    slider->OnMouseHeld({0.9f, 0.2f}, 0);  // far to the right: only y counts
    EXPECT_FLOAT_EQ(slider->GetValue(true), 0.25f);
    EXPECT_TRUE(slider->OnMouseUp({0.15f, 0.9f}, 0));  // below the track: clamped
    EXPECT_FLOAT_EQ(slider->GetValue(true), 1.0f);
    EXPECT_EQ(g_changes, 3);

    // The hit area reaches half a button beyond the top and bottom, not beyond the sides.
    const std::pair<math::Vec2, bool> cases[] = {{{Px(150.0f), Py(41.0f)}, true},  {{Px(150.0f), Py(35.0f)}, false},
                                                 {{Px(150.0f), Py(259.0f)}, true}, {{Px(150.0f), Py(265.0f)}, false},
                                                 {{Px(95.0f), Py(150.0f)}, false}, {{Px(205.0f), Py(150.0f)}, false}};
    // Half the 20-pixel knob moves the ends from 50 and 250 to 40 and 260, while the sides stay at
    // 100 and 200.
    for (const auto& [point, hit] : cases) EXPECT_EQ(slider->HitTest(point), hit) << point.x << ", " << point.y;

    // The button is centred across the track at the value along it.
    slider->SetValue(0.75f);
    // Dropped so that exactly one knob can be expected. At 0.75 its centre is at y = 50 + 0.75 x
    // 200 = 200.
    Gfx().ClearRecord();
    slider->Render(false);
    const auto knob = DrawsOf("pics/knob.png");
    ASSERT_EQ(knob.size(), 1u);
    const Box box = BoxOf(*knob[0]);
    EXPECT_NEAR((box.left + box.right) / 2.0f, 150.0f, 1.0f);
    EXPECT_NEAR((box.top + box.bottom) / 2.0f, 200.0f, 1.0f);
}

// A clone made as the horizontal class would pass many value checks, so the class and kind are
// checked first, and a drag along y after them.
TEST_F(SliderTest, VerticalSliderCloneStaysUprightWithItsValueAndSettings) {
    auto slider =
        Load<UIVerSlider>(std::string(kVerSlider) + ", SliderStepC = 3, SliderValue = 0.4, FitButton = true }");
    std::unique_ptr<ui::UIWidget> clone(slider->Clone());
    auto* copy = dynamic_cast<UIVerSlider*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetKind(), ui::kKindVerSlider);
    EXPECT_EQ(copy->GetName().rfind("Clone_", 0), 0u) << copy->GetName();
    EXPECT_EQ(copy->GetSteps(), 3);
    EXPECT_FLOAT_EQ(copy->GetValue(true), 0.5f);
    // FitButton scaled the knob to the track's width.
    EXPECT_NEAR(copy->GetButtonSize().x, Px(100.0f), 1e-5f);
    copy->OnMouseDown({0.15f, 0.2f}, 0);
    // The release point is at the track's top, which gives 0; its x is far outside and does not
    // count.
    copy->OnMouseUp({0.9f, 0.1f}, 0);
    EXPECT_FLOAT_EQ(copy->GetValue(true), 0.0f);
    // Dragging the clone must leave the slider it was made from alone.
    EXPECT_FLOAT_EQ(slider->GetValue(true), 0.5f);
}

// Each key of the slider's own through SaveCustom, a reload of the written text and a clone.
TEST_F(SliderTest, ItsOwnKeysSurviveASaveAReloadAndAClone) {
    // Strings carry their own quotes, as in a panel file. UseMouseWheel, MouseWheelSpeed and
    // EnableInput are set away from their defaults, so losing one of them would change the slider.
    fieldtest::ExpectKindFieldsRoundTrip({{"SliderIcon", "\"pics/knob.png\""},
                                          {"UseMouseWheel", "false"},
                                          {"MouseWheelSpeed", "0.2"},
                                          {"EnableInput", "false"},
                                          {"SliderValue", "0.5"},
                                          {"SliderStepC", "4"},
                                          {"HideDisabled", "true"},
                                          {"FitButton", "true"}},
                                         HeldLoader<UISlider>());
}

// Adds nothing to its base; it gives these tests a suite of their own, with a real manager in
// place of the support controls used above.
class VerSliderThroughManager : public controltest::ManagedControlTest {};

TEST_F(VerSliderThroughManager, ThePanelFileBuildsOneThatADragMovesAlongY) {
    // Registered before the panel loads, because the button's size comes from this picture.
    Gfx().AddPicture("pics/knob.png", 20, 20);
    ui::UIWidget* panel = LoadPanel("ui/volume.ui", R"({ Type = "panel", Name = "Volume", Size = { 1, 1 }, Children = {
        { Type = "verslider", Name = "Level", Pos = { 0.1, 0.1 }, Size = { 0.1, 0.4 }, SliderIcon = "pics/knob.png" } } })");
    ASSERT_NE(panel, nullptr);
    // FindChild gives the base type, so the cast proves that the type name in the file built the
    // vertical class.
    auto* slider = dynamic_cast<UIVerSlider*>(panel->FindChild("Level"));
    ASSERT_NE(slider, nullptr);
    m_events.Listen(slider, {ui::kEventSliderChange});

    PressAt({0.15f, 0.2f});
    EXPECT_EQ(Manager().GetCaptureWidget(), slider);
    // The manager has to pass the move on to the capturing slider: (0.4 - 0.1) / 0.4 = 0.75.
    PointAt({0.16f, 0.4f});
    EXPECT_NEAR(slider->GetValue(true), 0.75f, 1e-4f);
    PointAt({0.6f, 0.2f});  // outside the slider: it keeps following y
    EXPECT_NEAR(slider->GetValue(true), 0.25f, 1e-4f);
    // Released where the pointer already was, so the value must stay at 0.25 while the capture and
    // the drag end.
    ReleaseAt({0.6f, 0.2f});
    EXPECT_EQ(Manager().GetCaptureWidget(), nullptr);
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_NEAR(slider->GetValue(true), 0.25f, 1e-4f);
    EXPECT_FALSE(m_events.Events().empty());
}

}  // namespace
