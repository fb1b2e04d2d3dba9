// The cover-flow widget in a real panel of the UI manager, driven by the real mouse state:
// clicks within four pixel widths of the press, side covers scrolled to and the selected one
// reported, drags that scroll nothing, strips of one and of no entries, the sample widget,
// and the keys through a save, a reload and a clone.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/cover/vfx_scroll_data.h"
#include "engine/anim/widgets/coverflow_kind.h"
#include "engine/anim/widgets/ui_coverflow.h"
#include "engine/ui/input/mouse.h"
#include "tests/engine/ui/widget/widget_test_support.h"
#include "tests/support/ui/field_round_trip.h"
#include "tests/support/ui/input_test_support.h"
#include "tests/support/ui/manager_test_support.h"

namespace ui_coverflow_test {

constexpr float kStep = 0.02f;
// The recording renderer's screen is 1000 x 500 pixels.
constexpr float kPixelX = 1.0f / 1000.0f;
constexpr float kPixelY = 1.0f / 500.0f;

// What the owner hears, in order: "selected <i>" and "clicked <i>", each with its user value.
struct Heard {
    std::vector<std::string> calls;
    std::vector<uint32_t> users;
    std::vector<ui::UICoverflow*> widgets;
};
Heard* g_heard = nullptr;

void OnSelected(ui::UICoverflow* widget, int32_t index, uint32_t user) {
    g_heard->calls.push_back("selected " + std::to_string(index));
    g_heard->users.push_back(user);
    g_heard->widgets.push_back(widget);
}
void OnClicked(ui::UICoverflow* widget, int32_t index, uint32_t user) {
    g_heard->calls.push_back("clicked " + std::to_string(index));
    g_heard->users.push_back(user);
    g_heard->widgets.push_back(widget);
}

// A panel over the whole screen with the strip at (0.1, 0.2) sized 0.8 by 0.6, and a sample
// widget of 0.2 by 0.3 giving the entry size. Entries 0.1 apart: with entry 2 selected it
// stands over 0.4 to 0.6 across; entries 3 and 4 stand left of it (0.3 to 0.4, 0.2 to 0.3),
// entries 1 and 0 right of it (0.6 to 0.7, 0.7 to 0.8), all around y = 0.5.
class UICoverflowTest : public managertest::ManagerTest {
protected:
    void SetUp() override {
        m_mouse.Init();
        ManagerTest::SetUp();
        ui::RegisterCoverflowKind();
        m_clock.Start();
        g_heard = &m_heard;
    }
    void TearDown() override {
        g_heard = nullptr;
        ManagerTest::TearDown();
        m_mouse.Init();
    }

    ui::UICoverflow* LoadStrip(const std::string& keys = "Sample = \"CoverSize\", StepSize = 0.1") {
        ui::UIWidget* panel = LoadPanel("ui/cover.ui", R"({ Type = "panel", Name = "Covers", Size = { 1, 1 }, Children = {
            { Name = "CoverSize", Pos = { 0, 0 }, Size = { 0.2, 0.3 } },
            { Type = "coverflow", Name = "Strip", Pos = { 0.1, 0.2 }, Size = { 0.8, 0.6 }, )" +
                                                  keys + " } } }");
        if (!panel) return nullptr;
        return dynamic_cast<ui::UICoverflow*>(panel->FindChild("Strip"));
    }
    // A strip of `count` outlined entries, standing on entry `selected` once settled.
    ui::UICoverflow* LoadStripOf(int32_t count, int32_t selected) {
        ui::UICoverflow* strip = LoadStrip();
        if (!strip) return nullptr;
        for (int32_t i = 0; i < count; ++i)
            strip->GetStrip().AddEntry(std::make_unique<vfx::VFXScrollEntry>(&strip->GetStrip()));
        strip->SetOnSelectionChanged(&OnSelected, 11);
        strip->SetOnEntryClicked(&OnClicked, 22);
        strip->ScrollToEntry(selected, true);
        Frames(30);  // the entries' corners glide into place
        m_heard = {};
        return strip;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_clock.Advance();
            Manager().Tick(kStep);
            m_mouse.Update(kStep);
        }
    }
    void MoveTo(const math::Vec2& point) { m_mouse.OnMouseMove(point); }
    void PressAt(const math::Vec2& point) {
        MoveTo(point);
        m_mouse.OnMousePress(input::kMouseLeft);
    }
    void ReleaseAt(const math::Vec2& point) {
        MoveTo(point);
        m_mouse.OnMouseRelease(input::kMouseLeft, 0);
    }
    void ClickAt(const math::Vec2& point) {
        PressAt(point);
        ReleaseAt(point);
    }

    input::Mouse& m_mouse = input::Mouse::GetInstance();
    inputtest::SteppedFrameClock m_clock{kStep};
    Heard m_heard;
};

TEST_F(UICoverflowTest, AReleaseWithinFourPixelWidthsOfThePressIsAClick) {
    // Measured in widget-relative units: across, 4 pixel widths of the widget are 3.2 screen
    // pixels; down, one pixel is 1/300 of the widget's height, two are already too far.
    struct Case {
        float dx, dy;  // pixels from the press
        bool click;
    };
    const Case cases[] = {{0, 0, true},  {3, 0, true},  {-3, 0, true}, {4, 0, false},
                          {-4, 0, false}, {0, 1, true}, {0, 2, false}, {0, -2, false}};
    ui::UICoverflow* strip = LoadStripOf(5, 2);
    ASSERT_NE(strip, nullptr);
    const math::Vec2 press{0.65f, 0.5f};  // on entry 1
    for (const Case& c : cases) {
        strip->ScrollToEntry(2, true);
        Frames(1);
        PressAt(press);
        ReleaseAt({press.x + c.dx * kPixelX, press.y + c.dy * kPixelY});
        EXPECT_FLOAT_EQ(strip->GetStrip().GetTarget(), c.click ? 1.0f : 2.0f) << c.dx << ", " << c.dy;
        Frames(1);  // the next tick keeps what the click chose
        EXPECT_FLOAT_EQ(strip->GetStrip().GetTarget(), c.click ? 1.0f : 2.0f) << c.dx << ", " << c.dy;
    }
    EXPECT_EQ(m_heard.calls.size(), 0u) << "a click on a side cover reports nothing until it is reached";
}

TEST_F(UICoverflowTest, ClickingASideCoverScrollsToItAndTheSelectedCoverReportsTheClick) {
    ui::UICoverflow* strip = LoadStripOf(5, 2);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->GetStrip().GetSelectedIndex(), 2);

    ClickAt({0.75f, 0.5f});  // entry 0, the right-most
    EXPECT_FLOAT_EQ(strip->GetStrip().GetTarget(), 0.0f);
    EXPECT_EQ(strip->GetState(), ui::UITouchScroll::State::kIdle);
    Frames(60);
    // Every entry passed on the way is reported once, the last being the one clicked.
    EXPECT_EQ(m_heard.calls, (std::vector<std::string>{"selected 1", "selected 0"}));
    EXPECT_EQ(m_heard.users, (std::vector<uint32_t>{11, 11}));
    EXPECT_EQ(m_heard.widgets, (std::vector<ui::UICoverflow*>{strip, strip}));
    EXPECT_FLOAT_EQ(strip->GetStrip().GetPosition(), 0.0f);

    // Entry 0 now stands in the middle: a click on it is reported and moves nothing.
    m_heard = {};
    ClickAt({0.5f, 0.5f});
    Frames(10);
    EXPECT_EQ(m_heard.calls, (std::vector<std::string>{"clicked 0"}));
    EXPECT_EQ(m_heard.users, (std::vector<uint32_t>{22}));
    EXPECT_FLOAT_EQ(strip->GetStrip().GetTarget(), 0.0f);

    // A click beside every entry does nothing.
    m_heard = {};
    ClickAt({0.15f, 0.25f});
    Frames(10);
    EXPECT_TRUE(m_heard.calls.empty());
    EXPECT_FLOAT_EQ(strip->GetStrip().GetTarget(), 0.0f);

}

TEST_F(UICoverflowTest, WithoutPartialMovementEveryEntryScrolledToStaysTheTarget) {
    // The target goes through the normalised position and comes back with a rounding error,
    // which a strip without partial movement must not round up to the next entry.
    ui::UICoverflow* strip = LoadStripOf(8, 0);
    ASSERT_NE(strip, nullptr);
    strip->GetStrip().SetSmooth(false);
    for (int32_t entry = 0; entry < 8; ++entry) {
        strip->ScrollToEntry(entry, false);
        Frames(1);
        EXPECT_FLOAT_EQ(strip->GetStrip().GetTarget(), static_cast<float>(entry));
    }
}

TEST_F(UICoverflowTest, DraggingAcrossTheStripScrollsNothing) {
    ui::UICoverflow* strip = LoadStripOf(5, 2);
    ASSERT_NE(strip, nullptr);
    const math::Vec2 position = strip->GetPosition();

    // A drag from the middle cover to a side cover, released there.
    PressAt({0.5f, 0.5f});
    Frames(1);
    for (int step = 1; step <= 8; ++step) {
        MoveTo({0.5f - 0.03f * step, 0.5f});
        Frames(1);
    }
    ReleaseAt({0.26f, 0.5f});
    Frames(30);
    EXPECT_FLOAT_EQ(strip->GetStrip().GetTarget(), 2.0f);
    EXPECT_EQ(strip->GetStrip().GetSelectedIndex(), 2);
    EXPECT_FLOAT_EQ(strip->GetPosition().x, position.x);
    EXPECT_TRUE(m_heard.calls.empty());

    // A press outside the widget released on a cover is no click either.
    PressAt({0.05f, 0.5f});
    ReleaseAt({0.65f, 0.5f});
    Frames(5);
    EXPECT_FLOAT_EQ(strip->GetStrip().GetTarget(), 2.0f);
}

TEST_F(UICoverflowTest, StripsOfOneAndOfNoEntriesKeepAUsableTarget) {
    // No entries: the strip gets no target at all, whatever the scroll position says.
    ui::UICoverflow* empty = LoadStripOf(0, 0);
    ASSERT_NE(empty, nullptr);
    empty->GetStrip().SetTarget(2.0f, true);
    empty->SetPosition({0.3f, 0.0f});
    Frames(3);
    EXPECT_FLOAT_EQ(empty->GetStrip().GetTarget(), 2.0f);
    EXPECT_EQ(empty->GetStrip().GetSelectedIndex(), -1);
    empty->ScrollToEntry(0, false);
    EXPECT_FLOAT_EQ(empty->GetPosition().x, 0.3f);
    ClickAt({0.5f, 0.5f});
    Frames(3);
    EXPECT_TRUE(m_heard.calls.empty());
    ASSERT_TRUE(Manager().RemovePanel(empty->GetRoot(), true));

    // One entry: it stands at position 0 and stays the target wherever the position goes.
    ui::UICoverflow* one = LoadStripOf(1, 0);
    ASSERT_NE(one, nullptr);
    EXPECT_FLOAT_EQ(one->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(one->GetStrip().GetTarget(), 0.0f);
    EXPECT_EQ(one->GetStrip().GetSelectedIndex(), 0);
    one->SetPosition({0.6f, 0.0f});
    Frames(3);
    EXPECT_FLOAT_EQ(one->GetStrip().GetTarget(), 0.0f);
    one->ScrollToEntry(3, false);  // past the end: the only entry
    EXPECT_FLOAT_EQ(one->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(one->GetStrip().GetTarget(), 0.0f);
    ClickAt({0.5f, 0.5f});
    Frames(3);
    EXPECT_EQ(m_heard.calls, (std::vector<std::string>{"clicked 0"}));
    EXPECT_TRUE(std::isfinite(one->GetStrip().GetPosition()));
}

TEST_F(UICoverflowTest, TheSampleWidgetSizesTheEntriesAndIsHidden) {
    ui::UICoverflow* strip = LoadStrip("Sample = \"CoverSize\", StepSize = 0.1, HasPartialMovement = 0");
    ASSERT_NE(strip, nullptr);
    ui::UIWidget* sample = strip->GetRoot()->FindChild("CoverSize");
    ASSERT_TRUE(sample->IsVisible());
    EXPECT_FLOAT_EQ(strip->GetStrip().GetSpacing(), 0.1f);
    EXPECT_FALSE(strip->GetStrip().IsSmooth());
    Frames(1);
    EXPECT_FLOAT_EQ(strip->GetStrip().GetEntrySize().x, 0.2f);
    EXPECT_FLOAT_EQ(strip->GetStrip().GetEntrySize().y, 0.3f);
    EXPECT_FALSE(sample->IsVisible());
    EXPECT_FLOAT_EQ(strip->GetStrip().GetAreaMin().x, 0.1f);
    EXPECT_FLOAT_EQ(strip->GetStrip().GetAreaMax().y, 0.8f);
    ASSERT_TRUE(Manager().RemovePanel(strip->GetRoot(), true));

    // A sample that does not exist and no step size leave the strip's own sizes.
    const vfx::VFXScrollData defaults;
    strip = LoadStrip("Sample = \"Nowhere\"");
    ASSERT_NE(strip, nullptr);
    Frames(1);
    EXPECT_FLOAT_EQ(strip->GetStrip().GetEntrySize().x, defaults.GetEntrySize().x);
    EXPECT_FLOAT_EQ(strip->GetStrip().GetEntrySize().y, defaults.GetEntrySize().y);
    EXPECT_FLOAT_EQ(strip->GetStrip().GetSpacing(), defaults.GetSpacing());
    EXPECT_TRUE(strip->GetStrip().IsSmooth());
}

TEST_F(UICoverflowTest, KeysFollowTheTouchScrollKeysThroughASaveAReloadAndAClone) {
    fieldtest::ExpectKindFieldsRoundTrip(
        {{"HasPartialMovement", "0"},
         {"ReflectionOffset", "{ 0.25, -0.5 }"},
         {"Sample", "\"CoverSize\""},
         {"StepSize", "0.125"}},
        fieldtest::InOwnPanels("coverflow",
                               [this](const std::string& file, const std::string& text) { return LoadPanel(file, text); }));

    ui::UICoverflow* strip = LoadStrip("StopAtNearestItem = 1, HasPartialMovement = 0, StepSize = 0.125");
    ASSERT_NE(strip, nullptr);
    const std::string saved = fieldtest::SavedCustom(*strip);
    size_t previous = 0;
    for (const char* key : {"StopAtNearestItem", "RenderScrollbar", "HasPartialMovement", "ReflectionOffset",
                            "Sample", "StepSize"}) {
        const size_t at = saved.find(key);
        ASSERT_NE(at, std::string::npos) << key << " in " << saved;
        EXPECT_GE(at, previous) << key << " in " << saved;
        previous = at + 1;
    }

    // The clone keeps the settings and the owner's functions with their user values.
    strip->SetOnSelectionChanged(&OnSelected, 5);
    strip->SetOnEntryClicked(&OnClicked, 6);
    std::unique_ptr<ui::UIWidget> copy(strip->Clone());
    auto* clone = dynamic_cast<ui::UICoverflow*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetKind(), ui::kKindCoverFlow);
    EXPECT_FALSE(clone->GetStrip().IsSmooth());
    EXPECT_FLOAT_EQ(clone->GetStrip().GetSpacing(), 0.125f);
    for (int i = 0; i < 3; ++i)
        clone->GetStrip().AddEntry(std::make_unique<vfx::VFXScrollEntry>(&clone->GetStrip()));
    clone->ScrollToEntry(1, false);
    clone->Tick(1.0f);
    clone->Tick(1.0f);  // the corners arrive
    clone->OnMouseDown({0.5f, 0.5f}, 0);
    clone->OnMouseUp({0.5f, 0.5f}, 0);
    EXPECT_EQ(m_heard.calls, (std::vector<std::string>{"selected 1", "clicked 1"}));
    EXPECT_EQ(m_heard.users, (std::vector<uint32_t>{5, 6}));
    EXPECT_EQ(m_heard.widgets, (std::vector<ui::UICoverflow*>{clone, clone}));
}

}  // namespace ui_coverflow_test
