// The cover strip's model on a 1000 x 500 screen (so the pixel-sized defaults are round):
// scroll targets, the layout of the selected and side entries, gliding corners, the render
// order, hit tests and entries whose picture never loaded.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/vfx/cover/vfx_scroll_data.h"
#include "engine/core/math/screen_metrics.h"
#include "tests/support/recording_graphics.h"

namespace {

using Entry = vfx::VFXScrollEntry;

// An entry that notes the order it was drawn in.
class NotedEntry : public Entry {
public:
    NotedEntry(vfx::VFXScrollData* owner, std::vector<int32_t>* drawn) : Entry(owner), m_drawn(drawn) {}
    void Render(const math::Vec2&, float) override { m_drawn->push_back(GetIndex()); }

private:
    std::vector<int32_t>* m_drawn;
};

class ScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        math::SetScreenSize(1000.0f, 500.0f);
        m_strip = std::make_unique<vfx::VFXScrollData>();
    }

    void AddEntries(int32_t count) {
        for (int32_t i = 0; i < count; ++i) m_strip->AddEntry(std::make_unique<NotedEntry>(m_strip.get(), &m_drawn));
    }
    // Position and target at p, every corner on its target.
    void SettleAt(float p) {
        m_strip->SetTarget(p, true);
        m_strip->Update(100.0f);
    }
    std::vector<int32_t> Sides() {
        std::vector<int32_t> sides;
        for (int32_t i = 0; i < m_strip->GetEntryCount(); ++i) sides.push_back(m_strip->GetEntry(i).GetSide());
        return sides;
    }

    testsupport::ScopedRecordingGraphics m_graphics;
    std::unique_ptr<vfx::VFXScrollData> m_strip;
    std::vector<int32_t> m_drawn;
};

TEST_F(ScrollTest, TargetsRoundUpUnlessSmoothOrImmediate) {
    struct Case {
        float value;
        bool smooth, immediate;
        float target, position;
    };
    const Case cases[] = {{2.3f, false, false, 3.0f, 0.0f},
                          {2.3f, true, false, 2.3f, 0.0f},
                          {2.0f, false, false, 2.0f, 0.0f},
                          {-0.5f, false, false, 0.0f, 0.0f},
                          {2.3f, false, true, 2.3f, 2.3f}};
    for (const Case& c : cases) {
        vfx::VFXScrollData strip;
        strip.SetSmooth(c.smooth);
        strip.SetTarget(c.value, c.immediate);
        EXPECT_FLOAT_EQ(strip.GetTarget(), c.target) << c.value << " smooth " << c.smooth;
        EXPECT_FLOAT_EQ(strip.GetPosition(), c.position) << c.value << " immediate " << c.immediate;
    }
}

TEST_F(ScrollTest, ThePositionFollowsTheTargetAtTheScrollSpeedAndLandsOnIt) {
    AddEntries(5);
    m_strip->SetTarget(3.0f, false);
    m_strip->Update(0.1f);
    EXPECT_FLOAT_EQ(m_strip->GetPosition(), 0.5f);
    EXPECT_FLOAT_EQ(m_strip->GetEntry(0).GetScroll(), 0.5f);
    m_strip->Update(0.4f);
    EXPECT_FLOAT_EQ(m_strip->GetPosition(), 2.5f);
    m_strip->Update(0.4f);
    EXPECT_EQ(m_strip->GetPosition(), 3.0f);
    m_strip->SetTarget(1.0f, false);
    m_strip->Update(0.2f);
    EXPECT_FLOAT_EQ(m_strip->GetPosition(), 2.0f);
}

// At position 2 the third entry is selected, 512 x 512 pixels about the area's centre; the
// others are 256 pixels wide, their inner edges 200 pixels out per step and centred at
// half height, their outer edges full height.
TEST_F(ScrollTest, AtPositionTwoTheThirdEntryIsSelectedWithTurnedEntriesBesideIt) {
    AddEntries(5);
    SettleAt(2.0f);
    EXPECT_EQ(Sides(), (std::vector<int32_t>{Entry::kSideBefore, Entry::kSideBefore, Entry::kSideSelected,
                                             Entry::kSideAfter, Entry::kSideAfter}));
    EXPECT_EQ(m_strip->GetSelectedIndex(), 2);

    const float px = 0.001f;  // one pixel across
    const float py = 0.002f;  // one pixel down
    struct Expected {
        int32_t index;
        float corners[4][2];  // top-left, bottom-left, bottom-right, top-right, in pixels
    };
    const Expected expected[] = {
        {2, {{244, -6}, {244, 506}, {756, 506}, {756, -6}}},    {1, {{700, 122}, {700, 378}, {956, 506}, {956, -6}}},
        {0, {{900, 122}, {900, 378}, {1156, 506}, {1156, -6}}}, {3, {{44, -6}, {44, 506}, {300, 378}, {300, 122}}},
        {4, {{-156, -6}, {-156, 506}, {100, 378}, {100, 122}}},
    };
    for (const Expected& e : expected) {
        const Entry& entry = m_strip->GetEntry(e.index);
        for (int32_t c = 0; c < 4; ++c) {
            EXPECT_NEAR(entry.GetCorner(c).x, e.corners[c][0] * px, 1e-5f) << e.index << " corner " << c;
            EXPECT_NEAR(entry.GetCorner(c).y, e.corners[c][1] * py, 1e-5f) << e.index << " corner " << c;
            EXPECT_EQ(entry.GetCorner(c).x, entry.GetTargetCorner(c).x);
        }
    }
    // The mirror of the selected entry starts 10 pixels under it and is as tall.
    const Entry::Reflection mirror = m_strip->GetEntry(2).GetReflection();
    EXPECT_NEAR(mirror.nearLeft.y, 516 * py, 1e-5f);
    EXPECT_NEAR(mirror.farRight.y, 1028 * py, 1e-5f);
    EXPECT_NEAR(mirror.farRight.x, 756 * px, 1e-5f);
}

TEST_F(ScrollTest, SmoothScrollingSelectsTheNearestEntryAndShiftsTheRow) {
    AddEntries(5);
    m_strip->SetSmooth(true);
    SettleAt(2.7f);
    EXPECT_EQ(m_strip->GetSelectedIndex(), 3);
    // B = 3, f = -0.3: the row moves 0.3 spacings (60 pixels) left.
    EXPECT_NEAR(m_strip->GetEntry(3).GetCorner(Entry::kTopLeft).x, 0.244f - 0.06f, 1e-5f);
    EXPECT_NEAR(m_strip->GetEntry(2).GetCorner(Entry::kTopLeft).x, 0.700f - 0.06f, 1e-5f);

    SettleAt(2.6f);  // 2.93 still cuts to 2
    EXPECT_EQ(m_strip->GetSelectedIndex(), 2);
}

TEST_F(ScrollTest, CornersGlideAtTheirSpeedFromTheOrigin) {
    AddEntries(1);
    m_strip->SetCornerSpeed(0.1f);
    m_strip->Update(1.0f);
    const Entry& entry = m_strip->GetEntry(0);
    for (int32_t c = 0; c < 4; ++c) {
        const math::Vec2 target = entry.GetTargetCorner(c);
        const math::Vec2 at = entry.GetCorner(c);
        EXPECT_NEAR(at.Length(), 0.1f, 1e-5f) << c;
        EXPECT_NEAR(at.x * target.y, at.y * target.x, 1e-6f) << c;  // on the way to the target
    }
    m_strip->Update(100.0f);
    for (int32_t c = 0; c < 4; ++c) {
        EXPECT_EQ(entry.GetCorner(c).x, entry.GetTargetCorner(c).x);
        EXPECT_EQ(entry.GetCorner(c).y, entry.GetTargetCorner(c).y);
    }
}

TEST_F(ScrollTest, FarEntriesAreDrawnFirstAndTheSelectedOneLast) {
    AddEntries(6);
    SettleAt(2.0f);
    m_strip->Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(m_drawn, (std::vector<int32_t>{0, 1, 5, 4, 3, 2}));
}

TEST_F(ScrollTest, HitTestPrefersTheSelectedEntry) {
    EXPECT_EQ(m_strip->HitTest({0.5f, 0.5f}), -1);
    AddEntries(5);
    SettleAt(2.0f);
    // Entry 1 lies from 700 pixels and entry 2 up to 756: the overlap goes to the selected.
    EXPECT_EQ(m_strip->HitTest({0.72f, 0.5f}), 2);
    EXPECT_EQ(m_strip->HitTest({0.80f, 0.5f}), 1);
    EXPECT_EQ(m_strip->HitTest({0.05f, 0.5f}), 3);
    EXPECT_EQ(m_strip->HitTest({0.5f, 1.2f}), -1);
    m_strip->Clear();
    EXPECT_EQ(m_strip->GetEntryCount(), 0);
    EXPECT_EQ(m_strip->HitTest({0.5f, 0.5f}), -1);
    EXPECT_EQ(m_strip->GetSelectedIndex(), -1);
}

TEST_F(ScrollTest, AnEntryWithoutItsPictureDrawsNothingButKeepsItsPlace) {
    m_strip->AddImage("pics/missing.png");
    m_strip->AddImage("pics/also_missing.png");
    SettleAt(1.0f);
    auto& first = dynamic_cast<vfx::VFXScrollImageEntry&>(m_strip->GetEntry(0));
    EXPECT_EQ(first.GetImageName(), "pics/missing.png");
    EXPECT_FALSE(first.IsLoaded());
    m_graphics->ClearRecord();
    m_strip->Render({0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(m_graphics->Draws().empty());
    EXPECT_EQ(m_strip->GetSelectedIndex(), 1);
    EXPECT_EQ(m_strip->HitTest({0.5f, 0.5f}), 1);
    EXPECT_EQ(m_strip->HitTest({0.8f, 0.5f}), 0);
}

}  // namespace
