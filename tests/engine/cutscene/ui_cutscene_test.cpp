// UI cutscenes on the offscreen device (64 x 64 logical screen): a fixture panel's widgets
// are drawn into atlas cells and back onto the screen by the elements, the tracks drive
// position, colour and sounds (on the real audio device), snapped widgets shift their
// elements, and the entry survives a missing panel, a reused one and missing render targets.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/script/write_lua.h"
#include "engine/cutscene/entries/entry_cache.h"
#include "engine/cutscene/ui/ui_cutscene.h"
#include "engine/graphics/atlas/atlas_cache.h"
#include "engine/graphics/targets/image_cache.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/support/audio/quiet_wav.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/engine/cutscene/ui_cutscene_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using cutscene::UICutscene;
using cutscene::UICutsceneElement;
using cutscene::VFXEntryCache;
using uicutscenetest::UICutsceneGl;
using uicutscenetest::Vec2Track;

// Plays UI cutscenes written as small Lua files and checks them through their elements, the atlas
// pages and the drawn screen. An entry is taken from the cache, which loads its file and binds the
// elements to the widgets of a panel. A tick then draws the widgets into the atlas, and rendering
// draws those pictures at the positions the tracks give. The tick has to come before the drawing,
// even with no time passing, or the pictures are not there yet. Entries taken from the cache are
// released at the end, which also returns their pictures to the atlas.
TEST_F(UICutsceneGl, WidgetsArePackedIntoAtlasCellsAndDrawnBackWithTheirPixels) {
    WriteCutscene("cells", "{ Name = 'R', Widget = 'Red' }, { Name = 'B', Widget = 'Blue' },"
                           "{ Name = 'BC', Widget = 'Blue', WithChildren = 1 }");
    UICutscene* entry = Take("cells");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetEntryType(), "UIAnim");
    EXPECT_TRUE(entry->IsPaused());
    ui::UIWidget* panel = entry->GetHolder()->GetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsVisible()) << "the cutscene alone shows a panel it loaded";
    entry->Tick(0.0f, false);  // draws the atlas

    // Each picture's texture rectangle is its cell without the 3 pixels of padding.
    const UICutsceneElement& red = *entry->FindElement("r");
    // The element is named R in the file and is found as r, so the lookup ignores case.
    ASSERT_NE(red.GetImage(), nullptr);
    ASSERT_NE(red.GetImage()->GetPage(), nullptr);
    const cutscene::UIWidgetImage& image = *red.GetImage();
    EXPECT_EQ(image.GetWidth(), 16 + 3);
    // The corners are pixel positions divided by the page size of 2048. The lower corner uses the
    // 16 pixels of the widget and not the padded 19, so the padding is not drawn.
    EXPECT_FLOAT_EQ(image.GetUV0().x, static_cast<float>(image.GetX()) / 2048.0f);
    EXPECT_FLOAT_EQ(image.GetUV1().y, static_cast<float>(image.GetY() + 16) / 2048.0f);
    // Elements of one widget share its picture; the last to bind (with children) decides
    // that the child is in it, and the picture spans the child.
    const cutscene::UIWidgetImage& blue = *entry->FindElement("BC")->GetImage();
    EXPECT_EQ(entry->FindElement("B")->GetImage(), &blue);
    // The blue widget spans 8 pixels and its child adds the 4 to the right of it, which gives 12
    // plus the padding.
    EXPECT_EQ(blue.GetWidth(), 12 + 3);

    graphics::ImageCache& page = *image.GetPage()->GetTarget();
    std::unique_ptr<uint32_t[]> cells = page.ReadPixels();
    ASSERT_NE(cells, nullptr);
    // Takes a point relative to the picture's corner and turns it into an index into the page,
    // whose rows are as long as the page is wide. The pixel array is captured by reference, so
    // this reads whatever was read back last.
    const auto cell = [&](const cutscene::UIWidgetImage& img, int32_t dx, int32_t dy) {
        return cells[static_cast<size_t>(img.GetY() + dy) * page.GetWidth() + static_cast<size_t>(img.GetX() + dx)];
    };
    EXPECT_EQ(cell(image, 0, 0), dx9test::kRed);
    // Offset 15 is the last pixel of the 16 pixel widget, so the two checks cover opposite
    // corners.
    EXPECT_EQ(cell(image, 15, 15), dx9test::kRed);
    EXPECT_EQ(cell(blue, 4, 2), dx9test::kBlue);
    // The child starts 8 pixels to the right of its parent and is 4 by 4, so offset (9, 2) lies
    // inside it.
    EXPECT_EQ(cell(blue, 9, 2), dx9test::kGreen) << "the child is in the picture with children";
    // Drawing moved the widgets for the moment only, children shown again.
    EXPECT_FLOAT_EQ(panel->FindChild("Red")->GetPos().x, 0.125f);
    EXPECT_TRUE(panel->FindChild("Dot")->IsVisible());

    // Without keys each element sits on its widget: drawn back, the same pixels.
    const std::vector<uint32_t> screen = DrawEntry(*entry);
    // Red covers 8 to 23 on both axes, so 9 and 22 lie just inside and 26 beyond it. The panel
    // itself is hidden, so these pixels come from the elements.
    EXPECT_EQ(Rgb(screen, 9, 9), 0xFF0000u);
    EXPECT_EQ(Rgb(screen, 22, 22), 0xFF0000u);
    EXPECT_EQ(Rgb(screen, 33, 33), 0x0000FFu);
    EXPECT_EQ(Rgb(screen, 41, 33), 0x00FF00u);
    EXPECT_EQ(Rgb(screen, 4, 4), 0u);
    EXPECT_EQ(Rgb(screen, 26, 26), 0u);

    // Without children again: the picture shrinks to the widget and leaves the child out.
    entry->FindElement("BC")->SetWithChildren(false);
    // The changed setting takes effect in the atlas with this tick; the picture is fetched again
    // afterwards because its size and cell may differ.
    entry->Tick(0.0f, false);
    const cutscene::UIWidgetImage& alone = *entry->FindElement("BC")->GetImage();
    EXPECT_EQ(alone.GetWidth(), 8 + 3);
    graphics::ImageCache& again = *alone.GetPage()->GetTarget();
    // Replaces the array read before, which frees the old pixels. The page was drawn again, so the
    // earlier copy would still show the child.
    cells = again.ReadPixels();
    const auto at = [&](int32_t dx, int32_t dy) {
        return cells[static_cast<size_t>(alone.GetY() + dy) * again.GetWidth() + static_cast<size_t>(alone.GetX() + dx)];
    };
    EXPECT_EQ(at(4, 2), dx9test::kBlue);
    // Offset 9 is past the 8 pixels of the widget and falls into the padding, which has to be
    // empty now that the child is left out.
    EXPECT_EQ(at(9, 2), 0u);

    // A hidden widget leaves its cell empty once the atlas is drawn again.
    panel->FindChild("Red")->SetVisible(false);
    // Hiding the widget alone is not what redraws the atlas: Refresh asks for it and the tick
    // after it does the drawing.
    entry->Refresh();
    entry->Tick(0.0f, false);
    const cutscene::UIWidgetImage& hidden = *entry->FindElement("R")->GetImage();
    cells = hidden.GetPage()->GetTarget()->ReadPixels();
    EXPECT_EQ(cells[static_cast<size_t>(hidden.GetY() + 4) * hidden.GetPage()->GetTarget()->GetWidth() +
                    static_cast<size_t>(hidden.GetX() + 4)],
              0u);
    VFXEntryCache::ReleaseEntry(entry);
}

// Position keys give the centre of the quad, as fractions of the screen. The second element has a
// single rotation key and no position, so it stays on its widget.
TEST_F(UICutsceneGl, KeysMoveTintTurnAndBlendTheQuad) {
    WriteCutscene("keys", "{ Name = 'R', Widget = 'Red', Timeline = { " +
                              Vec2Track("Pos", "{ Frame = 0, Value = { 0.25, 0.25 } }, { Frame = 30, Value = { 0.75, 0.5 } }") +
                              ", { Name = 'Color', Type = 3, Values = { { Frame = 0, Value = { 1, 0, 0, 0.5 } } } } } },"
                              "{ Name = 'Turned', Widget = 'Blue', Additive = 1, Timeline = {"
                              "  { Name = 'Rotation', Type = 0, Values = { { Frame = 0, Value = 90 } } } } }");
    UICutscene* entry = Take("keys");
    ASSERT_NE(entry, nullptr);
    UICutsceneElement& red = *entry->FindElement("R");
    // The tracks are applied at frame 0 on loading, before a tick. The colour is packed with alpha
    // on top, and 0.5 of 255 is cut to 127, or 0x7F.
    EXPECT_EQ(red.GetColour(), 0x7FFF0000u);
    // The length follows the latest key among the tracks, here the one on frame 30.
    EXPECT_EQ(entry->GetFrameCount(), 30);

    entry->SetTime(1.0f);  // frame 29 of 30 keys: near the end of the move
    EXPECT_EQ(red.GetCurrentFrame(), 29);
    // At frame 29 of 30 the move from 0.25 to 0.5 has reached about 0.49, which the tolerance of
    // 0.02 allows for.
    EXPECT_NEAR(red.GetPosition().y, 0.5f, 0.02f);
    entry->SetTime(2.0f);  // just under 60 frames
    // Time moves the frame of both elements, including the one whose last key is on frame 0.
    // Frames run on past the last key while the values hold.
    for (const auto& element : entry->GetElements()) EXPECT_EQ(element->GetCurrentFrame(), 59);
    EXPECT_FLOAT_EQ(red.GetPosition().x, 0.75f);

    // Drawn: half-transparent red over black at its keyed centre (48, 32), 16 pixels wide.
    entry->Tick(0.0f, false);
    const UICutsceneElement& turned = *entry->FindElement("Turned");
    EXPECT_FLOAT_EQ(turned.GetRotation(), 90.0f);
    EXPECT_TRUE(turned.IsAdditive());
    const std::vector<uint32_t> screen = DrawEntry(*entry);
    const uint32_t half = Rgb(screen, 48, 32);
    // Red at half alpha over black gives about half of full red; the margin of 2 leaves room for
    // rounding in the blend.
    EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 0x7F, 2);
    EXPECT_EQ(half & 0xFFFFu, 0u);
    // The red quad covers 40 to 55 across and 24 to 39 down, so this point lies outside it.
    EXPECT_EQ(Rgb(screen, 36, 20), 0u);
    // A square turned by 90 degrees about its centre covers the same pixels, and adding blue to
    // black leaves blue.
    EXPECT_EQ(Rgb(screen, 35, 35), 0x0000FFu) << "the turned square keeps its place";
    VFXEntryCache::ReleaseEntry(entry);
}

// Calls ApplyFrame directly instead of ticking, so each frame is visited exactly once and no clock
// decides whether frame 12 is reached.
TEST_F(UICutsceneGl, ASoundKeyPlaysOnceOnItsFrame) {
    WriteFile("sounds/ding.wav", testsupport::QuietWav(2.0f));
    audio::Audio& device = audio::Audio::Instance();
    device.Init("", false);
    // The volume is shared by the whole process, so it is kept here and put back at the end.
    const auto volume = static_cast<int32_t>(device.GetSoundVolume());
    device.SetSoundVolume(100);
    // A missing widget still plays its sounds.
    WriteCutscene("ding", "{ Name = 'S', Widget = 'Nowhere', Timeline = {"
                          "  { Name = 'Sound', Type = 6, Values = { { Frame = 12, Value = 'sounds/ding.wav' } } } } }");
    UICutscene* entry = Take("ding");
    ASSERT_NE(entry, nullptr);
    UICutsceneElement& element = *entry->FindElement("S");
    EXPECT_EQ(element.GetImage(), nullptr);
    for (int32_t frame = 0; frame < 12; ++frame) element.ApplyFrame(frame);
    // Channel 0 means that nothing has been played yet; frames 0 to 11 lie before the key.
    EXPECT_EQ(element.GetLastSoundChannel(), 0u);
    element.ApplyFrame(12);
    const uint32_t channel = element.GetLastSoundChannel();
    ASSERT_NE(channel, 0u);
    EXPECT_TRUE(device.IsChannelActive(channel));
    // Stopped by hand so that a second start would be noticed: it would change the channel or make
    // this one active again.
    device.StopChannel(channel);
    for (int32_t frame = 13; frame < 20; ++frame) element.ApplyFrame(frame);
    EXPECT_EQ(element.GetLastSoundChannel(), channel) << "later frames play nothing";
    EXPECT_FALSE(device.IsChannelActive(channel));
    VFXEntryCache::ReleaseEntry(entry);
    // Put back before the device is freed, while it is still set up.
    device.SetSoundVolume(volume);
    device.Free();
}

TEST_F(UICutsceneGl, ASnappedOrMovableWidgetShiftsItsElementOthersKeepTheirKeys) {
    const std::string pos = Vec2Track("Pos", "{ Frame = 0, Value = { 0.5, 0.5 } }");
    WriteCutscene("snap", "{ Name = 'Side', Widget = 'Side', Timeline = { " + pos + " } },"
                          "{ Name = 'Still', Widget = 'Red', Timeline = { " + pos + " } },"
                          "{ Name = 'Mover', Widget = 'Red', Movable = 1, Timeline = { " + pos + " } },"
                          "{ Name = 'Free', Widget = 'Blue' }, { Name = 'Lost', Widget = 'Nowhere', Timeline = { " + pos + " } }");
    UICutscene* entry = Take("snap");
    ASSERT_NE(entry, nullptr);
    ui::UIWidget* side = entry->GetHolder()->GetPanel()->FindChild("Side");
    // The shift is the distance between where snapping puts the widget and where its layout asks
    // for it. With a width of 0.125 at the right edge that is 0.875 against 0, hence the check for
    // more than 0.5.
    const math::Vec2 shift = side->GetPos() - side->GetLayoutPos(true);
    ASSERT_GT(shift.x, 0.5f) << "the fixture's snapped widget stands at the right edge";

    const UICutsceneElement& snapped = *entry->FindElement("Side");
    EXPECT_FLOAT_EQ(snapped.GetOffset().x, shift.x);
    // The shift is added to the keyed position, so the keys can be written as if the widget stood
    // at its layout place: 0.5 becomes 1.375 here.
    EXPECT_FLOAT_EQ(snapped.GetPosition().x, 0.5f + shift.x);
    EXPECT_FLOAT_EQ(entry->FindElement("Still")->GetOffset().x, 0.0f);
    EXPECT_FLOAT_EQ(entry->FindElement("Still")->GetPosition().x, 0.5f);
    // Without keys: the widget's centre.
    EXPECT_FLOAT_EQ(entry->FindElement("Free")->GetPosition().x, 0.5625f);

    // A movable element follows its widget once the layout is updated; the one that is not
    // movable nor snapped is updated too, the missing widget's element is skipped.
    ui::UIWidget* redWidget = entry->GetHolder()->GetPanel()->FindChild("Red");
    redWidget->SetPos(redWidget->GetOffsetFromParent() + math::Vec2(0.125f, 0.0f));
    entry->UpdateLayout({0.0f, 0.0f}, 1.0f);
    // Moving the widget by 0.125 carries the keyed 0.5 to 0.625. The key itself is not changed.
    EXPECT_NEAR(entry->FindElement("Mover")->GetPosition().x, 0.625f, 1e-6f);
    const UICutsceneElement& lost = *entry->FindElement("Lost");
    // Without a widget there is nothing to take a shift from, so the keyed position stands as
    // written.
    EXPECT_FLOAT_EQ(lost.GetPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(lost.GetOffset().x, 0.0f);
    entry->Tick(0.0f, false);
    // The corner lies outside the places of the elements: those on the red and blue widgets are
    // around the middle, and the snapped one is centred beyond the right edge.
    EXPECT_EQ(Rgb(DrawEntry(*entry), 2, 2), 0u);
    VFXEntryCache::ReleaseEntry(entry);
}

TEST_F(UICutsceneGl, APanelAlreadyLoadedIsUsedAndNotLoadedAgain) {
    ui::UIWidget* loaded = ui::UIManager::GetInstance().AddPanelEx("ui/fixture.ui");
    ASSERT_NE(loaded, nullptr);
    loaded->SetVisible(true);
    // Counted before the cutscene loads, so that a second copy of the panel would show up as a
    // higher number.
    const size_t panels = ui::UIManager::GetInstance().GetPanels().size();
    WriteCutscene("reuse", "{ Name = 'R', Widget = 'Red' }");
    UICutscene* entry = Take("reuse");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetHolder()->GetPanel(), loaded);
    EXPECT_EQ(ui::UIManager::GetInstance().GetPanels().size(), panels);

    // Given back and handed out again, the widget is bound anew; the pictures are shared by
    // name through the atlas and go with the last element that holds them.
    VFXEntryCache::ReleaseEntry(entry);
    // The element held the sole reference to the picture, so releasing the entry empties the atlas
    // although the entry itself waits in the cache.
    EXPECT_EQ(graphics::AtlasCache::Instance().GetEntryCount(), 0u);
    UICutscene* again = Take("reuse");
    // The same object comes back for the same name, so state left from the first use would still
    // be in it; the checks below show that the picture was bound again.
    EXPECT_EQ(again, entry);
    EXPECT_NE(again->FindElement("R")->GetImage(), nullptr);
    // The picture is registered when the widget is bound; no tick has run at this point.
    EXPECT_EQ(graphics::AtlasCache::Instance().GetEntryCount(), 1u);
    VFXEntryCache::ReleaseEntry(again);
}

// Covers two ways in: through the cache, which refuses the kind altogether, and through a direct
// load, which runs but keeps no elements and creates no holder.
TEST_F(UICutsceneGl, WithoutRenderTargetsTheKindIsRefused) {
    WriteCutscene("off", "{ Name = 'R', Widget = 'Red' }");
    Renderer().SetRenderTargetsDisabled(true);
    EXPECT_EQ(Take("off"), nullptr) << "the cache hands none out";
    // Both start at -1, so the sum can be 0 only if GetCounts has written them.
    int32_t released = -1, inUse = -1;
    VFXEntryCache::GetCounts(released, inUse);
    EXPECT_EQ(released + inUse, 0) << "and keeps nothing";
    // Loaded directly, the file's elements are refused with the reason.
    testsupport::LogCapture log;
    // Lives on the stack and bypasses the cache, so it needs no release and does not show up in
    // the counts.
    UICutscene direct;
    direct.Load("cutscenes/off.lua");
    EXPECT_TRUE(log.Contains("This device doesn't support render-targets. UIAnim disabled"));
    EXPECT_TRUE(direct.GetElements().empty());
    EXPECT_EQ(direct.GetHolder(), nullptr);
    // Switched back before the next load, so that the message checked there comes from the missing
    // table and not from the device.
    Renderer().SetRenderTargetsDisabled(false);

    WriteFile("cutscenes/empty.lua", "Other = {}");
    direct.Load("cutscenes/empty.lua");
    EXPECT_TRUE(log.Contains("No UICutscene table found"));
}

TEST_F(UICutsceneGl, AnEntryWithoutAPanelOrAfterReleasingResourcesTicksSafely) {
    // The last argument is the panel file. Left empty, the settings name no panel, so no holder is
    // made and the widget name has nothing to bind to.
    WriteCutscene("bare", "{ Name = 'R', Widget = 'Red', Timeline = { " +
                              Vec2Track("Pos", "{ Frame = 10, Value = { 0.5, 0.5 } }") + " } }", "");
    UICutscene* entry = Take("bare");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetHolder(), nullptr);
    EXPECT_EQ(entry->FindElement("R")->GetImage(), nullptr);
    // Entries come from the cache paused, and the ticks below are meant to advance the time.
    entry->SetPaused(false);
    for (int i = 0; i < 5; ++i) entry->Tick(0.1f, false);
    entry->Refresh();
    entry->ResetState();
    // Five ticks of 0.1 seconds make half a second, which at 30 frames a second reads as frame 14,
    // just under 15. Neither Refresh nor ResetState has taken the element back to frame 0.
    EXPECT_EQ(entry->FindElement("R")->GetCurrentFrame(), 14);
    VFXEntryCache::ReleaseEntry(entry);

    WriteCutscene("full", "{ Name = 'R', Widget = 'Red' }");
    UICutscene* full = Take("full");
    ASSERT_NE(full, nullptr);
    // Drops the panel holder and the pictures while the elements stay, so the calls below run on
    // elements whose widgets are gone.
    full->ReleaseResources();
    EXPECT_EQ(full->GetHolder(), nullptr);
    full->Tick(0.1f, true);
    full->Refresh();
    full->ResetState();
    // Neither the tick nor Refresh or ResetState binds the widget again after the release.
    EXPECT_EQ(full->FindElement("R")->GetImage(), nullptr);
    VFXEntryCache::ReleaseEntry(full);
}

TEST_F(UICutsceneGl, LoadingOverBoundElementsGivesTheirPicturesBackToTheAtlas) {
    WriteCutscene("bound", "{ Name = 'R', Widget = 'Red' }, { Name = 'B', Widget = 'Blue' }");
    // The dot is a child of the blue widget, so its element is bound to a widget further down the
    // panel's tree.
    WriteCutscene("other", "{ Name = 'D', Widget = 'Dot' }");
    graphics::AtlasCache& atlas = graphics::AtlasCache::Instance();
    // The later counts are compared with this one, so the test does not depend on an empty atlas.
    const size_t before = atlas.GetEntryCount();
    UICutscene* entry = Take("bound");
    ASSERT_NE(entry, nullptr);
    entry->Tick(0.0f, false);
    EXPECT_EQ(atlas.GetEntryCount(), before + 2);

    // Loads a different file into the same entry while its elements still hold their pictures. The
    // two old ones have to go and one new one comes in, which leaves a single picture more than
    // before.
    ASSERT_TRUE(entry->Load("cutscenes/other.lua"));
    entry->Tick(0.0f, false);
    EXPECT_EQ(atlas.GetEntryCount(), before + 1) << "the pictures of the elements loaded over stay in the atlas";
    // Clearing gives the picture back right away, before the entry returns to the cache.
    entry->Clear();
    EXPECT_EQ(atlas.GetEntryCount(), before);
    VFXEntryCache::ReleaseEntry(entry);
}

// The file has no timelines, so the keys found after saving come from the save itself, which
// writes where the widget stands now.
TEST_F(UICutsceneGl, SavingKeysTheCurrentGeometryAtFrameZeroAndLoadsBack) {
    WriteCutscene("save", "{ Name = 'R', Widget = 'Red', Movable = 1 }, { Name = 'S', Widget = 'Nowhere' }");
    UICutscene* entry = Take("save");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->Save("cutscenes/saved.lua"));
    UICutsceneElement& red = *entry->FindElement("R");
    math::Vec2 pos, size;
    EXPECT_TRUE(red.GetTimeline().GetVec2("Pos", 0, pos)) << "the key stays after saving";
    // The position is the widget's centre: 0.125 plus half of its width of 0.25.
    EXPECT_FLOAT_EQ(pos.x, 0.25f);

    // The saved file lies in the folder the cache loads from, so it can be taken by its bare name.
    // The first entry is still in use, and both are bound to the same panel file.
    UICutscene* back = Take("saved");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetHolder()->GetPanelFile(), "ui/fixture.ui");
    // The element whose widget does not exist is saved as well, so a round trip does not lose it.
    ASSERT_EQ(back->GetElements().size(), 2u);
    const UICutsceneElement& loaded = *back->FindElement("R");
    EXPECT_TRUE(loaded.IsMovable());
    EXPECT_EQ(loaded.GetWidgetName(), "Red");
    EXPECT_TRUE(loaded.GetTimeline().GetVec2("Size", 0, size));
    // The size key holds the full width of the widget, unlike the position key, which holds its
    // centre.
    EXPECT_FLOAT_EQ(size.x, 0.25f);
    EXPECT_FLOAT_EQ(loaded.GetPosition().y, 0.25f);
    EXPECT_EQ(UICutscene::GetLastNativeSize().x, 64.0f);
    VFXEntryCache::ReleaseEntry(back);
    VFXEntryCache::ReleaseEntry(entry);
}

}  // namespace
