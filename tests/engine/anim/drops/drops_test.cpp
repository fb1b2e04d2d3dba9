// The drop effect: release timing, the fall and the landing, splashes and their particles,
// the pool, batched drawing, its keys as a scene element and their save rules.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/background/bg_drop_fx.h"
#include "engine/anim/background/bg_element_factory.h"
#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_group.h"
#include "engine/anim/vfx/drops/vfx_drops.h"
#include "tests/engine/anim/background/bg_kinds_support.h"

namespace drops_test {

using background::BGDropFX;
using vfx::VFXDrops;

// Checks the drop simulation through elements that the scene factory builds from key text, or on a
// bare VFXDrops where no element is needed. Update adds its time to a spawn timer, releases a drop
// for each full wait, and moves the live drops, including those just released, by the whole step.
// A drop that would pass its target is put on it and stays alive for its splash before its record
// is free again. The tests steer all this by their update lengths, with frequencies that make it
// known which record holds the drop they watch.
constexpr float kTol = 1e-4f;

class DropsTest : public bgtest::BGKindsTest {
protected:
    void SetUp() override {
        BGKindsTest::SetUp();
        Gfx().AddPicture("drop.png", 20, 40);     // 0.02 x 0.08 of the screen
        Gfx().AddPicture("splash.png", 80, 20);  // 0.08 x 0.04
    }

    // A drop element made by the factory from its keys.
    std::unique_ptr<BGDropFX> MakeDrops(const std::string& keys) {
        // The Type key makes the factory choose BGDropFX; the caller supplies the rest of the
        // table body.
        std::unique_ptr<background::BGElement> made = Make("{ Type = \"VFXDrop\", " + keys + " }");
        EXPECT_NE(made, nullptr);
        EXPECT_NE(dynamic_cast<BGDropFX*>(made.get()), nullptr);
        // Ownership moves from the base pointer to the derived one. Without release() both would
        // delete the element.
        return std::unique_ptr<BGDropFX>(static_cast<BGDropFX*>(made.release()));
    }

    // Counts from the records themselves, as an independent check on what GetAliveCount reports.
    static int32_t CountAlive(const VFXDrops& drops) {
        int32_t alive = 0;
        for (const VFXDrops::Drop& drop : drops.GetDrops()) alive += drop.alive ? 1 : 0;
        return alive;
    }
};

TEST_F(DropsTest, RegisteredAsASceneElementWithTheEditorKeySeven) {
    bgtest::RecordingEditor editor;
    background::BGElementFactory::Instance().RegisterBrushes(editor);
    // 55 is the character code of the 7 key, recorded after the type's keyword.
    EXPECT_NE(std::find(editor.brushes.begin(), editor.brushes.end(), "VFXDrop 55"), editor.brushes.end());

    // The lower-case name shows that the lookup ignores case, while the element still reports its
    // keyword in the registered spelling.
    std::unique_ptr<background::BGElement> made = background::BGElementFactory::CreateByType(&m_scene, "vfxdrop");
    ASSERT_NE(dynamic_cast<BGDropFX*>(made.get()), nullptr);
    EXPECT_EQ(made->GetKind(), background::kKindFactoryMade);
    EXPECT_EQ(made->GetTypeKeyword(), "VFXDrop");
}

TEST_F(DropsTest, ReleasesOneDropPerFrequencyAndKeepsTheRemainder) {
    std::unique_ptr<BGDropFX> element = MakeDrops("From = { 0.5, 0 }, To = { 0.5, 1 }, Frequency = 0.5");
    VFXDrops& drops = element->GetDrops();
    ASSERT_EQ(drops.GetDrops().size(), VFXDrops::kMinPoolSize) << "the pool starts with ten dead records";
    EXPECT_EQ(drops.GetAliveCount(), 0);

    // Two waits of 0.5 s fit into 1.2 s, so two drops are released and 0.2 s stays in the timer.
    drops.Update(1.2f);
    EXPECT_EQ(drops.GetAliveCount(), 2);
    EXPECT_EQ(CountAlive(drops), 2);
    EXPECT_TRUE(drops.GetDrops()[0].alive && drops.GetDrops()[1].alive) << "dead records are reused first";
    EXPECT_NEAR(drops.GetSpawnTimer(), 0.2f, kTol);
    EXPECT_EQ(drops.GetDrops().size(), VFXDrops::kMinPoolSize);

    // Nothing below the frequency, and nothing at all without one.
    drops.Update(0.2f);
    // The timer now holds 0.2 + 0.2 = 0.4 s, still short of 0.5.
    EXPECT_EQ(drops.GetAliveCount(), 2);
    // No line is set on this one, so it has no frequency, and no amount of time may release a
    // drop.
    VFXDrops idle(nullptr);
    idle.SetSprites("", "", "", "");
    idle.Update(5.0f);
    EXPECT_EQ(idle.GetAliveCount(), 0);
}

TEST_F(DropsTest, RandomDelayLengthensTheWaitAfterEachRelease) {
    std::unique_ptr<BGDropFX> element = MakeDrops("Frequency = 0.5, RandomDelay = 2");
    VFXDrops& drops = element->GetDrops();
    // The first wait has no random part: 0.6 s is past 0.5 s, whatever delay is then drawn for the
    // next drop.
    drops.Update(0.6f);
    ASSERT_EQ(drops.GetAliveCount(), 1);
    const float delay = drops.GetCurrentDelay();
    EXPECT_GE(delay, 0.0f);
    EXPECT_LE(delay, 2.0f);
    // The next drop waits for frequency + delay.
    const float waited = drops.GetSpawnTimer();
    // Brings the timer to 0.01 s under the limit, whatever delay was drawn. With a delay of 1 and
    // 0.1 s already waited this is 0.5 + 1 - 0.1 - 0.01 = 1.39 s, so the timer stands at 1.49 of
    // 1.5 s and the 0.02 s step below crosses it.
    const float justShort = 0.5f + delay - waited - 0.01f;
    if (justShort > 0.0f) drops.Update(justShort);
    EXPECT_EQ(drops.GetAliveCount(), 1);
    drops.Update(0.02f);
    EXPECT_EQ(drops.GetAliveCount(), 2);
}

TEST_F(DropsTest, SpeedIsRaisedBeforeTheMove) {
    // A long line, so that the first drop keeps falling for the ten updates.
    std::unique_ptr<BGDropFX> element =
        MakeDrops("From = { 0.5, 0 }, To = { 0.5, 10 }, Acceleration = 1, Frequency = 0.099");
    VFXDrops& drops = element->GetDrops();
    // The frequency lies just under the 0.1 s step, so the first update already releases the drop
    // and moves it. It is moved ten times in all.
    for (int i = 0; i < 10; ++i) drops.Update(0.1f);
    const VFXDrops::Drop& first = drops.GetDrops()[0];
    EXPECT_FALSE(first.landed);
    EXPECT_NEAR(first.speed, 1.0f, kTol);
    // Raising the speed first gives 0.1 x (0.1 + 0.2 + ... + 1.0) = 0.55. Moving first would give
    // 0.45.
    EXPECT_NEAR(first.position.y - first.start.y, 0.55f, kTol);
    EXPECT_NEAR(first.position.x, 0.5f, kTol);
}

TEST_F(DropsTest, ADropLandsExactlyOnItsTargetWithinTheWiggleZone) {
    std::unique_ptr<BGDropFX> element = MakeDrops(
        "From = { 0.2, 0.1 }, To = { 0.4, 0.5 }, WiggleZone = { 0.05, 0.03 }, Acceleration = 3, Frequency = 100");
    VFXDrops& drops = element->GetDrops();
    drops.Update(100.01f);  // releases the one drop, which passes its target at once
    ASSERT_EQ(drops.GetAliveCount(), 1);
    const VFXDrops::Drop& drop = drops.GetDrops()[0];
    EXPECT_TRUE(drop.landed);
    // Compared exactly, because landing must put the drop on its target and not merely near it.
    EXPECT_EQ(drop.position.x, drop.target.x);
    EXPECT_EQ(drop.position.y, drop.target.y);
    // The offset is random, so it is recovered from the start and checked only against the zone;
    // taking it off the target must then give To again. Sharing it keeps the path parallel to the
    // line.
    const math::Vec2 offset = drop.start - math::Vec2(0.2f, 0.1f);
    EXPECT_LE(std::fabs(offset.x), 0.05f + kTol);
    EXPECT_LE(std::fabs(offset.y), 0.03f + kTol);
    EXPECT_NEAR(drop.target.x - offset.x, 0.4f, kTol) << "start and target share the offset";
    EXPECT_NEAR(drop.target.y - offset.y, 0.5f, kTol);

    // Small steps: it never overshoots, it lands on the update that would pass the target.
    std::unique_ptr<BGDropFX> slow = MakeDrops("From = { 0.5, 0 }, To = { 0.5, 0.3 }, Acceleration = 1, Frequency = 0.05");
    VFXDrops& rain = slow->GetDrops();
    rain.Update(0.06f);
    // With steps of 0.06 s the drop is at 0.0036 x n(n+1)/2 after n updates: 0.2808 after twelve
    // and 0.3276 after thirteen, so the thirteenth must stop it at 0.3. The limit of 40 ends the
    // loop should it never land.
    for (int i = 0; i < 40 && !rain.GetDrops()[0].landed; ++i) {
        EXPECT_LE(rain.GetDrops()[0].position.y, 0.3f);
        rain.Update(0.06f);
    }
    ASSERT_TRUE(rain.GetDrops()[0].landed);
    EXPECT_EQ(rain.GetDrops()[0].position.y, 0.3f);
}

TEST_F(DropsTest, APlainSplashLastsOneSecondAndItsRecordIsReused) {
    std::unique_ptr<BGDropFX> element =
        MakeDrops("DropSprite = \"drop.png\", SplashSprite = \"splash.png\", From = { 0.5, 0.2 }, "
                  "To = { 0.5, 0.3 }, Frequency = 5");
    VFXDrops& drops = element->GetDrops();
    // Just over one wait: one drop is released and, at speed 5.01, passes the end of its 0.1 long
    // line at once. The next is not due for another 4.99 s.
    drops.Update(5.01f);
    ASSERT_TRUE(drops.GetDrops()[0].landed);
    // Four steps make exactly 1 s, when the drop must still be alive; the fifth, further down,
    // ends it. Quarter seconds add up in a float without rounding.
    for (int i = 0; i < 4; ++i) drops.Update(0.25f);
    EXPECT_TRUE(drops.GetDrops()[0].alive) << "one second of splash has just run";

    // The splash is drawn at the target while it runs, sized by the zoom.
    ClearDraws();
    element->Render(math::Vec2(0.0f, 0.0f), 2.0f);
    // A single draw of two triangles: once the drop has landed, its falling sprite is no longer
    // drawn.
    ASSERT_EQ(Gfx().Draws().size(), 1u);
    const auto& splash = Gfx().Draws()[0];
    ASSERT_EQ(splash.vertices.size(), 6u);
    float minX = splash.vertices[0].x, maxX = minX;
    for (const auto& v : splash.vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    // 80 pixels times the zoom of 2 is 160, centred at 0.5 x 1000 = 500.
    EXPECT_NEAR(maxX - minX, 160.0f, 1.0f);
    EXPECT_NEAR((maxX + minX) * 0.5f, 500.0f, 1.0f);

    drops.Update(0.25f);
    EXPECT_FALSE(drops.GetDrops()[0].alive);
    EXPECT_EQ(drops.GetAliveCount(), 0);

    // The next release takes the same record.
    drops.Update(5.0f);
    // The timer has reached 0.01 + 1.25 + 5 = 6.26 s, enough for one release, and record 0 is the
    // first dead one again.
    EXPECT_TRUE(drops.GetDrops()[0].alive);
    EXPECT_EQ(drops.GetAliveCount(), 1);
    EXPECT_EQ(drops.GetDrops().size(), VFXDrops::kMinPoolSize);
}

TEST_F(DropsTest, SplashParticlesStartWithAFullBurstAndKeepTheDropAlive) {
    // Must be on disk before the element is made, since its template is expected to be there right
    // afterwards. Particles of both groups live exactly 2 s.
    WriteFile("effects/splash.p2d",
              "System = { SrcWidth = 1000, SrcHeight = 500 }\n"
              "Part2D = { { MaxC = 7, Lifespan = { 2, 2 }, Image = \"splash.png\" },\n"
              "           { MaxC = 3, Lifespan = { 2, 2 }, Image = \"splash.png\" } }\n");
    std::unique_ptr<BGDropFX> element = MakeDrops(
        "SplashPart = \"effects/splash.p2d\", From = { 0.5, 0.2 }, To = { 0.5, 0.3 }, Frequency = 5");
    VFXDrops& drops = element->GetDrops();
    ASSERT_NE(drops.GetSplashTemplate(), nullptr);
    drops.Update(5.01f);
    // The reference stays valid because the pool does not grow: the next release is 4.99 s away
    // and the updates below add only 2.5 s.
    const VFXDrops::Drop& drop = drops.GetDrops()[0];
    ASSERT_TRUE(drop.landed);
    ASSERT_NE(drop.splash, nullptr);
    ASSERT_EQ(drop.splash->GetGroupCount(), 2);
    // Each group holds its full MaxC right at the landing instead of building up over time.
    EXPECT_EQ(drop.splash->GetGroup(0)->GetLiveCount(), 7);
    EXPECT_EQ(drop.splash->GetGroup(1)->GetLiveCount(), 3);
    EXPECT_EQ(drops.GetDrops()[1].splash->GetLiveCount(), 0) << "each record has its own copy";

    // The 1 s splash is over, the particles live on: the drop waits for them.
    for (int i = 0; i < 6; ++i) drops.Update(0.25f);
    // 1.5 s have passed, more than the splash second but less than the 2 s lifespan.
    EXPECT_TRUE(drop.alive);
    for (int i = 0; i < 4; ++i) drops.Update(0.25f);
    // At 2.5 s the particles have expired too, and only now does the record become free.
    EXPECT_FALSE(drop.alive);
    EXPECT_EQ(drop.splash->GetLiveCount(), 0);
}

TEST_F(DropsTest, ThePoolGrowsToTheDropsAliveAndDrawsInTwoBatchesUnderTheVertexLimit) {
    // 0.0001 s apart on a long line: 4000 drops fall at once after 0.4 s.
    std::unique_ptr<BGDropFX> element =
        MakeDrops("DropSprite = \"drop.png\", From = { 0.5, 0 }, To = { 0.5, 100 }, Frequency = 0.0001");
    VFXDrops& drops = element->GetDrops();
    // One update releases them all, so the pool has to grow from its ten records. A step at speed
    // 0.4 covers about 0.16 of the 100 long line, so none lands.
    drops.Update(0.40005f);
    const int32_t alive = drops.GetAliveCount();
    // Repeated sums of so small a wait round, so the count is only bounded from below. The bound
    // matters: a batch of 19998 vertices holds 3333 drops at six each, and more are needed to
    // force a second one.
    ASSERT_GT(alive, 3400);
    EXPECT_EQ(drops.GetDrops().size(), static_cast<size_t>(alive));

    ClearDraws();
    element->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    size_t total = 0;
    for (const auto& draw : Gfx().Draws()) {
        EXPECT_LT(draw.vertices.size(), 19999u);
        total += draw.vertices.size();
    }
    EXPECT_EQ(total, static_cast<size_t>(alive) * 6u);
    // Division rounded up: 4000 drops give (24000 + 19997) / 19998 = 2 draws. Since 19998 is a
    // multiple of six, a full batch ends on a whole sprite.
    EXPECT_EQ(Gfx().Draws().size(), (static_cast<size_t>(alive) * 6u + 19997u) / 19998u);

    // Every drop dies at once; the records stay.
    element->ReleaseResources();
    EXPECT_EQ(drops.GetAliveCount(), 0);
    EXPECT_EQ(CountAlive(drops), 0);
    EXPECT_EQ(drops.GetDrops().size(), static_cast<size_t>(alive));
}

TEST_F(DropsTest, LineDirectionAndKeptValues) {
    VFXDrops drops(nullptr);
    // The line (0.3, 0.4) has length 0.5, so its unit direction is (0.6, 0.8).
    drops.SetLine({0.1f, 0.1f}, {0.4f, 0.5f}, 2.0f, 0.5f);
    EXPECT_NEAR(drops.GetDirection().x, 0.6f, kTol);
    EXPECT_NEAR(drops.GetDirection().y, 0.8f, kTol);

    struct Case {
        math::Vec2 from, to;
        float acceleration, frequency;
        math::Vec2 direction;
        float keptAcceleration, keptFrequency;
    };
    // The rows run on one object, so their order matters. The first sets acceleration 3 and
    // frequency 0.25; the others pass zero or negative values, which must be ignored, and so
    // expect the first row's values back.
    const Case cases[] = {
        {{0.3f, 0.3f}, {0.3f, 0.3f}, 3.0f, 0.25f, {0.0f, 1.0f}, 3.0f, 0.25f},      // equal ends point down
        {{0.3f, 0.3f}, {0.30005f, 0.3f}, 0.0f, -1.0f, {0.0f, 1.0f}, 3.0f, 0.25f},  // nearly equal; values kept
        {{0.0f, 0.5f}, {0.2f, 0.5f}, -2.0f, 0.0f, {1.0f, 0.0f}, 3.0f, 0.25f},
    };
    for (const Case& c : cases) {
        drops.SetLine(c.from, c.to, c.acceleration, c.frequency);
        EXPECT_NEAR(drops.GetDirection().x, c.direction.x, kTol);
        EXPECT_NEAR(drops.GetDirection().y, c.direction.y, kTol);
        EXPECT_NEAR(drops.GetAcceleration(), c.keptAcceleration, kTol);
        EXPECT_NEAR(drops.GetFrequency(), c.keptFrequency, kTol);
    }
}

TEST_F(DropsTest, KeysLoadWithDefaultsAndSaveOnlyWhatIsSet) {
    // Omitted keys take their defaults and the optional ones are not written back.
    std::unique_ptr<BGDropFX> plain = MakeDrops("DropSprite = \"drop.png\", RandomDelay = 0, WiggleZone = { 0, 0 }");
    const VFXDrops& drops = plain->GetDrops();
    EXPECT_EQ(drops.GetName(), "VFXDrop");
    EXPECT_EQ(plain->GetResourceName(), "VFXDrop");
    EXPECT_NEAR(drops.GetFrom().x, 0.5f, kTol);
    EXPECT_NEAR(drops.GetFrom().y, 0.0f, kTol);
    EXPECT_NEAR(drops.GetTo().y, 1.0f, kTol);
    EXPECT_NEAR(drops.GetAcceleration(), 1.0f, kTol);
    EXPECT_NEAR(drops.GetFrequency(), 1.0f, kTol);
    EXPECT_NEAR(drops.GetDropSize().x, 0.02f, kTol);
    EXPECT_NEAR(drops.GetDropSize().y, 0.08f, kTol);
    const std::string text = SaveText(*plain);
    for (const char* key : {"VFXName", "DropSprite", "From", "To", "Acceleration", "Frequency"})
        EXPECT_NE(text.find(key), std::string::npos) << key << " in " << text;
    // RandomDelay and WiggleZone were given, but as zeros, which count as not set.
    for (const char* key : {"SplashSprite", "DropPart", "SplashPart", "RandomDelay", "WiggleZone"})
        EXPECT_EQ(text.find(key), std::string::npos) << key << " in " << text;

    // A sprite whose picture does not load is not written either.
    std::unique_ptr<BGDropFX> missing = MakeDrops("SplashSprite = \"nowhere.png\"");
    EXPECT_EQ(SaveText(*missing).find("SplashSprite"), std::string::npos);

    // Every key set: all written, in the order of the key table, and read back the same.
    std::unique_ptr<BGDropFX> full = MakeDrops(
        "VFXName = \"Gutter\", DropSprite = \"drop.png\", SplashSprite = \"splash.png\", DropPart = \"trail.p2d\", "
        "SplashPart = \"splash.p2d\", From = { 0.1, 0.2 }, To = { 0.3, 0.9 }, Acceleration = 2.5, "
        "Frequency = 0.75, RandomDelay = 0.5, WiggleZone = { 0.05, 0 }");
    const std::string saved = SaveText(*full);
    size_t last = 0;
    for (const char* key : {"VFXName", "DropSprite", "SplashSprite", "DropPart", "SplashPart", "From", "To",
                            "Acceleration", "Frequency", "RandomDelay", "WiggleZone"}) {
        // Searching with the equals sign keeps a short key such as To from matching inside other
        // text.
        const size_t at = saved.find(std::string(key) + " =");
        ASSERT_NE(at, std::string::npos) << key << " in " << saved;
        // Each key must stand after the one before it, which fixes the order. As last starts at 0,
        // even the first key needs some text ahead of it, such as the opening brace.
        EXPECT_GT(at, last) << key << " in " << saved;
        last = at;
    }
    // Takes what lies between the first { and the last }, because MakeDrops adds braces and a Type
    // of its own. The final - 1 leaves the closing brace out.
    std::unique_ptr<BGDropFX> again = MakeDrops(saved.substr(saved.find('{') + 1, saved.rfind('}') - saved.find('{') - 1));
    EXPECT_EQ(SaveText(*again), saved);
    EXPECT_EQ(again->GetResourceName(), "Gutter");
}

TEST_F(DropsTest, ElementBoundsHoldBothEndsWithZoneAndHalfTheLargerSprite) {
    std::unique_ptr<BGDropFX> element =
        MakeDrops("DropSprite = \"drop.png\", SplashSprite = \"splash.png\", From = { 0.6, 0.2 }, "
                  "To = { 0.4, 0.7 }, WiggleZone = { 0.05, 0.01 }");
    // The larger sprite is chosen per axis: the splash is the wider at 0.08 and the drop the
    // taller at 0.08, so the margin is 0.04 both ways.
    element->UpdateRadius();
    // x: from - zone = 0.55, to + zone = 0.45, grown by 0.04; y: 0.19 and 0.71, grown by 0.04.
    EXPECT_NEAR(element->GetPosition().x, 0.41f, kTol);
    EXPECT_NEAR(element->GetPosition().y, 0.15f, kTol);
    EXPECT_NEAR(element->GetSize().x, 0.18f, kTol);
    EXPECT_NEAR(element->GetSize().y, 0.60f, kTol);
    // 0.30 is half of the 0.60 height, the longer side, even though this is the x component.
    EXPECT_NEAR(element->GetRadius().x, 0.30f, kTol);

    // A copy takes the settings but not the drops.
    element->GetDrops().Update(3.0f);
    std::unique_ptr<background::BGElement> copy = element->Clone();
    auto* drops = dynamic_cast<BGDropFX*>(copy.get());
    ASSERT_NE(drops, nullptr);
    EXPECT_EQ(drops->GetDrops().GetAliveCount(), 0);
    // Compared only from VFXName on, so whatever is written before it may differ between the two.
    EXPECT_EQ(SaveText(*copy).substr(SaveText(*copy).find("VFXName")),
              SaveText(*element).substr(SaveText(*element).find("VFXName")));
}

}  // namespace drops_test
