// Video objects: the kind factory, the object table read and written through real Lua, the
// mapping to the screen and the click box, which key's image, flags and trigger apply as the
// clock moves, the editing operations (store, set and copy keys, clone), and the sprite
// visual drawn on the recording renderer.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/math/colour.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video.h"
#include "engine/cutscene/video/video_vis.h"
#include "engine/cutscene/video/video_vis_sprite.h"
#include "tests/engine/cutscene/video_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using cutscene::VidKeyframe;
using cutscene::VidObjBase;
using cutscene::Video;

// Loads the global table "Obj" of the text into a new object of the kind, owned by the scene.
VidObjBase* LoadObject(Video& video, const std::string& type, const std::string& text) {
    // The Lua state lives only in this function, so the object must hold all it needs from the
    // table once Load returns.
    videotest::LuaText lua(text);
    EXPECT_TRUE(lua.Ran()) << text;
    std::unique_ptr<VidObjBase> object = VidObjBase::CreateFromName(type, &video);
    if (!object) return nullptr;
    EXPECT_TRUE(object->Load(lua.Global("Obj")));
    // Taken before the move, which empties the unique_ptr. The pointer stays valid only while the
    // scene keeps the object, so callers must not use it after the Video is gone.
    VidObjBase* held = object.get();
    video.AddObject(std::move(object));
    return held;
}

std::string SavedText(const VidObjBase& object) {
    // The object is written as an element of the array "Objs", which is why reading it back takes
    // element 1 of that table rather than the table itself.
    return videotest::WrittenText("Objs", [&object](script::WriteLua& writer) { object.Save(writer); });
}

// Records the scene's trigger events as "object:event".
void RecordTrigger(VidObjBase* object, VidKeyframe* key, uintptr_t user) {
    // The user value is the address of the test's vector, passed through an integer. That vector
    // must stay alive as long as the callback can fire.
    reinterpret_cast<std::vector<std::string>*>(user)->push_back(object->GetName() + ":" + key->triggerEvent);
}

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class VidObjTest : public videotest::VideoSpriteTest {};

TEST_F(VidObjTest, TheFactoryKnowsTheSevenKindsAndLogsOthers) {
    std::vector<std::string> names;
    VidObjBase::GetTypeNames(names);
    // The comparison covers the order of the names as well as the set.
    EXPECT_EQ(names, (std::vector<std::string>{"biped", "sprite", "partsys", "alpha_biped", "softbody", "vanim", "ogv"}));

    Video video;
    // Kind names are matched without regard to case. The object keeps the spelling it was asked
    // for, while its visual reports the lower-case name.
    std::unique_ptr<VidObjBase> sprite = VidObjBase::CreateFromName("Sprite", &video);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetTypeName(), "Sprite");
    ASSERT_NE(sprite->GetVisual(), nullptr);
    EXPECT_EQ(sprite->GetVisual()->GetKindName(), "sprite");
    EXPECT_NE(dynamic_cast<cutscene::VideoVisSprite*>(sprite->GetVisual()), nullptr);

    testsupport::LogCapture log;
    EXPECT_EQ(VidObjBase::CreateFromName("blimp", &video), nullptr);
    EXPECT_TRUE(log.Contains("unable to create physics object blimp")) << log.Text();
}

TEST_F(VidObjTest, TheTableLoadsAndSavesBackTheSameObject) {
    Video video;
    const std::string text = R"(Obj = {
        Type = "sprite", Name = "logo", ID = 4, Pos = { 0.25, 0.75 }, Size = { 0.3, 0.2 },
        CanClick = 1, CanMask = 0, Vis = "sprite", VisImage = "box.png", Mask = 1,
        Timeline = { { Frame = 0, Pos = { 0.1, 0.2 } }, { Frame = 30, Pos = { 0.9, 0.2 } } },
        UseSpline = 1 })";
    VidObjBase* object = LoadObject(video, "sprite", text);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetName(), "logo");
    EXPECT_EQ(object->GetDrawOrder(), 4);
    EXPECT_FLOAT_EQ(object->GetPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(object->GetPosition().y, 0.75f);
    // The picture loads after "Size" and sizes the object by itself (100 x 50 on 1000 x 500).
    EXPECT_FLOAT_EQ(object->GetSize().x, 0.1f);
    EXPECT_FLOAT_EQ(object->GetSize().y, 0.1f);
    EXPECT_FLOAT_EQ(object->GetSizeAsLoaded().x, 0.1f);
    EXPECT_TRUE(object->CanClick());
    EXPECT_FALSE(object->CanMask());
    ASSERT_NE(object->GetVisual(), nullptr);
    EXPECT_EQ(object->GetVisual()->GetSourceName(), "box.png");
    EXPECT_TRUE(object->GetVisual()->IsMask());
    EXPECT_EQ(object->GetKeyframes().GetKeys().size(), 2u);
    EXPECT_EQ(object->GetKeyframes().GetSplineMode(), 1);

    const std::string saved = SavedText(*object);
    // The keys in their order, then the timeline and the spline mode.
    const char* order[] = {"Type", "Name", "ID", "Pos", "Size", "CanClick", "CanMask", "Vis", "VisImage", "Mask",
                           "Timeline", "UseSpline"};
    // Each search starts at the place of the key before, so finding them all proves the order. The
    // " =" keeps "Vis" from matching "VisImage". "Mask" could match the end of "CanMask", but by
    // then the search has passed it.
    size_t at = 0;
    for (const char* key : order) {
        const size_t found = saved.find(std::string(key) + " =", at);
        ASSERT_NE(found, std::string::npos) << key << " in order in\n" << saved;
        at = found;
    }

    videotest::LuaText lua(saved);
    ASSERT_TRUE(lua.Ran()) << saved;
    // Declared before the object so that it is destroyed after it, since the object refers to its
    // scene.
    Video other;
    std::unique_ptr<VidObjBase> again = VidObjBase::CreateFromName("sprite", &other);
    // Lua arrays count from 1, so this is the first and only object written.
    ASSERT_TRUE(again->Load(script::ScriptHelper::GetTableElement(lua.Global("Objs"), 1)));
    EXPECT_EQ(again->GetName(), "logo");
    EXPECT_EQ(again->GetDrawOrder(), 4);
    EXPECT_TRUE(again->CanClick());
    EXPECT_FALSE(again->CanMask());
    EXPECT_TRUE(again->GetVisual()->IsMask());
    EXPECT_EQ(again->GetKeyframes().GetKeys().size(), 2u);
    EXPECT_EQ(again->GetKeyframes().GetSplineMode(), 1);
}

TEST_F(VidObjTest, UseSplineIsClampedToTheThreeModes) {
    const struct {
        const char* value;
        // The values are spliced into the Lua text as they stand, so "nil" makes the field absent
        // and shows the default of 0. Numbers outside 0 to 2 go to the nearer end: 5 becomes 2 and
        // -1 becomes 0.
        int32_t mode;
    } cases[] = {{"5", 2}, {"-1", 0}, {"1", 1}, {"2", 2}, {"nil", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Video video;
        VidObjBase* object = LoadObject(video, "sprite", std::string("Obj = { UseSpline = ") + c.value + " }");
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetKeyframes().GetSplineMode(), c.mode);
    }
}

TEST_F(VidObjTest, AnUnknownVisualLeavesTheObjectWithoutOne) {
    Video video;
    testsupport::LogCapture log;
    // The object itself still loads, as LoadObject checks. Only the visual is missing, so the
    // image name has nothing to go to.
    VidObjBase* object = LoadObject(video, "sprite", "Obj = { Vis = \"hologram\", VisImage = \"box.png\" }");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetVisual(), nullptr);
    EXPECT_TRUE(log.Contains("unable to create visual object hologram")) << log.Text();
    // Without "Vis" the kind's visual goes too: the file says which visual the object has.
    VidObjBase* bare = LoadObject(video, "sprite", "Obj = { }");
    EXPECT_EQ(bare->GetVisual(), nullptr);
}

TEST_F(VidObjTest, ObjectsWithoutAnIdTakeTheLowestFreeNumber) {
    Video video;
    LoadObject(video, "sprite", "Obj = { ID = 0 }");
    LoadObject(video, "sprite", "Obj = { ID = 2 }");
    VidObjBase* third = LoadObject(video, "sprite", "Obj = { }");
    VidObjBase* fourth = LoadObject(video, "sprite", "Obj = { ID = -5 }");
    // Numbers 0 and 2 are taken, so the first gap is 1. A negative ID counts as none, and with 0,
    // 1 and 2 in use the next free number is 3.
    EXPECT_EQ(third->GetDrawOrder(), 1);
    EXPECT_EQ(fourth->GetDrawOrder(), 3);
}

TEST_F(VidObjTest, TheScreenPositionFollowsTheSceneScaleAndOffset) {
    Video video;
    video.SetScale(0.5f);
    video.SetOffset(math::Vec2(0.1f, 0.0f));
    VidObjBase object(&video, "");
    object.SetPosition(math::Vec2(1.0f, 1.0f));
    object.SetScale(math::Vec2(2.0f, 3.0f));
    // The scene scales around the centre of the screen and then adds its offset: x is 0.5 + (1 -
    // 0.5) * 0.5 + 0.1 = 0.85, and y is 0.75 with no offset. The scale is the object's own times
    // the scene's, so 2 * 0.5 = 1 and 3 * 0.5 = 1.5.
    EXPECT_FLOAT_EQ(object.GetScreenPos().x, 0.85f);
    EXPECT_FLOAT_EQ(object.GetScreenPos().y, 0.75f);
    EXPECT_FLOAT_EQ(object.GetScreenScale().x, 1.0f);
    EXPECT_FLOAT_EQ(object.GetScreenScale().y, 1.5f);
}

TEST_F(VidObjTest, WithoutAPictureTheBoxDecidesAndItsEdgesHit) {
    Video video;
    // The scene's scale moves the centre but the box takes the object's own scale only.
    video.SetScale(0.5f);
    VidObjBase object(&video, "sprite");
    object.SetPosition(math::Vec2(0.75f, 0.75f));  // on the screen at (0.625, 0.625)
    // The box is size times own scale around the screen position: 0.25 * 1 wide and 0.125 * 2
    // high, so it covers 0.5 to 0.75 on both axes. These borders are exact in binary floats, which
    // lets the cases test the edges themselves. Had the scene's 0.5 been applied too, the edge
    // points would miss.
    object.SetSize(math::Vec2(0.25f, 0.125f));
    object.SetScale(math::Vec2(1.0f, 2.0f));
    // The visual has no picture yet, so HitTest has to fall back to the box. The cases below would
    // mean nothing otherwise.
    ASSERT_FALSE(object.GetVisual()->CanHitTest());
    const struct {
        float x, y;
        bool hit;
    } cases[] = {
        {0.625f, 0.625f, true},  {0.5f, 0.625f, true},      {0.75f, 0.625f, true},  {0.625f, 0.5f, true},
        {0.625f, 0.75f, true},   {0.4999f, 0.625f, false}, {0.7501f, 0.625f, false}, {0.625f, 0.4999f, false},
        {0.625f, 0.7501f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(object.HitTest(math::Vec2(c.x, c.y)), c.hit);
    }
}

TEST_F(VidObjTest, AKeyAppliesItsImageAndFlagsAndFiresOnlyOncePastItsFrame) {
    Video video;
    std::vector<std::string> events;
    video.SetTriggerCallback(&RecordTrigger, reinterpret_cast<uintptr_t>(&events));
    VidObjBase* object = LoadObject(video, "sprite", R"(Obj = { Name = "cat", Vis = "sprite", Timeline = {
        { Frame = 0, Image = "box.png", IsVisible = 1, TriggerEvent = "first" },
        { Frame = 10, Image = "wide.png", IsVisible = 0, IsFlipped = 1, IsAdditive = 1, TriggerEvent = "second" } } })");
    ASSERT_NE(object, nullptr);

    // The first application reports the key at time 0 without firing it.
    EXPECT_TRUE(object->ApplyFrame(0.0f, true, true));
    EXPECT_EQ(object->GetVisual()->GetSourceName(), "box.png");
    EXPECT_TRUE(object->IsVisible());
    EXPECT_TRUE(events.empty());
    // Moving past frame 0 fires the first key, once.
    EXPECT_TRUE(object->ApplyFrame(0.1f, true, true));
    // 0.1 s and 0.2 s are frames 3 and 6, both in the first key's range, so this step finds no new
    // key: the result is false and no event is added.
    EXPECT_FALSE(object->ApplyFrame(0.2f, true, true));
    EXPECT_EQ(events, std::vector<std::string>{"cat:first"});
    // Entering the second key's range applies it and fires it.
    EXPECT_TRUE(object->ApplyFrame(0.34f, true, true));
    EXPECT_EQ(object->GetVisual()->GetSourceName(), "wide.png");
    EXPECT_FALSE(object->IsVisible());
    EXPECT_TRUE(object->IsFlipped());
    EXPECT_TRUE(object->IsAdditive());
    EXPECT_EQ(events, (std::vector<std::string>{"cat:first", "cat:second"}));
    EXPECT_FLOAT_EQ(object->GetLastAppliedTime(), 0.34f);
    // Without events a key still applies but stays quiet.
    EXPECT_TRUE(object->ApplyFrame(0.1f, false, true));
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(VidObjTest, StoringIntoAKeyTakesThePoseFlagsImageAndSceneColour) {
    Video video;
    // Only alpha differs from one, so the key's alpha of 0.5 further down can come only from the
    // scene; the object's own alpha is 0xFF.
    video.SetColor(math::Vec4(1.0f, 1.0f, 1.0f, 0.5f));
    VidObjBase* object = LoadObject(video, "sprite", "Obj = { Vis = \"sprite\", VisImage = \"box.png\" }");
    object->SetPosition(math::Vec2(0.3f, 0.4f));
    object->SetScale(math::Vec2(2.0f, 0.5f));
    object->SetRotation(45.0f);
    object->SetColor(0xFF336699u);
    object->SetVisible(true);
    object->SetFlipped(true);

    // The key goes to the frame given here, not to the scene's clock, which has not been moved.
    // Storing the same frame again must overwrite the pose, so the key ends with x 0.6 and the
    // list keeps one entry.
    object->SetKeyframe(5);
    object->SetPosition(math::Vec2(0.6f, 0.4f));
    object->SetKeyframe(5);  // the same frame: the key is updated, not added
    ASSERT_EQ(object->GetKeyframes().GetKeys().size(), 1u);
    const VidKeyframe& key = *object->GetKeyframes().GetKeys().front();
    EXPECT_EQ(key.frame, 5);
    EXPECT_FLOAT_EQ(key.position.x, 0.6f);
    EXPECT_FLOAT_EQ(key.scale.x, 2.0f);
    EXPECT_FLOAT_EQ(key.rotation, 45.0f);
    // Packed colours hold alpha, red, green and blue from the high byte down, so 0xFF336699 has
    // red 0x33 and blue 0x99.
    EXPECT_NEAR(key.color.x, 0x33 / 255.0f, 1e-6f);
    EXPECT_NEAR(key.color.z, 0x99 / 255.0f, 1e-6f);
    EXPECT_NEAR(key.color.w, 0.5f, 1e-6f);
    EXPECT_TRUE(key.isVisible);
    EXPECT_TRUE(key.isFlipped);
    EXPECT_FALSE(key.isAdditive);
    EXPECT_EQ(key.image, "box.png");

    object->SetKeyframe(20);
    EXPECT_EQ(object->GetKeyframes().GetKeys().size(), 2u);
    // FindCurrentKeyframe takes no time and goes by the scene's clock, so the clock is moved onto
    // the second key first.
    video.SetTime(20.0f * Video::kFrameTime);
    ASSERT_NE(object->FindCurrentKeyframe(), nullptr);
    EXPECT_EQ(object->FindCurrentKeyframe()->frame, 20);
}

TEST_F(VidObjTest, CopiedKeysKeepOrTakeThePosition) {
    Video video;
    VidObjBase* source = LoadObject(video, "sprite", R"(Obj = { UseSpline = 2, Timeline = {
        { Frame = 0, Pos = { 0.1, 0.1 } }, { Frame = 15, Pos = { 0.5, 0.5 } }, { Frame = 30, Pos = { 0.9, 0.1 } } } })");
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        VidObjBase copy(&video, "");
        // This position appears in none of the source's keys, so 0.7 in a copied key can only have
        // come from the target object.
        copy.SetPosition(math::Vec2(0.7f, 0.2f));
        copy.CopyKeyframes(source, keep);
        const auto& keys = copy.GetKeyframes().GetKeys();
        ASSERT_EQ(keys.size(), 3u);
        EXPECT_EQ(copy.GetKeyframes().GetSplineMode(), 2);
        EXPECT_FLOAT_EQ(keys[1]->position.x, keep ? 0.5f : 0.7f);
        // At time 0 the path stands on its first key. With kept positions that is the source's
        // 0.1; otherwise all keys lie on the object's own position, and the closed spline cannot
        // leave it.
        EXPECT_NEAR(copy.GetKeyframes().GetPosition(0.0f).x, keep ? 0.1f : 0.7f, 1e-6f);
        // A null source is ignored and the keys copied before it stay.
        copy.CopyKeyframes(nullptr, keep);
        EXPECT_EQ(copy.GetKeyframes().GetKeys().size(), 3u);
    }
}

TEST_F(VidObjTest, ACloneIsAnIndependentCopyForAnotherScene) {
    Video video;
    VidObjBase* object = LoadObject(video, "sprite", R"(Obj = { Name = "hat", ID = 7, Pos = { 0.2, 0.3 },
        Size = { 0.4, 0.5 }, CanClick = 1, CanMask = 0, Vis = "sprite", VisImage = "box.png", Mask = 1,
        Timeline = { { Frame = 0 }, { Frame = 9 } } })");
    // Loading the picture has set the size to the picture's own 0.1. The clone shows the same
    // picture, so finding 0.4 there proves that the object's size is carried over and not taken
    // from the picture again.
    object->SetSize(math::Vec2(0.4f, 0.5f));  // larger than the picture
    Video other;
    std::unique_ptr<VidObjBase> clone = object->Clone(&other);
    EXPECT_EQ(clone->GetVideo(), &other);
    EXPECT_EQ(clone->GetTypeName(), "sprite");
    EXPECT_EQ(clone->GetName(), "hat");
    EXPECT_EQ(clone->GetDrawOrder(), 7);
    EXPECT_EQ(clone->GetOrderIndex(), object->GetOrderIndex());
    EXPECT_FLOAT_EQ(clone->GetPosition().y, 0.3f);
    EXPECT_FLOAT_EQ(clone->GetSize().x, 0.4f);
    EXPECT_TRUE(clone->CanClick());
    EXPECT_FALSE(clone->CanMask());
    ASSERT_NE(clone->GetVisual(), nullptr);
    EXPECT_NE(clone->GetVisual(), object->GetVisual());
    // The clone's visual must point at the clone. With the original as its owner it would take
    // position, scale and colour from the wrong object.
    EXPECT_EQ(clone->GetVisual()->GetOwner(), clone.get());
    EXPECT_EQ(clone->GetVisual()->GetSourceName(), "box.png");
    EXPECT_TRUE(clone->GetVisual()->IsMask());
    ASSERT_EQ(clone->GetKeyframes().GetKeys().size(), 2u);
    EXPECT_NE(clone->GetKeyframes().GetKeys()[0].get(), object->GetKeyframes().GetKeys()[0].get());
}

// --- The sprite visual ---

class VideoVisSpriteTest : public videotest::VideoSpriteTest {
protected:
    // A visible sprite object showing "box.png" at the position, owned by the scene.
    VidObjBase* AddBox(const math::Vec2& position) {
        // Built directly, without Lua. SetSource also gives the object its size, and SetVisible is
        // needed because a hidden object records no draw.
        auto object = std::make_unique<VidObjBase>(&m_video, "sprite");
        object->GetVisual()->SetSource("box.png");
        object->SetPosition(position);
        object->SetVisible(true);
        VidObjBase* held = object.get();
        m_video.AddObject(std::move(object));
        return held;
    }

    // Owns the boxes made by AddBox, so the returned pointers stay good for the whole test.
    Video m_video;
};

TEST_F(VideoVisSpriteTest, TheSourceSizesTheOwnerAndTheDrawFollowsPositionAndScales) {
    VidObjBase* object = AddBox(math::Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(object->GetSize().x, 0.1f);  // 100 of 1000 pixels
    EXPECT_FLOAT_EQ(object->GetSize().y, 0.1f);  // 50 of 500
    m_video.SetScale(0.5f);
    m_video.SetOffset(math::Vec2(0.1f, 0.0f));
    object->SetScale(math::Vec2(2.0f, 4.0f));
    object->SetColor(0x80FF0000u);

    // Empties the record so that the count of one below belongs to this Render alone.
    Gfx().ClearRecord();
    object->Render(math::Vec2(0.25f, 0.25f), 2.0f);
    ASSERT_EQ(Gfx().Draws().size(), 1u);
    // Screen position 0.6, 0.5; drawn at (P - O) x 2 = (0.7, 0.5); size 0.1 x 2 x (1, 2).
    const auto box = Gfx().Draws()[0].Bounds();
    // In pixels on the 1000 x 500 screen the centre is (700, 250). The width is 0.1 * 2 * 1 = 0.2,
    // or 200 pixels, and the height is 0.1 * 2 * 2 = 0.4, also 200 pixels. Half of each on either
    // side gives 600 to 800 and 150 to 350.
    EXPECT_NEAR(box.left, 600.0f, 0.01f);
    EXPECT_NEAR(box.right, 800.0f, 0.01f);
    EXPECT_NEAR(box.top, 150.0f, 0.01f);
    EXPECT_NEAR(box.bottom, 350.0f, 0.01f);
    EXPECT_EQ(Gfx().Draws()[0].vertices[0].colour, 0x80FF0000u);
    // The drawn bounds are kept in screen fractions, not pixels: the left edge is 0.7 - 0.1 and
    // the bottom edge is 0.5 + 0.2.
    EXPECT_NEAR(object->GetDrawnMin().x, 0.6f, 1e-6f);
    EXPECT_NEAR(object->GetDrawnMax().y, 0.7f, 1e-6f);

    // A hidden object does not draw; neither does a sprite without a picture.
    object->SetVisible(false);
    Gfx().ClearRecord();
    object->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    // This object has a sprite visual and is visible, but no source was set, so the missing
    // picture alone stops the draw and the hit test.
    VidObjBase empty(&m_video, "sprite");
    empty.SetVisible(true);
    empty.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_TRUE(Gfx().Draws().empty());
    EXPECT_FALSE(empty.GetVisual()->CanHitTest());
}

TEST_F(VideoVisSpriteTest, AFlippedObjectInAMirroredSceneIsDrawnUnflipped) {
    const struct {
        bool mirrored, flipped, drawnFlipped;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, false}};
    // The object stands at x 0.5, which mirroring maps onto itself, so the centre stays at pixel
    // 500 in all four cases.
    VidObjBase* object = AddBox(math::Vec2(0.5f, 0.5f));
    object->SetRotation(30.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mirrored " << c.mirrored << ", flipped " << c.flipped);
        m_video.SetMirrored(c.mirrored);
        object->SetFlipped(c.flipped);
        Gfx().ClearRecord();
        object->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        ASSERT_EQ(Gfx().Draws().size(), 1u);
        // The texture's left edge (u 0) lies on the left of the quad unless drawn flipped;
        // the rotation turns the other way when flipped.
        const auto& vertices = Gfx().Draws()[0].vertices;
        float leftU = 0.0f, leftX = 1e9f, topY = 1e9f, topX = 0.0f;
        for (const auto& v : vertices) {
            // Finds the leftmost and topmost corners by their screen coordinates and remembers the
            // u or x that goes with them, so the check does not depend on the order in which the
            // vertices were recorded.
            if (v.x < leftX) leftX = v.x, leftU = v.u;
            if (v.y < topY) topY = v.y, topX = v.x;
        }
        EXPECT_FLOAT_EQ(leftU, c.drawnFlipped ? 1.0f : 0.0f);
        // Turned clockwise on the screen, the top corner is right of the centre.
        EXPECT_EQ(topX > 500.0f, !c.drawnFlipped);
        // The sprite's own state is put back after the draw.
        const auto& sprite = static_cast<cutscene::VideoVisSprite*>(object->GetVisual())->GetSprite();
        EXPECT_FLOAT_EQ(sprite.GetUV1().x, 0.0f);
        EXPECT_FLOAT_EQ(sprite.GetRotation(), 30.0f);
    }
}

TEST_F(VideoVisSpriteTest, WithAPictureTheSpriteRectangleDecidesHits) {
    VidObjBase* object = AddBox(math::Vec2(0.5f, 0.5f));
    // Places the sprite's rectangle without drawing it, so that the hit test has a current
    // rectangle to work with. The picture is 0.1 wide and high around 0.5, so it reaches from 0.45
    // to 0.55: 0.54 hits and 0.56 misses.
    object->UpdateLayout(math::Vec2(0.0f, 0.0f), 1.0f);
    ASSERT_TRUE(object->GetVisual()->CanHitTest());
    EXPECT_TRUE(object->HitTest(math::Vec2(0.54f, 0.54f)));
    EXPECT_FALSE(object->HitTest(math::Vec2(0.56f, 0.5f)));
    // The box rule would take the larger size; the laid-out picture wins.
    object->SetSize(math::Vec2(0.5f, 0.5f));
    object->SetScale(math::Vec2(1.0f, 1.0f));
    object->GetVisual()->SetSource("box.png");
    object->UpdateLayout(math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_FALSE(object->HitTest(math::Vec2(0.56f, 0.5f)));
}

TEST_F(VideoVisSpriteTest, LipSyncIsKeptOnlyWithASourceAndTheResetDropsIt) {
    VidObjBase* object = AddBox(math::Vec2(0.5f, 0.5f));
    cutscene::VideoVisBase* visual = object->GetVisual();
    // The address is made up, so nothing in this test may follow it; the visual may only store it
    // and hand it back.
    audio::VoiceLipSync* voice = reinterpret_cast<audio::VoiceLipSync*>(0x10);  // only compared
    visual->SetLipSync(voice, "hello", "bye");
    EXPECT_EQ(visual->GetVoiceSource(), voice);
    EXPECT_EQ(visual->GetVoiceName(), "hello");
    EXPECT_EQ(visual->GetSecondVoiceName(), "bye");
    // Without a source the names are dropped too, and the source picture stays shown.
    visual->SetLipSync(nullptr, "x", "y");
    EXPECT_EQ(visual->GetVoiceSource(), nullptr);
    EXPECT_EQ(visual->GetVoiceName(), "");
    EXPECT_EQ(static_cast<cutscene::VideoVisSprite*>(visual)->GetSprite().GetImageName(), "box.png");
    // Set once more so that Reset has a voice source to drop.
    visual->SetLipSync(voice, "again", "");
    visual->Reset();
    EXPECT_EQ(visual->GetVoiceSource(), nullptr);
    EXPECT_EQ(visual->GetSecondVoiceName(), "");
}

TEST_F(VideoVisSpriteTest, KindsAreMadeByNameWithTheirHash) {
    VidObjBase owner(&m_video, "");
    std::unique_ptr<cutscene::VideoVisBase> visual = cutscene::VideoVisBase::CreateFromName("SPRITE", &owner);
    ASSERT_NE(visual, nullptr);
    // The name keeps the caller's spelling, so comparing names would treat "SPRITE" and "sprite"
    // as different kinds. The hash ignores case and is the same for both.
    EXPECT_EQ(visual->GetKindName(), "SPRITE");
    EXPECT_EQ(visual->GetOwner(), &owner);
    std::unique_ptr<cutscene::VideoVisBase> lower = cutscene::VideoVisBase::CreateFromName("sprite", &owner);
    EXPECT_EQ(visual->GetKindHash(), lower->GetKindHash());
    EXPECT_NE(visual->GetKindHash(), -1);

    testsupport::LogCapture log;
    // An empty name is treated like an unknown one: null is returned and the message is logged
    // with nothing after it.
    EXPECT_EQ(cutscene::VideoVisBase::CreateFromName("", &owner), nullptr);
    EXPECT_TRUE(log.Contains("unable to create visual object ")) << log.Text();
}

}  // namespace
