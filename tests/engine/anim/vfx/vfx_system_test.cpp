// The effect system over a real effect table: starting at once or after a delay, the frame
// step (one finished effect leaves per frame, the effects behind it wait), IsDone on held,
// waiting and deleted effects, stopping, the render passes by layer, scale rules, the
// play-many forms, effects at an animated figure's objects, Clear and Reset, and the table
// itself (defaults, dropped and refused rows, reload through the data-table registry).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/anim/bones/vanim_instance.h"
#include "engine/anim/vfx/sets/number_fx.h"
#include "engine/anim/vfx/system/sfx_type.h"
#include "engine/anim/vfx/sets/simple_text_sfx.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/core/names/hashed_lists.h"
#include "tests/engine/anim/bones/vanim_test_support.h"
#include "tests/engine/anim/vfx/vfx_test_support.h"
#include "tests/support/log_capture.h"

namespace vfxtest {
namespace {

using vfx::SFXType;

// Looping clips keep their effects alive until stopped.
constexpr const char* kSystemRows = R"(
    { Name = "glow", Type = "VIDEO", File = "glow.clip", Sound = "chime" },
    { Name = "halo", Type = "VIDEO", File = "halo.clip" },
    { Name = "flash", Type = "VIDEO", File = "flash.clip", IgnoreScale = true },
    { Name = "later", Type = "VIDEO", File = "halo.clip", Sound = "whoosh" },
    { Name = "ping", Type = "SOUND", Sound = "whoosh" },
    { Name = "ghost", Type = "MIST", Sound = "whoosh" },
)";

// Registers the three clips named by the rows above before each test, on top of what the base
// fixture prepares. The rows "halo" and "later" share halo.clip, so a check by effect name and a
// check by clip can give different answers.
class VFXSystemTest : public VFXTest {
protected:
    // The base SetUp runs first. The clips must be known before an effect is played, because a
    // video effect whose clip is missing ends at its first update instead of staying alive.
    void SetUp() override {
        VFXTest::SetUp();
        for (const char* clip : {"glow.clip", "halo.clip", "flash.clip"}) m_videos.Add(clip);
    }
    const math::Vec2 kAt{0.25f, 0.5f};
};

// Plays one row with the two delays that mean "at once", then another with a real delay, and steps
// the clock by hand to see on which side of the delay the clip is taken and the sound requested.
TEST_F(VFXSystemTest, AnEffectStartsInsidePlayOrOnceItsDelayHasRunOut) {
    UseTable(kSystemRows);
    // Without a delay the effect is active and its sound requested before Play returns.
    for (float delay : {0.0f, -1.0f}) {
        SFXType* effect = System().Play("glow", kAt, delay, false);
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->IsStarted()) << delay;
        // The row is spelled "glow": hashed names compare without regard to case.
        EXPECT_TRUE(System().IsPlaying(names::HashedName("GLOW")));
        EXPECT_TRUE(SoundRequested("chime"));
        System().Stop(effect);
        // A step of zero is enough here, since the removal of a finished effect does not depend on
        // time passing. It also empties the active list for the next round and for the count after
        // the loop.
        System().Update(0.0f);
        // The effect has left the system by now, so the pointer may only be handed to IsDone and
        // must not be dereferenced.
        EXPECT_TRUE(System().IsDone(effect));
    }
    ASSERT_EQ(System().GetActiveCount(), 0u);

    // With 0.5 s it waits: not done, not playing, no sound, until the delay runs out.
    SFXType* waiting = System().Play("later", kAt, 0.5f, false);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(System().GetDelayedCount(), 1u);
    // The steps add up to 0.3 s, still short of the 0.5 s delay, and the zero step shows that an
    // update alone does not start the effect.
    for (float step : {0.0f, 0.3f}) {
        System().Update(step);
        EXPECT_FALSE(System().IsDone(waiting));
        EXPECT_FALSE(System().IsPlaying(names::HashedName("later")));
        EXPECT_FALSE(System().IsAnyPlaying(names::HashedNameList{{names::HashedName("later")}}));
        EXPECT_FALSE(waiting->IsStarted());
        EXPECT_FALSE(SoundRequested("whoosh"));
        // A waiting effect takes its clip when it starts, not when it is played, so the count
        // stays where the loop above left it.
        EXPECT_EQ(m_videos.handedOut, 2);  // the two earlier plays only
    }
    // Now 0.3 + 0.3 = 0.6 s have passed, more than the 0.5 s delay, so the effect moves from the
    // waiting list to the active one.
    System().Update(0.3f);
    EXPECT_TRUE(waiting->IsStarted());
    EXPECT_TRUE(System().IsPlaying(names::HashedName("later")));
    EXPECT_EQ(System().GetDelayedCount(), 0u);
    EXPECT_TRUE(SoundRequested("whoosh"));
    EXPECT_EQ(m_videos.handedOut, 3);
}

// Uses the tick count of the last effect's clip as a probe: it rises only in frames where the
// update gets past the effects ahead of it. Over the four updates it reads 1, 1, 1, 2.
TEST_F(VFXSystemTest, OneFinishedEffectLeavesPerFrameAndTheEffectsBehindItWait) {
    UseTable(kSystemRows);
    SFXType* first = System().Play("glow", kAt, -1.0f, false);
    SFXType* second = System().Play("glow", kAt, -1.0f, false);
    SFXType* behind = System().Play("halo", kAt, -1.0f, false);
    ASSERT_NE(first, second);  // one name, two independent effects
    TestVideo& haloClip = *m_videos.Clip("halo.clip");
    // Nothing is finished yet, so this update reaches the end of the list and ticks the halo clip
    // once.
    System().Update(0.1f);
    EXPECT_EQ(haloClip.ticks, 1);

    System().Stop(first);
    System().Stop(second);
    // Stopping only finishes: both stay until the frame step removes them.
    EXPECT_EQ(System().GetActiveCount(), 3u);
    EXPECT_TRUE(System().IsDone(first));

    // This frame removes the first effect, returns its clip and goes no further, so the halo clip
    // misses its tick.
    System().Update(0.1f);
    EXPECT_EQ(System().GetActiveCount(), 2u);
    EXPECT_EQ(m_videos.returned, 1);
    EXPECT_TRUE(System().IsPlaying(names::HashedName("glow")));  // the second is still held
    EXPECT_EQ(haloClip.ticks, 1);

    System().Update(0.1f);
    EXPECT_EQ(System().GetActiveCount(), 1u);
    EXPECT_EQ(m_videos.returned, 2);
    EXPECT_FALSE(System().IsPlaying(names::HashedName("glow")));
    EXPECT_EQ(haloClip.ticks, 1);

    // With both finished effects gone, nothing ends the frame early and the halo clip ticks again.
    System().Update(0.1f);
    EXPECT_EQ(haloClip.ticks, 2);
    // The deleted pointers answer done; the live one does not.
    EXPECT_TRUE(System().IsDone(first));
    EXPECT_TRUE(System().IsDone(second));
    EXPECT_FALSE(System().IsDone(behind));
    // Null counts as done, so a caller can ask about the result of a Play that started nothing.
    EXPECT_TRUE(System().IsDone(nullptr));
}

// Stop treats the two lists differently: an active effect is only marked finished and leaves in a
// later update, while a waiting one is removed inside the call.
TEST_F(VFXSystemTest, StopFinishesAnActiveEffectAndDeletesAWaitingOneAtOnce) {
    UseTable(kSystemRows);
    SFXType* active = System().Play("halo", kAt, -1.0f, false);
    SFXType* waiting = System().Play("glow", kAt, 0.5f, false);
    // Stopping null is allowed and leaves both effects as they are.
    System().Stop(nullptr);
    System().Stop(waiting);
    EXPECT_EQ(System().GetDelayedCount(), 0u);
    EXPECT_TRUE(System().IsDone(waiting));
    System().Stop(active);
    EXPECT_EQ(System().GetActiveCount(), 1u);
    EXPECT_TRUE(System().IsDone(active));
    // Ten steps of 0.1 s make about one second, well past the 0.5 s delay, so a stopped effect
    // that was still waiting somewhere would have started by now.
    for (int frame = 0; frame < 10; ++frame) System().Update(0.1f);
    // The stopped waiting effect never started: no clip taken for it, no sound.
    EXPECT_EQ(m_videos.requested, std::vector<std::string>{"halo.clip"});
    EXPECT_FALSE(SoundRequested("chime"));
    EXPECT_EQ(System().GetActiveCount(), 0u);
}

// "halo" takes the caller's scale, or 1 when none is given. "flash" has IgnoreScale set and stays
// at 1 for a larger and a smaller scale alike, also when its name is written in capitals.
TEST_F(VFXSystemTest, ScaleComesFromTheCallerUnlessTheRowIgnoresIt) {
    UseTable(kSystemRows);
    struct Case {
        const char* name;
        float scale;  // negative: the form without a scale
        float expected;
    };
    const Case cases[] = {{"halo", 2.0f, 2.0f}, {"halo", -1.0f, 1.0f}, {"flash", 2.0f, 1.0f}, {"FLASH", 0.5f, 1.0f}};
    for (const Case& c : cases) {
        // The negative scale only selects the overload without a scale; it is never passed to
        // Play.
        SFXType* effect =
            c.scale < 0.0f ? System().Play(c.name, kAt, -1.0f, true) : System().Play(c.name, c.scale, kAt, -1.0f, true);
        ASSERT_NE(effect, nullptr) << c.name;
        EXPECT_FLOAT_EQ(effect->GetScale(), c.expected) << c.name << " at " << c.scale;
        EXPECT_TRUE(effect->IsFlipped());
        EXPECT_FLOAT_EQ(effect->GetPosition().x, kAt.x);
    }
}

// Covers a name without a row, a row whose kind "MIST" the factory does not make, and an empty
// name. Each must give null and leave nothing behind in either list.
TEST_F(VFXSystemTest, UnknownNamesAndKindsPlayNothing) {
    UseTable(kSystemRows);
    EXPECT_EQ(System().Play("nothing", kAt, -1.0f, false), nullptr);
    EXPECT_EQ(System().Play("ghost", kAt, -1.0f, false), nullptr);
    // The delay matters here: an unknown name is refused at once and is not put on the waiting
    // list.
    EXPECT_EQ(System().Play("", kAt, 0.5f, false), nullptr);
    EXPECT_EQ(System().GetActiveCount() + System().GetDelayedCount(), 0u);
    // The "ghost" row does name this sound, so a kind that cannot be made must be refused before
    // its sound is requested.
    EXPECT_FALSE(SoundRequested("whoosh"));
    EXPECT_FALSE(System().IsPlaying(names::HashedName("")));
    EXPECT_FALSE(System().IsAnyPlaying(names::HashedNameList{}));
}

// PlayAll skips names it cannot play and returns the last effect it started; PlayOneOf starts a
// single effect chosen by the weights in brackets.
TEST_F(VFXSystemTest, PlayAllPlaysEveryNameAndPlayOneOfPicksByWeight) {
    UseTable(kSystemRows);
    names::HashedNameList names;
    // "nothing" has no row, so two effects start and the one returned is "halo".
    names.Parse("glow, nothing, halo");
    SFXType* last = System().PlayAll(names, kAt, false);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetInfo()->name.name, "halo");
    EXPECT_EQ(System().GetActiveCount(), 2u);
    names::HashedNameList asked;
    // One playing name is enough for a yes: "ping" is not playing, but "halo" is.
    asked.Parse("ping, HALO");
    EXPECT_TRUE(System().IsAnyPlaying(asked));
    asked.Parse("ping, flash");
    EXPECT_FALSE(System().IsAnyPlaying(asked));
    EXPECT_EQ(System().PlayAll(names::HashedNameList{}, kAt, false), nullptr);

    // An entry without a weight is never picked while another has one.
    names::IndexedNameList weighted;
    // The weights are 0 and 3, so the whole range belongs to "flash" and the random pick has one
    // possible outcome in every round.
    weighted.Parse("glow[0], flash[3]");
    for (int i = 0; i < 5; ++i) {
        SFXType* picked = System().PlayOneOf(weighted, 2.0f, kAt, false);
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(picked->GetInfo()->name.name, "flash");
    }
    EXPECT_EQ(System().PlayOneOf(names::IndexedNameList{}, kAt, false), nullptr);
}

// Nine effects, e0 to e8, cover the layer names, some in different case. "bg" and "back" have
// passes of their own, "ui" is drawn by RenderUI alone, an empty or unknown layer falls into the
// default pass, and the three custom layers (e3, e4, e5) appear in none of the passes called here.
TEST_F(VFXSystemTest, EachRenderPassDrawsTheEffectsOfItsLayersInPlayOrder) {
    const char* layers[] = {"bg", "Back", "ui", "custom", "CUSTOM_ABOVE", "custom_below", "", "floor", "BG"};
    std::string rows;
    // Each effect gets a clip of its own with the effect's name, so the names of the drawn clips
    // tell which effects a pass has drawn.
    for (int i = 0; i < 9; ++i) {
        const std::string name = "e" + std::to_string(i);
        rows +=
            "{ Name = \"" + name + "\", Type = \"VIDEO\", File = \"" + name + "\", Layer = \"" + layers[i] + "\" },\n";
        m_videos.Add(name);
    }
    UseTable(rows);
    for (int i = 0; i < 9; ++i) System().Play("e" + std::to_string(i), kAt, -1.0f, false);

    using Names = std::vector<std::string>;
    System().RenderLayer(kAt, 1.0f, 0);
    EXPECT_EQ(TakeDrawn(), (Names{"e0", "e8"}));
    System().RenderLayer(kAt, 1.0f, 1);
    EXPECT_EQ(TakeDrawn(), (Names{"e1"}));
    // Pass 2 joins passes 0 and 1 layer by layer: e8 was played last but is drawn before e1,
    // because its layer comes first. Play order holds only within a layer.
    System().RenderLayer(kAt, 1.0f, 2);
    EXPECT_EQ(TakeDrawn(), (Names{"e0", "e8", "e1"}));
    for (int which : {3, -1}) {
        System().RenderLayer(kAt, 1.0f, which);
        EXPECT_EQ(TakeDrawn(), Names{}) << which;
    }
    System().RenderDefault(kAt, 1.0f);
    EXPECT_EQ(TakeDrawn(), (Names{"e6", "e7"}));
    System().RenderUI(kAt, 1.0f);
    EXPECT_EQ(TakeDrawn(), (Names{"e2"}));
    // The full pass goes through background, back and default in that order and leaves out the UI
    // effect e2, which needs its own call.
    System().Render(kAt, 1.0f);
    EXPECT_EQ(TakeDrawn(), (Names{"e0", "e8", "e1", "e6", "e7"}));
}

// A BONE target starts one effect for each object listed in its brackets. An object with no drawn
// place, like the missing hand, falls back to the figure's position, so the number of effects does
// not change.
TEST_F(VFXSystemTest, ABoneTargetPlaysAtEachDrawnObjectOfTheFigureElseAtItsPosition) {
    // A figure at the screen's centre with a head drawn 100 pixels to the left (figures are
    // mirrored by default) and no hand.
    Gfx().AddPicture("head.png", 16, 16);
    Gfx().AddPicture("body.png", 16, 16);
    WriteFile("vanim/fig.va1", vanimtest::ToVa1({vanimtest::Square("body", "body.png", 0.0f, 0.0f, 0.0f, 20.0f),
                                                 vanimtest::Square("head", "head.png", 1.0f, 100.0f, 0.0f, 10.0f)}));
    // The animation cache is shared by the whole process, so it is emptied before this test fills
    // it and again at the end.
    bones::VAnimCache::Instance().Clear();
    bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true);
    // The figure lets go of its animation before the cache deletes it.
    {
        bones::VAnimInstance figure;
        ASSERT_TRUE(figure.SetAnimation("fig"));
        figure.SetPosition({0.5f, 0.5f});
        m_videos.Add("sparks");
        // The "aura" row has brackets too, but its target is not BONE, so it plays once at the
        // figure's position.
        UseTable(R"(
            { Name = "sparks", Type = "VIDEO", File = "sparks", Target = "BONE[head, hand]" },
            { Name = "aura", Type = "VIDEO", File = "sparks", Target = "AURA[head]" },
        )");

        struct Play {
            const char* name;
            bool drawn;
            float scale;
            std::vector<float> xs;  // of the effects' positions, in play order
        };
        // The order of the cases matters: the first needs a figure that has never been rendered,
        // and later cases cannot bring that state back. At scale 2 the head's offset doubles: 0.5
        // + (0.4 - 0.5) * 2 = 0.3.
        const Play plays[] = {
            // Not drawn yet: at the figure's position, once per object.
            {"sparks", false, 1.0f, {0.5f, 0.5f}},
            // The head's centre (0.4, 0.5) is pulled away from the figure's position by the scale.
            {"sparks", true, 1.0f, {0.4f, 0.5f}},
            {"sparks", true, 2.0f, {0.3f, 0.5f}},
            {"aura", true, 2.0f, {0.5f}},
        };
        for (const Play& play : plays) {
            SCOPED_TRACE(std::string(play.name) + " at scale " + std::to_string(play.scale));
            if (play.drawn) figure.Render({0.0f, 0.0f}, 1.0f);
            SFXType* last = System().PlayOnActor(play.name, play.scale, &figure, -1.0f, false);
            ASSERT_NE(last, nullptr);
            // PlayOnActor returns the last effect it started, hence the comparison with the last
            // expected position.
            EXPECT_FLOAT_EQ(last->GetPosition().x, play.xs.back());
            m_videos.drawn.clear();
            System().RenderDefault({0.0f, 0.0f}, 1.0f);
            ASSERT_EQ(m_videos.drawn.size(), play.xs.size());
            for (size_t i = 0; i < play.xs.size(); ++i) {
                // Clips are placed half a unit up and left of their effect.
                EXPECT_NEAR(m_videos.drawn[i].position.x + 0.5f, play.xs[i], 1e-4f) << i;
                EXPECT_NEAR(m_videos.drawn[i].position.y + 0.5f, 0.5f, 1e-4f) << i;
            }
            // Drops this case's effects, which would otherwise be drawn and counted again in the
            // next one.
            System().Reset();
        }
        EXPECT_EQ(System().PlayOnActor("sparks", nullptr, -1.0f, false), nullptr);
        EXPECT_EQ(System().PlayOnActor("nothing", &figure, -1.0f, false), nullptr);
    }
    bones::VAnimCache::Instance().Clear();
}

// Reset works on the active effects and the sets but leaves the waiting list alone, so a delayed
// effect still starts afterwards.
TEST_F(VFXSystemTest, ResetReleasesActiveEffectsRemakesTheSetsAndKeepsWaitingOnes) {
    UseTable(kSystemRows);
    TestVideo& glowClip = *m_videos.Clip("glow.clip");
    // Gives the clip a colour of its own, different from the effect's tint, so that the restored
    // value can be recognised after the reset.
    glowClip.colour = {0.1f, 0.2f, 0.3f, 1.0f};
    SFXType* active = System().Play("glow", kAt, -1.0f, false);
    active->SetColor({1.0f, 0.0f, 0.0f, 0.5f});
    // The tint reaches the clip when the effect is drawn; without this pass there would be nothing
    // for the reset to undo.
    System().Render(kAt, 1.0f);
    ASSERT_FLOAT_EQ(glowClip.colour.x, 1.0f);
    SFXType* waiting = System().Play("halo", kAt, 0.5f, false);
    vfx::NumberFXSet* numbers = System().GetNumberSet();

    System().Reset();
    // The active effect gave its clip back, with the clip's own tint.
    EXPECT_EQ(System().GetActiveCount(), 0u);
    EXPECT_EQ(m_videos.returned, 1);
    EXPECT_FLOAT_EQ(glowClip.colour.x, 0.1f);
    EXPECT_TRUE(System().IsDone(active));
    // Fresh sets.
    ASSERT_NE(System().GetNumberSet(), nullptr);
    EXPECT_EQ(System().GetSetCount(), 2u);
    for (int i = 0; i < 3; ++i) ASSERT_NE(System().GetTextSet(i), nullptr);
    (void)numbers;

    EXPECT_FALSE(System().IsDone(waiting));
    // 0.6 s is past the 0.5 s delay, and the effect starts on the system as it was remade.
    System().Update(0.6f);
    EXPECT_TRUE(waiting->IsStarted());
    EXPECT_TRUE(System().IsPlaying(names::HashedName("halo")));
}

// Pins the values a freshly made system gives its sets. Callers pick a text set by index, so the
// order of the fonts is part of what must not change.
TEST_F(VFXSystemTest, InitMakesTheNumberAndTextSetsAsTheGameUsesThem) {
    UseTable(kSystemRows);
    vfx::NumberFXSet* numbers = System().GetNumberSet();
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->GetEntryCount(), 50);
    EXPECT_EQ(numbers->GetActiveCount(), 0);
    // Entries neither grow at the end of their flight nor fade unless a game says so.
    EXPECT_FLOAT_EQ(numbers->GetEndScale(), 1.0f);
    EXPECT_FALSE(numbers->GetFade());
    const char* fonts[] = {"gamefont", "mediumfont", "smallfont"};
    for (int i = 0; i < 3; ++i) {
        const vfx::SimpleTextSFX* texts = System().GetTextSet(i);
        ASSERT_NE(texts, nullptr);
        EXPECT_EQ(texts->GetFontName(), fonts[i]);
        EXPECT_EQ(texts->GetCapacity(), 50);
        EXPECT_FLOAT_EQ(texts->GetTextTime(), 2.0f);
        EXPECT_FLOAT_EQ(texts->GetRiseSpeed(), 0.2f);
        EXPECT_TRUE(texts->IsRising());
        EXPECT_TRUE(texts->IsWaiting());
    }
}

// A sound effect has nothing to show, so it is done as soon as Play returns, yet it is held like
// any other finished effect until the next update removes it.
TEST_F(VFXSystemTest, SoundEffectsPlayTheirSoundAndLeaveAtTheNextFrame) {
    UseTable(kSystemRows);
    SFXType* effect = System().Play("ping", kAt, -1.0f, false);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(SoundRequested("whoosh"));
    EXPECT_TRUE(System().IsDone(effect));
    System().Update(0.1f);
    EXPECT_EQ(System().GetActiveCount(), 0u);
}

// Four rows go in and two records come out: the row without a name is dropped, and "FULL" is
// refused because it equals "full" when case is ignored.
TEST_F(VFXSystemTest, TheTableKeepsDefaultsDropsNamelessRowsAndKeepsTheFirstOfADuplicate) {
    // The capture has to exist before the table loads, because the message about the duplicate is
    // logged during the load.
    testsupport::LogCapture log;
    UseTable(R"(
        { Name = "plain" },
        { Type = "SOUND" },
        { Name = "full", Type = "sprite", File = "pics/a.png", Sound = "chime", P2DCount = 3, Delay = 0.5,
          SpriteScale = 2.5, TextTime = 4, TextFloating = false, SpriteAdditive = true,
          Target = "BONE[head|hand]", Layer = "ui", IgnoreScale = true },
        { Name = "FULL", Type = "SOUND" },
    )");
    vfx::VFXSystemData& table = vfx::VFXSystemData::Instance();
    EXPECT_EQ(table.GetRecords().Count(), 2u);
    const vfx::VFXSystemInfo* plain = table.Find("PLAIN");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->type.IsEmpty());
    EXPECT_EQ(plain->p2dCount, 1);
    EXPECT_FLOAT_EQ(plain->delay, 0.0f);
    EXPECT_FLOAT_EQ(plain->spriteScale, 1.0f);
    EXPECT_FLOAT_EQ(plain->textTime, 1.0f);
    EXPECT_TRUE(plain->textFloating);
    EXPECT_FALSE(plain->spriteAdditive);
    EXPECT_TRUE(plain->target.name.IsEmpty());
    EXPECT_TRUE(plain->layer.IsEmpty());
    EXPECT_FALSE(plain->ignoreScale);

    const vfx::VFXSystemInfo* full = table.Find("full");
    ASSERT_NE(full, nullptr);
    // Still the first row's kind; had the duplicate replaced it, this would be SOUND.
    EXPECT_EQ(full->type, names::HashedName("SPRITE"));
    EXPECT_EQ(full->file, "pics/a.png");
    EXPECT_EQ(full->p2dCount, 3);
    EXPECT_FLOAT_EQ(full->spriteScale, 2.5f);
    EXPECT_FALSE(full->textFloating);
    EXPECT_TRUE(full->spriteAdditive);
    EXPECT_EQ(full->target.name, names::HashedName("bone"));
    // The target text is split at its bracket into a name and a key; the key keeps its text as
    // written, separator included.
    EXPECT_EQ(full->target.key, "head|hand");
    EXPECT_EQ(full->layer, names::HashedName("UI"));
    EXPECT_TRUE(full->ignoreScale);
    EXPECT_TRUE(log.Contains("Duplicate named set entry: FULL"));
}

// The table is registered with the script state holder, so one call that reloads everything
// reaches it without the effect system taking part.
TEST_F(VFXSystemTest, AReloadOfAllDataTablesReadsTheEffectTableAgain) {
    UseTable(kSystemRows);
    EXPECT_TRUE(script::StateHolder::IsRegistered(&vfx::VFXSystemData::Instance()));
    WriteFile(vfx::VFXSystemData::kFileName, R"(SpecialFX = { { Name = "late", Type = "SOUND" } })");
    script::StateHolder::ReloadAll();
    EXPECT_NE(vfx::VFXSystemData::Instance().Find("late"), nullptr);
    // A reload replaces the rows instead of adding to them, so a row no longer in the file is
    // gone.
    EXPECT_EQ(vfx::VFXSystemData::Instance().Find("glow"), nullptr);
}

}  // namespace
}  // namespace vfxtest
