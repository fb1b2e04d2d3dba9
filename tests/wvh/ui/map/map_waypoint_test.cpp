// The world map's level nodes on the sprite tests' recording renderer (1000 x 500), with a
// stages table, an events table, the save data's current profile, the sprite registry's node,
// star, trophy, badge and mouse pictures, a quiet sound bank and a star-burst effect: the
// node's images by the stage's state, its number, its stars and trophy by the recorded
// difficulty, the completion and unlock animations, the hit box and the visibility test.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/core/names/name_hash.h"
#include "engine/core/save/game_rms.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/audio/listed_audio_data.h"
#include "tests/support/audio/quiet_wav.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tests/support/wvh/anns_store.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/ui/map/wvh_map_waypoint.h"

namespace map_waypoint_test {

using wvh::WVHMapWaypointLevel;

// The completion test listens for fx_poppingcoin when a star bursts, and the unlock test for
// trophy_unlocked when the blink ends; both must stay in this list, because the sound bank, the
// wav files and the audio data are all built from it.
constexpr const char* kSounds[] = {"trophy_unlocked", "fx_poppingcoin"};
// Each name becomes both a sprite and the file "ui_img/<name>.png". Pic builds the same path, so
// what a test expects can be compared with the texture names the renderer recorded.
constexpr const char* kPictures[] = {"node_unlocked",
                                     "node_gray",
                                     "node_active",
                                     "star_bronze",
                                     "star_silver",
                                     "star_gold",
                                     "star_empty",
                                     "ui_trophy_bronze",
                                     "ui_trophy_silver",
                                     "ui_trophy_gold",
                                     "ui_mouse",
                                     "map_node_event_complete",
                                     "map_node_event_incomplete"};

// SetUp fills process-wide singletons (stage and event tables, sprite registry, audio, effects),
// so whatever is loaded there has to be undone in TearDown or it reaches the tests that run next.
class MapWaypointTest : public spritetest::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // Only s1 has score limits and an event that the events table lists. The event of s3 is
        // missing there on purpose, s10, s11 and s21 lie at the edges of the groups of ten, and no
        // row has Index 99, which the tests use for a node without a stage.
        WriteFile("infos/stages.lua",
                  "Stages = {\n"
                  "  { Name = 's1', Index = 1, Event = 'fair', Score1Star = 10, Score2Star = 100,\n"
                  "    Score3Star = 1000, Score4Star = 1200, Score5Star = 1500 },\n"
                  "  { Name = 's2', Index = 2 },\n"
                  "  { Name = 's3', Index = 3, Event = 'nothing_known' },\n"
                  "  { Name = 's10', Index = 10 },\n"
                  "  { Name = 's11', Index = 11 },\n"
                  "  { Name = 's21', Index = 21 },\n"
                  "}\n");
        wvh::WVHStagesData::Instance().Load();
        WriteFile("infos/events.lua", "Events = { { Name = 'fair' } }\n");
        wvh::WVHEventData::Instance().Load();

        // The empty file is there only so that the "save" folder exists when the store opens it.
        WriteFile("save/keep", "");
        // A failed ASSERT leaves SetUp at once and the test body is skipped, yet TearDown still
        // runs, so TearDown has to cope with a setup that stopped here.
        ASSERT_TRUE(m_store.Open(Folder().File("save")));

        std::string entries;
        for (const char* name : kPictures) {
            const std::string file = std::string("ui_img/") + name + ".png";
            Gfx().AddPicture(file, 40, 40);
            entries += std::string("{ Name = \"") + name + "\", ImageFile = \"" + file + "\", SpriteC = 1 },\n";
        }
        WriteFile("sprites.lua", "Sprites = {\n" + entries + "}\n");
        ui::SpriteSet::GetInstance().AddSet("sprites.lua", true);

        std::string bank;
        std::vector<std::string> sounds;
        for (const char* name : kSounds) {
            WriteFile(std::string("sounds/") + name + ".wav", testsupport::QuietWav(0.5f));
            bank += std::string("{ Name = \"") + name + "\", Filename = \"sounds/" + name + ".wav\" },\n";
            sounds.emplace_back(name);
        }
        WriteFile("sounds/soundbank.lua", "SoundBank = {\n" + bank + "}\n");
        audio::Audio::Instance().Init("sounds/soundbank.lua", false);
        // Reports focus at all times, so the sounds do not depend on whether a window of the test
        // run is in front.
        Sound().SetFocusQuery([] { return true; });
        ASSERT_TRUE(Sound().Load(new testsupport::ListedAudioData({.sounds = sounds}), true, false));

        // The effect needs no picture or real sound: the tests only ask whether an effect of this
        // name is playing.
        WriteFile(vfx::VFXSystemData::kFileName,
                  "SpecialFX = { { Name = 'fx_starburst', Type = 'SOUND', Sound = 'none' } }\n");
        vfx::VFXSystemData::Instance().Load();
        vfx::VFXSystem::Instance().Reset();
    }

    void TearDown() override {
        // Undoes SetUp roughly backwards: effects, then sounds, then the audio engine, then the
        // save store. The base teardown comes last because the table rewrites before it still use
        // the test's folder.
        vfx::VFXSystem::Instance().Clear();
        Sound().Unload();
        Sound().SetFocusQuery(nullptr);
        audio::Audio::Instance().Free();
        m_store.Close();
        // The process's tables as an empty folder gives them, not with this fixture's rows.
        WriteFile("infos/stages.lua", "Stages = {}\n");
        WriteFile("infos/events.lua", "Events = {}\n");
        wvh::WVHStagesData::Instance().Load();
        wvh::WVHEventData::Instance().Load();
        SpriteTest::TearDown();
    }

    // Dereferences the current profile unchecked, so it may be used only once SetUp has opened the
    // store. Change the profile before calling Node where the bound state matters, since a node
    // picks its first image while binding.
    static wvh::WVHProfile& Profile() { return *wvh::WVHSaveData::Instance().GetCurrentProfile(); }
    static audio::AudioManager& Sound() { return audio::AudioManager::Instance(); }
    static bool Bursting() { return vfx::VFXSystem::Instance().IsPlaying(names::HashedName("fx_starburst")); }

    // A node at the middle of the screen bound to the stage of that Index.
    static std::unique_ptr<WVHMapWaypointLevel> Node(int32_t index) {
        // The null argument is the map: these nodes stand alone, which is also what the test of
        // AssignNewID relies on.
        auto node = std::make_unique<WVHMapWaypointLevel>(nullptr);
        node->SetPos(math::Vec2(0.5f, 0.5f));
        node->SetID(index);
        return node;
    }

    // The pictures the renderer drew since the record was last cleared, by file name.
    std::vector<std::string> DrawnPictures() {
        std::vector<std::string> names;
        for (const auto& draw : Gfx().Draws())
            names.push_back(draw.texture0 ? draw.texture0->GetName() : std::string("<none>"));
        return names;
    }

    // Renders the node at zoom 1 from the origin and answers what was drawn.
    std::vector<std::string> Render(WVHMapWaypointLevel& node) {
        // Clearing first limits the answer to this one render. The record is kept afterwards, so a
        // test can go on to inspect the vertices of the same draws.
        Gfx().ClearRecord();
        node.Render(math::Vec2(0.0f, 0.0f), 1.0f);
        return DrawnPictures();
    }

    static std::string Pic(const char* name) { return std::string("ui_img/") + name + ".png"; }

    wvhtest::AnnsStore m_store;
};

TEST_F(MapWaypointTest, ANodeWithoutAStageIsARedBoxWithNothingElse) {
    // Stage s1 is passed, so the numbers and the overlay would show if the node had a stage.
    Profile().SetLevelResults("s1", 5000, 1, 1, 2);
    auto node = Node(99);
    node->Tick(0.1f);
    EXPECT_EQ(node->GetStage(), nullptr);
    EXPECT_EQ(node->GetName(), "unknown");
    EXPECT_FALSE(node->IsUnlocked());
    EXPECT_FALSE(node->HasImage());
    EXPECT_EQ(node->GetLabelText(), "");
    EXPECT_EQ(node->GetEventBadge().GetImage(), nullptr);

    EXPECT_TRUE(Render(*node).empty()) << "no sprite, star, trophy or badge";
    // The box goes through the debug draw manager, so the node's own render records nothing and
    // the box reaches the renderer only with this flush.
    ASSERT_TRUE(dd::Manager::Instance().Flush());
    ASSERT_FALSE(Gfx().Draws().empty());
    // The bounds start inside out, so the first draw replaces all four; the loop then grows them
    // to the union of every draw, however many the box is made of.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const auto& draw : Gfx().Draws()) {
        EXPECT_EQ(draw.texture0, nullptr);
        for (const auto& vertex : draw.vertices) EXPECT_EQ(vertex.colour, 0xFFFF0000u);
        const auto box = draw.Bounds();
        left = std::min(left, box.left);
        top = std::min(top, box.top);
        right = std::max(right, box.right);
        bottom = std::max(bottom, box.bottom);
    }
    // 30 x 30 pixels around (500, 250).
    EXPECT_NEAR(left, 485.0f, 1.0f);
    EXPECT_NEAR(right, 515.0f, 1.0f);
    EXPECT_NEAR(top, 235.0f, 1.0f);
    EXPECT_NEAR(bottom, 265.0f, 1.0f);
}

TEST_F(MapWaypointTest, TheNodeImageFollowsTheStagesState) {
    // The stage whose index equals the highest unlocked one is active, lower ones are plainly
    // unlocked and higher ones gray. With 3 as the highest, stage 2 shows node_unlocked and stage
    // 3 node_active.
    const struct {
        int32_t highest;
        int32_t index;
        bool unlocked;
        const char* image;
    } cases[] = {{1, 1, true, "node_active"},
                 {1, 2, false, "node_gray"},
                 {3, 2, true, "node_unlocked"},
                 {3, 3, true, "node_active"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.highest) + " / " + std::to_string(c.index));
        // Set before the node is made, because the image checked right after binding already
        // depends on it.
        Profile().m_HighestStageUnlocked = c.highest;
        auto node = Node(c.index);
        EXPECT_EQ(node->IsUnlocked(), c.unlocked);
        // Bound: unlocked or gray; the newest shows itself from the first frame on.
        EXPECT_EQ(node->GetSprite().GetName(), c.unlocked ? "node_unlocked" : "node_gray");
        node->Tick(0.02f);
        EXPECT_EQ(node->GetSprite().GetName(), c.image);
        // The node's own picture is drawn first, with stars, badge and trophy after it, so the
        // front entry is the one to compare.
        EXPECT_EQ(Render(*node).front(), Pic(c.image));
    }
}

TEST_F(MapWaypointTest, NodesAreNumberedOneToTenInEachGroupOfTen) {
    // The labels fit (index - 1) % 10 + 1: 10 gives 10, while 11 and 21 both give 1. The stage
    // name keeps the full index.
    const struct {
        int32_t index;
        const char* label;
    } cases[] = {{1, "1"}, {10, "10"}, {11, "1"}, {21, "1"}};
    for (const auto& c : cases) {
        auto node = Node(c.index);
        EXPECT_EQ(node->GetLabelText(), c.label) << c.index;
        EXPECT_EQ(node->GetName(), "s" + std::to_string(c.index));
    }
}

TEST_F(MapWaypointTest, StarsAndTrophyFollowTheDifficultyTheResultWasRecordedAt) {
    // s1: 10, 100, 1000, 1200, 1500.
    const struct {
        // The difficulty picks which three of the five limits count: 0 uses 10, 100, 1000; 1 uses
        // 100, 1000, 1200; 2 uses 1000, 1200, 1500. Reaching a limit exactly earns its star, so
        // 1300 at difficulty 2 passes 1000 and 1200 for two stars, and 1000 at difficulty 1 also
        // gives two. The trophy follows the difficulty alone: 9 points at difficulty 0 earn no
        // star but still have the bronze one.
        int32_t high;
        int32_t difficulty;
        const char* trophy;
        int32_t stars;
    } cases[] = {{1300, 2, "ui_trophy_gold", 2},   {1500, 2, "ui_trophy_gold", 3},
                 {1100, 2, "ui_trophy_gold", 1},   {1000, 1, "ui_trophy_silver", 2},
                 {1200, 1, "ui_trophy_silver", 3}, {50, 0, "ui_trophy_bronze", 1},
                 {1000, 0, "ui_trophy_bronze", 3}, {9, 0, "ui_trophy_bronze", 0}};
    // A star's colour comes from its position, not from the difficulty: the first is bronze, the
    // second silver, the third gold.
    const char* const coloured[] = {"star_bronze", "star_silver", "star_gold"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.high) + " at " + std::to_string(c.difficulty));
        // Each case overwrites the result before it, even with a lower score (1500, then 1100),
        // and a fresh node is then bound to it.
        Profile().SetLevelResults("s1", c.high, 3, 1, c.difficulty);
        auto node = Node(1);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(node->StarImage(i), i < c.stars ? coloured[i] : "star_empty") << i;
        EXPECT_EQ(node->GetStars(), c.stars);
        EXPECT_EQ(node->GetTrophy().GetName(), c.trophy);
        // Only the positions 0 to 2 have a picture; the nearest index on either side is checked.
        EXPECT_EQ(node->StarImage(3), "");
        EXPECT_EQ(node->StarImage(-1), "");
    }
}

TEST_F(MapWaypointTest, AHardPassDrawsTwoColouredStarsTheGoldTrophyTheBadgeAndTheMouse) {
    Profile().SetLevelResults("s1", 1300, 3, 1, 2);
    // The mouse is a separate value stored for the stage, independent of score and difficulty.
    wvh::SetProfileValue("s1", "mouse_found", 1);
    auto node = Node(1);
    node->Tick(0.02f);
    EXPECT_EQ(Render(*node),
              (std::vector<std::string>{Pic("node_active"), Pic("star_bronze"), Pic("star_silver"), Pic("star_empty"),
                                        Pic("map_node_event_incomplete"), Pic("ui_trophy_gold"), Pic("ui_mouse")}));

    // The event done: the completion refreshes the badge; the trophy and mouse wait for its end.
    Profile().SetComplete("fair");
    // The node was bound while the event was still open, so without the refresh at this call it
    // would keep the incomplete badge.
    node->StartCompleteAnimation();
    EXPECT_EQ(node->GetEventBadge().GetName(), "map_node_event_complete");
    const auto during = Render(*node);
    // Node, three stars and badge make five draws, which puts the badge at index 4.
    ASSERT_EQ(during.size(), 5u);
    EXPECT_EQ(during[4], Pic("map_node_event_complete"));

    // A stage whose event the Events table does not know shows no badge; nor does an unpassed one.
    Profile().m_HighestStageUnlocked = 3;
    // The score passes s3 beyond doubt, so the unknown event is the only reason left for the
    // missing badge.
    Profile().SetLevelResults("s3", 5000, 3, 1, 0);
    EXPECT_EQ(Node(3)->GetEventBadge().GetImage(), nullptr);
    // Recording zeros turns s1 back into an unpassed stage although its event is complete.
    Profile().SetLevelResults("s1", 0, 0, 0, 0);
    EXPECT_EQ(Node(1)->GetEventBadge().GetImage(), nullptr);
}

TEST_F(MapWaypointTest, TheCompletionShowsTheEarnedStarsOneByOneAndBurstsEachOnce) {
    Profile().SetLevelResults("s1", 1300, 3, 1, 2);  // two stars of three
    auto node = Node(1);
    node->StartCompleteAnimation();
    // Asks for a star image before reading the star count, the same order as in the test of the
    // score limits.
    node->StarImage(0);
    ASSERT_EQ(node->GetStars(), 2);

    // step: the step after the tick, the stars shown, whether a star bursts at the next render.
    const struct {
        // The ticks fit steps of about 0.3 s: 0.25 stays in step 0, 0.1 more crosses into step 1,
        // another 0.1 stays there, 0.25 more reaches step 2, and each 0.31 after that crosses one
        // step. Step 3 belongs to the third star, which was not earned, so it passes without a
        // burst.
        float tick;
        int32_t step;
        const char* stars[3];
        bool burst;
    } frames[] = {{0.25f, 0, {"star_empty", "star_empty", "star_empty"}, false},
                  {0.1f, 1, {"star_bronze", "star_empty", "star_empty"}, true},
                  {0.1f, 1, {"star_bronze", "star_empty", "star_empty"}, false},
                  {0.25f, 2, {"star_bronze", "star_silver", "star_empty"}, true},
                  {0.31f, 3, {"star_bronze", "star_silver", "star_empty"}, false}};
    for (size_t f = 0; f < std::size(frames); ++f) {
        const auto& frame = frames[f];
        SCOPED_TRACE(f);
        node->Tick(frame.tick);
        EXPECT_TRUE(node->IsAnimating());
        EXPECT_EQ(node->GetAnimStep(), frame.step);
        // Wipes effects and sounds between tick and render, so the checks below see only what this
        // render starts. Without it the burst of the second frame would still be found in the
        // third, where the step has not changed.
        vfx::VFXSystem::Instance().Reset();
        Sound().StopAll();
        const auto drawn = Render(*node);
        ASSERT_EQ(drawn.size(), 5u) << "node, stars and the event badge; no trophy while it runs";
        // Index 0 is the node itself, so star i is draw i + 1.
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(drawn[i + 1], Pic(frame.stars[i])) << i;
        EXPECT_EQ(Bursting(), frame.burst);
        EXPECT_EQ(Sound().HasSound("fx_poppingcoin"), frame.burst);
    }
    node->Tick(0.31f);
    EXPECT_FALSE(node->IsAnimating()) << "ends after the third star's step";
    vfx::VFXSystem::Instance().Reset();
    const auto after = Render(*node);
    EXPECT_FALSE(Bursting());
    // The trophy returns once the animation is over, and it is the last draw because no mouse was
    // recorded for this stage.
    EXPECT_EQ(after.back(), Pic("ui_trophy_gold"));
}

TEST_F(MapWaypointTest, TheUnlockBlinksForOneAndAHalfSecondsThenSounds) {
    Profile().m_HighestStageUnlocked = 2;
    auto node = Node(2);
    node->StartUnlockAnimation();
    EXPECT_TRUE(node->IsUnlockAnimation());

    // A twentieth of the way in: the node, then the blink overlay half faded.
    node->Tick(0.075f);
    // Stage 2 is the highest unlocked one and would normally turn active on its first tick; the
    // animation holds that back.
    EXPECT_EQ(node->GetSprite().GetName(), "node_unlocked") << "not yet the newest stage's image";
    const auto drawn = Render(*node);
    // Stage 2 has no result, so there are no stars, badge or trophy, and the second draw can only
    // be the overlay.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1], Pic("node_unlocked"));
    ASSERT_FALSE(Gfx().Draws()[1].vertices.empty());
    // The top byte of the colour is its alpha; half of 255 is about 127, with 2 allowed for
    // rounding.
    const uint32_t alpha = Gfx().Draws()[1].vertices[0].colour >> 24;
    EXPECT_NEAR(static_cast<int>(alpha), 127, 2);
    // The overlay fades by changing the colour of the node's own sprite, so the colour has to be
    // restored or the next frame would draw the node itself faded.
    EXPECT_EQ(node->GetSprite().GetColor(), 0xFFFFFFFFu) << "opaque again after the overlay";

    // The time so far is 0.075 + 1.4 = 1.475 s, just short of the 1.5 s; the next 0.05 takes it to
    // 1.525 and ends the blink.
    node->Tick(1.4f);
    EXPECT_TRUE(node->IsAnimating());
    EXPECT_FALSE(Sound().HasSound("trophy_unlocked"));
    node->Tick(0.05f);
    EXPECT_FALSE(node->IsAnimating());
    EXPECT_FALSE(node->IsUnlockAnimation());
    EXPECT_TRUE(Sound().HasSound("trophy_unlocked"));
    EXPECT_EQ(Render(*node).size(), 1u) << "no blink after the end";
    // The active image comes with the first tick after the end, not with the tick that ends the
    // blink.
    node->Tick(0.02f);
    EXPECT_EQ(node->GetSprite().GetName(), "node_active");
}

TEST_F(MapWaypointTest, TheHitBoxIncludesItsEdges) {
    // With an image: half the picture each side.
    auto node = Node(1);
    math::Vec2 half(0.0f, 0.0f);
    node->GetSprite().GetSize(half, 0.5f);
    // With a zero extent the corners would fall on the centre and the edge checks would prove
    // nothing.
    ASSERT_GT(half.x, 0.0f);
    // Without one: 15 pixels each side.
    auto bare = Node(99);
    const math::Vec2 fallback(Px(15.0f), Py(15.0f));
    const math::Vec2 p = node->GetPos();
    // A tenth of a pixel on the 1000 pixel width: enough to stand clear of float rounding near
    // 0.5, yet still right beside the edge.
    const float nudge = 1e-4f;
    for (const auto& [which, extent] : {std::pair{node.get(), half}, std::pair{bare.get(), fallback}}) {
        SCOPED_TRACE(which->GetName());
        // Two opposite corners touch all four edges. The misses below leave the box on one axis
        // only, so each shows that a single axis is enough to reject a point.
        for (const math::Vec2& corner : {math::Vec2(p.x - extent.x, p.y - extent.y),
                                         math::Vec2(p.x + extent.x, p.y + extent.y)})
            EXPECT_TRUE(which->HitTest(corner));
        EXPECT_FALSE(which->HitTest(math::Vec2(p.x + extent.x + nudge, p.y)));
        EXPECT_FALSE(which->HitTest(math::Vec2(p.x, p.y - extent.y - nudge)));
    }
}

TEST_F(MapWaypointTest, VisibilityCountsTheRightAndBottomEdgeButNotTheTopAtTheLimit) {
    auto node = Node(1);
    math::Vec2 half(0.0f, 0.0f);
    node->GetSprite().GetSize(half, 0.5f);
    const math::Vec2 origin(0.0f, 0.0f);
    const float nudge = 1e-4f;
    // Right and bottom edges exactly on the screen's left and top border: visible.
    node->SetPos(math::Vec2(-half.x, -half.y));
    EXPECT_TRUE(node->IsVisible(origin, 1.0f, 1.0f));
    node->SetPos(math::Vec2(-half.x - nudge, 0.5f));
    EXPECT_FALSE(node->IsVisible(origin, 1.0f, 1.0f));
    node->SetPos(math::Vec2(0.5f, -half.y - nudge));
    EXPECT_FALSE(node->IsVisible(origin, 1.0f, 1.0f));
    // Left edge exactly at the limit: visible; top edge exactly at it: not.
    node->SetPos(math::Vec2(0.5f, 0.3f));
    const float left = 0.5f - half.x;
    EXPECT_TRUE(node->IsVisible(origin, 1.0f, left));
    EXPECT_FALSE(node->IsVisible(origin, 1.0f, left - nudge));
    node->SetPos(math::Vec2(0.3f, 0.5f));
    const float top = 0.5f - half.y;
    EXPECT_FALSE(node->IsVisible(origin, 1.0f, top));
    EXPECT_TRUE(node->IsVisible(origin, 1.0f, top + nudge));
    node->SetPos(math::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(node->IsVisible(origin, 1.0f, 1.0f));
    // Zoom scales the map around the view offset.
    EXPECT_FALSE(node->IsVisible(origin, 4.0f, 1.0f));
    // The screen position fits (position - offset) * zoom. From the origin at zoom 4 the node lies
    // at 0.5 * 4 = 2.0, past the limit of 1; with the offset 0.4 it lies at 0.1 * 4 = 0.4, inside.
    EXPECT_TRUE(node->IsVisible(math::Vec2(0.4f, 0.4f), 4.0f, 1.0f));
}

TEST_F(MapWaypointTest, ANodeWithoutAMapHasNoNewID) {
    auto node = Node(2);
    // Without a map to hand out numbers the call still drops the old ID 2 and leaves kNoID.
    node->AssignNewID();
    EXPECT_EQ(node->GetID(), wvh::WVHMapWaypoint::kNoID);
    EXPECT_EQ(node->GetType(), "Level");
    // The type's hash is taken from the upper-case name, while GetType answers in mixed case.
    EXPECT_EQ(node->GetTypeHash(), static_cast<int32_t>(names::NameHash("LEVEL", true)));
    EXPECT_FLOAT_EQ(node->GetRadius(), Px(30.0f));
}

}  // namespace map_waypoint_test
