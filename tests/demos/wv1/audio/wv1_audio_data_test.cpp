// The game's sound content: the sound bank's names, the sound map's kinds, flags and set
// groups, the unmapped music streams, the two named music sets and the log lines, over
// small files in a temporary folder; and the demo's own sound map.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "demos/wv1/audio/wv1_audio_data.h"
#include "engine/core/log/logger.h"
#include "tests/demos/wv1/demo_log_check.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using wv1::WV1AudioData;

// A game folder with a sound bank and two music streams; each test writes its sound map.
class AudioDataFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir.Write("sounds/soundbank.lua",
                    "SoundBank = {\n"
                    "  { Name = 'click', Filename = 'sounds/click.ogg' },\n"
                    "  { Name = 'door', Filename = 'sounds/door.ogg' },\n"
                    "  { Name = 'CLICK', Filename = 'sounds/click2.ogg' },\n"  // a variant of click
                    "  { Name = 'hum', Filename = 'sounds/hum.ogg' },\n"
                    "  { Filename = 'sounds/nameless.ogg' },\n"
                    "}\n");
        m_dir.Write("music/theme_main.ogg", "");
        m_dir.Write("music/extra.ogg", "");
        m_dir.Write("music/notes.txt", "");
        m_folder = std::make_unique<scripttest::WorkingFolder>(m_dir.Path());
        ASSERT_TRUE(m_folder->Ok());
    }
    void TearDown() override { m_folder.reset(); }

    void WriteMap(const std::string& rows, const std::string& path = "infos/soundmap.lua") {
        m_dir.Write(path, "SoundMap = {\n" + rows + "}\n");
    }
    // The messages logged at that level, in order, without the source and level tags.
    static std::vector<std::string> LinesAt(const testsupport::LogCapture& log, int32_t level) {
        std::vector<std::string> lines;
        for (const auto& entry : log.Entries()) {
            if (entry.level == level) lines.push_back(Message(entry.text));
        }
        return lines;
    }
    // "file(line)> message  [MSG_LEVEL]\n" -> "message".
    static std::string Message(const std::string& text) {
        const size_t start = text.find("> ");
        const size_t end = text.rfind("  [");
        if (start == std::string::npos || end == std::string::npos || end < start) return text;
        return text.substr(start + 2, end - start - 2);
    }

    testsupport::TempDir m_dir;
    std::unique_ptr<scripttest::WorkingFolder> m_folder;
};

// The sound map names theme_main as music and click as unique; the other stream and the
// other sound-bank name come in unmapped.
TEST_F(AudioDataFiles, MapsMusicAndFlagsAndAddsUnmappedStreams) {
    WriteMap("{ Name = 'theme_main', Type = 'music' },\n"
             "{ Name = 'click', Type = 'unique' },\n");
    testsupport::LogCapture log;
    const WV1AudioData data;  // "infos/SoundMap.lua": found under its lower-case name

    ASSERT_EQ(data.GetMusicSetCount(), 2);
    EXPECT_EQ(data.GetMusicSetName(0), "theme_main");
    EXPECT_EQ(data.GetMusicSetName(1), "extra");
    EXPECT_EQ(data.FindMusicSet("extra"), 1);
    EXPECT_EQ(LinesAt(log, util::MSG_COMMENT),
              (std::vector<std::string>{"Adding unmapped music streams:", "    + extra"}));

    // Names once each, case ignored; the row without a name adds nothing.
    ASSERT_EQ(data.GetSoundCount(), 3);
    EXPECT_EQ(data.GetSoundName(0), "click");
    EXPECT_EQ(data.GetSoundName(1), "door");
    EXPECT_EQ(data.GetSoundName(2), "hum");
    EXPECT_TRUE(data.IsSoundUnique(0));
    EXPECT_FALSE(data.IsSoundUnique(1));
    EXPECT_FALSE(data.IsSoundInterrupting(0));
    EXPECT_EQ(data.FindSound("CLICK"), 0);
    EXPECT_EQ(data.FindSound("Door"), 1);
    EXPECT_EQ(data.FindSound("missing"), -1);

    EXPECT_EQ(data.GetDefaultMusicSet(), 0);
    EXPECT_EQ(data.GetStartMusicSet(), 0);  // no theme_loading: the default
    EXPECT_EQ(data.GetMusicFolder(), "music/");
    EXPECT_EQ(data.GetStingCount(), 0);
    EXPECT_EQ(data.GetLoopCount(), 0);
    EXPECT_EQ(data.GetSetGroupCount(), 0u);
    EXPECT_EQ(demotest::ProblemLines(log), "");
}

// Every type, mixed case in the types, set groups with each separator, and the two warnings.
TEST_F(AudioDataFiles, SortsEveryTypeIntoItsKindAndSetGroups) {
    WriteMap("{ Name = 'fanfare', Type = 'sting', Set = 'win / menu' },\n"
             "{ Name = 'hold', Type = 'sting_pause', Set = 'menu;shop' },\n"
             "{ Name = 'theme_loading', Type = 'MUSIC', Set = 'shop|menu' },\n"
             "{ Name = 'extra', Type = 'Sting', Set = 'win,shop' },\n"
             "{ Name = 'hum', Type = 'loop', Set = 'ignored' },\n"
             "{ Name = 'hum', Type = 'loop' },\n"
             "{ Name = 'wind', Type = 'loop' },\n"
             "{ Name = 'door', Type = 'Interrupt' },\n"
             "{ Name = 'click', Type = 'bogus' },\n"
             "{ Type = 'music' },\n"
             "{ Name = 'nothing', Type = 'music' },\n");
    testsupport::LogCapture log;
    const WV1AudioData data("infos/soundmap.lua");

    // Stings in map order; only the pausing one pauses.
    ASSERT_EQ(data.GetStingCount(), 3);
    EXPECT_EQ(data.FindSting("fanfare"), 0);
    EXPECT_EQ(data.FindSting("HOLD"), 1);
    EXPECT_EQ(data.FindSting("extra"), 2);
    EXPECT_FALSE(data.IsPausingSting(0));
    EXPECT_TRUE(data.IsPausingSting(1));
    EXPECT_FALSE(data.IsPausingSting(2));
    EXPECT_FALSE(data.IsPausingSting(3));

    // Mapped music first (a set need not have a stream), then the stream the map left out;
    // extra was taken by its sting.
    ASSERT_EQ(data.GetMusicSetCount(), 3);
    EXPECT_EQ(data.FindMusicSet("theme_loading"), 0);
    EXPECT_EQ(data.FindMusicSet("nothing"), 1);
    EXPECT_EQ(data.FindMusicSet("theme_main"), 2);
    EXPECT_EQ(data.FindMusicSet("extra"), -1);
    EXPECT_EQ(data.GetDefaultMusicSet(), 2);
    EXPECT_EQ(data.GetStartMusicSet(), 0);

    // The loop leaves the sound effects; its second row and the loop missing from the bank
    // are dropped with a warning.
    ASSERT_EQ(data.GetLoopCount(), 1);
    EXPECT_EQ(data.GetLoopName(0), "hum");
    EXPECT_EQ(data.FindLoop("HUM"), 0);
    EXPECT_EQ(data.FindLoop("wind"), -1);
    ASSERT_EQ(data.GetSoundCount(), 2);
    EXPECT_EQ(data.FindSound("hum"), -1);
    EXPECT_TRUE(data.IsSoundInterrupting(data.FindSound("door")));
    EXPECT_FALSE(data.IsSoundInterrupting(data.FindSound("click")));
    EXPECT_FALSE(data.IsSoundUnique(data.FindSound("click")));
    EXPECT_EQ(LinesAt(log, util::MSG_WARNING),
              (std::vector<std::string>{"Loop sound hum does not exist in SoundBank!!!",
                                        "Loop sound wind does not exist in SoundBank!!!",
                                        "Unknown type bogus for sound click !!!"}));

    // Groups: exactly "sting" joins the stings, the pausing sting and "Sting" the music.
    ASSERT_EQ(data.GetSetGroupCount(), 3u);
    const WV1AudioData::SetGroup* menu = data.FindSetGroup("MENU");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->name, "menu");
    EXPECT_EQ(menu->stings, (std::vector<std::string>{"fanfare"}));
    EXPECT_EQ(menu->music, (std::vector<std::string>{"hold", "theme_loading"}));
    const WV1AudioData::SetGroup* shop = data.FindSetGroup("shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->stings.empty());
    EXPECT_EQ(shop->music, (std::vector<std::string>{"hold", "theme_loading", "extra"}));
    const WV1AudioData::SetGroup* win = data.FindSetGroup("win");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->stings, (std::vector<std::string>{"fanfare"}));
    EXPECT_EQ(win->music, (std::vector<std::string>{"extra"}));
    EXPECT_EQ(data.FindSetGroup("ignored"), nullptr);  // a loop's Set is not read
    EXPECT_EQ(demotest::ProblemLines(log), "");
}

// A music set named twice takes two indexes; the name finds the first.
TEST_F(AudioDataFiles, MusicNamedTwiceIsNumberedTwice) {
    WriteMap("{ Name = 'theme_main', Type = 'music' },\n"
             "{ Name = 'Theme_Main', Type = 'music' },\n");
    const WV1AudioData data;
    ASSERT_EQ(data.GetMusicSetCount(), 3);
    EXPECT_EQ(data.GetMusicSetName(0), "theme_main");
    EXPECT_EQ(data.GetMusicSetName(1), "Theme_Main");
    EXPECT_EQ(data.GetMusicSetName(2), "extra");
    EXPECT_EQ(data.FindMusicSet("theme_main"), 0);
    EXPECT_EQ(data.GetDefaultMusicSet(), 0);
}

// Unmapped streams come in name order, theme_main among them; indexes outside a list
// answer empty and false.
TEST_F(AudioDataFiles, UnmappedThemeAndIndexesOutOfRange) {
    WriteMap("{ Name = 'intro', Type = 'music' },\n{ Name = 'theme_loading', Type = 'music' },\n");
    const WV1AudioData data;
    ASSERT_EQ(data.GetMusicSetCount(), 4);
    EXPECT_EQ(data.GetMusicSetName(2), "extra");
    EXPECT_EQ(data.GetDefaultMusicSet(), 3);
    EXPECT_EQ(data.GetStartMusicSet(), 1);
    for (int32_t index : {-1, 4}) {
        EXPECT_EQ(data.GetMusicSetName(index), "") << index;
        EXPECT_EQ(data.GetSoundName(index), "") << index;
        EXPECT_EQ(data.GetStingName(index), "") << index;
        EXPECT_EQ(data.GetLoopName(index), "") << index;
        EXPECT_FALSE(data.IsSoundUnique(index)) << index;
        EXPECT_FALSE(data.IsSoundInterrupting(index)) << index;
        EXPECT_FALSE(data.IsPausingSting(index)) << index;
    }
}

TEST_F(AudioDataFiles, DefaultIsZeroWithoutThemeMain) {
    std::remove("music/theme_main.ogg");
    WriteMap("{ Name = 'intro', Type = 'music' },\n{ Name = 'theme_loading', Type = 'music' },\n");
    const WV1AudioData data;
    ASSERT_EQ(data.GetMusicSetCount(), 3);  // intro, theme_loading, extra
    EXPECT_EQ(data.FindMusicSet("theme_main"), -1);
    EXPECT_EQ(data.GetDefaultMusicSet(), 0);
    EXPECT_EQ(data.GetStartMusicSet(), 1);
}

// A missing sound map leaves every list empty; a missing sound bank only the sounds.
TEST_F(AudioDataFiles, MissingFilesAreLoggedAndLeaveListsEmpty) {
    {
        testsupport::LogCapture log;
        const WV1AudioData data("infos/nowhere.lua");
        EXPECT_EQ(log.Count("Unable to load script infos/nowhere.lua!"), 1) << log.Text();
        EXPECT_EQ(data.GetMusicSetCount(), 0);  // not even the streams
        EXPECT_EQ(data.GetSoundCount(), 0);
        EXPECT_EQ(data.GetDefaultMusicSet(), 0);
        EXPECT_EQ(data.GetStartMusicSet(), 0);
        EXPECT_EQ(data.FindMusicSet("theme_main"), -1);
    }
    WriteMap("{ Name = 'theme_main', Type = 'music' },\n");
    std::remove("sounds/soundbank.lua");
    testsupport::LogCapture log;
    const WV1AudioData data;
    bool logged = false;
    for (const auto& entry : log.Entries()) {
        if (Message(entry.text) == "Unable to load script sounds/soundbank.lua!") logged = entry.level == util::MSG_ERROR;
    }
    EXPECT_TRUE(logged) << log.Text();
    EXPECT_EQ(data.GetSoundCount(), 0);
    EXPECT_EQ(data.GetMusicSetCount(), 2);
}

// The demo's sound map over the demo's sound bank: nothing to complain about.
TEST(DemoSoundMap, LoadsWithoutProblemLines) {
    scripttest::WorkingFolder folder(WV_DEMO_DATA_DIR);
    ASSERT_TRUE(folder.Ok());
    testsupport::LogCapture log;
    const WV1AudioData data;
    EXPECT_EQ(demotest::ProblemLines(log), "");
    for (const auto& entry : log.Entries()) EXPECT_NE(entry.level, util::MSG_WARNING) << entry.text;

    EXPECT_EQ(data.FindMusicSet("theme_main"), 0);
    EXPECT_EQ(data.GetDefaultMusicSet(), 0);
    EXPECT_GE(data.FindMusicSet("play"), 0);
    EXPECT_GE(data.FindMusicSet("map_theme"), 0);
    EXPECT_EQ(data.GetSetGroupCount(), 3u);
    EXPECT_TRUE(data.IsSoundUnique(data.FindSound("button_over")));
    EXPECT_TRUE(data.IsSoundInterrupting(data.FindSound("cat_meow")));
    EXPECT_FALSE(data.IsSoundUnique(data.FindSound("button_press")));
    EXPECT_GT(data.GetSoundCount(), 10);
}

}  // namespace
