// The video scene's editor on the running application (offscreen window, developer mode on):
// a host object forwards the window's keys and mouse to a video scene as a cutscene player
// would, F1 toggles the scene's editor (with its key-frame strip). The tests create, key,
// colour and clone objects with scripted keys and clicks, import room files through the open
// dialog and save the scene through the save dialog (a stand-in dialog program on PATH).

#include "engine/editor/video_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/cutscene/video/vid_keyframe.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video.h"
#include "engine/cutscene/video/video_vis.h"
#include "engine/editor/text_select.h"
#include "engine/editor/video_editor_brushes.h"
#include "engine/graphics/window/window_input.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/engine/editor/editor_test_support.h"
#include "tests/support/fake_zenity.h"
#include "tests/support/log_capture.h"

namespace videoeditortest {

using cutscene::Video;
using cutscene::VideoEditor;
using cutscene::VidObjBase;
using cutscene::VidSetKeyframeBrush;

constexpr float kFrame = 1.0f / 60.0f;
constexpr uint32_t kF1 = 112;
constexpr uint32_t kF8 = VideoEditor::kKeyF8;
constexpr uint32_t kCreateKey = VideoEditor::kKeyCreateBrush;
// Steps the scene one frame forward; its counterpart 0x25, used further down, steps back.
constexpr uint32_t kKeyRight = 0x27;
// Free of the editor's panels: the strip lies along the bottom, the object panel on the right.
const math::Vec2 kFreeSpot{0.3f, 0.4f};

using VideoHost = editortest::EntryHost<Video>;

// Holds one video scene in a host, with the editor already attached when a test body starts. Keys
// and clicks go in through the window, and the results are read from the scene's objects, their
// key frames and the editor's brush.
class VideoEditorTest : public editortest::EditorAppTest {
protected:
    // The data files must be in place before the application starts, and the creator installed
    // before F1, which asks for an editor. The closing ASSERT skips the test body when no editor
    // came up, so the tests may use Editor() at once.
    void SetUp() override {
        EditorAppTest::SetUp();
        for (const char* file : {"framework", "effects/sprites.lua", "vfx/snow_soft.png", "vfx/snow_flake.png",
                                 "vfx/snow_crystal.png", "rooms/shop_front.lua", "sounds/bell.ogg"})
            CopyEditorData(file);
        ASSERT_NO_FATAL_FAILURE(StartApp());
        ui::SpriteSet::GetInstance().AddSet("effects/sprites.lua", false);
        VideoEditor::Install();
        m_host = std::make_unique<VideoHost>();
        Frame();
        Tap(kF1);
        ASSERT_NE(Editor(), nullptr);
    }
    // The host, with the scene and its editor, goes while the application still runs. The creator
    // and the sprite registry are shared between tests and are emptied after it.
    void TearDown() override {
        m_host.reset();
        Video::SetEditorCreator(nullptr);
        ui::SpriteSet::GetInstance().Clear();
        EditorAppTest::TearDown();
    }

    // Input comes before the Tick, so the scene acts on a key in the frame that brings it.
    void Frame() override {
        AdvanceInput();
        m_host->entry.Tick(kFrame, false);
        m_host->entry.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    }

    Video& Scene() { return m_host->entry; }
    // Null when the scene has no editor, as after a second F1.
    VideoEditor* Editor() {
        auto* link = dynamic_cast<cutscene::VideoEditorLink*>(Scene().GetEditor());
        return link ? &link->GetEditor() : nullptr;
    }
    // Gives null when the active brush is of another kind, which lets a test check both that a
    // brush is there and which one it is.
    template <typename Brush>
    Brush* BrushAs() {
        return Editor() ? dynamic_cast<Brush*>(Editor()->GetBrush()) : nullptr;
    }
    editor::TextSelect* Picker() {
        return Editor() ? dynamic_cast<editor::TextSelect*>(Editor()->GetPicker()) : nullptr;
    }
    // The picker's row showing the text, clicked.
    void Choose(const std::string& text) {
        // Looks through the rows as they stand, without scrolling, so the text has to be among
        // those shown. The ASSERT and FAIL leave this helper alone, not the calling test.
        editor::TextSelect* picker = Picker();
        ASSERT_NE(picker, nullptr);
        for (int i = 1; i <= editor::TextSelect::kRows; ++i) {
            ui::UIWidget* row = picker->GetPanel()->FindChildF("Entry%i", i);
            if (row && row->GetText() == text) {
                row->FireEvent(ui::kEventLmbRelease);
                // Two frames let the choice take effect and the next brush take over; CreateAt
                // reads that brush right afterwards.
                Frame();
                Frame();
                return;
            }
        }
        FAIL() << "the picker has no row " << text;
    }
    // The name is compared exactly, case included, and the first match wins; null if there is
    // none.
    VidObjBase* Find(const std::string& name) {
        for (VidObjBase* object : Scene().GetObjects())
            if (object->GetName() == name) return object;
        return nullptr;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (VidObjBase* object : Scene().GetObjects()) names.push_back(object->GetName());
        return names;
    }
    // Key 1, the kind chosen in the picker, at the point.
    VidObjBase* CreateAt(const math::Vec2& point, const std::string& kind = "sprite") {
        // The mouse goes first, because the new object appears at the cursor. The object is
        // returned as the target of the keyframe brush that follows the creation, so null means
        // that this brush did not come.
        MoveTo(point);
        Tap(kCreateKey);
        Choose(kind);
        VidSetKeyframeBrush* brush = BrushAs<VidSetKeyframeBrush>();
        return brush ? brush->GetTarget() : nullptr;
    }
    // F8 with the dialog answering the file.
    void Import(testsupport::FakeZenity& zenity, const std::string& path) {
        zenity.Answer(path + "\n");
        Tap(kF8);
    }
    // A room file of the test's own in the data folder; its full path.
    std::string WriteRoom(const std::string& name, const std::string& text) {
        const std::string path = Data().Path() + "/" + name;
        // The unnamed stream is closed at the end of this statement, so the whole text is on disk
        // when the path is returned.
        std::ofstream(path) << text;
        return path;
    }
    // Positions come in the order the keys are held, the same as in KeyFrames, so the two lists
    // can be read side by side.
    static std::vector<math::Vec2> KeyPositions(const VidObjBase& object) {
        std::vector<math::Vec2> positions;
        for (const auto& key : object.GetKeyframes().GetKeys()) positions.push_back(key->position);
        return positions;
    }
    static void ExpectNear(const std::vector<math::Vec2>& actual, const std::vector<math::Vec2>& expected) {
        // The sizes must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << "key " << i;
            EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << "key " << i;
        }
    }
    // The colour of the object's key on the frame (-1 components without one).
    static math::Vec4 KeyColour(const VidObjBase& object, int32_t frame) {
        for (const auto& key : object.GetKeyframes().GetKeys())
            if (key->frame == frame) return key->color;
        // Colour parts run from 0 to 1, so -1 fails a comparison clearly where black could be
        // taken for a real key.
        return math::Vec4(-1.0f, -1.0f, -1.0f, -1.0f);
    }
    static std::vector<int32_t> KeyFrames(const VidObjBase& object) {
        std::vector<int32_t> frames;
        for (const auto& key : object.GetKeyframes().GetKeys()) frames.push_back(key->frame);
        return frames;
    }
    // Ctrl held while the mouse goes to the point: the keyframe brush's object follows.
    void DragWithCtrl(const math::Vec2& point) {
        // Ctrl goes down a frame before the move and up after it, so the whole way of the mouse
        // counts as dragging and later moves do not.
        Window().OnKeyDown(editor::EditorMain::kKeyCtrl);
        Frame();
        MoveTo(point);
        Window().OnKeyUp(editor::EditorMain::kKeyCtrl);
        Frame();
    }

    std::unique_ptr<VideoHost> m_host;
};

TEST_F(VideoEditorTest, SceneBuiltWithEveryBrushAndARoomSavesThroughTheDialogAndLoadsBackEqual) {
    testsupport::FakeZenity zenity;
    EXPECT_EQ(Editor()->GetHelpText(), "");
    ASSERT_NE(Scene().GetTimeline(), nullptr);
    EXPECT_NE(Editor()->GetTimelinePanel(), nullptr);

    // A sprite made with key 1 at the mouse: the keyframe brush takes it over.
    VidObjBase* sprite = CreateAt({0.2f, 0.3f});
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetName(), "sprite_000");
    EXPECT_NEAR(sprite->GetPosition().x, 0.2f, 1e-5f);
    EXPECT_NEAR(sprite->GetPosition().y, 0.3f, 1e-5f);
    EXPECT_EQ(Scene().GetSelectedObject(), sprite);
    EXPECT_TRUE(std::filesystem::exists(m_saveFolder + "autosave/cutscene_auto_001"))
        << "the finished brush left a snapshot under the editor's name";

    // Keys on frames 0 and 3, the second one after a Ctrl move.
    Tap(VidSetKeyframeBrush::kKeyF);
    // Three steps from frame 0, so the next F makes a second key instead of changing the first.
    for (int i = 0; i < 3; ++i) Tap(kKeyRight);
    ASSERT_EQ(Scene().GetCurrentFrame(), 3);
    DragWithCtrl({0.4f, 0.35f});
    EXPECT_NEAR(sprite->GetPosition().x, 0.4f, 1e-5f);
    Tap(VidSetKeyframeBrush::kKeyF);
    EXPECT_EQ(KeyFrames(*sprite), (std::vector<int32_t>{0, 3}));

    // C: the colour picker; a press in the middle of its square colours the sprite, a click
    // on the swatch picks the colour and brings the keyframe brush back; F keys it.
    Tap(VidSetKeyframeBrush::kKeyC);
    auto* colour = BrushAs<cutscene::VidSetColorBrush>();
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->GetTarget(), sprite);
    // A part's position is its top left corner, so half the drawn size leads to its middle.
    const auto centre = [](const ui::UISprite& part) { return part.GetPosition() + part.GetDrawSize() * 0.5f; };
    Click(centre(colour->GetSprite(editor::ColorPickerBrush::kSquareMask)));
    const uint32_t picked = colour->GetArgb();
    // White is the colour a sprite starts with, so anything else shows that the press was taken.
    EXPECT_NE(picked, 0xFFFFFFFFu);
    EXPECT_EQ(sprite->GetColor(), picked);
    Click(centre(colour->GetSprite(editor::ColorPickerBrush::kSwatch)));
    Frame();
    EXPECT_EQ(sprite->GetColor(), picked) << "the snapshot after the brush keeps the colour not keyed yet";
    ASSERT_NE(BrushAs<VidSetKeyframeBrush>(), nullptr);
    EXPECT_EQ(BrushAs<VidSetKeyframeBrush>()->GetTarget(), sprite);
    // Still on frame 3, so F renews the key already there: the sprite ends with keys on 0 and 3,
    // and the new colour is on the second alone.
    Tap(VidSetKeyframeBrush::kKeyF);

    // The shop front's door and wall imported; the door takes the sprite's keys (T).
    Import(zenity, Data().Path() + "/rooms/shop_front.lua");
    EXPECT_EQ(Names(), (std::vector<std::string>{"sprite_000", "Door", "Wall"}));
    // The sprite's brush must end first, since a click on another object does not change the
    // target of an active keyframe brush.
    Tap(editor::EditorMain::kKeySpace);
    VidObjBase* door = Find("Door");
    ASSERT_NE(door, nullptr);
    Click(door->GetScreenPos());
    ASSERT_NE(BrushAs<VidSetKeyframeBrush>(), nullptr) << "a click on the door selects it";
    EXPECT_EQ(BrushAs<VidSetKeyframeBrush>()->GetTarget(), door);
    // The clone brush takes the name of the object to copy from; its target is the door just
    // selected.
    Tap(VidSetKeyframeBrush::kKeyT);
    ASSERT_NE(BrushAs<cutscene::VidCloneTimelineBrush>(), nullptr);
    Choose("sprite_000");
    EXPECT_EQ(KeyFrames(*door), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(Editor()->GetBrush(), nullptr) << "the clone brush ends without a successor";

    // Saved on the first frame, where every object stands as its keys place it.
    for (int i = 0; i < 3; ++i) Tap(0x25);
    ASSERT_EQ(Scene().GetCurrentFrame(), 0);
    const std::string file = Data().Path() + "/scene_edit.lua";
    zenity.Answer(file + "\n");
    Tap(editor::EditorMain::kKeyF9);
    ASSERT_TRUE(std::filesystem::exists(file));

    // A scene of its own without an editor, so that what it holds can come from the file alone.
    Video loaded;
    ASSERT_TRUE(loaded.Load(file));
    ASSERT_EQ(loaded.GetObjects().Count(), 3u);
    const VidObjBase& loadedSprite = *loaded.GetObjects().At(0);
    EXPECT_EQ(loadedSprite.GetName(), "sprite_000");
    EXPECT_EQ(KeyFrames(loadedSprite), (std::vector<int32_t>{0, 3}));
    ExpectNear(KeyPositions(loadedSprite), KeyPositions(*sprite));
    // The picked colour is packed as ARGB while a key holds parts from 0 to 1 with red in x and
    // green in y. Red is bits 16 to 23 over 255, so a byte of 0x80 becomes 128 / 255, about 0.502.
    const math::Vec4 keyed = KeyColour(*sprite, 3);
    EXPECT_NEAR(keyed.x, static_cast<float>((picked >> 16) & 0xFFu) / 255.0f, 1e-3f);
    EXPECT_NEAR(keyed.y, static_cast<float>((picked >> 8) & 0xFFu) / 255.0f, 1e-3f);
    EXPECT_NEAR(KeyColour(loadedSprite, 3).x, keyed.x, 1e-3f);
    EXPECT_NEAR(KeyColour(loadedSprite, 3).y, keyed.y, 1e-3f);
    EXPECT_NEAR(KeyColour(loadedSprite, 0).y, 1.0f, 1e-3f) << "the first key was set before the colour";
    // Objects keep their order through the file: the sprite, then Door and Wall as they were
    // imported.
    EXPECT_EQ(loaded.GetObjects().At(2)->GetVisual()->GetSourceName(), "wall");
    // Saving the loaded scene again must give the same text, which also catches a value the checks
    // above do not look at.
    const std::string again = Data().Path() + "/scene_again.lua";
    ASSERT_TRUE(loaded.Save(again));
    EXPECT_EQ(editortest::ReadText(again), editortest::ReadText(file));

    // Any three-digit number will do, as how many snapshots there are depends on the steps before.
    bool snapshot = false;
    for (const auto& entry : std::filesystem::directory_iterator(m_saveFolder + "autosave"))
        snapshot = snapshot || std::regex_match(entry.path().filename().string(), std::regex("cutscene_auto_\\d{3}"));
    EXPECT_TRUE(snapshot);
}

TEST_F(VideoEditorTest, RoomImportTakesSpriteLayersAtTheirCentresAndSkipsOthers) {
    testsupport::FakeZenity zenity;
    Import(zenity, Data().Path() + "/rooms/shop_front.lua");
    ASSERT_EQ(Names(), (std::vector<std::string>{"Door", "Wall"})) << "the lamp's light is no picture";
    const VidObjBase& door = *Find("Door");
    EXPECT_EQ(door.GetVisual()->GetSourceName(), "door") << "the default image of the name";
    // Half the picture, 83 by 150, is added to the layer's corner at (600, 300), and the sum is
    // divided by the room's 1366 by 768: x is 683 / 1366 = 0.5 and y is 450 / 768, about 0.586.
    EXPECT_NEAR(door.GetPosition().x, (600.0f + 83.0f) / 1366.0f, 1e-5f);
    EXPECT_NEAR(door.GetPosition().y, (300.0f + 150.0f) / 768.0f, 1e-5f);
    EXPECT_TRUE(door.IsVisible());
    const VidObjBase& wall = *Find("Wall");
    EXPECT_EQ(wall.GetVisual()->GetSourceName(), "wall") << "the image file without its extension";
    EXPECT_NEAR(wall.GetPosition().x, 0.5f, 1e-5f);
    EXPECT_EQ(zenity.Calls().size(), 1u);

    // Existing objects stay; a room without a size takes the screen's; the kinds compare
    // without case, other kinds and nameless layers are skipped.
    const math::Vec2 screen = Video::GetScreenSize();
    // Of the four layers just the first qualifies: its kind "VIDEO" is in capitals, the second is
    // of another kind, the third has no name and the fourth is no table. The object's name is the
    // part before the bracket, and a width of 0 counts as no size.
    Import(zenity, WriteRoom("bare.lua",
                             "Info = { Width = 0 }\nLayers = { { Name = 'Sign[VIDEO]', X = 100, Y = 50 }, "
                             "{ Name = 'Glow[particles:spark]' }, { X = 5 }, 'text' }"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Door", "Wall", "Sign"}));
    const VidObjBase& sign = *Find("Sign");
    EXPECT_NEAR(sign.GetPosition().x, 100.0f / screen.x, 1e-5f);
    EXPECT_NEAR(sign.GetPosition().y, 50.0f / screen.y, 1e-5f);

    // A file that does not run is logged and imports nothing; a cancelled dialog does nothing.
    testsupport::LogCapture log;
    // The table is never closed, so the script fails before there are any layers to read.
    const std::string broken = WriteRoom("broken.lua", "Layers = { { Name = 'X' ");
    Import(zenity, broken);
    zenity.Cancel();
    Tap(kF8);
    EXPECT_EQ(Scene().GetObjects().Count(), 3u);
    EXPECT_TRUE(log.Contains("\t Error importing video from room file " + broken));
}

TEST_F(VideoEditorTest, TwoSpritesInARowShareTheDefaultImageAndTakeConsecutiveNames) {
    VidObjBase* first = CreateAt({0.2f, 0.2f});
    // Ends the brush on the first sprite, so that key 1 starts a fresh creation at the next point.
    Tap(editor::EditorMain::kKeySpace);
    VidObjBase* second = CreateAt({0.5f, 0.2f});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetName(), "sprite_000");
    EXPECT_EQ(second->GetName(), "sprite_001");
    const std::string image = first->GetVisual()->GetSourceName();
    EXPECT_FALSE(image.empty());
    // Both lookups must give the same registry entry, so the default image is the one that stands
    // first.
    EXPECT_EQ(ui::SpriteSet::GetInstance().GetSprite(image), ui::SpriteSet::GetInstance().GetAt(0))
        << "the first sprite of the registry with its picture";
    EXPECT_EQ(second->GetVisual()->GetSourceName(), image);
    EXPECT_EQ(cutscene::VidCreateObjectBrush::DefaultImage("sprite"), image);

    // The picker lists the registered kinds; an unknown one changes nothing.
    Tap(kCreateKey);
    ASSERT_NE(Picker(), nullptr);
    EXPECT_EQ(Picker()->GetTitle(), "Objects");
    std::vector<std::string> kinds;
    VidObjBase::GetTypeNames(kinds);
    EXPECT_EQ(Picker()->GetEntries(), kinds);
    // Handed straight to the brush, because the picker's rows cannot offer an unknown kind. The
    // brush makes nothing and stays unfinished, so a valid kind could still follow.
    BrushAs<cutscene::VidCreateObjectBrush>()->OnPickerSelect("no_such_kind");
    EXPECT_EQ(Scene().GetObjects().Count(), 2u);
    EXPECT_FALSE(Editor()->GetBrush()->IsFinished());
}

TEST_F(VideoEditorTest, KeyframeBrushEndingOnAnObjectWithoutKeysGivesItOne) {
    testsupport::FakeZenity zenity;
    Import(zenity, Data().Path() + "/rooms/shop_front.lua");
    VidObjBase* door = Find("Door");
    // Imported objects start without keys, which is the condition this test needs.
    ASSERT_TRUE(door->GetKeyframes().GetKeys().empty());
    // Four steps make the current frame 4, so the key made at the end can be told from one placed
    // on frame 0.
    for (int i = 0; i < 4; ++i) Tap(kKeyRight);
    Click(door->GetScreenPos());
    ASSERT_NE(BrushAs<VidSetKeyframeBrush>(), nullptr);
    Tap(editor::EditorMain::kKeySpace);
    EXPECT_EQ(Editor()->GetBrush(), nullptr);
    EXPECT_EQ(KeyFrames(*door), (std::vector<int32_t>{4}));
}

TEST_F(VideoEditorTest, ClickOnAnotherObjectWhileAKeyframeBrushIsActiveKeepsTheTarget) {
    testsupport::FakeZenity zenity;
    Import(zenity, Data().Path() + "/rooms/shop_front.lua");
    VidObjBase* door = Find("Door");
    // The door is selected with no brush active; the same kind of click on the wall a moment later
    // must leave both the target and the selection.
    Click(door->GetScreenPos());
    ASSERT_NE(BrushAs<VidSetKeyframeBrush>(), nullptr);
    VidObjBase* wall = Find("Wall");
    Click(wall->GetScreenPos());
    ASSERT_NE(BrushAs<VidSetKeyframeBrush>(), nullptr);
    EXPECT_EQ(BrushAs<VidSetKeyframeBrush>()->GetTarget(), door);
    EXPECT_EQ(Scene().GetSelectedObject(), door);

    // A right click away from the panels removes the object under it.
    Tap(editor::EditorMain::kKeySpace);
    Click(wall->GetScreenPos(), input::kMouseRight);
    Frame();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Door"}));
    EXPECT_EQ(Scene().GetSelectedObject(), nullptr);
}

TEST_F(VideoEditorTest, KeyframeBrushKeysChangeTheTargetAndItsKey) {
    testsupport::FakeZenity zenity;
    // Made away from the panels, with the keyframe brush left on it for all the keys below.
    VidObjBase* sprite = CreateAt(kFreeSpot);
    ASSERT_NE(sprite, nullptr);

    // Q needs a key on the current frame: without one the dialog does not open.
    Tap(VidSetKeyframeBrush::kKeyQ);
    EXPECT_TRUE(zenity.Calls().empty());
    // Now there is a key to hold the sound, so the next Q opens the dialog. The answer is a full
    // path, while the key keeps the part below the data folder.
    Tap(VidSetKeyframeBrush::kKeyF);
    zenity.Answer(Data().Path() + "/sounds/bell.ogg\n");
    Tap(VidSetKeyframeBrush::kKeyQ);
    ASSERT_EQ(zenity.Calls().size(), 1u);
    const std::vector<std::string> call = zenity.Calls()[0];
    EXPECT_NE(std::find(call.begin(), call.end(), "--title=Sound File"), call.end());
    EXPECT_EQ(sprite->FindCurrentKeyframe()->triggerSound, "sounds/bell.ogg");
    // A refused answer must leave the earlier sound in place and not clear it.
    zenity.Answer("abc\n");
    Tap(VidSetKeyframeBrush::kKeyQ);
    EXPECT_EQ(sprite->FindCurrentKeyframe()->triggerSound, "sounds/bell.ogg") << "too short for a path";

    // The state is checked before the key as well as after, so a row cannot pass because the state
    // was already the wanted one.
    struct Case {
        const char* name;
        std::function<bool()> before;
        int32_t key;
        std::function<bool()> after;
    };
    const Case cases[] = {
        {"A toggles additive", [&] { return !sprite->IsAdditive(); }, VidSetKeyframeBrush::kKeyA,
         [&] { return sprite->IsAdditive(); }},
        {"M toggles the mask", [&] { return !sprite->GetVisual()->IsMask(); }, VidSetKeyframeBrush::kKeyM,
         [&] { return sprite->GetVisual()->IsMask(); }},
        {"L steps the spline mode", [&] { return sprite->GetKeyframes().GetSplineMode() == 0; },
         VidSetKeyframeBrush::kKeyL, [&] { return sprite->GetKeyframes().GetSplineMode() == 1; }},
    };
    for (const Case& item : cases) {
        EXPECT_TRUE(item.before()) << item.name;
        Tap(static_cast<uint32_t>(item.key));
        EXPECT_TRUE(item.after()) << item.name;
    }
    // The table left the mode at 1, so two more presses go to 2 and back to 0.
    Tap(VidSetKeyframeBrush::kKeyL);
    Tap(VidSetKeyframeBrush::kKeyL);
    EXPECT_EQ(sprite->GetKeyframes().GetSplineMode(), 0) << "three modes, then round again";

    // I opens the sprite picker; the chosen sprite becomes the image.
    Tap(VidSetKeyframeBrush::kKeyI);
    ASSERT_NE(Editor()->GetPicker(), nullptr);
    EXPECT_EQ(Editor()->GetPicker()->GetTitle(), "Sprite");
    // Given to the brush directly, as a click on the picker's cell would do.
    BrushAs<VidSetKeyframeBrush>()->OnPickerSelect("spr_snow_002");
    EXPECT_EQ(sprite->GetVisual()->GetSourceName(), "spr_snow_002");
}

TEST_F(VideoEditorTest, CloneTakesTheKeysWithOrWithoutTheirPositionsAndNeverOffersTheOwnName) {
    // T alone copies the source's positions with its keys. With Shift the frames are copied, but
    // both keys stay where the target stands.
    struct Case {
        bool shift;
        bool keepsPositions;
    };
    for (const Case& item : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(item.shift ? "T with Shift" : "T");
        // Clears the objects of the round before: they are marked, the brush is let go, and the
        // frame then drops them. The first round has nothing to mark.
        for (VidObjBase* object : Scene().GetObjects()) object->MarkForDeletion();
        Tap(editor::EditorMain::kKeySpace);
        Frame();
        ASSERT_TRUE(Scene().GetObjects().IsEmpty());
        // The previous round ended on frame 1; without going back, the new keys would not fall on
        // 0 and 1.
        Scene().GotoFrame(0);

        VidObjBase* source = CreateAt({0.2f, 0.2f});
        Tap(VidSetKeyframeBrush::kKeyF);
        Tap(kKeyRight);
        DragWithCtrl({0.3f, 0.25f});
        Tap(VidSetKeyframeBrush::kKeyF);
        // Read from the object, so the test does not rely on the number a second round gives it.
        const std::string sourceName = source->GetName();
        Tap(editor::EditorMain::kKeySpace);
        VidObjBase* twin = CreateAt({0.6f, 0.6f});
        // "Twin" and "twin" differ in case alone, and the list must leave out both, so the own
        // name is compared without regard to case.
        twin->SetName("Twin");
        Tap(editor::EditorMain::kKeySpace);
        VidObjBase* target = CreateAt({0.6f, 0.3f});
        target->SetName("twin");
        // Noted before the cloning, because the copied keys may move the target.
        const math::Vec2 own = target->GetPosition();

        if (item.shift) {
            TapWith(editor::EditorMain::kKeyShift, VidSetKeyframeBrush::kKeyT);
        } else {
            Tap(VidSetKeyframeBrush::kKeyT);
        }
        ASSERT_NE(Picker(), nullptr);
        EXPECT_EQ(Picker()->GetEntries(), std::vector<std::string>{sourceName})
            << "neither the target's name nor another object sharing it";
        Choose(sourceName);
        ASSERT_EQ(KeyFrames(*target), (std::vector<int32_t>{0, 1}));
        const std::vector<math::Vec2> expected =
            item.keepsPositions ? KeyPositions(*source) : std::vector<math::Vec2>{own, own};
        ExpectNear(KeyPositions(*target), expected);
    }
}

TEST_F(VideoEditorTest, KeyframeBrushMovesScalesAndTurnsItsObjectWithTheModifiers) {
    VidObjBase* sprite = CreateAt({0.2f, 0.2f});
    ASSERT_NE(sprite, nullptr);
    Tap(VidSetKeyframeBrush::kKeyF);
    Tap(kKeyRight);
    DragWithCtrl({0.3f, 0.25f});
    Tap(VidSetKeyframeBrush::kKeyF);
    ExpectNear(KeyPositions(*sprite), {{0.2f, 0.2f}, {0.3f, 0.25f}});

    // Ctrl+A carries every key along with the mouse from where A went down.
    Window().OnKeyDown(editor::EditorMain::kKeyCtrl);
    Frame();
    Window().OnKeyDown(VidSetKeyframeBrush::kKeyA);
    Frame();
    EXPECT_TRUE(BrushAs<VidSetKeyframeBrush>()->IsMovingAll());
    EXPECT_FALSE(sprite->IsAdditive()) << "A with Ctrl is no additive toggle";
    // The mouse goes from (0.3, 0.25) to (0.4, 0.3), so each key shifts by (0.1, 0.05): the first
    // from (0.2, 0.2) to (0.3, 0.25), the second from (0.3, 0.25) to (0.4, 0.3).
    MoveTo({0.4f, 0.3f});
    Window().OnKeyUp(VidSetKeyframeBrush::kKeyA);
    Frame();
    EXPECT_FALSE(BrushAs<VidSetKeyframeBrush>()->IsMovingAll());
    // A is up but Ctrl still down: the further 0.05 moves the object to 0.45 and leaves the keys
    // where they were.
    MoveTo({0.45f, 0.3f});
    Window().OnKeyUp(editor::EditorMain::kKeyCtrl);
    Frame();
    ExpectNear(KeyPositions(*sprite), {{0.3f, 0.25f}, {0.4f, 0.3f}});
    EXPECT_NEAR(sprite->GetPosition().x, 0.45f, 1e-5f) << "Ctrl alone moves only the object";

    // Shift and the mouse resize; without Shift the mouse leaves the size alone.
    Window().OnKeyDown(editor::EditorMain::kKeyShift);
    Frame();
    // From (0.45, 0.3) the mouse moves by (0.02, 0.01), and the scale gains five times that: 1 +
    // 0.1 = 1.1 across and 1 + 0.05 = 1.05 down. The longer move after Shift is released must add
    // nothing.
    MoveTo({0.47f, 0.31f});
    Window().OnKeyUp(editor::EditorMain::kKeyShift);
    Frame();
    MoveTo({0.6f, 0.5f});
    EXPECT_NEAR(sprite->GetScale().x, 1.1f, 1e-4f);
    EXPECT_NEAR(sprite->GetScale().y, 1.05f, 1e-4f);

    // Up turns one way, Down the other.
    const uint32_t kUp = editor::EditorMain::kKeyUp;
    const uint32_t kDown = editor::EditorMain::kKeyDown;
    // Only the direction is checked, as the angle depends on the frame time. Down is held for
    // twice as many frames, so it clearly turns back past the earlier value.
    Window().OnKeyDown(kUp);
    Frames(10);
    Window().OnKeyUp(kUp);
    Frame();
    const float turned = sprite->GetRotation();
    EXPECT_LT(turned, 0.0f);
    Window().OnKeyDown(kDown);
    Frames(20);
    Window().OnKeyUp(kDown);
    Frame();
    EXPECT_GT(sprite->GetRotation(), turned);
}

TEST_F(VideoEditorTest, StripRowsAndKeysReachTheEditor) {
    testsupport::FakeZenity zenity;
    Import(zenity, Data().Path() + "/rooms/shop_front.lua");
    cutscene::VideoTimelinePanel* strip = Editor()->GetTimelinePanel();
    ASSERT_NE(strip, nullptr);
    // Rows follow the order of the scene's objects, so row 1 is the wall, imported after the door.
    cutscene::TimelineObjectWidget* row = strip->GetRow(1);
    ASSERT_NE(row, nullptr);
    VidObjBase* wall = Find("Wall");
    ASSERT_EQ(row->GetObject(), wall);

    // A left click on the row makes the row's object the target of a keyframe brush, and the
    // same brush is handed over next.
    row->OnMouseUp(row->GetPos() + row->GetSize() * 0.5f, input::kMouseLeft);
    ASSERT_NE(BrushAs<VidSetKeyframeBrush>(), nullptr);
    EXPECT_EQ(BrushAs<VidSetKeyframeBrush>()->GetTarget(), wall);
    EXPECT_EQ(Editor()->GetPendingKind(), VideoEditor::kHandOverKeyframe);
    EXPECT_EQ(Editor()->GetPendingObject(), wall);

    // Space ends the brush (the wall keeps a key); then the strip's F keys the selected wall
    // after a snapshot through the editor.
    Frame();
    Tap(editor::EditorMain::kKeySpace);
    ASSERT_EQ(Editor()->GetBrush(), nullptr);
    EXPECT_EQ(KeyFrames(*wall), (std::vector<int32_t>{0}));
    Tap(kKeyRight);
    Tap(kKeyRight);
    // The path of the next snapshot is noted while its file does not exist yet, so its appearance
    // after F proves that the strip went through the editor. With no brush active, F is the
    // strip's key.
    const std::string next = Editor()->GetAutosavePath();
    EXPECT_FALSE(std::filesystem::exists(next));
    Tap(cutscene::VideoTimelinePanel::kKeyF);
    EXPECT_TRUE(std::filesystem::exists(next));
    EXPECT_EQ(KeyFrames(*wall), (std::vector<int32_t>{0, 2}));
}

TEST_F(VideoEditorTest, SecondF1DetachesTheEditorAndHidesTheStrip) {
    // Fetched before F1, because the way to it leads through the editor that F1 removes. The
    // widget itself outlives the editor, hidden, and can still be asked.
    ui::UIWidget* strip = Editor()->GetTimelinePanel()->GetTimelinePanel();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->IsVisible());
    Tap(kF1);
    EXPECT_EQ(Scene().GetEditor(), nullptr);
    EXPECT_EQ(Scene().GetTimeline(), nullptr);
    EXPECT_FALSE(strip->IsVisible());
}

}  // namespace videoeditortest
