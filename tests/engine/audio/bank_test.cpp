// Sound banks: variant choice, preloading, localized files, the version filter, pitch, and
// the segment table that loads with them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/bank/audio_set.h"
#include "engine/audio/bank/version_filter.h"
#include "tests/engine/audio/audio_test_fixture.h"
#include "tests/support/log_capture.h"

namespace audiotest {
namespace {

using audio::AudioSet;
using audio::AudioSubset;
using audio::SubsetMode;

class SoundBank : public AudioDeviceTest {
protected:
    void WriteBank(const std::string& rows) { WriteFile("sounds/soundbank.lua", "SoundBank = {\n" + rows + "}\n"); }
    // The bank file has to be written before Init, which reads it. A failed ASSERT here only
    // leaves this helper, so the calling test still runs on.
    void LoadBank(const std::string& rows, bool preload = false) {
        WriteBank(rows);
        InitDevice("sounds/soundbank.lua", preload);
        ASSERT_NE(m_device->GetSoundBanks(), nullptr);
    }
    // A missing name fails the test but still yields an empty shared subset, so callers can chain
    // members without a null check.
    AudioSubset& Subset(const std::string& name) {
        AudioSubset* subset = m_device->GetSoundBanks()->Find(name);
        EXPECT_NE(subset, nullptr) << name;
        static AudioSubset none;
        return subset ? *subset : none;
    }
    // The chosen variant is read from the subset's lastIndex after the play, so the result shows
    // the choice made and not whether a channel was opened.
    int32_t PlayAndGetIndex(const std::string& name, int32_t level) {
        m_device->Play(name, 1.0f, level, 0.0f);
        return Subset(name).lastIndex;
    }
};

TEST_F(SoundBank, ByLevelChoosesTheHighestVariantWhoseLevelIsReached) {
    for (const char* file : {"a.wav", "b.wav"}) WriteConstant(std::string("sounds/") + file, 0.5f, 1000);
    LoadBank(R"({ Name = "coins", Filename = "sounds/a.wav", Level = 1 },
                { Name = "coins", Filename = "sounds/b.wav", Level = 3 },)");
    EXPECT_EQ(Subset("coins").mode, SubsetMode::ByLevel);
    struct Case {
        int32_t level;
        int32_t index;
    };
    // Levels 1 and 3 are in the bank. Level 2 reaches only the first, 3 reaches the second
    // exactly, and 7 stays on the highest. Asking for 1 after 7 must go back to index 0, so
    // earlier plays leave no mark. Levels 0 and -1 reach neither row and fall back to index 0.
    const Case cases[] = {{2, 0}, {3, 1}, {7, 1}, {1, 0}, {0, 0}, {-1, 0}};
    for (const Case& c : cases) EXPECT_EQ(PlayAndGetIndex("coins", c.level), c.index) << c.level;
}

TEST_F(SoundBank, CyclicEffectPlaysItsVariantsInTurn) {
    for (const char* file : {"a.wav", "b.wav", "c.wav"}) WriteConstant(std::string("sounds/") + file, 0.5f, 1000);
    // Cyclic stands on the first row only, yet it governs all three variants, because the mode
    // belongs to the subset and not to the row.
    LoadBank(R"({ Name = "step", Filename = "sounds/a.wav", Cyclic = true },
                { Name = "step", Filename = "sounds/b.wav" },
                { Name = "step", Filename = "sounds/c.wav" },)");
    std::vector<int32_t> order;
    // Four plays over three variants show the wrap: 0, 1, 2, then 0 again.
    for (int i = 0; i < 4; ++i) order.push_back(PlayAndGetIndex("step", -1));
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, 0}));
}

// The mode follows the last row that says Level > 0 or Cyclic; other rows leave it.
TEST_F(SoundBank, TheLastLevelOrCyclicRowSetsTheMode) {
    // None of these files exist. That does not matter here, as the test reads only what the rows
    // were parsed into and plays nothing.
    LoadBank(R"({ Name = "mix", Filename = "x.wav", Cyclic = true },
                { Name = "mix", Filename = "y.wav", Level = 2 },
                { Name = "mix", Filename = "z.wav" },
                { Name = "turn", Filename = "x.wav", Level = 2 },
                { Name = "turn", Filename = "y.wav", Cyclic = true },
                { Name = "plain", Filename = "x.wav" },
                { Name = "plain", Filename = "y.wav", Level = 0 },)");
    // The first row makes "mix" cyclic, the second turns it to ByLevel, and the third, with
    // neither key, leaves it so. "turn" has the same two keys in the other order and ends up
    // cyclic.
    EXPECT_EQ(Subset("mix").mode, SubsetMode::ByLevel);
    EXPECT_EQ(Subset("mix").variants.size(), 3u);
    EXPECT_EQ(Subset("mix").variants[1].baseName, "y");
    EXPECT_EQ(Subset("turn").mode, SubsetMode::Cyclic);
    // An explicit Level = 0 counts as no level, so "plain" keeps the random mode.
    EXPECT_EQ(Subset("plain").mode, SubsetMode::Random);
}

TEST_F(SoundBank, RandomChoiceStaysAmongTheVariants) {
    for (const char* file : {"a.wav", "b.wav"}) WriteConstant(std::string("sounds/") + file, 0.5f, 1000);
    LoadBank(R"({ Name = "pop", Filename = "sounds/a.wav" }, { Name = "pop", Filename = "sounds/b.wav" },)");
    bool seen[2] = {false, false};
    // Forty plays make a missed variant very unlikely: with two equal chances, one of them stays
    // unseen about once in 2^39 runs.
    for (int i = 0; i < 40; ++i) {
        const int32_t index = PlayAndGetIndex("pop", -1);
        // This must be an ASSERT, since the index is used on a two-element array in the next step.
        ASSERT_TRUE(index == 0 || index == 1);
        seen[index] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(SoundBank, AVariantPlaysAtItsBiasWhateverVolumeIsAsked) {
    WriteConstant("sounds/a.wav", 0.5f, 1000);
    LoadBank(R"({ Name = "soft", Filename = "sounds/a.wav", SoundBias = 0.5 },)");
    m_device->SetSoundVolume(100);
    const uint32_t channel = m_device->Play("soft", 0.1f, -1, 0.0f);
    ASSERT_NE(channel, 0u);
    // The bias of 0.5 takes the place of the requested 0.1: 0.6 x 100 x 0.5 x 0.01 = 0.3, where
    // the requested volume would have given 0.06.
    EXPECT_NEAR(VolumeOf(channel), 0.6f * 100 * 0.5f * 0.01f, 1e-5);
    EXPECT_EQ(Subset("soft").lastChannel, channel);
}

// A file missing when first played is not asked for again until the device is opened anew:
// then the bank's file, there now, plays.
TEST_F(SoundBank, AMissingFileIsTriedAgainAfterTheDeviceIsOpenedAnew) {
    LoadBank(R"({ Name = "late", Filename = "sounds/late.wav" },)");
    {
        testsupport::LogCapture log;
        EXPECT_EQ(m_device->PlaySound("late", 1.0f, 0.0f), 0u);
    }
    // The failure is recorded under the variant's file path, not under the effect name "late".
    EXPECT_TRUE(m_device->IsBrokenSample("sounds/late.wav"));
    WriteConstant("sounds/late.wav", 0.5f, 1000);
    EXPECT_EQ(m_device->PlaySound("late", 1.0f, 0.0f), 0u) << "the device remembers the failure";
    // Free followed by a new Init drops the record of broken files. The bank is loaded again too,
    // so the variant starts without its old failure.
    m_device->Free();
    LoadBank(R"({ Name = "late", Filename = "sounds/late.wav" },)");
    EXPECT_FALSE(m_device->IsBrokenSample("sounds/late.wav"));
    EXPECT_NE(m_device->PlaySound("late", 1.0f, 0.0f), 0u);
}

TEST_F(SoundBank, AQuietEffectIsSilentWithoutBeingTakenForAFilePath) {
    WriteConstant("sounds/a.wav", 0.5f, 1000);
    LoadBank(R"({ Name = "hush", Filename = "sounds/a.wav" },)");
    // The effect's loudness is 4 x 1.0 = 4, too low to be played. PlaySound then returns 0, the
    // same value as for a failed load, so the checks on the broken mark and the log tell the two
    // apart: a fallback to the file path would have tried to load "hush".
    m_device->SetSoundVolume(4);
    testsupport::LogCapture log;
    EXPECT_EQ(m_device->PlaySound("hush", 1.0f, 0.0f), 0u);
    EXPECT_FALSE(m_device->IsBrokenSample("hush"));
    EXPECT_FALSE(log.Contains("Unable to load sound"));
}

TEST_F(SoundBank, NamesOutsideTheBankPlayAsFilePaths) {
    WriteConstant("sounds/free.wav", 0.5f, 1000);
    LoadBank(R"({ Name = "known", Filename = "sounds/free.wav" },)");
    EXPECT_NE(m_device->PlaySound("sounds/free.wav", 1.0f, 0.0f), 0u);
    // The bank finds effects by Name alone. Asked directly, it refuses this path even though the
    // "known" row uses the same file; playing it as a file is the device's own fallback in
    // PlaySound.
    EXPECT_EQ(m_device->GetSoundBanks()->PlayEffect("sounds/free.wav", -1), AudioSet::kNoEffect);
}

TEST_F(SoundBank, AMissingVariantFileWarnsOnceAndNeverPlays) {
    LoadBank(R"({ Name = "ghost", Filename = "sounds/ghost.wav" },)");
    testsupport::LogCapture log;
    // The first attempt marks the variant as failed. The next two see the mark and return without
    // another warning, which keeps a repeated effect from flooding the log.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_device->GetSoundBanks()->PlayEffect("ghost", -1), AudioSet::kNoEffect);
    }
    EXPECT_EQ(log.Count("SFX: error playing sample ghost, couldn't find file sounds/ghost.wav"), 1);
    EXPECT_TRUE(Subset("ghost").variants[0].failed);
}

TEST_F(SoundBank, AMissingOrBrokenBankFileLeavesTheBankEmpty) {
    testsupport::LogCapture log;
    // The braces are never closed, so the script does not parse. LoadBank is avoided because it
    // would write a well-formed file.
    WriteFile("broken.lua", "SoundBank = { {");
    m_device->Init("broken.lua", false);
    EXPECT_TRUE(log.Contains("Unable to load audio-set broken.lua!"));
    // Even after a failed load the device holds a bank object, only with no subsets in it, so
    // callers can still query it.
    EXPECT_EQ(m_device->GetSoundBanks()->GetSubsetCount(), 0u);
}

// The device counts as initialised as soon as its output is open, so the bank's preloads
// and the segment table load during Init.
TEST_F(SoundBank, PreloadsAndSegmentsLoadDuringInit) {
    WriteConstant("sounds/a.wav", 0.5f, 25600);  // 50 kb
    WriteConstant("sounds/b.wav", 0.5f, 25600);
    WriteConstant("sounds/c.wav", 0.5f, 25600);
    // The segment table must be on disk before LoadBank, because Init reads it along with the
    // bank.
    WriteFile("sounds/segments.lua", R"(AudioSegments = {
        { Name = "intro", File = "sounds/a.wav", Order = 2, Row = 16, Bias = 0.5 },
        { Name = "loop", File = "sounds/b.wav" },
        { Name = "intro", File = "sounds/c.wav" },
    })");
    testsupport::LogCapture log;
    // ForceCache = 1 preloads, 0 keeps the variant out even though preloading is on, and a row
    // without the key follows the preload argument.
    LoadBank(R"({ Name = "always", Filename = "sounds/a.wav", ForceCache = 1 },
                { Name = "flag", Filename = "sounds/b.wav" },
                { Name = "never", Filename = "sounds/c.wav", ForceCache = 0 },)",
             true);
    EXPECT_NE(Subset("always").variants[0].sampleId, 0u);
    EXPECT_NE(Subset("flag").variants[0].sampleId, 0u);
    EXPECT_EQ(Subset("never").variants[0].sampleId, 0u);
    EXPECT_FALSE(log.Contains("SFX: error loading sample"));
    // The count covers all three variants but the size only the loaded ones. Each file holds 25600
    // frames of 2 bytes, which is 51200 bytes or 50 kb, so two of them make 100 kb.
    EXPECT_TRUE(log.Contains("Audio files 3(100kb)"));

    ASSERT_EQ(m_device->GetSegmentCount(), 2u);  // the second "intro" is refused
    // The lookup ignores case. The File, Order and Row values below show that the first "intro"
    // row was kept.
    const audio::MusicSegments* intro = m_device->FindSegment("INTRO");
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->File, "sounds/a.wav");
    EXPECT_EQ(intro->Order, 2);
    EXPECT_EQ(intro->Row, 16);
    EXPECT_FLOAT_EQ(intro->Bias, 0.5f);
    // A segment row without Bias gets 1.
    EXPECT_FLOAT_EQ(m_device->FindSegment("loop")->Bias, 1.0f);
}

TEST_F(SoundBank, PreloadWarnsAboutAMissingFileAndLoadsNothing) {
    testsupport::LogCapture log;
    // Preloading is off here, yet ForceCache = 1 still makes Init try the file. The failed variant
    // is counted in the summary with a size of 0 kb.
    LoadBank(R"({ Name = "gone", Filename = "sounds/gone.wav", ForceCache = 1 },)");
    EXPECT_TRUE(log.Contains("SFX: error loading sample sounds/gone.wav"));
    EXPECT_TRUE(log.Contains("Audio files 1(0kb)"));
}

TEST_F(SoundBank, LocalizedVariantsLoadTheCurrentLanguagesFile) {
    // The store must be installed before the bank is played, since the language in the localized
    // path comes from it.
    TestSaveStore save(m_dir.Path());
    save.Store().SetLanguage("french");
    WriteConstant("french/hello.wav", 0.5f, 1000);
    WriteConstant("german/hello.wav", 0.25f, 1000);
    LoadBank(R"({ Name = "hello", Filename = "sounds/vo/hello.wav", Localized = true },)");
    // Held by reference, so the later checks see the sampleId that the device changes in the bank.
    const audio::SoundVariant& variant = Subset("hello").variants[0];
    // The language folder replaces the whole folder part of the name: "sounds/vo/hello.wav"
    // becomes "french/hello.wav".
    EXPECT_EQ(AudioSet::GetLocalizedPath(variant), "french/hello.wav");
    const uint32_t french = m_device->Play("hello", 1.0f, -1, 0.0f);
    ASSERT_NE(french, 0u);
    // Asking for a path that is already loaded gives its existing id, so equal ids prove which
    // language's file was played.
    EXPECT_EQ(variant.sampleId, m_device->GetSample("french/hello.wav", false));

    save.Store().SetLanguage("german");
    // Changing the language alone does not swap samples. The reload stops the channels of the old
    // file and sets the variant's id to 0, and the next play then loads the German file.
    m_device->ReloadLocalizedSamples();
    EXPECT_FALSE(m_device->IsChannelActive(french));
    EXPECT_EQ(variant.sampleId, 0u);
    ASSERT_NE(m_device->Play("hello", 1.0f, -1, 0.0f), 0u);
    EXPECT_EQ(variant.sampleId, m_device->GetSample("german/hello.wav", false));
}

TEST_F(SoundBank, LocalizedPathKeepsTheFileWithoutAUsableLanguage) {
    audio::SoundVariant variant;
    variant.fileName = "sounds/vo/hello.ogg";
    variant.localized = true;
    EXPECT_EQ(AudioSet::GetLocalizedPath(variant), "sounds/vo/hello.ogg");  // no save store
    TestSaveStore save(m_dir.Path());
    // A language is used only when it can serve as a single folder name. Values such as ".." or
    // "a/b" would lead to another place, so the original path is kept.
    for (const char* language : {"", "..", "a/b"}) {
        save.Store().SetLanguage(language);
        EXPECT_EQ(AudioSet::GetLocalizedPath(variant), "sounds/vo/hello.ogg") << language;
    }
    // With a usable language set, the path still stays as written, because the variant is not
    // marked as localized.
    variant.localized = false;
    save.Store().SetLanguage("french");
    EXPECT_EQ(AudioSet::GetLocalizedPath(variant), "sounds/vo/hello.ogg");
}

TEST_F(SoundBank, RowsOfOtherVersionsAreLeftOut) {
    const char* rows = R"({ Name = "all", Filename = "x.wav" },
                          { Name = "demo", Filename = "x.wav", Version = "demo" },
                          { Name = "full", Filename = "x.wav", Version = "!demo" },
                          { Name = "either", Filename = "x.wav", Version = "steam, demo" },)";
    WriteBank(rows);
    InitDevice("sounds/soundbank.lua", false);
    AudioSet* bank = m_device->GetSoundBanks();
    // No tag runs until the application installs its test.
    EXPECT_NE(bank->Find("all"), nullptr);
    // With no check installed no tag matches: "demo" and "steam, demo" are left out, while the
    // negated "!demo" is let in.
    EXPECT_EQ(bank->Find("demo"), nullptr);
    EXPECT_NE(bank->Find("full"), nullptr);
    EXPECT_EQ(bank->Find("either"), nullptr);

    // The check receives the list as text and accepts one that names demo without a leading "!".
    // Reading list[0] is valid because the search before it has already shown that the text is not
    // empty.
    audio::SetVersionListCheck([](const std::string& list) { return list.find("demo") != std::string::npos &&
                                                                     list[0] != '!'; });
    // A second set on the same device reads the same file again, since rows are filtered while
    // loading and the first set keeps its earlier choice.
    AudioSet withDemo(*m_device);
    withDemo.Load("sounds/soundbank.lua", false);
    // The check is shared state outside the fixture, so it is removed before other tests can run.
    // The lookups below still hold, as the filtering is already done.
    audio::SetVersionListCheck(nullptr);
    EXPECT_NE(withDemo.Find("demo"), nullptr);
    EXPECT_EQ(withDemo.Find("full"), nullptr);
    EXPECT_NE(withDemo.Find("either"), nullptr);
}

// PitchRand is a range around the sound's own rate: 0.1 plays at 90 to 110 percent.
TEST_F(SoundBank, SymmetricPitchRandomisationStaysAroundTheOwnRate) {
    WriteConstant("sounds/a.wav", 0.5f, 40000);
    // A PitchRand of 3.0 reaches from -2 to 4 times the own rate, so the low end depends on the
    // rate limit. "span" gives its two ends directly, from 66150 to 88200 Hz.
    LoadBank(R"({ Name = "near", Filename = "sounds/a.wav", PitchRand = 0.1 },
                { Name = "wide", Filename = "sounds/a.wav", PitchRand = 3.0 },
                { Name = "span", Filename = "sounds/a.wav", PitchRandMin = 1.5, PitchRandMax = 2.0 },)");
    float lowest = 1e9f, highest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        const uint32_t channel = m_device->Play("near", 1.0f, -1, 0.0f);
        ASSERT_NE(channel, 0u);
        lowest = std::min(lowest, FrequencyOf(channel));
        highest = std::max(highest, FrequencyOf(channel));
        // Each channel is stopped before the next play, otherwise 200 overlapping plays could use
        // up the sample's channels.
        m_device->StopChannel(channel);
    }
    // The bounds are 39690 and 48510 Hz, each with 1 Hz of slack for rounding.
    EXPECT_GE(lowest, std::floor(0.9f * 44100.0f) - 1.0f);
    EXPECT_LE(highest, 1.1f * 44100.0f + 1.0f);
    EXPECT_LT(lowest, 44100.0f * 0.97f);   // both directions are reached
    EXPECT_GT(highest, 44100.0f * 1.03f);
    for (int i = 0; i < 100; ++i) {
        const uint32_t wide = m_device->Play("wide", 1.0f, -1, 0.0f);
        EXPECT_GE(FrequencyOf(wide), 100.0f);  // never below the output's lowest rate
        m_device->StopChannel(wide);
        const uint32_t span = m_device->Play("span", 1.0f, -1, 0.0f);
        EXPECT_GE(FrequencyOf(span), 1.5f * 44100.0f - 1.0f);
        EXPECT_LE(FrequencyOf(span), 2.0f * 44100.0f + 1.0f);
        m_device->StopChannel(span);
    }
}

TEST_F(SoundBank, FreeBankSamplesKeepsForceCachedVariantsUnlessAsked) {
    WriteConstant("sounds/a.wav", 0.5f, 1000);
    WriteConstant("sounds/b.wav", 0.5f, 1000);
    LoadBank(R"({ Name = "ui", Filename = "sounds/a.wav", ForceCache = 1 },
                { Name = "ui", Filename = "sounds/b.wav", ForceCache = -1 },)",
             true);
    // The ids are copied before anything is freed, so the samples can still be looked up whatever
    // the variants hold afterwards.
    const uint32_t cached = Subset("ui").variants[0].sampleId;
    const uint32_t other = Subset("ui").variants[1].sampleId;
    m_device->FreeBankSamples("ui", false);
    EXPECT_NE(HandleOf(cached), 0u);
    EXPECT_EQ(HandleOf(other), 0u);
    // The second argument set to true also releases the variant that ForceCache = 1 protected in
    // the first call.
    m_device->FreeBankSamples("ui", true);
    EXPECT_EQ(HandleOf(cached), 0u);
}

}  // namespace
}  // namespace audiotest
