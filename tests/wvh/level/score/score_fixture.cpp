/*
 * Builds the world the score tests run in: a temporary folder as working directory, a clock the
 * test moves, nine coin sounds, two long-lived coin effects, one fresh profile and a level whose
 * controller, groups and floaters come from test classes. Groups write state changes and deletion
 * to a shared journal, and floaters keep each text as a line, so tests compare plain strings. The
 * engine's singletons are shared state: SetUp fills them in before the level exists, and TearDown
 * destroys the level before emptying them.
 */
#include "tests/wvh/level/score/score_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/audio/audio.h"
#include "engine/core/script/script_constants.h"
#include "engine/core/time/clock.h"
#include "engine/text/localization/strman.h"
#include "tests/support/audio/quiet_wav.h"
#include "tools/bcolpack/table_writer.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"

namespace scoretest {

namespace {

// Each coin sound lasts its number times this.
constexpr float kCoinSoundStep = 0.1f;

// The award texts; every token the awards fill shows in the text.
const struct {
    const char16_t* key;
    const char16_t* text;
} kTexts[] = {
    {u"order_score_txt", u"Order +%score%"},
    {u"full_order_bonus_txt", u"Full order +%score%"},
    {u"preferred_item_score_txt", u"Liked +%score%"},
    {u"in_a_row_bonus_txt", u"%count% in a row +%score%"},
    {u"quick_txt", u"Quick +%score%"},
    {u"cashier_combo_txt", u"%count% at once +%score%"},
    {u"txt_verylow_patience", u"P0"},
    {u"txt_low_patience", u"P1"},
    {u"txt_average_patience", u"P2"},
    {u"txt_high_patience", u"P3"},
    {u"txt_veryhigh_patience", u"P4"},
    {u"txt_verylow_tip", u"T0"},
    {u"txt_low_tip", u"T1"},
    {u"txt_average_tip", u"T2"},
    {u"txt_high_tip", u"T3"},
    {u"txt_veryhigh_tip", u"T4"},
    {u"txt_like_cat", u"Likes cats"},
    {u"txt_dislike_cat", u"Dislikes cats"},
};

// Cuts each UTF-16 unit to one char, which is lossless only for ASCII; the award texts above stay
// within it.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

}  // namespace

// The line has the form "text|colour|amount|deferred or now", which the award tests rebuild to
// compare; change both together.
void RecordingFloater::AddText(const std::u16string& text, uint32_t argb, int32_t amount, bool deferred) {
    lines.push_back(Narrow(text) + "|" + std::to_string(argb) + "|" + std::to_string(amount) + "|" +
                    (deferred ? "deferred" : "now"));
}

// ---- Groups --------------------------------------------------------------------------------

ScoreGroup::ScoreGroup(wvh::WVHLevel* level, std::vector<std::string>* journal, std::string id)
    : WVHCustomerGroup(level), m_journal(journal), m_id(std::move(id)) {
    m_Info.tipScale = 1.0f;
    m_Info.lowPatienceThreshold = 2;
    SetHearts(5);
}

// The members are the test's actors: they are not the group's to touch.
ScoreGroup::~ScoreGroup() {
    m_journal->push_back(m_id + " deleted");
    // Emptying the list here keeps the base destructor from meeting the actors, which TearDown has
    // destroyed by then.
    m_Members.clear();
}

// With a 100 s wait a heart stands for 20 s, and the time left is set one second below the top of
// its band: 5 hearts leave 99 s, 3 leave 59 s. For 0 hearts the result would be -1, so it is held
// at 0.
void ScoreGroup::SetHearts(int32_t hearts) {
    m_Info.waitCycle = 100.0f;
    m_Patience.Start(100.0f);
    m_Patience.m_remaining = std::max(20.0f * static_cast<float>(hearts) - 1.0f, 0.0f);
}

// Sets the state directly, bypassing SetAllMembersState, so a test's own set-up leaves no journal
// entry.
void ScoreGroup::SetState(const names::HashedName& state) {
    m_GroupState = state;
    for (Member& member : m_Members) member.state = state;
}

void ScoreGroup::SetAllMembersState(const names::HashedName& state) {
    m_journal->push_back(m_id + " " + state.name);
    WVHCustomerGroup::SetAllMembersState(state);
}

void ScoreGroup::Tick(float) {
    // A group without members is what makes the controller delete it in the same frame, as the
    // deleted payer test expects.
    if (emptyOnTick) m_Members.clear();
}

// ---- Framework -----------------------------------------------------------------------------

wvh::Made<wvh::WVHControllerBase> ScoreConfig::CreateController(wvh::WVHLevelBase* level) {
    auto* running = dynamic_cast<wvh::WVHLevel*>(level);
    return running ? std::make_unique<ScoreController>(running) : nullptr;
}

wvh::Made<wvh::WVHFloaterBase> ScoreConfig::CreateFloater() {
    auto made = std::make_unique<RecordingFloater>();
    // A plain pointer kept beside the handed-over ownership; MakeActor reads it right after Init.
    lastFloater = made.get();
    return made;
}

ScoreLevel::~ScoreLevel() {
    m_Objects.Clear();
    EndHUDLoan();
}

void ScoreLevel::UseStars(int32_t one, int32_t two, int32_t three) {
    m_StarThreshold[0] = one;
    m_StarThreshold[1] = two;
    m_StarThreshold[2] = three;
}

wvh::WVHActor* ScoreLevel::FindActorInGroup(const names::HashedName& group) {
    // Compares hashes only; the result is null until a test sets self, which is how the awards are
    // tried without a player's actor.
    return group.hash == names::HashedName("self").hash ? self : nullptr;
}

// ---- Fixture -------------------------------------------------------------------------------

void ScoreTest::SetUp() {
    char previous[4096] = {};
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    m_previousDir = previous;
    // Relative paths such as "sounds/soundbank.lua" resolve inside the temporary folder from here
    // on.
    ASSERT_EQ(chdir(m_dir.Path().c_str()), 0);

    // The lambda holds this fixture, so TearDown has to replace the source before the fixture
    // goes.
    util::Clock::Instance().SetTimeSource([this] { return m_now; });
    util::Clock::Instance().GetTime();  // the origin: clock time 0 from here

    bcolpack::TableWriter table;
    for (const auto& text : kTexts) table.AddRecord(text.key, text.text);
    lang::StrMan::Instance().Clear();
    ASSERT_TRUE(lang::StrMan::Instance().AddLangBin(m_dir.Write("english.bin", table.GetBytes())));

    std::string bank = "SoundBank = {\n";
    for (int32_t i = 1; i <= 9; ++i) {
        const std::string name = "coin" + std::to_string(i);
        // Every sound has its own length, 0.1 s to 0.9 s, so CoinSoundOf can tell from a channel's
        // length which one plays.
        m_dir.Write("sounds/" + name + ".wav", testsupport::QuietWav(kCoinSoundStep * static_cast<float>(i)));
        bank += "  { Name = '" + name + "', Filename = 'sounds/" + name + ".wav' },\n";
    }
    m_dir.Write("sounds/soundbank.lua", bank + "}\n");
    audio::Audio::Instance().Init("sounds/soundbank.lua", false);

    // Coins that spin until they are stopped: a still particle that outlives any test.
    m_dir.Write("effects/long.p2d", R"(System = { SrcWidth = 64, SrcHeight = 64 }
        Part2D = { { Image = "part.png", MaxC = 4, Lifespan = { 500, 500 },
            SizeFromMin = { 0.1, 0.1 }, SizeFromMax = { 0.1, 0.1 }, SizeToMin = { 0.1, 0.1 },
            SizeToMax = { 0.1, 0.1 }, MinSpeed = { 0, 0 }, MaxSpeed = { 0, 0 }, Color = { { 1, 1, 1, 1 } } } })");
    m_dir.Write(vfx::VFXSystemData::kFileName,
                "SpecialFX = {\n"
                "  { Name = 'fx_coinspin', Type = 'P2D', File = 'effects/long.p2d', P2DCount = 1 },\n"
                "  { Name = 'fx_silvercoinspin', Type = 'P2D', File = 'effects/long.p2d', P2DCount = 1 },\n"
                "}\n");
    vfx::VFXSystemData::Instance().Load();
    vfx::VFXSystem::Instance().Reset();

    wvh::WVHSaveData::Instance().Clear();
    wvh::WVHSaveData::Instance().SetProfileAt(std::make_unique<wvh::WVHProfile>(), 0);
    wvh::WVHSaveData::Instance().SetCurrentProfile(0);

    // Must precede the level, whose controller and floaters are made through this config.
    wvh::WVHConfig::SetInstance(&m_config);
    m_Level = std::make_unique<ScoreLevel>();
    m_Level->UseStageName("s1");
    m_Level->UseHUD(&m_hud);
    m_Level->SetCamera(math::Vec2(0.0f, 0.0f), 1.0f);
    Controller().StopSpawning();
}

void ScoreTest::TearDown() {
    // Actors go before the level they were built with; groups still list them until their own
    // destructors run.
    m_actors.clear();
    m_Level.reset();
    wvh::WVHConfig::SetInstance(nullptr);
    wvh::WVHSaveData::Instance().Clear();
    vfx::VFXSystem::Instance().Reset();
    audio::Audio::Instance().Free();
    lang::StrMan::Instance().Clear();
    util::Clock::Instance().SetTimeSource({});
    ASSERT_EQ(chdir(m_previousDir.c_str()), 0);
}

ScoreController& ScoreTest::Controller() {
    auto* controller = dynamic_cast<ScoreController*>(m_Level->GetController());
    EXPECT_NE(controller, nullptr);
    return *controller;
}

ScoreGroup* ScoreTest::AddGroup(const std::vector<TestActor*>& members) {
    auto* group = static_cast<ScoreGroup*>(Controller().AdoptGroup(
        std::make_unique<ScoreGroup>(m_Level.get(), &m_journal, "g" + std::to_string(++m_groupsMade))));
    for (TestActor* actor : members) group->AddMember(actor);
    return group;
}

TestActor* ScoreTest::MakeActor(const math::Vec2& position) {
    auto actor = std::make_unique<TestActor>(m_Level.get());
    // Cleared first so that an Init that makes no floater leaves null here, not the previous
    // actor's floater.
    m_config.lastFloater = nullptr;
    actor->Init("tester");  // no such record: the actor is reset all the same and gets its floater
    actor->floater = m_config.lastFloater;
    actor->Place(position);
    m_actors.push_back(std::move(actor));
    // The vector holds unique_ptrs, so the returned pointer stays valid when more actors are
    // added.
    return m_actors.back().get();
}

void ScoreTest::Frame(float dt) {
    // The clock moves before the tick, so the controller already sees the frame's end time; tests
    // add to m_now alone for a pause without frames.
    m_now += dt;
    Controller().Tick(dt);
}

void ScoreTest::RunCoins(float dt, int32_t limit) {
    // The limit turns a queue that never empties into a failed expectation instead of an endless
    // loop.
    for (int32_t i = 0; i < limit && !Controller().GetCoinRewards().empty(); ++i) Frame(dt);
    EXPECT_TRUE(Controller().GetCoinRewards().empty());
}

int32_t ScoreTest::CoinSoundOf(uint32_t channel) {
    const float length = audio::Audio::Instance().GetChannelLength(channel);
    // Rounding absorbs small errors in the length: about 0.3 s gives 3.
    return static_cast<int32_t>(std::lround(length / kCoinSoundStep));
}

uint32_t ScoreTest::Colour(const char* name) {
    // Going through int64_t makes a negative constant wrap (-1 gives 4294967295); converting a
    // negative float straight to unsigned is undefined.
    return static_cast<uint32_t>(static_cast<int64_t>(script::ScriptConstants::Get(name, 0.0f)));
}

}  // namespace scoretest
