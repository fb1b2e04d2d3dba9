/*
 * Tests the frame profiler on a clock moved by hand, so that times come out exact. Samples, added
 * directly or by a ProfileScope, collect in a group's current value; EndFrame rolls that into
 * last, total, max and count, and BuildReport prints averages from the result. Nothing is recorded
 * until SetEnabled(true). Most tests that roll frames first move the clock away from zero, because
 * a frame begun at clock time 0 is not rolled.
 */
#include "engine/core/time/profiler.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/core/time/clock.h"

namespace {

std::vector<std::string> SortedNames(const util::Profiler& profiler) {
    std::vector<std::string> names;
    for (const util::ProfilingGroup* group : profiler.GetSortedGroups()) names.push_back(group->name);
    return names;
}

// A profiler over a clock that the test moves by hand; clock time 0 at construction.
class ProfilerTest : public testing::Test {
protected:
    ProfilerTest() : clock([this] { return now; }), profiler(clock) {}

    // The order of these members matters: the clock's source reads now, and the profiler is built
    // on the clock, so each must be initialised before the next.
    double now = 500.0;
    util::Clock clock;
    util::Profiler profiler;
};

TEST_F(ProfilerTest, StartsOffWithRenderAndUiGroups) {
    EXPECT_FALSE(profiler.IsEnabled());
    EXPECT_EQ(SortedNames(profiler), (std::vector<std::string>{"Render", "UI"}));
}

// Byte order puts capitals before small letters, so "audio" comes after "UI_Render". GetGroup
// creates a group that is not there yet, while a name differing just in case gives back the same
// pointer, even after other groups were added.
TEST_F(ProfilerTest, GroupsStaySortedByteWiseAndAreFoundIgnoringCase) {
    util::ProfilingGroup* gameLoop = profiler.GetGroup("GameLoop");
    profiler.GetGroup("UI_Render");
    profiler.GetGroup("audio");
    EXPECT_EQ(SortedNames(profiler), (std::vector<std::string>{"GameLoop", "Render", "UI", "UI_Render", "audio"}));
    EXPECT_EQ(profiler.GetGroup("GAMELOOP"), gameLoop);
    EXPECT_EQ(profiler.GetSortedGroups().size(), 5u);
    EXPECT_FLOAT_EQ(gameLoop->total, 0.0f);
    EXPECT_EQ(gameLoop->count, 0);
}

TEST_F(ProfilerTest, IgnoresEverythingWhileOff) {
    // While off, a sample for a new name does not even create its group.
    profiler.AddSample("Physics", 0.5f);
    EXPECT_EQ(SortedNames(profiler), (std::vector<std::string>{"Render", "UI"}));
    profiler.AddSample("Render", 0.5f);
    // Leaves clock time 0, where a frame would not be rolled even with the profiler on and the
    // checks below would prove nothing.
    now += 1.0;
    profiler.BeginFrame();
    profiler.EndFrame();
    EXPECT_FLOAT_EQ(profiler.GetGroup("Render")->current, 0.0f);
    EXPECT_EQ(profiler.GetGroup("Render")->count, 0);
    EXPECT_EQ(profiler.GetFrame().count, 0);
}

TEST_F(ProfilerTest, EndFrameRollsEveryGroupAndTheFrame) {
    profiler.SetEnabled(true);
    now += 1.0;
    profiler.BeginFrame();
    profiler.AddSample("Render", 0.25f);
    // Samples of one frame add up, whatever the case of the name: 0.25 + 0.25 gives the 0.5
    // expected below.
    profiler.AddSample("render", 0.25f);
    {
        util::ProfileScope scope("Physics", profiler);
        now += 0.125;
    }
    // Together with the 0.125 spent in the scope this makes a frame of 0.5 s.
    now += 0.375;
    profiler.EndFrame();

    const util::ProfilingGroup* render = profiler.GetGroup("Render");
    EXPECT_FLOAT_EQ(render->last, 0.5f);
    EXPECT_FLOAT_EQ(render->current, 0.0f);
    EXPECT_FLOAT_EQ(render->total, 0.5f);
    EXPECT_FLOAT_EQ(render->max, 0.5f);
    EXPECT_EQ(render->count, 1);
    EXPECT_FLOAT_EQ(profiler.GetGroup("Physics")->last, 0.125f);
    EXPECT_FLOAT_EQ(profiler.GetFrame().last, 0.5f);

    // The second frame is shorter, which separates the figures: last drops to 0.25, total grows to
    // 0.75 and max stays at 0.5.
    profiler.BeginFrame();
    profiler.AddSample("Render", 0.25f);
    now += 0.25;
    profiler.EndFrame();
    EXPECT_FLOAT_EQ(render->last, 0.25f);
    EXPECT_FLOAT_EQ(render->total, 0.75f);
    EXPECT_FLOAT_EQ(render->max, 0.5f);
    EXPECT_EQ(render->count, 2);
    EXPECT_FLOAT_EQ(profiler.GetFrame().total, 0.75f);
    EXPECT_EQ(profiler.GetFrame().count, 2);
    // A group without samples still rolls a frame of 0.
    EXPECT_EQ(profiler.GetGroup("UI")->count, 2);
    EXPECT_FLOAT_EQ(profiler.GetGroup("UI")->total, 0.0f);
}

TEST_F(ProfilerTest, BeginFrameClearsSamplesTakenBetweenFrames) {
    profiler.SetEnabled(true);
    now += 1.0;
    // If this sample survived BeginFrame, last would be 3.5 instead of 0.5.
    profiler.AddSample("Render", 3.0f);
    profiler.BeginFrame();
    profiler.AddSample("Render", 0.5f);
    profiler.EndFrame();
    EXPECT_FLOAT_EQ(profiler.GetGroup("Render")->last, 0.5f);
}

TEST_F(ProfilerTest, FrameStartedAtTheClockOriginIsNotRolled) {
    profiler.SetEnabled(true);
    profiler.BeginFrame();  // clock time 0
    profiler.AddSample("Render", 0.5f);
    now += 0.5;
    profiler.EndFrame();
    EXPECT_EQ(profiler.GetFrame().count, 0);
    EXPECT_EQ(profiler.GetGroup("Render")->count, 0);
    // The sample stays in current, since the groups were not rolled either.
    EXPECT_FLOAT_EQ(profiler.GetGroup("Render")->current, 0.5f);
}

// Render averages (0.5 + 0.25) / 2 = 0.375 and the frame 1.0 / 2 = 0.5. The total is at y 0.10,
// the first group 0.04 below it and each further group another 0.02 down, in sorted order.
TEST_F(ProfilerTest, ReportPrintsAveragesBelowTheTotal) {
    profiler.SetEnabled(true);
    now += 1.0;
    for (float render : {0.5f, 0.25f}) {
        profiler.BeginFrame();
        profiler.AddSample("Render", render);
        now += 0.5;
        profiler.EndFrame();
    }
    // With a count of 0 the average must print as zero and not come from a division by zero.
    profiler.GetGroup("Audio");  // added after the frames: nothing rolled yet

    const std::vector<util::ProfileReportLine> lines = profiler.BuildReport();
    const struct {
        float y;
        const char* text;
    } expected[] = {
        {0.10f, "Total: 0.5000"},
        {0.14f, "Audio: 0.0000"},
        {0.16f, "Render: 0.3750"},
        {0.18f, "UI: 0.0000"},
    };
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, expected[i].text);
        EXPECT_FLOAT_EQ(lines[i].position.x, 0.8f) << i;
        EXPECT_NEAR(lines[i].position.y, expected[i].y, 1e-6) << i;
    }
}

TEST_F(ProfilerTest, ReportBeforeAnyFrameShowsZeros) {
    const std::vector<util::ProfileReportLine> lines = profiler.BuildReport();
    // One line for the total and one for each of the two groups that exist from the start.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "Total: 0.0000");
    EXPECT_EQ(lines[1].text, "Render: 0.0000");
}

// End adds the 0.25 s and the destructor must then add nothing. A second addition at the closing
// brace would bring in another 1.25 s and give 1.5.
TEST_F(ProfilerTest, ScopeAddsItsTimeOnceWhenEndedEarly) {
    profiler.SetEnabled(true);
    {
        util::ProfileScope scope("UI_Render", profiler);
        now += 0.25;
        scope.End();
        now += 1.0;
    }
    EXPECT_FLOAT_EQ(profiler.GetGroup("UI_Render")->current, 0.25f);
}

}  // namespace
