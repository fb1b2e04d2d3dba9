/*
 * Prepares the working folder, tables and level that the actor tests run on. SetUp writes the
 * figure sources and loads them into the cache, then writes and loads the rig and actor tables,
 * and last lays out the level. Make builds on all of this: it places an actor on that level and
 * initialises it from one of the records.
 */
#include "tests/wvh/objects/actor/actor_fixture.h"

#include <gtest/gtest.h>

#include "wvh/data/object_tables.h"

namespace actortest {

const std::vector<std::string>& ActorTest::FigureNames() {
    static const std::vector<std::string> names{
        "frontface_idle1",       "backface_idle1",           "rightface_idle1",     "rightface_wave",
        "rightface_wave_happy",  "rightface_wave_happy_sit", "backface_wave",       "frontface_walk",
        "frontface_idle1_happy", "frontface_idle1_sit",      "rightface_idle1_sit", "frontface_bow",
        "frontface_work"};
    return names;
}

void ActorTest::SetUp() {
    FigureTest::SetUp();
    for (const char* picture : {"part.png", "skin_dark.png", "shirt.png"}) Gfx().AddPicture(picture, 16, 16);
    for (const std::string& name : FigureNames()) {
        // The rig also names arm and body, but no figure draws them, so render tests count four
        // objects for each figure.
        WriteSource("girl_" + name, {vanimtest::Square("leg", "part.png", 0.0f, 0.0f, 20.0f, 10.0f),
                                     vanimtest::Square("back_head", "part.png", 1.0f, 0.0f, -20.0f, 10.0f),
                                     vanimtest::Square("head", "part.png", 2.0f, 0.0f, -20.0f, 10.0f),
                                     vanimtest::Square("hair", "part.png", 3.0f, 0.0f, -40.0f, 10.0f)});
    }
    LoadCache();
    // Some node entries are malformed on purpose: left[0.3] has one number and center has three.
    // The node offset test expects them to be ignored.
    WriteFile("infos/bonerigs.lua",
              "BoneRigs = {\n"
              "  { Name = 'girl', BaseAnim = 'girl', SkinGroup = 'head, arm', HairGroup = 'hair',\n"
              "    TopGroup = 'body', LegsGroup = 'leg',\n"
              "    DialogNodes = 'left[-0.1, -0.3] top[0, 0]',\n"
              "    BubbleNodes = 'Top[0.01, -0.2] right[0.05, 0] bogus[1, 2] left[0.3]',\n"
              "    FloatingTextNodes = 'center[0.02, -0.25, 1]' },\n"
              "  { Name = 'plain', BaseAnim = 'girl', SkinGroup = 'head' },\n"
              "}\n");
    WriteFile("infos/actors.lua",
              "Actors = {\n"
              "  { Name = 'Ann', Groups = 'customer, guests', BoneRig = 'girl', SkinPost = 'skin_dark.png',\n"
              "    TopPost = 'shirt.png', AnimationSpeedScale = 1.5, WalkSpeed = 2, Scale = 0.5 },\n"
              "  { Name = 'Bob', Groups = 'staff', BoneRig = 'plain' },\n"
              "  { Name = 'Lost', BoneRig = 'nowhere' },\n"
              "}\n");
    wvh::WVHBoneRigData::Instance().Load();
    wvh::WVHActorData::Instance().Load();
    const std::string layout =
        WriteFile("layout.lua",
                  "Layout = { OriginX = 0.1, OriginY = 0.2, TileWidth = 0.05, TileHeight = 0.04, "
                  "Tiles = \"11111|11111|11111|11111|11111\" }");
    ASSERT_TRUE(level.LoadLayout(layout));
}

void ActorTest::TearDown() { FigureTest::TearDown(); }

// The caller owns the actor. When Init refuses the record, the half-made actor is destroyed here
// and the caller gets null.
std::unique_ptr<wvh::WVHActor> ActorTest::Make(const std::string& record, int x, int y) {
    auto actor = std::make_unique<wvh::WVHActor>(&level);
    actor->SetTypeName("ACTOR");
    actor->SetTilePosition(x, y);
    if (!actor->Init(record)) return nullptr;
    return actor;
}

}  // namespace actortest
