// The more-games panel on a UI manager and popup manager of the test's own, over link tables
// read from real files: the entries fill the panels that load, the popups of entries list
// their children with trailers, arrows and screenshots, only http and https addresses reach
// the window's opener, and the music (the real audio manager on the silent test driver)
// stops for a popup entry opened by name and comes back when the last popup closes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/ui/scroll/ui_scroll_list.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/video/ui_stream_widget.h"
#include "engine/web/gamelinks/game_link_data.h"
#include "engine/web/gamelinks/game_link_manager.h"
#include "engine/web/gamelinks/ui_game_link.h"
#include "tests/support/audio/listed_audio_data.h"
#include "tests/support/audio/quiet_wav.h"
#include "tests/support/gameflow/popup_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using gameflow::GameLinkData;
using gameflow::GameLinkInfo;
using gameflow::UIGameLink;

// Records the addresses the game asks the window to open.
class RecordingWindow : public graphics::WindowHandler {
public:
    // Keeps the address instead of handing it to the system, so a test can compare exactly what
    // was asked for and in which order, and no browser starts.
    void OpenURL(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

// The table most tests share. more_games opens a popup with a row list; reel and single open
// popups without one; broken has no address. The arrows depend on the number of trailers: reel's
// children bring three clips together, single's child brings one.
constexpr const char* kLinks =
    "GameLinks = {\n"
    "  { Name = 'more_games', UIFile = 'moregames', CloseBtn = 'exit_btn', ScreenshotList = 'shots',\n"
    "    ScreenshotPopup = 'shotpopup', ScreenshotBaseName = 'shot_', ScreenshotCount = 3 },\n"
    "  { Name = 'orchard', Parent = 'more_games', ImageWidgetName = 'icon', TextWidgetName = 'label',\n"
    "    Text = 'ORCHARD', ImageOff = 'pics/orchard.png', Trailer = 'orchard_a, orchard_b',\n"
    "    Win32Url = 'https://example.com/orchard' },\n"
    "  { Name = 'harbour', Parent = 'more_games', ImageWidgetName = 'icon', Trailer = 'harbour_a',\n"
    "    Win32Url = 'http://example.com/harbour' },\n"
    "  { Name = 'tile', ParentUI = 'menu', ImageWidgetName = 'tile', TextWidgetName = 'tile_text',\n"
    "    Text = 'MORE', ImageOff = 'pics/tile.png', ImageOver = 'pics/tile_over.png', Trailer = 'tile_clip',\n"
    "    Win32Url = 'https://example.com/tile' },\n"
    "  { Name = 'broken', ParentUI = 'menu', ImageWidgetName = 'broken_tile', TextWidgetName = 'broken_text' },\n"
    "  { Name = 'reel', UIFile = 'reel' },\n"
    "  { Name = 'reel_a', Parent = 'reel', ImageWidgetName = 'icon_a', Trailer = 'a1, a2',\n"
    "    Win32Url = 'https://example.com/a' },\n"
    "  { Name = 'reel_b', Parent = 'reel', ImageWidgetName = 'icon_b', Trailer = 'b1',\n"
    "    Win32Url = 'https://example.com/b' },\n"
    "  { Name = 'single', UIFile = 'single' },\n"
    "  { Name = 'only', Parent = 'single', Trailer = 'only_clip', Win32Url = 'https://example.com/only' },\n"
    "}\n";

// Each scroll list builds its items from the widget its Sample names: 'row' for the entries,
// 'shot' for the screenshots. Names such as 'icon', 'label', 'shots' and 'exit_btn' also stand in
// kLinks and have to be changed on both sides, as the compiler cannot notice a mismatch.
constexpr const char* kListChildren =
    "{ Type = 'scrolllist', Name = 'scrolllist', Pos = { 0.1, 0.1 }, Size = { 0.5, 0.6 }, CanScrollVert = 1,"
    "  ColC = 1, VisColC = 1, SpacingY = 0, Sample = 'row' },"
    "{ Name = 'row', Pos = { 0.1, 0.1 }, Size = { 0.5, 0.2 }, Children = {"
    "  { Name = 'icon', Pos = { 0, 0 }, Size = { 0.1, 0.1 } },"
    "  { Name = 'label', Pos = { 0.12, 0 }, Size = { 0.3, 0.05 } } } },"
    "{ Type = 'stream', Name = 'trailers', Pos = { 0.65, 0.1 }, Size = { 0.3, 0.2 } },"
    "{ Name = 'trailer_left', Pos = { 0.65, 0.35 }, Size = { 0.05, 0.05 } },"
    "{ Name = 'trailer_right', Pos = { 0.9, 0.35 }, Size = { 0.05, 0.05 } },"
    "{ Type = 'scrolllist', Name = 'shots', Pos = { 0.65, 0.4 }, Size = { 0.3, 0.5 }, CanScrollVert = 1,"
    "  ColC = 1, VisColC = 1, SpacingY = 0, Sample = 'shot' },"
    "{ Name = 'shot', Pos = { 0.65, 0.4 }, Size = { 0.3, 0.1 }, Children = {"
    "  { Name = 'screenshot_image', Pos = { 0, 0 }, Size = { 0.1, 0.1 } } } },"
    "{ Name = 'exit_btn', Pos = { 0.9, 0.02 }, Size = { 0.05, 0.05 } },";

// Puts the panel object over a table read from disk and the popups of PopupTest. A test calls
// UseLinks first, since m_links and m_link are null until then, and after that loads a panel or
// opens entries.
class UIGameLinkTest : public popuptest::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        gameflow::GameLinkManager::Instance().Reset();
        gameflow::GameLinkManager::Instance().Setup(false, "auto");
        graphics::WindowHandler::SetInstance(&m_window);
        for (const char* picture : {"pics/orchard.png", "pics/tile.png", "pics/tile_over.png", "pics/shot_01.png",
                                    "pics/shot_02.png", "pics/shot_03.png"}) {
            Gfx().AddPicture(picture, 16, 16);
        }
        // Screenshots are sprites of the pack's sprite list.
        std::string sprites = "Sprites = {\n";
        for (const char* shot : {"shot_01", "shot_02", "shot_03"}) {
            // The sprite's name has neither folder nor extension, which is why the screenshot test
            // expects "shot_01" where the tile test expects "pics/tile.png".
            sprites += std::string("  { Name = '") + shot + "', ImageFile = 'pics/" + shot +
                       ".png', SpriteC = 1, Width = 16, Height = 16 },\n";
        }
        ui::SpriteSet::GetInstance().AddSet(WriteFile("pics/sprites.lua", sprites + "}\n"), false);
        WritePanel("moregames", "moregames", kListChildren);
        WritePanel("reel", "reel",
                   "{ Type = 'stream', Name = 'trailers', Pos = { 0.6, 0.1 }, Size = { 0.3, 0.2 } },"
                   "{ Name = 'trailer_left', Pos = { 0.6, 0.35 }, Size = { 0.05, 0.05 } },"
                   "{ Name = 'trailer_right', Pos = { 0.8, 0.35 }, Size = { 0.05, 0.05 } },"
                   "{ Name = 'icon_a', Pos = { 0.1, 0.1 }, Size = { 0.1, 0.1 } },"
                   "{ Name = 'icon_b', Pos = { 0.1, 0.3 }, Size = { 0.1, 0.1 } },");
        // Has the same stream and arrows as reel, so that only the number of clips can explain why
        // the arrows are hidden.
        WritePanel("single", "single",
                   "{ Type = 'stream', Name = 'trailers', Pos = { 0.6, 0.1 }, Size = { 0.3, 0.2 } },"
                   "{ Name = 'trailer_left', Pos = { 0.6, 0.35 }, Size = { 0.05, 0.05 } },"
                   "{ Name = 'trailer_right', Pos = { 0.8, 0.35 }, Size = { 0.05, 0.05 } },"
                   "{ Name = 'icon', Pos = { 0.1, 0.1 }, Size = { 0.1, 0.1 } },");
        WritePanel("shotpopup", "shotpopup",
                   "{ Type = 'scrolllist', Name = 'shots', Pos = { 0.1, 0.1 }, Size = { 0.3, 0.5 }, "
                   "  CanScrollVert = 1, ColC = 1, VisColC = 1, SpacingY = 0, Sample = 'shot' },"
                   "{ Name = 'shot', Pos = { 0.1, 0.1 }, Size = { 0.3, 0.1 }, Children = {"
                   "  { Name = 'screenshot_image', Pos = { 0, 0 }, Size = { 0.1, 0.1 } } } },"
                   "{ Name = 'exit_btn', Pos = { 0.9, 0.02 }, Size = { 0.05, 0.05 } },");
        // Only the tile, its stream and its text have the 'upsell' tag. The stream lies inside the
        // tile (0.71 to 0.89 across, the tile 0.7 to 0.9), so it needs ClickThru for a click there
        // to reach the tile.
        WritePanel("menu", "menu",
                   "{ Name = 'tile', Pos = { 0.7, 0.5 }, Size = { 0.2, 0.2 }, Tags = 'upsell' },"
                   "{ Type = 'stream', Name = 'trailers', Pos = { 0.71, 0.51 }, Size = { 0.18, 0.18 },"
                   "  ClickThru = true, Tags = 'upsell' },"
                   "{ Name = 'tile_text', Pos = { 0.7, 0.72 }, Size = { 0.2, 0.05 }, Tags = 'upsell' },"
                   "{ Name = 'broken_tile', Pos = { 0.1, 0.5 }, Size = { 0.2, 0.2 } },"
                   "{ Name = 'broken_text', Pos = { 0.1, 0.72 }, Size = { 0.2, 0.05 } },"
                   "{ Name = 'play', Pos = { 0.4, 0.4 }, Size = { 0.2, 0.1 } },");
    }
    void TearDown() override {
        // The panel object points at the table and the popups, so it goes before both. The window
        // pointer is cleared while m_window is still alive.
        m_link.reset();
        m_links.reset();
        graphics::WindowHandler::SetInstance(nullptr);
        gameflow::GameLinkManager::Instance().Reset();
        PopupTest::TearDown();
    }

    // The link table read from the text, and a panel object over it and the test's popups.
    void UseLinks(const std::string& text) {
        m_link.reset();
        m_links.reset();
        // With an empty text no table is written, which gives the case of no entries at all.
        if (!text.empty()) WriteFile("distro/game_links.lua", text);
        // Made without an address table, so the addresses come from the entries' own keys such as
        // Win32Url.
        m_links = std::make_unique<GameLinkData>();
        m_links->Load();
        m_link = std::make_unique<UIGameLink>(m_links.get(), &Popups());
    }
    // Loads the panel file through the UI manager with the panel object as its hook.
    ui::UIWidget* LoadPanel(const std::string& file) {
        // The hook runs while AddPanel loads the file, so it is set first and the panel comes back
        // filled. It uses m_link, so UseLinks must have run before.
        UI().SetPanelLoadedHook([this](ui::UIWidget& panel) { m_link->PanelLoaded(panel); });
        return UI().AddPanel("ui/" + file + ".ui");
    }
    GameLinkInfo* Entry(const std::string& name) const { return m_links->FindEntry(name); }
    ui::UIWidget* InPopup(const std::string& popup, const std::string& widget) const {
        gameflow::UIPopup* found = m_popups->FindPopup(popup);
        return found ? found->GetWidget(widget) : nullptr;
    }
    // A cast of null gives null, so an unloaded popup, an absent widget and a widget of another
    // type all end in the caller's ASSERT_NE.
    ui::UIStreamWidget* Stream(const std::string& popup) const {
        return dynamic_cast<ui::UIStreamWidget*>(InPopup(popup, "trailers"));
    }

    RecordingWindow m_window;
    std::unique_ptr<GameLinkData> m_links;
    std::unique_ptr<UIGameLink> m_link;
};

// The hook hides by tag even with no table. broken_tile has no tag and stays; the next test hides
// it through its entry.
TEST_F(UIGameLinkTest, WithoutEntriesTheUpsellWidgetsOfEveryLoadedPanelAreHidden) {
    UseLinks("");
    ui::UIWidget* menu = LoadPanel("menu");
    ASSERT_NE(menu, nullptr);
    for (const char* name : {"tile", "trailers", "tile_text"}) EXPECT_FALSE(menu->FindChild(name)->IsVisible()) << name;
    for (const char* name : {"play", "broken_tile"}) EXPECT_TRUE(menu->FindChild(name)->IsVisible()) << name;
}

TEST_F(UIGameLinkTest, AnEntryFillsThePanelNamedByItsParentUIAndItsClickOpensTheAddress) {
    UseLinks(kLinks);
    ui::UIWidget* menu = LoadPanel("menu");
    ASSERT_NE(menu, nullptr);
    ui::UIWidget* tile = menu->FindChild("tile");
    EXPECT_TRUE(tile->IsVisible());
    EXPECT_EQ(tile->GetSprite(0).GetName(), "pics/tile.png");
    EXPECT_EQ(tile->GetSprite(1).GetName(), "pics/tile_over.png");
    // The widget and each clip of the stream carry a pointer to the entry in m_links, not a copy,
    // so a filled panel must not be used after its table is gone.
    EXPECT_EQ(tile->GetUserData(), Entry("tile"));
    EXPECT_EQ(menu->FindChild("tile_text")->GetText(), "MORE");
    auto* stream = dynamic_cast<ui::UIStreamWidget*>(menu->FindChild("trailers"));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetStreams(), (std::vector<std::string>{"tile_clip"}));
    EXPECT_EQ(stream->GetStreamData(0), Entry("tile"));
    // The entry without an address cannot show: its widgets are hidden.
    EXPECT_FALSE(menu->FindChild("broken_tile")->IsVisible());
    EXPECT_FALSE(menu->FindChild("broken_text")->IsVisible());

    Frame();
    ClickWidget(tile);
    EXPECT_EQ(m_window.opened, (std::vector<std::string>{"https://example.com/tile"}));
    // The entry went to the browser and opened no popup, so it is not put on the list of open
    // entries.
    EXPECT_TRUE(m_link->GetOpenEntries().empty());
}

// Whatever the data says, the window is only asked to open a plain web address.
TEST_F(UIGameLinkTest, OnlyHttpAndHttpsAddressesReachTheWindow) {
    struct Case {
        const char* address;
        bool opened;
    } const cases[] = {
        {"https://example.com/a", true},     {"http://example.com/b", true},  {"HTTPS://EXAMPLE.COM/c", true},
        {"file:///etc/passwd", false},        {"javascript:alert(1)", false}, {"ftp://example.com/d", false},
        {"/usr/bin/xterm", false},            {"https://", false},            {"mailto:someone@example.com", false},
        {"  https://example.com/e", false},
    };
    std::string text = "GameLinks = {\n";
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Lua's [[ ]] quoting takes the address literally, without escapes. ParentUI and an
        // address make each entry valid, so validity cannot cause a refusal.
        text += "  { Name = 'e" + std::to_string(i) + "', ParentUI = 'menu', Win32Url = [[" + cases[i].address +
                "]] },\n";
    }
    UseLinks(text + "}\n");
    std::vector<std::string> expected;
    testsupport::LogCapture log;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Called without a panel or a click, which shows that the check belongs to opening an
        // entry, not to click handling.
        m_link->OpenEntry(Entry("e" + std::to_string(i)));
        if (cases[i].opened) expected.push_back(cases[i].address);
    }
    EXPECT_EQ(m_window.opened, expected);
    // One report for each refused address: ten cases less the three opened ones. A case added
    // above changes this number if it is refused.
    EXPECT_EQ(log.Count("Refused to open a more-games address"), 7) << log.Text();
}

TEST_F(UIGameLinkTest, APopupEntryListsItsChildrenWithTheirTrailersAndScreenshots) {
    UseLinks(kLinks);
    m_link->LoadPanels();
    m_link->OpenByName("MORE_GAMES");
    ASSERT_EQ(m_link->GetOpenEntries(), (std::vector<GameLinkInfo*>{Entry("more_games")}));
    auto* list = dynamic_cast<ui::UIScrollList*>(InPopup("moregames", "scrolllist"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 2u);
    EXPECT_EQ(list->GetItem(0)->key, reinterpret_cast<uintptr_t>(Entry("orchard")));
    EXPECT_EQ(list->GetItem(1)->key, reinterpret_cast<uintptr_t>(Entry("harbour")));
    // With a list the children's trailers go to their rows: the popup's own stream stays
    // empty and hidden, and so do the arrows.
    ASSERT_NE(Stream("moregames"), nullptr);
    EXPECT_TRUE(Stream("moregames")->GetStreams().empty());
    EXPECT_FALSE(Stream("moregames")->IsVisible());
    EXPECT_FALSE(InPopup("moregames", "trailer_left")->IsVisible());
    // The screenshots, named from the base name and a two-digit number from 01.
    auto* shots = dynamic_cast<ui::UIScrollList*>(InPopup("moregames", "shots"));
    ASSERT_NE(shots, nullptr);
    ASSERT_EQ(shots->GetItemCount(), 3u);
    Frame();
    std::vector<std::string> pictures;
    for (int32_t i = 0; i < 3; ++i) {
        ui::UIWidget* item = shots->GetItemWidget(i);
        ASSERT_NE(item, nullptr) << i;
        pictures.push_back(item->FindChild("screenshot_image")->GetSprite(0).GetName());
        // Sprite 2 gets the same picture as sprite 0, so both have to be set when a screenshot is
        // filled in.
        EXPECT_EQ(item->FindChild("screenshot_image")->GetSprite(2).GetName(), pictures.back());
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"shot_01", "shot_02", "shot_03"}));
    // A child's row is filled as the tile was.
    ui::UIWidget* row = list->GetItemWidget(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->FindChild("icon")->GetUserData(), Entry("orchard"));
    EXPECT_EQ(row->FindChild("label")->GetText(), "ORCHARD");
    // Orchard has trailers, but no trailer popup is set here, so the click goes straight to the
    // address.
    ClickWidget(row->FindChild("icon"));
    EXPECT_EQ(m_window.opened, (std::vector<std::string>{"https://example.com/orchard"}));
}

// Without a list the children fill the popup's widgets, and their trailers its stream.
TEST_F(UIGameLinkTest, APopupWithoutAListShowsTheChildrensTrailersWithArrows) {
    UseLinks(kLinks);
    // LoadPanels has not run here: opening an entry by name loads its popup when needed.
    m_link->OpenByName("reel");
    ui::UIStreamWidget* stream = Stream("reel");
    ASSERT_NE(stream, nullptr);
    // The children's clips are joined in table order, so a clip's position is not that of its
    // child: clips 0 and 1 belong to reel_a and clip 2 to reel_b, which the stream data of each
    // clip tells.
    EXPECT_EQ(stream->GetStreams(), (std::vector<std::string>{"a1", "a2", "b1"}));
    EXPECT_EQ(stream->GetStreamData(1), Entry("reel_a"));
    EXPECT_EQ(stream->GetStreamData(2), Entry("reel_b"));
    EXPECT_TRUE(stream->IsRandom());
    EXPECT_TRUE(stream->IsVisible());
    EXPECT_TRUE(InPopup("reel", "trailer_left")->IsVisible());
    EXPECT_TRUE(InPopup("reel", "trailer_right")->IsVisible());
    EXPECT_EQ(InPopup("reel", "icon_b")->GetUserData(), Entry("reel_b"));
}

TEST_F(UIGameLinkTest, ATrailerStreamWithOneClipShowsNoArrows) {
    UseLinks(kLinks);
    m_link->OpenByName("single");
    ui::UIStreamWidget* stream = Stream("single");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetStreams(), (std::vector<std::string>{"only_clip"}));
    EXPECT_TRUE(stream->IsVisible());
    EXPECT_FALSE(InPopup("single", "trailer_left")->IsVisible());
    EXPECT_FALSE(InPopup("single", "trailer_right")->IsVisible());
}

TEST_F(UIGameLinkTest, TheArrowsQueueThePreviousAndTheNextClipRoundTheList) {
    UseLinks(kLinks);
    m_link->OpenByName("reel");
    ui::UIStreamWidget* stream = Stream("reel");
    ASSERT_NE(stream, nullptr);
    // No clip has played yet: the list starts at its first entry.
    m_link->PreviousTrailer(InPopup("reel", "trailer_left"));
    EXPECT_EQ(stream->GetQueuedIndex(), 2) << "before the first comes the last";
    m_link->NextTrailer(InPopup("reel", "trailer_right"));
    // The step counts from the current clip and not from the queued one: after 2 was queued, the
    // next is still 0 + 1 = 1. Counting on from 2 would have wrapped round to 0.
    EXPECT_EQ(stream->GetQueuedIndex(), 1);
}

// OnScreenshotClick reads the entry from the user data of the list it is given, so one list serves
// all three entries. It is the list inside 'shotpopup', so it is both the clicked list and the one
// that gets filled.
TEST_F(UIGameLinkTest, ScreenshotSettingsThatAreMissingAreReported) {
    UseLinks("GameLinks = {\n"
             "  { Name = 'nobase', ScreenshotPopup = 'shotpopup', ScreenshotList = 'shots', ScreenshotCount = 2 },\n"
             "  { Name = 'nocount', ScreenshotPopup = 'shotpopup', ScreenshotList = 'shots',\n"
             "    ScreenshotBaseName = 'shot_' },\n"
             "  { Name = 'good', ScreenshotPopup = 'shotpopup', ScreenshotList = 'shots',\n"
             "    ScreenshotBaseName = 'shot_', ScreenshotCount = 2 },\n"
             "}\n");
    // Loads 'shotpopup' although no entry has it as UIFile: a ScreenshotPopup is loaded too.
    m_link->LoadPanels();
    auto* list = dynamic_cast<ui::UIScrollList*>(InPopup("shotpopup", "shots"));
    ASSERT_NE(list, nullptr);
    testsupport::LogCapture log;
    list->SetUserData(Entry("nobase"), nullptr, false);
    m_link->OnScreenshotClick(list);
    list->SetUserData(Entry("nocount"), nullptr, false);
    m_link->OnScreenshotClick(list);
    EXPECT_TRUE(log.Contains("No screenshot base name provided for nobase")) << log.Text();
    EXPECT_TRUE(log.Contains("Screenshot count is not set for nocount")) << log.Text();
    // Both settings are checked before the popup is asked for, so an entry that lacks one does not
    // open an empty popup.
    EXPECT_FALSE(Popups().IsOpenPending("shotpopup"));
    list->SetUserData(Entry("good"), nullptr, false);
    m_link->OnScreenshotClick(list);
    // No frame has run since the click, so the popup is only due to open. The list already has its
    // items, as many as ScreenshotCount says.
    EXPECT_TRUE(Popups().IsOpenPending("shotpopup"));
    EXPECT_EQ(list->GetItemCount(), 2u);
}

// Ghost is valid through its child and fails only for want of its file; 'invalid' has a panel but
// no address. Unknown and empty names open nothing either.
TEST_F(UIGameLinkTest, MissingPopupFilesAndInvalidEntriesAreReportedAndNothingOpens) {
    UseLinks("GameLinks = {\n"
             "  { Name = 'ghost', UIFile = 'ghost_popup' },\n"
             "  { Name = 'child', Parent = 'ghost', Win32Url = 'https://example.com/c' },\n"
             "  { Name = 'invalid', ParentUI = 'menu' },\n"
             "}\n");
    testsupport::LogCapture log;
    m_link->LoadPanels();
    EXPECT_TRUE(log.Contains("ui/ghost_popup.ui file for ghost entry doesn't exist and will be ignored!")) << log.Text();
    m_link->OpenByName("invalid");
    EXPECT_TRUE(log.Contains("Attempt to show an invalid entry!"));
    m_link->OpenByName("nothing");
    m_link->OpenByName("");
    EXPECT_TRUE(m_link->GetOpenEntries().empty());
    EXPECT_TRUE(m_window.opened.empty());
}

// With a trailer popup (this game sets none) an entry with a trailer plays it there first;
// the popup's link button then opens the entry's address.
TEST_F(UIGameLinkTest, ATrailerPopupPlaysTheEntryAndItsLinkButtonOpensTheAddress) {
    WritePanel("trailerpop", "trailerpop",
               "{ Type = 'stream', Name = 'trailer', Pos = { 0.2, 0.2 }, Size = { 0.6, 0.4 } },"
               "{ Name = 'link_btn', Pos = { 0.4, 0.7 }, Size = { 0.2, 0.1 } },");
    UseLinks(kLinks);
    gameflow::UIPopup* popup = Popups().CreatePopup("ui/trailerpop.ui", "");
    ASSERT_NE(popup, nullptr);
    // From here on OpenEntry puts the clips of an entry with a Trailer into this popup's stream
    // and starts the popup, where the list test's orchard went straight to the browser.
    m_link->SetTrailerPopup(popup);
    m_link->OpenEntry(Entry("orchard"));
    EXPECT_TRUE(m_window.opened.empty()) << "the trailer first";
    EXPECT_TRUE(Popups().IsOpenPending("trailerpop"));
    auto* stream = dynamic_cast<ui::UIStreamWidget*>(popup->GetWidget("trailer"));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetStreams(), (std::vector<std::string>{"orchard_a", "orchard_b"}));
    Frame();
    ClickWidget(popup->GetWidget("link_btn"));
    EXPECT_EQ(m_window.opened, (std::vector<std::string>{"https://example.com/orchard"}));
    EXPECT_TRUE(Popups().IsClosePending("trailerpop"));
}

// ---- Music ----

class UIGameLinkMusicTest : public UIGameLinkTest {
protected:
    // Starts each test with music that is really playing, as stopping and resuming prove nothing
    // otherwise. The audio device is process-wide, so TearDown puts back the volume changed here.
    void SetUp() override {
        UIGameLinkTest::SetUp();
        WriteFile("sounds/menu.wav", testsupport::QuietWav(4.0f));
        audio::Audio& device = audio::Audio::Instance();
        device.Init("", false);
        // Kept for TearDown before the volume is changed.
        m_volume = static_cast<int32_t>(device.GetMusicVolume());
        device.SetMusicVolume(100);
        ASSERT_TRUE(Music().Load(new testsupport::ListedAudioData({.musicSets = {"menu"}}), true, false));
        Music().SetMusic("menu", true);
        ASSERT_TRUE(Music().IsMusicPlaying());
    }
    void TearDown() override {
        // The manager lets go of its music while the device it plays through still exists; the
        // volume is restored before the device is freed for the same reason.
        Music().Unload();
        audio::Audio& device = audio::Audio::Instance();
        device.SetMusicVolume(m_volume);
        device.Free();
        UIGameLinkTest::TearDown();
    }
    static audio::AudioManager& Music() { return audio::AudioManager::Instance(); }
    // ClosePopup only asks for the closing and a frame carries it out, so the checks that follow
    // see the open entries and the music as they are afterwards.
    void Close(const std::string& popup) {
        Popups().ClosePopup(popup);
        Frame();
    }

private:
    int32_t m_volume = 70;
};

// The open entries form a stack: more_games, then single on top. Closing single takes the top off,
// and the music comes back only when the last entry goes. Resuming at any closing would fail at
// the step from two entries to one.
TEST_F(UIGameLinkMusicTest, TheMusicStopsForAPopupEntryAndResumesWhenTheLastPopupCloses) {
    UseLinks(kLinks);
    m_link->LoadPanels();
    m_link->OpenByName("more_games");
    Frame();
    EXPECT_TRUE(m_link->IsMusicStopped());
    EXPECT_FALSE(Music().IsMusicPlaying());
    m_link->OpenByName("single");
    Frame();
    EXPECT_EQ(m_link->GetOpenEntries().size(), 2u);
    // A popup that is not the top entry's leaves the stack as it is.
    Popups().StartPopup("shotpopup");
    Frame();
    Close("shotpopup");
    EXPECT_EQ(m_link->GetOpenEntries().size(), 2u);
    Close("single");
    EXPECT_EQ(m_link->GetOpenEntries(), (std::vector<GameLinkInfo*>{Entry("more_games")}));
    EXPECT_FALSE(Music().IsMusicPlaying()) << "a popup is still up";
    Close("moregames");
    EXPECT_TRUE(m_link->GetOpenEntries().empty());
    EXPECT_FALSE(m_link->IsMusicStopped());
    EXPECT_TRUE(Music().IsMusicPlaying());
}

// An entry that only opens the browser pushes no popup, which could bring the music back:
// the music plays on.
TEST_F(UIGameLinkMusicTest, AnEntryOpenedInTheBrowserLeavesTheMusicPlaying) {
    UseLinks(kLinks);
    // Without trailers in the table, the music playing on could have that as its cause. With them,
    // and with a clip on 'tile' itself, the reason left is that no popup opened.
    ASSERT_TRUE(m_links->HasTrailers());
    m_link->OpenByName("tile");
    EXPECT_EQ(m_window.opened, (std::vector<std::string>{"https://example.com/tile"}));
    EXPECT_FALSE(m_link->IsMusicStopped());
    EXPECT_TRUE(Music().IsMusicPlaying());
}

}  // namespace
