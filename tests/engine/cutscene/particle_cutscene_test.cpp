// Particle cutscenes: the sources that place newborn particles, the groups that emit them
// from their key tracks, and the "PartCutscene" entry that steps, saves and loads them,
// through real Lua files.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/files/memory_file.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/cutscene/entries/vfx_entry.h"
#include "engine/cutscene/particles/particle_system.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace particle_cutscene_test {

using cutscene::ParticleCutsceneGroup;
using cutscene::ParticleSource;
using cutscene::ParticleSourceSphere;
using cutscene::ParticleSystem;
using Particle = vfx::CyclicFX::Particle;

// Every test runs on a 4:3 logical screen and gives the previous size back.
class ParticleCutsceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        const math::ScreenMetrics& screen = math::GetScreenMetrics();
        m_width = screen.width;
        m_height = screen.height;
        // The height divided by the width is 0.75, the factor that shrinks sideways extents.
        // Expected values such as 0.075 for a size of 0.1 depend on this screen.
        math::SetScreenSize(1024.0f, 768.0f);
    }
    void TearDown() override { math::SetScreenSize(m_width, m_height); }

    // A group of the system read from a group table written in Lua.
    ParticleCutsceneGroup* LoadGroup(ParticleSystem& system, const std::string& table) {
        // The Lua state closes when this function returns, so the group may keep nothing that
        // points into it. EXPECT is used because ASSERT cannot appear in a function that returns a
        // value.
        script::StatePtr state(script::ScriptHelper::CreateState(false));
        EXPECT_TRUE(script::ScriptHelper::DoString(state.get(), "Group = " + table)) << table;
        auto group = std::make_unique<ParticleCutsceneGroup>(&system);
        EXPECT_TRUE(group->Load(script::ScriptHelper::GetGlobalTable(state.get(), "Group")));
        // The system takes ownership, and the returned pointer is valid only while the system
        // keeps the group.
        return system.AddGroup(std::move(group));
    }

    // Saving is not read-only: it can add frame-0 keys to the entry's groups. The text is built
    // from an explicit size, so the buffer needs no terminating zero.
    static std::string SaveText(cutscene::VFXEntry& entry) {
        script::WriteLua writer;
        EXPECT_TRUE(writer.OpenMemory());
        EXPECT_TRUE(entry.SaveState(writer));
        util::MemoryFile* file = writer.GetMemoryFile();
        return std::string(reinterpret_cast<const char*>(file->GetData()), file->GetSize());
    }

    static void Run(ParticleCutsceneGroup& group, float seconds, float step = 1.0f / 60.0f) {
        // The margin keeps rounding in the summed time from adding a step: 0.5 s in steps of 0.005
        // gives 100 updates. A length that is no multiple of the step overshoots by less than one
        // step.
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) group.Update(step);
    }

    testsupport::TempDir m_dir;
    float m_width = 0.0f;
    float m_height = 0.0f;
};

// ---- sources ----------------------------------------------------------------------------------

TEST_F(ParticleCutsceneTest, SourceKeywordsIgnoreCaseAndKeepTheRequestedSpellingForSaving) {
    // All the kinds are one class told apart by two flags: sphere has neither, unit_sphere sets
    // the edge flag and burst_sphere the burst flag.
    const struct {
        const char* keyword;
        bool burst;
        bool onEdge;
    } cases[] = {
        {"sphere", false, false},
        {"Unit_Sphere", false, true},
        {"Burst_Sphere", true, false},
        {"BURST_SPHERE", true, false},
    };
    ParticleSystem system;
    ParticleCutsceneGroup group(&system);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        std::unique_ptr<ParticleSource> source = ParticleSource::Create(c.keyword, &group);
        // The cast also gives null when Create returned null, so the assertion below covers both
        // an unknown keyword and a wrong class.
        auto* sphere = dynamic_cast<ParticleSourceSphere*>(source.get());
        ASSERT_NE(sphere, nullptr);
        EXPECT_EQ(sphere->IsBurst(), c.burst);
        EXPECT_EQ(sphere->IsOnEdge(), c.onEdge);
        script::WriteLua writer;
        ASSERT_TRUE(writer.OpenMemory());
        EXPECT_TRUE(source->Save(writer));
        util::MemoryFile* file = writer.GetMemoryFile();
        const std::string text(reinterpret_cast<const char*>(file->GetData()), file->GetSize());
        // The search is case-sensitive, so Burst_Sphere and BURST_SPHERE must each come back as
        // they were requested, not in the listed lower-case form.
        EXPECT_NE(text.find(std::string("Type = \"") + c.keyword + "\""), std::string::npos) << text;
    }
    std::vector<std::string> names;
    ParticleSource::GetTypeNames(names);
    // The whole list is compared, so adding a kind or changing the order of registration means
    // updating this line.
    EXPECT_EQ(names, (std::vector<std::string>{"sphere", "unit_sphere", "burst_sphere"}));
}

TEST_F(ParticleCutsceneTest, AnUnknownSourceKeywordIsLoggedAndCreatesNothing) {
    testsupport::LogCapture log;
    // No group is needed here, because a keyword that matches no kind ends in the log message and
    // a null result.
    EXPECT_EQ(ParticleSource::Create("cube", nullptr), nullptr);
    EXPECT_TRUE(log.Contains("unable to create particle cutscene object cube"));
}

TEST_F(ParticleCutsceneTest, PlacementStaysOnTheAreaTheKindChooses) {
    // A 4:3 screen: an area of size (0.1, 0.1) spans 0.075 across and 0.1 down.
    const math::Vec2 centre{0.3f, 0.4f};
    const math::Vec2 size{0.1f, 0.1f};
    ParticleSystem system;
    ParticleCutsceneGroup group(&system);
    for (const char* keyword : {"sphere", "unit_sphere", "burst_sphere"}) {
        SCOPED_TRACE(keyword);
        std::unique_ptr<ParticleSource> source = ParticleSource::Create(keyword, &group);
        const bool onEdge = std::string(keyword) == "unit_sphere";
        const bool burst = std::string(keyword) == "burst_sphere";
        // One placement could meet the bounds by luck, so many are tried, each with a fresh
        // particle so that no velocity carries over from the last.
        for (int i = 0; i < 200; ++i) {
            Particle p;
            p.velocity = {0.0f, -0.3f};  // straight up, as a group with direction 0 gives
            source->Place(p, centre, size);
            // Dividing each offset by its own extent turns the ellipse on the screen into a unit
            // circle. An offset of (0.075, 0) and one of (0, 0.1) both give a radius of 1.
            const float dx = (p.position.x - centre.x) / 0.075f;
            const float dy = (p.position.y - centre.y) / 0.1f;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (onEdge) {
                ASSERT_NEAR(r, 1.0f, 1e-4f);
            } else {
                ASSERT_LE(r, 1.0f + 1e-4f);
            }
            if (burst) {
                // Turned outward: along the offset from the centre, |v.y| scaled per axis.
                ASSERT_GE((p.position.x - centre.x) * p.velocity.x + (p.position.y - centre.y) * p.velocity.y, -1e-6f);
                ASSERT_LE(std::fabs(p.velocity.y), 0.3f + 1e-6f);
            } else {
                // Kinds other than the burst choose only the position and leave the velocity the
                // group gave.
                ASSERT_FLOAT_EQ(p.velocity.y, -0.3f);
            }
        }
    }
}

TEST_F(ParticleCutsceneTest, AZeroSizedAreaStartsEveryParticleAtTheCentreAndHitsNothing) {
    ParticleSystem system;
    ParticleCutsceneGroup* group = LoadGroup(system, "{ MaxC = 10 }");
    group->SetEmitterSize({0.0f, 0.0f});
    // SetPosition takes screen coordinates, while placement works relative to the system's origin.
    // With the origin at (0.5, 0.5) this becomes a local position of (-0.3, 0.2).
    group->SetPosition({0.2f, 0.7f});
    for (int i = 0; i < 20; ++i) {
        Particle p;
        group->GetSource()->Place(p, group->GetLocalPosition(), group->GetEmitterSize());
        EXPECT_FLOAT_EQ(p.position.x, group->GetLocalPosition().x);
        EXPECT_FLOAT_EQ(p.position.y, group->GetLocalPosition().y);
    }
    // The first point is the emitter's own position, so an area without size cannot be hit even at
    // distance zero.
    for (const math::Vec2& point : {math::Vec2{0.2f, 0.7f}, math::Vec2{0.5f, 0.5f}}) EXPECT_FALSE(group->HitTest(point));
}

TEST_F(ParticleCutsceneTest, HitTestIsACircleOfTheEmitterSizesLengthAroundTheEmitter) {
    ParticleSystem system;  // origin (0.5, 0.5)
    ParticleCutsceneGroup* group = LoadGroup(system, "{}");
    group->SetEmitterSize({0.3f, 0.4f});  // radius 0.5
    group->SetPosition({0.6f, 0.5f});     // local (0.1, 0)
    // Distances from the emitter are 0, 0.45, 0.51, 0.45 and 0.6 against a radius of 0.5. They
    // count alike across and down, without the 0.75 factor that placement uses.
    const struct {
        math::Vec2 point;
        bool hit;
    } cases[] = {
        {{0.6f, 0.5f}, true}, {{1.05f, 0.5f}, true}, {{1.11f, 0.5f}, false}, {{0.6f, 0.05f}, true}, {{0.6f, -0.1f}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(group->HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
    EXPECT_EQ(system.FindGroupAt({0.6f, 0.5f}), group);
    // The screen corner lies about 0.78 from the emitter, outside the radius, so no group is
    // found.
    EXPECT_EQ(system.FindGroupAt({0.0f, 0.0f}), nullptr);
}

// ---- groups -----------------------------------------------------------------------------------

TEST_F(ParticleCutsceneTest, TheSourceTableChoosesTheKindAndAnUnknownKindNeverSpawns) {
    ParticleSystem system;
    // A table without a Source entry falls back to the sphere kind.
    ParticleCutsceneGroup* plain = LoadGroup(system, "{ MaxC = 10 }");
    ASSERT_NE(plain->GetSource(), nullptr);
    EXPECT_EQ(plain->GetSource()->GetType(), "sphere");
    ParticleCutsceneGroup* burst = LoadGroup(system, "{ MaxC = 10, Source = { Type = 'Burst_Sphere' } }");
    ASSERT_NE(burst->GetSource(), nullptr);
    EXPECT_EQ(burst->GetSource()->GetType(), "Burst_Sphere");

    testsupport::LogCapture log;
    // An unknown kind does not fail the load: LoadGroup still expects success, and the group
    // simply has no source, so each later update has to cope with null.
    ParticleCutsceneGroup* unknown = LoadGroup(system, "{ MaxC = 10, Source = { Type = 'cone' } }");
    EXPECT_EQ(unknown->GetSource(), nullptr);
    EXPECT_TRUE(log.Contains("unable to create particle cutscene object cone"));
    Run(*unknown, 2.0f);
    EXPECT_EQ(unknown->GetLiveCount(), 0);
    // This is the control: a group with a source emits within a quarter of the time, so the empty
    // result above comes from the missing source. The pointer is still good although two groups
    // were added since.
    Run(*plain, 0.5f);
    EXPECT_GT(plain->GetLiveCount(), 0);
}

TEST_F(ParticleCutsceneTest, AnEmptyPoolDoesNothing) {
    ParticleSystem system;
    ParticleCutsceneGroup* group = LoadGroup(system, "{ MaxC = 0 }");
    EXPECT_EQ(group->GetCapacity(), 0);
    // A full second of updates would bring births due in a filled pool, so this checks that the
    // emission copes with having no slot to use.
    Run(*group, 1.0f);
    EXPECT_EQ(group->GetLiveCount(), 0);
    EXPECT_TRUE(group->GetParticles().empty());
}

TEST_F(ParticleCutsceneTest, TheRingFillsInOneSecondAndThenOnlyDeadSlotsAreReborn) {
    // 100 births a second, each particle living exactly 2 s.
    ParticleSystem system;
    // Equal ends of the range fix the life at 2 s. The oldest particle is at most 1.55 s old when
    // the test ends, so none dies and no slot becomes free.
    ParticleCutsceneGroup* group = LoadGroup(system, "{ MaxC = 100, Lifespan = { 2, 2 } }");
    group->ApplyFrame(0);
    // The extra 0.05 s is slack, so that rounding in the birth timing cannot leave the last slot
    // empty.
    Run(*group, 1.05f, 0.005f);
    EXPECT_EQ(group->GetLiveCount(), 100);
    // About 50 more births come due in this half second, but they find living particles and must
    // be dropped instead of overwriting them.
    Run(*group, 0.5f, 0.005f);
    EXPECT_EQ(group->GetLiveCount(), 100);
    // No slot was reborn: every particle has lived at least the last half second.
    for (const Particle& p : group->GetParticles()) EXPECT_GE(p.lifeCounter.GetElapsed(), 0.5f - 1e-3f);
}

// The two values of a PartSize key are the size at birth and the size at death, not width and
// height, which is why x and y of a particle are equal.
TEST_F(ParticleCutsceneTest, ParticlesGrowFromTheBirthSizeToTheEndSizeUnlessUniform) {
    const std::string keys =
        "Timeline = { { Name = 'PartSize', Type = 1, Values = { { Frame = 0, Value = { 1, 3 } } } } }";
    for (bool uniform : {false, true}) {
        SCOPED_TRACE(uniform);
        ParticleSystem system;
        ParticleCutsceneGroup* group =
            LoadGroup(system, "{ MaxC = 50, Lifespan = { 1, 1 }, UniformSize = " + std::string(uniform ? "1" : "0") + ", " +
                                  keys + " }");
        group->ApplyFrame(0);
        // The run is shorter than the fixed life of 1 s, so no particle has died and the ages
        // spread from new to 0.6 s.
        Run(*group, 0.6f, 0.01f);
        ASSERT_GT(group->GetLiveCount(), 0);
        for (const Particle& p : group->GetParticles()) {
            // At 50 births a second only about 30 slots are filled by now, and the untouched ones
            // hold no meaningful size.
            if (!p.IsAlive()) continue;
            // A quarter of the way through its life a particle has size 1 + 2 * 0.25 = 1.5. With
            // UniformSize it keeps the birth size of 1.
            const float expected = uniform ? 1.0f : 1.0f + 2.0f * p.lifeCounter.GetProgress();
            EXPECT_NEAR(p.size.x, expected, 1e-4f);
            EXPECT_FLOAT_EQ(p.size.x, p.size.y);
        }
    }
}

TEST_F(ParticleCutsceneTest, NewbornsFlyWithinTheConeAtTheForceAndSpinWhenRotating) {
    ParticleSystem system;
    // The life range is given with the larger value first, and births must still fall between 1
    // and 3 s. The force of 0.5 may vary by 0.1 either way.
    ParticleCutsceneGroup* group = LoadGroup(system,
        "{ MaxC = 10, Rotating = 0, Lifespan = { 3, 1 }, Timeline = {"
        " { Name = 'Direction', Type = 0, Values = { { Frame = 0, Value = 90 } } },"
        " { Name = 'DirRandom', Type = 0, Values = { { Frame = 0, Value = 10 } } },"
        " { Name = 'InitialForce', Type = 0, Values = { { Frame = 0, Value = 0.5 } } } } }");
    group->ApplyFrame(0);
    for (int i = 0; i < 100; ++i) {
        Particle p;
        // A nonzero start value shows that spawning clears the rotation when Rotating is 0; a slot
        // being reused could otherwise keep its old angle.
        p.rotation = 45.0f;
        group->SpawnParticle(p);
        const float speed = p.velocity.Length();
        EXPECT_GE(speed, 0.4f - 1e-5f);
        EXPECT_LE(speed, 0.6f + 1e-5f);
        // Direction 90 turns "up" toward the left: (-1, 0) within 10 degrees.
        EXPECT_LT(p.velocity.x, 0.0f);
        // The spread of 10 degrees allows a vertical part of sin(10) = 0.174 of the speed, which
        // is about 0.104 at the top speed of 0.6.
        EXPECT_LE(std::fabs(p.velocity.y), speed * std::sin(10.0f * 3.14159265f / 180.0f) + 1e-5f);
        EXPECT_GE(p.life, 1.0f);
        EXPECT_LE(p.life, 3.0f);
        EXPECT_EQ(p.rotation, 0.0f);
        EXPECT_EQ(p.rotationSpeed, 0.0f);
        EXPECT_TRUE(p.IsAlive());
    }
}

TEST_F(ParticleCutsceneTest, AdvanceStepsAFrameOnlyForMoreThanAThirtiethOfASecond) {
    // A step of exactly one frame time stays on frame 0, as the comparison is strict, and the time
    // is held over. With 0.05 s one frame is taken off and about 0.0167 s remains.
    const struct {
        float dt;
        int32_t frame;
        float rest;
    } cases[] = {
        {cutscene::VFXEntry::kFrameTime, 0, cutscene::VFXEntry::kFrameTime},
        {0.05f, 1, 0.05f - cutscene::VFXEntry::kFrameTime},
        {0.02f, 0, 0.02f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dt);
        ParticleSystem system;
        ParticleCutsceneGroup group(&system);
        group.Advance(c.dt);
        EXPECT_EQ(group.GetCurrentFrame(), c.frame);
        EXPECT_NEAR(group.GetFrameTime(), c.rest, 1e-6f);
    }
}

// Records every picture it is asked to load.
class TextureRecordingGroup : public ParticleCutsceneGroup {
public:
    using ParticleCutsceneGroup::ParticleCutsceneGroup;
    // The override records the name and then forwards it, so the base class still stores it and
    // GetTextureName works. Calls made inside Load and ApplyFrame land here because the method is
    // virtual.
    bool SetTexture(const std::string& name) override {
        loads.push_back(name);
        return ParticleCutsceneGroup::SetTexture(name);
    }
    // Names in call order with repeats kept, so that a needless reload shows up as an extra
    // element.
    std::vector<std::string> loads;
};

TEST_F(ParticleCutsceneTest, OnlyKeyedTracksWriteAndATextureKeyReloadsOnItsOwnFrame) {
    ParticleSystem system;
    script::StatePtr state(script::ScriptHelper::CreateState(false));
    ASSERT_TRUE(script::ScriptHelper::DoString(state.get(),
        "Group = { Timeline = { { Name = 'Texture', Type = 6, Values = { { Frame = 0, Value = 'a' }, { Frame = 10, Value = 'b' } } },"
        " { Name = 'Direction', Type = 0, Values = { { Frame = 0, Value = 0 }, { Frame = 20, Value = 40 } } } } }"));
    // LoadGroup would create the plain base class, so this group is built and loaded by hand.
    TextureRecordingGroup group(&system);
    ASSERT_TRUE(group.Load(script::ScriptHelper::GetGlobalTable(state.get(), "Group")));
    EXPECT_EQ(group.loads, (std::vector<std::string>{"a"}));  // the frame-0 picture
    // Only frame 10 carries a texture key. Frames 11, 12 and 15 lie past it and must not load the
    // picture again.
    for (int32_t frame : {10, 11, 12, 15}) group.ApplyFrame(frame);
    EXPECT_EQ(group.loads, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(group.GetTextureName(), "b");
    // Frame 15 was applied last, and 40 * 15 / 20 = 30 degrees.
    EXPECT_NEAR(group.GetDirection(), 30.0f, 0.5f);
    EXPECT_FLOAT_EQ(group.GetInitialForce(), 0.2f);  // no keys: the value stays
    EXPECT_FLOAT_EQ(group.GetDirectionSpread(), 20.0f);
    group.ApplyFrame(0);
    // Going back to frame 0 loads the first picture again, since that frame has a key of its own
    // and the group was showing another picture.
    EXPECT_EQ(group.loads, (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(ParticleCutsceneTest, ColourTracksBecomeThreePointRampsOverTheLife) {
    ParticleSystem system;
    ParticleCutsceneGroup* group = LoadGroup(system,
        "{ Timeline = { { Name = 'ColorStart', Type = 3, Values = { { Frame = 0, Value = { 1, 0, 0, 0 } } } },"
        " { Name = 'ColorEnd', Type = 3, Values = { { Frame = 0, Value = { 0, 0, 1, 0.5 } } } } } }");
    // The ramps are built when a frame is applied. Entries 0, 128 and 255 then hold the start,
    // middle and end of a particle's life.
    group->ApplyFrame(0);
    const auto& red = group->GetCurve(vfx::CyclicFX::kRed);
    const auto& blue = group->GetCurve(vfx::CyclicFX::kBlue);
    const auto& alpha = group->GetCurve(vfx::CyclicFX::kAlpha);
    EXPECT_NEAR(red.GetEntry(0), 1.0f, 1e-5f);
    EXPECT_NEAR(red.GetEntry(255), 0.0f, 1e-5f);
    EXPECT_NEAR(blue.GetEntry(0), 0.0f, 1e-5f);
    EXPECT_NEAR(blue.GetEntry(128), 1.0f, 1e-5f);  // no "ColorMid": white at half life
    // Alpha is the fourth value of a colour key, and ColorEnd sets it to 0.5.
    EXPECT_NEAR(alpha.GetEntry(255), 0.5f, 1e-5f);
}

TEST_F(ParticleCutsceneTest, SavingKeysEmptyPositionSizeAndTextureTracksAtFrameZero) {
    ParticleSystem system;
    ParticleCutsceneGroup* group = LoadGroup(system, "{ Name = 'sparks', MaxC = 7, IsAdditive = 1 }");
    group->SetPosition({0.6f, 0.45f});
    group->SetEmitterSize({0.05f, 0.07f});
    // The track has to be empty beforehand, otherwise the single key found after saving would
    // prove nothing.
    ASSERT_TRUE(group->GetTimeline().FindTrack("Pos")->IsEmpty());
    const std::string text = SaveText(system);
    for (const char* name : {"Pos", "Size"}) {
        // The key is looked up in the live group, not in the text: saving adds the missing keys to
        // the group itself.
        cutscene::TimelineAbstractBase* track = group->GetTimeline().FindTrack(name);
        ASSERT_EQ(track->GetKeyCount(), 1) << name;
    }
    math::Vec2 pos, size;
    group->GetTimeline().GetVec2("Pos", 0, pos);
    group->GetTimeline().GetVec2("Size", 0, size);
    // Keys hold positions relative to the origin at (0.5, 0.5), so the screen position (0.6, 0.45)
    // is stored as (0.1, -0.05).
    EXPECT_NEAR(pos.x, 0.1f, 1e-6f);
    EXPECT_NEAR(pos.y, -0.05f, 1e-6f);
    EXPECT_NEAR(size.y, 0.07f, 1e-6f);
    EXPECT_TRUE(group->GetTimeline().FindTrack("Texture")->IsEmpty());  // no picture named
    EXPECT_NE(text.find("Name = \"sparks\""), std::string::npos) << text;
    EXPECT_NE(text.find("MaxC = 7"), std::string::npos);
    EXPECT_NE(text.find("IsAdditive = 1"), std::string::npos);
    // The default source is written out by name although the loaded table had no Source entry.
    EXPECT_NE(text.find("Type = \"sphere\""), std::string::npos);
}

TEST_F(ParticleCutsceneTest, CloneCopiesSettingsAndKeysButNotTheSource) {
    ParticleSystem system;
    ParticleCutsceneGroup* group = LoadGroup(system,
        "{ Name = 'g', MaxC = 30, Lifespan = { 2, 0.5 }, SquareSize = 1, Rotating = 0, IsAdditive = 1,"
        " Source = { Type = 'unit_sphere' }, Timeline = { { Name = 'Direction', Type = 0, Values = {"
        " { Frame = 0, Value = 5 }, { Frame = 9, Value = 50 } } } } }");
    // The copy belongs to the caller and is not added to the system it is given.
    std::unique_ptr<ParticleCutsceneGroup> copy = group->Clone(&system);
    EXPECT_EQ(copy->GetName(), "g");
    EXPECT_EQ(copy->GetCapacity(), 30);
    // The range is copied in the order the file gave it, larger value first. Ordering it is
    // something SetLifespan does, not loading or cloning.
    EXPECT_FLOAT_EQ(copy->GetLifeRange().x, 2.0f);
    EXPECT_TRUE(copy->IsSquareSize());
    EXPECT_FALSE(copy->IsRotating());
    EXPECT_TRUE(copy->IsAdditive());
    // The original uses unit_sphere, but the copy gets the default kind, so a caller that needs
    // another source has to set it afterwards.
    EXPECT_EQ(copy->GetSource()->GetType(), "sphere");
    EXPECT_EQ(copy->GetTimeline().FindTrack("Direction")->GetKeyCount(), 2);
    copy->ApplyFrame(9);
    // Reading the last key through the copy shows that the key values came along, not just their
    // number.
    EXPECT_NEAR(copy->GetDirection(), 50.0f, 1e-3f);
}

TEST_F(ParticleCutsceneTest, ThePathSampleFlanksTheEmitterAcrossItsMotion) {
    // On the 4:3 screen a sideways offset is scaled by 0.75, as the source's area is.
    const struct {
        const char* label;
        const char* to;
        math::Vec2 left;
        math::Vec2 right;
    } cases[] = {
        {"moving right", "{ 0.1, 0 }", {0.05f, -0.2f}, {0.05f, 0.2f}},
        {"moving down", "{ 0, 0.1 }", {0.075f, 0.05f}, {-0.075f, 0.05f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ParticleSystem system;
        ParticleCutsceneGroup* group = LoadGroup(system,
            std::string("{ Timeline = { { Name = 'Pos', Type = 1, Values = { { Frame = 0, Value = { 0, 0 } },"
                        " { Frame = 10, Value = ") + c.to + " } } },"
            " { Name = 'Size', Type = 1, Values = { { Frame = 0, Value = { 0.1, 0.2 } } } } } }");
        math::Vec2 centre, left, right;  // read from 256-cell curves: within a thousandth
        // Frame 5 lies halfway along the path. Moving right, the flanks sit 0.2 above and below,
        // taken from the height; moving down, they sit 0.1 * 0.75 = 0.075 to each side, taken from
        // the width.
        group->PathSample(5, centre, left, right);
        EXPECT_NEAR(left.x, c.left.x, 1e-3f);
        EXPECT_NEAR(left.y, c.left.y, 1e-3f);
        EXPECT_NEAR(right.x, c.right.x, 1e-3f);
        EXPECT_NEAR(right.y, c.right.y, 1e-3f);
        // One coordinate of the centre is zero in both cases, so the sum checks the halfway point
        // of 0.05 for either direction.
        EXPECT_NEAR(centre.x + centre.y, 0.05f, 1e-3f);
    }
}

TEST_F(ParticleCutsceneTest, SetLifespanOrdersTheRangeAndSizesThePool) {
    ParticleSystem system;
    ParticleCutsceneGroup group(&system);
    // The pool has room for the longest life: 40 * 2.5 = 100 slots. The range is passed in reverse
    // to show that it is put in order.
    group.SetLifespan(40.0f, {2.5f, 0.5f});
    EXPECT_FLOAT_EQ(group.GetLifeRange().x, 0.5f);
    EXPECT_FLOAT_EQ(group.GetLifeRange().y, 2.5f);
    EXPECT_EQ(group.GetCapacity(), 100);
}

// ---- the entry --------------------------------------------------------------------------------

constexpr const char* kTwoGroups = R"(ParticleCutscene = {
  Settings = { Looping = 0, NativeWidth = 1024, NativeHeight = 768 },
  Particles = {
    { Name = "a", MaxC = 20, Timeline = { { Name = "Direction", Type = 0, Values = {
        { Frame = 0, Value = 0 }, { Frame = 30, Value = 30 } } } } },
    { Name = "b", MaxC = 10, Source = { Type = "burst_sphere" } },
  },
})";

TEST_F(ParticleCutsceneTest, AFileWithoutTheTableLeavesTheEntryEmptyAndPaused) {
    ParticleSystem entry;
    const std::string path = m_dir.Write("none.lua", "Other = {}");
    entry.Load(path);
    script::StatePtr state(script::ScriptHelper::CreateState(false));
    ASSERT_TRUE(script::ScriptHelper::DoString(state.get(), "Other = {}"));
    // The state is loaded directly to check the return value: without the ParticleCutscene table
    // LoadState reports failure.
    EXPECT_FALSE(entry.LoadState(state.get()));
    EXPECT_EQ(entry.GetGroupCount(), 0);
    EXPECT_TRUE(entry.IsPaused());
    // Nothing in the file set these flags, so an entry that finds no table keeps its starting
    // state, paused and looping.
    EXPECT_TRUE(entry.IsLooping());
}

TEST_F(ParticleCutsceneTest, APausedEntryEmitsButDoesNotStepItsTimelinesUnlessForced) {
    ParticleSystem entry;
    ASSERT_TRUE(entry.Load(m_dir.Write("two.lua", kTwoGroups)));
    ASSERT_EQ(entry.GetGroupCount(), 2);
    EXPECT_TRUE(entry.IsPaused());
    EXPECT_FALSE(entry.IsLooping());  // as the file says
    // These ticks add up to 1.5 s, far more than a frame, so a frame and clock still at zero are
    // due to the pause. The particles keep being born meanwhile.
    for (int i = 0; i < 30; ++i) entry.Tick(0.05f, false);
    EXPECT_EQ(entry.GetGroup(0)->GetCurrentFrame(), 0);
    EXPECT_FLOAT_EQ(entry.GetTime(), 0.0f);
    EXPECT_GT(entry.GetGroup(0)->GetLiveCount(), 0);
    entry.Tick(0.05f, true);
    EXPECT_EQ(entry.GetGroup(0)->GetCurrentFrame(), 1);
    entry.SetPaused(false);
    entry.Tick(0.05f, false);
    // The clock reads 0.1 because the forced tick counted as well: one forced step of 0.05 and one
    // normal step of 0.05.
    EXPECT_NEAR(entry.GetTime(), 0.1f, 1e-6f);
}

TEST_F(ParticleCutsceneTest, SetTimeSeeksToTheTruncatedFrameAndKeysDriveTheClock) {
    ParticleSystem entry;
    ASSERT_TRUE(entry.Load(m_dir.Write("two.lua", kTwoGroups)));
    // The quotient of seconds and frame time falls just below a whole number in these cases, and
    // the fraction is dropped, so one second gives 29 and not 30. The order also covers seeking
    // backwards.
    const struct {
        float seconds;
        int32_t frame;
    } cases[] = {{1.0f, 29}, {0.5f, 14}, {0.0f, 0}, {2.0f, 59}};
    for (const auto& c : cases) {
        entry.SetTime(c.seconds);
        EXPECT_EQ(entry.GetGroup(0)->GetCurrentFrame(), c.frame) << c.seconds;
        // The second group has no keys in the file, but it must stay on the same frame as the
        // first.
        EXPECT_EQ(entry.GetGroup(1)->GetCurrentFrame(), c.frame) << c.seconds;
    }
    // Moving off zero first makes the effect of the restart key visible.
    entry.SetTime(0.5f);
    entry.OnKeyDown(ParticleSystem::kKeyRestart);
    EXPECT_EQ(entry.GetGroup(0)->GetCurrentFrame(), 0);
    EXPECT_FLOAT_EQ(entry.GetTime(), 0.0f);
    // The flags are compared with their earlier values, since the keys toggle them instead of
    // setting a fixed state.
    const bool looping = entry.IsLooping();
    const bool paused = entry.IsPaused();
    entry.OnKeyDown(ParticleSystem::kKeyLooping);
    entry.OnKeyDown(ParticleSystem::kKeyPaused);
    EXPECT_NE(entry.IsLooping(), looping);
    EXPECT_NE(entry.IsPaused(), paused);
}

TEST_F(ParticleCutsceneTest, ResetStateLeavesAHandedOutEntryNeitherLoopingNorSkippable) {
    ParticleSystem entry;
    // Settings alone are enough for a successful load; the Particles table may be absent.
    ASSERT_TRUE(entry.Load(m_dir.Write("loop.lua", "ParticleCutscene = { Settings = { Looping = 1 } }")));
    EXPECT_TRUE(entry.IsLooping());
    entry.SetSpeed(3.0f);
    entry.ResetState();
    // The reset overrides what the file asked for, so whoever receives an entry after it has to
    // turn looping on again if it is wanted.
    EXPECT_FALSE(entry.IsLooping());
    EXPECT_FALSE(entry.CanSkip());
    EXPECT_FLOAT_EQ(entry.GetSpeed(), 1.0f);
}

TEST_F(ParticleCutsceneTest, SavingWritesTheCurrentScreenAsNativeSizeAndRoundTrips) {
    math::SetScreenSize(1366.0f, 768.0f);
    ParticleSystem entry;
    ASSERT_TRUE(entry.Load(m_dir.Write("two.lua", kTwoGroups)));
    const std::string first = SaveText(entry);
    // The file gave 1024 as native width, so 1366 can only come from the screen at the time of
    // saving.
    EXPECT_NE(first.find("NativeWidth = 1366"), std::string::npos) << first;
    math::SetScreenSize(1024.0f, 768.0f);
    ParticleSystem again;
    ASSERT_TRUE(again.Load(m_dir.Write("saved.lua", first)));
    // Loading keeps the width stored in the file, even though the current screen is narrower. Only
    // the next save replaces it.
    EXPECT_EQ(again.GetNativeWidth(), 1366);
    ASSERT_EQ(again.GetGroupCount(), 2);
    EXPECT_EQ(again.GetGroup(1)->GetSource()->GetType(), "burst_sphere");
    const std::string second = SaveText(again);
    EXPECT_NE(second.find("NativeWidth = 1024"), std::string::npos) << second;
    // Saved on the other screen, the frame-0 keys were scaled on the way in; the rest is equal.
    ParticleSystem third;
    ASSERT_TRUE(third.Load(m_dir.Write("saved2.lua", second)));
    // With the screen size unchanged between saving and loading, nothing is scaled, so the text
    // must be identical to the last character.
    EXPECT_EQ(SaveText(third), second);
}

TEST_F(ParticleCutsceneTest, CloneCopiesLoopingAndEveryGroupInOrder) {
    ParticleSystem entry;
    ASSERT_TRUE(entry.Load(m_dir.Write("two.lua", kTwoGroups)));
    entry.SetLooping(true);
    std::unique_ptr<cutscene::VFXEntry> copy = entry.Clone();
    auto* system = dynamic_cast<ParticleSystem*>(copy.get());
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->IsLooping());
    // The copy does not take over the path its original was loaded from.
    EXPECT_TRUE(system->GetFileName().empty());
    ASSERT_EQ(system->GetGroupCount(), 2);
    EXPECT_EQ(system->GetGroup(0)->GetName(), "a");
    EXPECT_EQ(system->GetGroup(1)->GetName(), "b");
    // Each copied group must refer to its new system; a pointer to the original would dangle once
    // that entry is destroyed.
    EXPECT_EQ(system->GetGroup(1)->GetSystem(), system);
    // After this call the pointer to group "a" is no longer valid, and the former second group is
    // the only one left.
    system->DeleteGroup(system->GetGroup(0));
    EXPECT_EQ(system->GetGroupCount(), 1);
    EXPECT_EQ(cutscene::VFXEntry::CreateFromType("partcutscene")->GetEntryType(), "PartCutscene");
}

// An editor that records what the entry hands it.
class RecordingEditor : public cutscene::ParticleEntryEditor {
public:
    // The entry owns its editor and the test holds no pointer to it, so the record is static. It
    // outlives the editor and has to be cleared before use.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    // Has the signature the entry expects of a creator. The system it is handed is not needed for
    // recording.
    static std::unique_ptr<cutscene::ParticleEntryEditor> Make(ParticleSystem&) {
        return std::make_unique<RecordingEditor>();
    }

    void Tick(float) override { Calls().push_back("tick"); }
    void Render() override { Calls().push_back("render"); }
    void OnMouseHeld(int32_t, const math::Vec2&) override { Calls().push_back("held"); }
    void OnMousePress(int32_t, const math::Vec2&) override { Calls().push_back("press"); }
    void OnMouseClick(int32_t, const math::Vec2&) override { Calls().push_back("click"); }
    void OnMouseMove(const math::Vec2&, const math::Vec2&) override { Calls().push_back("move"); }
    void OnMouseWheel(int32_t, const math::Vec2&) override { Calls().push_back("wheel"); }
    // The key code is part of the record, so the test can tell which key was passed on and not
    // only that one was.
    void OnKeyDown(uint32_t key) override { Calls().push_back("key " + std::to_string(key)); }
    void OnKeyHeld(uint32_t) override { Calls().push_back("keyheld"); }
    void ResetSelection() override { Calls().push_back("reset"); }
    void AttachContent() override { Calls().push_back("attach"); }
    void SetStripFrame(int32_t frame) override { Calls().push_back("frame " + std::to_string(frame)); }
};

TEST_F(ParticleCutsceneTest, TheEditorComesFromTheRegisteredCreatorAndTakesTheInput) {
    ParticleSystem entry;
    ASSERT_TRUE(entry.Load(m_dir.Write("two.lua", kTwoGroups)));
    entry.CreateEditor();
    EXPECT_FALSE(entry.HasEditor());  // nothing registered

    ParticleSystem::SetEditorCreator(&RecordingEditor::Make);
    RecordingEditor::Calls().clear();
    // The seek comes before the editor exists, so that the new editor can be told the current
    // frame: 0.1 s is frame 3.
    entry.SetTime(0.1f);
    entry.CreateEditor();
    ASSERT_TRUE(entry.HasEditor());
    entry.OnKeyDown(ParticleSystem::kKeyRestart);  // the editor's, not a seek
    entry.OnMousePress(0, {0.5f, 0.5f});
    entry.Tick(0.05f, false);  // the editor holds the timelines still
    EXPECT_EQ(entry.GetGroup(0)->GetCurrentFrame(), 3);
    // The editor survives a reload of the entry. It is told to drop its selection first and then
    // to attach to the new content.
    ASSERT_TRUE(entry.Load(m_dir.Write("two.lua", kTwoGroups)));
    // The exact list fixes the order as well: the frame arrives on creation, then the input and
    // the tick, then the two calls from the reload.
    EXPECT_EQ(RecordingEditor::Calls(),
              (std::vector<std::string>{"frame 3", "key 82", "press", "tick", "reset", "attach"}));
    // Calling this while an editor is open closes it, so the method works as a toggle.
    entry.CreateEditor();
    EXPECT_FALSE(entry.HasEditor());
    EXPECT_FLOAT_EQ(entry.GetTime(), 0.0f);
    // The creator is shared by all entries. Left in place, it would break the check above that an
    // entry gets no editor when nothing is registered.
    ParticleSystem::SetEditorCreator(nullptr);
}

}  // namespace particle_cutscene_test
