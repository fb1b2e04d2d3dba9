// The actions that change how and where an actor is seen: the mirrored figure, states, glow,
// visibility, walking speed, waypoints and tiles, removal, decoration images, prop shaders.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/support/log_capture.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/wvh/recording_shader.h"
#include "tests/wvh/objects/placement/level_action_fixture.h"
#include "wvh/objects/actions/wvh_level_object_actions.h"
#include "wvh/objects/actions/wvh_placement_actions.h"
#include "wvh/objects/deco/wvh_deco.h"

namespace levelactiontest {
namespace {

// Whether the action is of the class.
template <typename T>
bool IsPlacementKind(wvh::WVHAction* action) {
    // A null action gives false, and a class derived from T passes as well.
    return dynamic_cast<T*>(action) != nullptr;
}

// A decoration as the decoration actions see it: a "DECO" object that remembers its image.
// Its kind needs no Decos record here.
class ImageDeco : public wvh::WVHDeco {
public:
    using WVHDeco::WVHDeco;
    // Goes straight to WVHObj's Init, past that of WVHDeco.
    bool Init(const std::string& dataName) override { return WVHObj::Init(dataName); }
    // The parameter hides the member of the same name, hence the "this->".
    void SetImage(const std::string& image) override { this->image = image; }
    std::string image;
};

class PlacementActionTest : public LevelActionTest {
protected:
    // The object is built directly and not through the factory, so its type name is set by hand.
    // The level owns it and the result is a borrowed pointer.
    ImageDeco* AddDeco(const std::string& kind) {
        auto ownedDeco = std::make_unique<ImageDeco>(&level);
        auto* deco = ownedDeco.get();
        deco->SetTypeName("DECO");
        deco->Init(kind);
        level.AddObject(std::move(ownedDeco));
        return deco;
    }
    // Whether the set went on past the action under test.
    bool RanOn() const { return level.HasFlag(names::HashedName("after")); }
};

TEST_F(PlacementActionTest, KeywordsMakeTheirClassesWithTheirFixedSettings) {
    using Check = std::function<bool(wvh::WVHAction*)>;
    // Hiding and showing share one class and differ only in a stored value, so the class alone
    // would not tell them apart. The value is captured by copy because the check is called after
    // this lambda has returned.
    auto visible = [](bool value) {
        return Check([value](wvh::WVHAction* a) {
            auto* action = dynamic_cast<wvh::WVHSetVisibleActor*>(a);
            return action && action->GetVisibleValue() == value;
        });
    };
    // The mixed case of "SHOW_Actor" shows that keywords are found regardless of case.
    const struct {
        const char* keyword;
        Check check;
    } cases[] = {
        {"spawn_wp", IsPlacementKind<wvh::WVHSetPositionWP>},
        {"spawn_exit", IsPlacementKind<wvh::WVHSetPositionExit>},
        {"remove_actor", IsPlacementKind<wvh::WVHRemoveActor>},
        {"hide_actor", visible(false)},
        {"SHOW_Actor", visible(true)},
        {"glow", IsPlacementKind<wvh::WVHGlow>},
        {"set_state", IsPlacementKind<wvh::WVHSetActorState>},
        {"copy_state", IsPlacementKind<wvh::WVHCopyActorState>},
        {"set_walk_speed", IsPlacementKind<wvh::WVHSetWalkSpeed>},
        {"spawn_pos", IsPlacementKind<wvh::WVHSetPosition>},
        {"delete", IsPlacementKind<wvh::WVHDeleteObject>},
        {"create", IsPlacementKind<wvh::WVHCreateObject>},
        {"force_flip_animation", IsPlacementKind<wvh::WVHFlipAnimation>},
        {"set_deco_image", IsPlacementKind<wvh::WVHActionSetDecoImg>},
        {"set_prop_shader", IsPlacementKind<wvh::WVHActionSetPropShader>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        // The action is made without parameters or a prop and never queued, so only its
        // construction is tested and the hero stays as he is.
        std::unique_ptr<wvh::WVHAction> action = wvh::WVHAction::CreateFromName(c.keyword, hero, "", nullptr);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(c.check(action.get()));
        // The keyword is kept as it was written: "SHOW_Actor" comes back with its capitals.
        EXPECT_EQ(action->GetKeyword().name, c.keyword);
    }
}

TEST_F(PlacementActionTest, ParameterDescriptors) {
    // One described parameter. The three defaults stand side by side, and those that a type does
    // not use are expected to be empty or 0.
    struct Expected {
        const char* label;
        const char* type;
        int optional;
        const char* text;
        int integer;
        float seconds;
    };
    // An empty list means that the action describes no parameters at all, as with spawn_pos and
    // set_prop_shader.
    const struct {
        const char* keyword;
        std::vector<Expected> params;
    } cases[] = {
        {"glow", {{"Glow duration", "time", 1, "", 0, 0.5f}}},
        {"hide_actor", {{"Actor", "actor", 0, "", 0, 0.0f}}},
        {"set_state", {{"State to set (blank for reset)", "state", 1, "", 0, 0.0f}}},
        {"copy_state", {{"Actor to copy state from", "actor", 1, "", 0, 0.0f}}},
        {"set_walk_speed", {{"Walk speed %", "integer", 0, "", 100, 0.0f}}},
        {"set_deco_image", {{"New image", "string", 0, "", 0, 0.0f}}},
        {"create",
         {{"Object type", "string", 0, "prop", 0, 0.0f},
          {"Object name", "string", 0, "", 0, 0.0f},
          {"Object X", "integer", 0, "", 0, 0.0f},
          {"Object Y", "integer", 0, "", 0, 0.0f},
          {"Object YOffset", "integer", 0, "", 0, 0.0f}}},
        {"delete", {{"Object type", "string", 0, "prop", 0, 0.0f}, {"Object name", "string", 0, "", 0, 0.0f}}},
        {"spawn_pos", {}},
        {"set_prop_shader", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        std::unique_ptr<wvh::WVHAction> action = wvh::WVHAction::CreateFromName(c.keyword, hero, "", nullptr);
        ASSERT_NE(action, nullptr);
        // Nothing is described until this call; the second one must replace the list or leave it,
        // not append to it. For "create" a list that grew would hold 10 entries and not 5.
        action->DescribeParams();
        action->DescribeParams();  // a second call gives the same list
        const std::vector<wvh::WVHActionParam>& params = action->GetParams();
        // Fatal on a mismatch, because the loop below uses the same index in both lists.
        ASSERT_EQ(params.size(), c.params.size());
        for (size_t i = 0; i < params.size(); ++i) {
            EXPECT_EQ(params[i].label, c.params[i].label);
            EXPECT_EQ(params[i].type, c.params[i].type);
            EXPECT_EQ(params[i].optional, c.params[i].optional);
            EXPECT_EQ(params[i].defaultText, c.params[i].text);
            EXPECT_EQ(params[i].defaultInt, c.params[i].integer);
            EXPECT_FLOAT_EQ(params[i].defaultSeconds, c.params[i].seconds);
            EXPECT_EQ(params[i].trailing, 0);
        }
    }
}

TEST_F(PlacementActionTest, StatesAreSetAndCopiedFromLiveActorsOnly) {
    TestActor* cat = AddActor("cat", 2, 2);
    // The cat runs this set, so the state lands on the cat; the next set is run by the hero and
    // names the cat as its source.
    Run("set_state[sleepy]", nullptr, cat);
    Run("copy_state[cat]");
    EXPECT_EQ(hero->GetState().name, "sleepy");
    // Without a parameter the state is cleared, which also gives the failed copy below a clean
    // start.
    Run("set_state");
    EXPECT_TRUE(hero->GetState().IsEmpty());

    // An actor on its way out is not live any more: nothing is copied.
    cat->RequestRemove();
    testsupport::LogCapture log;
    Run("copy_state[cat], set_flag[after]");
    // The cat was "sleepy" and the hero's state was empty, so a copy that had gone through would
    // show here. The failure is only logged and the rest of the set still runs.
    EXPECT_TRUE(hero->GetState().IsEmpty());
    EXPECT_TRUE(log.Contains("Failed to copy actor state, invalid actor!"));
    EXPECT_TRUE(RanOn());
}

TEST_F(PlacementActionTest, GlowLastsItsParameterOrHalfASecond) {
    // The second time is added to the first: plain "glow" is on at 0.45 and off at 0.55, "glow[2]"
    // is on at 1.9 and off at 2.1. The 0.005 is too short to count and gives the same half second
    // as no parameter. The times keep clear of the exact end, where rounding could decide the
    // result.
    const struct {
        const char* set;
        float stillOn;
        float over;
    } cases[] = {
        {"glow", 0.45f, 0.1f},
        {"glow[0.005]", 0.45f, 0.1f},
        {"glow[2]", 1.9f, 0.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // Starts the glow without using up any of its time. Each case ends with the glow off, so
        // the next one starts clean.
        Run(c.set);
        EXPECT_EQ(hero->GetGlowMode(), 1);
        Frame(c.stillOn);
        EXPECT_EQ(hero->GetGlowMode(), 1);
        Frame(c.over);
        EXPECT_EQ(hero->GetGlowMode(), 0);
    }
}

TEST_F(PlacementActionTest, HideAndShowFindTheOwnerByMeAndOthersByName) {
    TestActor* cat = AddActor("cat", 2, 2);
    // "ME" here and "Me" below both mean the actor who runs the set, so the word is matched
    // regardless of case.
    Run("hide_actor[ME]");
    EXPECT_FALSE(hero->IsVisible());
    Run("hide_actor[cat]");
    EXPECT_FALSE(cat->IsVisible());
    // Both actions are instant, so one frame is enough for the pair.
    Run("show_actor[Me], show_actor[cat]");
    EXPECT_TRUE(hero->IsVisible());
    EXPECT_TRUE(cat->IsVisible());

    testsupport::LogCapture log;
    // A name that is not found is logged and skipped, without dropping what follows.
    Run("hide_actor[dog], set_flag[after]");
    EXPECT_TRUE(log.Contains("Actor dog not found for show/hide actor"));
    EXPECT_TRUE(RanOn());
}

TEST_F(PlacementActionTest, WalkSpeedIsAPercentAndNeedsItsParameter) {
    // 150 percent is stored as the factor 1.5.
    Run("set_walk_speed[150]");
    EXPECT_FLOAT_EQ(hero->GetWalkSpeedFactor(), 1.5f);

    testsupport::LogCapture log;
    Run("set_walk_speed, set_flag[after]");
    EXPECT_TRUE(log.Contains("Need a param for set_walk_speed[x]"));
    // The missing parameter neither resets the factor nor lets the set go on. Here the rest of the
    // set is dropped, unlike after an unknown name in hide_actor.
    EXPECT_FLOAT_EQ(hero->GetWalkSpeedFactor(), 1.5f);
    EXPECT_FALSE(RanOn());
}

TEST_F(PlacementActionTest, PlacementOnWaypointsAndTiles) {
    // Start each case from the corner; a case whose action refuses drops the rest of its set.
    const struct {
        // The tile is where the hero should end up, and (0, 0) means that he has not moved. A null
        // message leaves the log unchecked for that case.
        const char* set;
        int x, y;
        bool ranOn;
        const char* message;
    } cases[] = {
        {"spawn_wp[1]", 1, 1, true, nullptr},
        {"spawn_wp[2]", 3, 3, true, nullptr},  // the last waypoint of that number
        {"spawn_wp[7]", 0, 0, false, "Could not find waypoint #7 in cutscene waypoints"},
        {"spawn_exit", 5, 5, true, nullptr},
        {"spawn_exit[1]", 0, 0, true, nullptr},  // with a parameter it does nothing
        {"spawn_pos[4, 2]", 4, 2, true, nullptr},
        {"spawn_pos[9, 9]", 0, 0, true, nullptr},  // no such tile: the actor stays
        {"spawn_pos[1, 2, 3]", 0, 0, false, "spawn_pos[x,y] requires 2 parameters"},
        {"spawn_pos[1]", 0, 0, false, "spawn_pos[x,y] requires 2 parameters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // The hero and the flag are both shared between the cases, so each is reset. Otherwise a
        // case that should do nothing would inherit the tile and flag of the one before.
        hero->SetTilePosition(0, 0);
        level.SetFlag(names::HashedName("after"), false);
        testsupport::LogCapture log;
        Run(std::string(c.set) + ", set_flag[after]");
        // The tile and the flag are checked apart because they can differ: "spawn_pos[9, 9]" on
        // the 6 x 6 level moves nobody yet lets the set go on, while "spawn_pos[1]" moves nobody
        // and ends it.
        EXPECT_EQ(hero->GetTileX(), c.x);
        EXPECT_EQ(hero->GetTileY(), c.y);
        EXPECT_EQ(RanOn(), c.ranOn);
        if (c.message) {
            EXPECT_TRUE(log.Contains(c.message));
        }
    }
}

// Which waypoint is taken is not fixed, so the test runs several times and accepts any of the
// three. The exit at (5, 5) is not among them, and neither is the hero's first tile (0, 0), so the
// first run has to move him.
TEST_F(PlacementActionTest, SpawnWaypointWithoutANumberTakesACutsceneWaypoint) {
    for (int run = 0; run < 8; ++run) {
        Run("spawn_wp");
        const bool onWaypoint = (hero->GetTileX() == 1 && hero->GetTileY() == 1) ||
                                (hero->GetTileX() == 2 && hero->GetTileY() == 2) ||
                                (hero->GetTileX() == 3 && hero->GetTileY() == 3);
        EXPECT_TRUE(onWaypoint) << hero->GetTileX() << "," << hero->GetTileY();
    }
}

TEST_F(PlacementActionTest, RemoveActorLeavesTheLevelAtItsNextFrame) {
    TestActor* cat = AddActor("cat", 2, 2);
    // The cat runs the set and so removes itself; the action takes no name.
    Run("remove_actor", nullptr, cat);
    EXPECT_TRUE(cat->IsRemoveRequested());
    // The cat is deleted here, so from now on it is looked up by name and the pointer is left
    // alone.
    Frame(0.0f);
    EXPECT_EQ(level.FindActor(names::HashedName("cat"), false), nullptr);
    // Searched as an object too, so that it is gone from the level's list and not just passed over
    // as an actor.
    EXPECT_EQ(level.FindObjectByName("cat"), nullptr);
}

TEST_F(PlacementActionTest, DecorationImagesChangeByKind) {
    ImageDeco* plantA = AddDeco("plant");
    ImageDeco* plantB = AddDeco("Plant");
    ImageDeco* lamp = AddDeco("lamp");
    // One call changes every decoration of the kind. The kind is matched regardless of case, so
    // "Plant" changes as well, unlike the exact name that delete wants.
    Run("set_deco_image[plant, leafy.png]");
    EXPECT_EQ(plantA->image, "leafy.png");
    EXPECT_EQ(plantB->image, "leafy.png");
    EXPECT_EQ(lamp->image, "");

    testsupport::LogCapture log;
    Run("set_deco_image[lamp], set_flag[after]");
    EXPECT_TRUE(log.Contains("set_deco_image[deco, image] requires 2 parameters"));
    // With the image missing the lamp keeps its empty one; the set is not dropped.
    EXPECT_EQ(lamp->image, "");
    EXPECT_TRUE(RanOn());
}

TEST_F(PlacementActionTest, PropShaderIsANewCopyOwnedByTheIssuingProp) {
    testsupport::ScopedRecordingGraphics graphics;
    // Registered under the name that the sets below ask for. "nothing" is never registered, which
    // makes it the unknown package.
    graphics->AddShaderPackage("shine", std::make_unique<testsupport::RecordingShader>());
    wvh::WVHProp* crate = AddProp("crate", 3, 3);
    ASSERT_NE(crate, nullptr);

    // The hero runs the set but the crate is passed as its issuing prop, and it is the crate that
    // gets the shader.
    Run("set_prop_shader[shine]", crate);
    graphics::Shader* first = crate->GetShader();
    ASSERT_NE(first, nullptr);
    Run("set_prop_shader[shine]", crate);
    // Only tested for null: the second call has replaced the first shader, so the old pointer is
    // not to be followed, and a new object could even have the same address.
    EXPECT_NE(crate->GetShader(), nullptr);
    // An unknown package leaves the prop without a shader; without a prop nothing changes.
    Run("set_prop_shader[nothing]", crate);
    EXPECT_EQ(crate->GetShader(), nullptr);
    Run("set_prop_shader[shine]");
    // Without an issuing prop the shader does not fall back to the actor who runs the set.
    EXPECT_EQ(hero->GetShader(), nullptr);
    EXPECT_EQ(crate->GetShader(), nullptr);
}

}  // namespace
}  // namespace levelactiontest
