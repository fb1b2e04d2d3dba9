// The more-games tables on real files: the entry tree and which entries can be shown with
// the reports of the others, the addresses from "urls.lua" or from the entries, the
// configuration's language, and the optional pack "moregames.arc" (built with the archive
// packer's writer) whose entries come after the base folder's.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/vfs/vfs.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/web/gamelinks/game_link_data.h"
#include "engine/web/gamelinks/game_link_manager.h"
#include "tests/support/log_capture.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tools/arcpack/archive_writer.h"

namespace {

using gameflow::GameLinkData;
using gameflow::GameLinkInfo;
using gameflow::GameLinkManager;
using gameflow::GameUrlData;

// Each test writes Lua tables to disk, loads them and looks at the entries. Language, platform key
// and pack come from the process-wide GameLinkManager, so the fixture starts it without a pack.
class GameLinkDataTest : public spritetest::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        GameLinkManager::Instance().Reset();
        GameLinkManager::Instance().Setup(false, "auto");
    }
    void TearDown() override {
        GameLinkManager::Instance().Reset();
        // The file system object is shared by the whole process, and the pack test leaves an
        // archive mounted in it.
        vfs::VFS::Instance().UnmountAll();
        SpriteTest::TearDown();
    }

    // Loads the address table, then the link table over it.
    void LoadTables() {
        // The link table points at the address table and settles addresses and validity from it
        // while loading, so the addresses are read first. Calling this again replaces the earlier
        // entries, which some tests rely on.
        m_urls.Load();
        m_links.Load();
    }
    std::vector<std::string> Names(const std::vector<GameLinkInfo*>& entries) const {
        std::vector<std::string> names;
        for (const GameLinkInfo* entry : entries) names.push_back(entry->Name);
        return names;
    }
    std::vector<std::string> ValidNames() const {
        std::vector<std::string> names;
        for (const GameLinkInfo* entry : m_links.GetEntries()) {
            if (entry->Valid) names.push_back(entry->Name);
        }
        return names;
    }

    GameUrlData m_urls;
    // Declared after m_urls because it keeps that object's address: members are built in this
    // order and destroyed in reverse, so the address table outlives its user.
    GameLinkData m_links{&m_urls};
};

// Ten records go in and eight entries come out. Each record is one way to be shown or not, such as
// a parent that no record names or an empty name.
TEST_F(GameLinkDataTest, TheTreeShowsEntriesWithAnAddressAndTheParentsTheyMakeValid) {
    WriteFile("distro/game_links.lua",
              "GameLinks = {\n"
              "  { Name = 'more_games', UIFile = 'moregames', CloseBtn = 'exit_btn' },\n"
              "  { Name = 'orchard', Parent = 'more_games', Win32Url = 'https://example.com/orchard' },\n"
              "  { Name = 'group', Parent = 'more_games', UIFile = 'group_popup' },\n"
              "  { Name = 'harbour', Parent = 'group' },\n"
              "  { Name = 'tile', ParentUI = 'main_menu', Win32Url = 'https://example.com/tile' },\n"
              "  { Name = 'lost', Parent = 'nowhere', Win32Url = 'https://example.com/lost' },\n"
              "  { Name = 'alone', Win32Url = 'https://example.com/alone' },\n"
              "  { Name = '', Win32Url = 'https://example.com/nameless' },\n"
              "  { Name = 'ORCHARD', Parent = 'more_games', Win32Url = 'https://example.com/twice' },\n"
              "  { Name = 'meadow', Parent = 'more_games', Win32Url = 'https://example.com/meadow' },\n"
              "}\n");
    testsupport::LogCapture log;
    LoadTables();

    EXPECT_EQ(Names(m_links.GetEntries()),
              (std::vector<std::string>{"more_games", "orchard", "group", "harbour", "tile", "lost", "alone", "meadow"}))
        << "a nameless entry and a second entry of a name are dropped";
    // Names are compared without regard to case. That is why this lookup finds 'orchard', and also
    // why 'ORCHARD' counts as a repeat and its address is lost.
    EXPECT_EQ(m_links.FindEntry("Orchard")->GetUrl(), "https://example.com/orchard") << "the first of a name wins";
    // Index counts the kept entries from zero: meadow is the tenth record, but with two dropped
    // before it, it is the eighth entry and gets 7.
    EXPECT_EQ(m_links.FindEntry("meadow")->Index, 7);
    // An entry with an address under a parent makes the parent valid; a group with a popup of
    // its own but no child with an address stays invalid.
    EXPECT_EQ(ValidNames(), (std::vector<std::string>{"more_games", "orchard", "tile", "meadow"}));
    // Children follow the table's order and include invalid entries such as group, so code that
    // walks them has to look at Valid itself.
    EXPECT_EQ(Names(m_links.FindEntry("more_games")->Children),
              (std::vector<std::string>{"orchard", "group", "meadow"}));
    EXPECT_EQ(Names(m_links.FindEntry("group")->Children), (std::vector<std::string>{"harbour"}));

    const std::string debug = "[game links debug] ";
    // One report each for harbour, group, lost and alone. The last two have addresses and are
    // still invalid, as nothing says where they would be shown.
    EXPECT_EQ(log.Count(debug), 4) << log.Text();
    EXPECT_TRUE(log.Contains(debug + "harbour entry will not show because it doesnt have any children or URL"));
    EXPECT_TRUE(log.Contains(debug + "lost entry will not show because cannot find parent entry nowhere"));
    EXPECT_TRUE(log.Contains(debug + "group entry will not show because all its children are invalid"));
    EXPECT_TRUE(log.Contains(debug +
                             "alone have neither Parent nor ParentUI and will be disabled unless assigned in the "
                             "code. Is this intentional?"));
}

// Parents naming each other: the building ends. c makes a valid; a, valid only through its
// child and without a popup or address of its own, does not make b valid.
TEST_F(GameLinkDataTest, ALoopOfParentsEnds) {
    WriteFile("distro/game_links.lua",
              "GameLinks = {\n"
              "  { Name = 'a', Parent = 'b' },\n"
              "  { Name = 'b', Parent = 'a' },\n"
              "  { Name = 'c', Parent = 'a', Win32Url = 'https://example.com/c' },\n"
              "}\n");
    // Getting past this line is half of the test: an unbounded walk up the parents would go from a
    // to b and back for ever.
    LoadTables();
    EXPECT_EQ(ValidNames(), (std::vector<std::string>{"a", "c"}));
}

// 'plain' has only the suffixed key and gets its text from it, while 'own' has both keys and keeps
// Text.
TEST_F(GameLinkDataTest, TheTextFallsBackToTheVersionsKeyAndTrailersMarkTheTable) {
    WriteFile("distro/game_links.lua",
              "GameLinks = {\n"
              "  { Name = 'plain', Text_full = 'MORE_FULL', ParentUI = 'm', Win32Url = 'https://example.com/p' },\n"
              "  { Name = 'own', Text = 'OWN', Text_full = 'MORE_FULL', ParentUI = 'm' },\n"
              "}\n");
    LoadTables();
    EXPECT_EQ(m_links.FindEntry("plain")->Text, "MORE_FULL");
    EXPECT_EQ(m_links.FindEntry("own")->Text, "OWN");
    EXPECT_FALSE(m_links.HasTrailers());
    WriteFile("distro/game_links.lua", "GameLinks = { { Name = 't', Trailer = ' a ; b|c ,\td ' } }\n");
    LoadTables();
    EXPECT_TRUE(m_links.HasTrailers());
    // Semicolon, bar and comma all separate names, and the spaces and the tab around a name are
    // trimmed, so the one Trailer text gives four bare names.
    EXPECT_EQ(gameflow::SplitTrailers(m_links.FindEntry("t")->Trailer),
              (std::vector<std::string>{"a", "b", "c", "d"}));
}

// An entry's address: from "urls.lua" while it holds records (by name, platform key, version
// tag and language), else from the entry's own keys.
TEST_F(GameLinkDataTest, TheAddressComesFromTheAddressTableWhileItHoldsRecords) {
    WriteFile("distro/game_links.lua",
              "GameLinks = { { Name = 'orchard', ParentUI = 'm', Win32Url = 'https://example.com/own',\n"
              "                OSXUrl = 'https://example.com/mac' } }\n");
    // A null urls means that no "urls.lua" is written. An empty table counts the same. One record
    // is enough to switch the entry's own keys off: in the third case the second address is empty
    // although the entry has OSXUrl, and in the fourth the English record does not serve French,
    // so both are empty.
    struct Case {
        const char* urls;
        const char* language;
        const char* first;
        const char* second;
    } const cases[] = {
        {nullptr, "auto", "https://example.com/own", "https://example.com/mac"},
        {"Urls = { }", "auto", "https://example.com/own", "https://example.com/mac"},
        {"Urls = { { Name = 'orchard', Platform = 'Win32Url', Version = 'full', Language = 'english',"
         " URL = 'https://example.com/table' } }",
         "AUTO", "https://example.com/table", ""},
        {"Urls = { { Name = 'orchard', Platform = 'Win32Url', Version = 'full', Language = 'english',"
         " URL = 'https://example.com/table' } }",
         "french", "", ""},
        {"Urls = { { Name = 'ORCHARD', Platform = 'Win32Url', Version = 'full', Language = 'French',"
         " URL = 'https://example.com/fr' } }",
         "french", "https://example.com/fr", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.urls ? c.urls : "no urls.lua") + " / " + c.language);
        // Removes the file of the pass before; the result is ignored because there may be none.
        std::remove("distro/urls.lua");
        if (c.urls) WriteFile("distro/urls.lua", c.urls);
        GameLinkManager::Instance().Reset();
        // The language is one of the keys a record is matched by, so it is set before the tables
        // load.
        GameLinkManager::Instance().Setup(false, c.language);
        LoadTables();
        const GameLinkInfo* entry = m_links.FindEntry("orchard");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Urls[0], c.first);
        EXPECT_EQ(entry->Urls[1], c.second);
        EXPECT_EQ(entry->Valid, !std::string(c.first).empty());
    }
}

// Only the word auto becomes english; the other settings pass through unchanged, even the empty
// one.
TEST_F(GameLinkDataTest, TheConfiguredLanguageAutoInAnyCaseIsEnglish) {
    const std::pair<const char*, const char*> cases[] = {
        {"auto", "english"}, {"AUTO", "english"}, {"Auto", "english"}, {"french", "french"}, {"", ""}};
    for (const auto& [configured, expected] : cases) {
        GameLinkManager::Instance().Reset();
        GameLinkManager::Instance().Setup(false, configured);
        EXPECT_EQ(GameLinkManager::Instance().GetLanguage(), expected) << configured;
        EXPECT_EQ(GameLinkManager::Instance().GetUrlKey(), "Win32Url");
    }
}

// The pack: its archive is mounted at the end of the search list, its fonts file read and its
// entries follow the base folder's, which win for a name in both.
TEST_F(GameLinkDataTest, ThePacksEntriesFollowTheBaseFoldersWhichWin) {
    WriteFile("distro/game_links.lua",
              "GameLinks = { { Name = 'orchard', Text = 'BASE', ParentUI = 'm', Win32Url = 'https://example.com/b' } "
              "}\n");
    // The pack's files have folder names of their own inside the archive, so its "game_links.lua"
    // does not cover the base folder's file of that name.
    arcpack::ArchiveWriter writer;
    writer.AddFile("moregames_distro/game_links.lua",
                   "GameLinks = {\n"
                   "  { Name = 'orchard', Text = 'PACK', ParentUI = 'm', Win32Url = 'https://example.com/p' },\n"
                   "  { Name = 'harbour', Text = 'PACK', ParentUI = 'm', Win32Url = 'https://example.com/h' },\n"
                   "}\n",
                   arcpack::Storage::Zlib);
    writer.AddFile("moregames_fonts/moregames_fonts.lua",
                   "Fonts = { default = { { Name = 'packfont', Width = 20, Height = 18 } } }\n",
                   arcpack::Storage::Zlib);
    ASSERT_TRUE(writer.Write(Folder().File("moregames.arc")));

    // Without the archive there is no pack.
    LoadTables();
    // The archive already lies on disk, but the manager was set up with false, so harbour is
    // absent.
    EXPECT_EQ(Names(m_links.GetEntries()), (std::vector<std::string>{"orchard"}));

    testsupport::LogCapture log;
    GameLinkManager::Instance().Reset();
    GameLinkManager::Instance().Setup(vfs::VFS::Instance().FileExists(GameLinkManager::kPackArchive), "auto");
    EXPECT_TRUE(vfs::VFS::Instance().HasArchive(GameLinkManager::kPackArchive));
    EXPECT_EQ(gameflow::GameLinkFolders::GetPackFolder(), "moregames_distro/");
    EXPECT_FALSE(log.Contains("cannot find fonts list")) << log.Text();
    LoadTables();
    // The base folder is read first, so the pack's orchard is dropped as a repeat, text and
    // address alike. Harbour is new and takes the next index, 1.
    EXPECT_EQ(Names(m_links.GetEntries()), (std::vector<std::string>{"orchard", "harbour"}));
    EXPECT_EQ(m_links.FindEntry("orchard")->Text, "BASE");
    EXPECT_EQ(m_links.FindEntry("orchard")->GetUrl(), "https://example.com/b");
    EXPECT_EQ(m_links.FindEntry("harbour")->Index, 1);
}

TEST_F(GameLinkDataTest, TheStartUpBeforeTheApplicationExistsOnlySaysSo) {
    // Init needs the application. With none it writes the report and stops, even with true passed
    // in, and the manager stays uninitialised with an empty pack folder.
    ASSERT_EQ(gameflow::GameApp::Instance(), nullptr);
    GameLinkManager::Instance().Reset();
    testsupport::LogCapture log;
    GameLinkManager::Instance().Init(true);
    EXPECT_TRUE(log.Contains("attempt to initialize GameLinkHelper before app is created"));
    EXPECT_FALSE(GameLinkManager::Instance().IsInitialised());
    EXPECT_EQ(gameflow::GameLinkFolders::GetPackFolder(), "");
}

TEST_F(GameLinkDataTest, APackWithoutAFontsListSaysSo) {
    testsupport::LogCapture log;
    // The pack is said to be there although no archive was written; Setup still looks for the
    // fonts list and reports that it found none.
    GameLinkManager::Instance().Setup(true, "auto");
    EXPECT_TRUE(log.Contains("moregames pack: cannot find fonts list")) << log.Text();
}

}  // namespace
