// The controller's name maps: every record is a move, so choosing back and forth never
// leaves both directions; the resolvers pass unknown names through; the object-name mapping
// applies the alias map and then the prop-name map, and reaches the render-group look-up.
#include <gtest/gtest.h>

#include <unistd.h>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/wvh/placed_prop.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/data/object_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace ordertest {
namespace {

using Move = std::pair<const char*, const char*>;
using Probe = std::pair<const char*, const char*>;  // name in, name out

// One of the maps, driven through its record and its read-back.
struct MapKind {
    const char* name;
    std::function<void(wvh::WVHController&, const std::string&, const std::string&)> record;
    std::function<std::string(const wvh::WVHController&, const std::string&)> resolve;
};

const MapKind kMaps[] = {
    {"alias", [](wvh::WVHController& c, const std::string& a, const std::string& b) { c.RecordPropAlias(a, b); },
     [](const wvh::WVHController& c, const std::string& n) { return c.ResolvePropAlias(n); }},
    {"rename", [](wvh::WVHController& c, const std::string& a, const std::string& b) { c.RecordPropRename(a, b); },
     [](const wvh::WVHController& c, const std::string& n) { return c.ResolvePropName(n); }},
    // The order-item map, read through the replacement of an item that is no combination.
    {"items",
     [](wvh::WVHController& c, const std::string& a, const std::string& b) {
         c.RecordGrantedItemSwap(names::HashedName(a), names::HashedName(b));
     },
     [](const wvh::WVHController& c, const std::string& n) { return c.GetReplacementOrderItem(n); }},
};

TEST(NameMapTest, RecordsAreMovesThatNeverKeepBothDirections) {
    struct Case {
        std::vector<Move> moves;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {{}, {{"Stove", "Stove"}, {"", ""}}},
        {{{"Stove", "Oven"}}, {{"Stove", "Oven"}, {"STOVE", "Oven"}, {"Oven", "Oven"}}},
        // Back: the first direction goes.
        {{{"Stove", "Oven"}, {"Oven", "Stove"}}, {{"Stove", "Stove"}, {"Oven", "Stove"}}},
        // And forth again.
        {{{"Stove", "Oven"}, {"Oven", "Stove"}, {"Stove", "Oven"}}, {{"Stove", "Oven"}, {"Oven", "Oven"}}},
        // Keys are names, case ignored.
        {{{"Stove", "Oven"}, {"oven", "STOVE"}}, {{"Stove", "Stove"}, {"OVEN", "STOVE"}}},
        // A newer target for the same source replaces the older one.
        {{{"Stove", "Oven"}, {"stove", "Grill"}}, {{"Stove", "Grill"}, {"Oven", "Oven"}}},
        // Other entries stay.
        {{{"Stove", "Oven"}, {"Lamp", "Heater"}, {"Heater", "Lamp"}},
         {{"Stove", "Oven"}, {"Heater", "Lamp"}, {"Lamp", "Lamp"}}},
    };
    for (const MapKind& map : kMaps) {
        for (const Case& c : cases) {
            wvh::WVHController controller(nullptr);
            for (const Move& move : c.moves) map.record(controller, move.first, move.second);
            for (const Probe& probe : c.probes)
                EXPECT_EQ(map.resolve(controller, probe.first), probe.second)
                    << map.name << " " << probe.first << " after " << c.moves.size() << " moves";
        }
    }
}

TEST(NameMapTest, ObjectNamesTakeTheAliasThenTheRename) {
    wvh::WVHController controller(nullptr);
    const wvh::WVHControllerBase& names = controller;
    EXPECT_EQ(names.MapObjectName("Lamp").name, "Lamp");
    controller.RecordPropRename("Lamp", "Lantern");
    EXPECT_EQ(names.MapObjectName("lamp").name, "Lantern");
    // The alias comes first; the rename of the alias's target then applies, the source's not.
    controller.RecordPropAlias("Lamp", "Heater");
    EXPECT_EQ(names.MapObjectName("Lamp").name, "Heater");
    controller.RecordPropRename("Heater", "Furnace");
    const names::HashedName mapped = names.MapObjectName("LAMP");
    EXPECT_EQ(mapped.name, "Furnace");
    EXPECT_EQ(mapped.hash, names::HashedNameKey("furnace"));
    EXPECT_EQ(names.ResolvePropAlias("Lamp"), "Heater");
    EXPECT_EQ(names.ResolvePropName("Lamp"), "Lantern");
}

// Props drawn with a base object as their render group says, in a stand-in level whose
// controller is the real one.
class RenderGroupNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
        ASSERT_EQ(chdir(dir.Path().c_str()), 0);
        dir.Write("infos/props.lua",
                  "Props = {\n"
                  "  { Name = 'Lamp', States = 'plain', SortOffset = 0.5 },\n"
                  "  { Name = 'Stool', States = 'plain', SortOffset = 0.5 },\n"
                  "  { Name = 'Heater', States = 'plain', SortOffset = 0.5 },\n"
                  "}\n");
        dir.Write("infos/propstates.lua", "PropStates = { { Name = 'plain' } }\n");
        dir.Write("infos/rendergroups.lua",
                  "RenderGroups = { { Name = 'bar', BaseObject = 'TheCounter', ChildObjects = 'Lamp, Stool' } }\n");
        wvh::WVHPropData::Instance().Load();
        wvh::WVHPropStateData::Instance().Load();
        wvh::WVHRenderGroupData::Instance().Load();
        const std::string layout =
            dir.Write("layout.lua",
                      "Layout = { OriginX = 0, OriginY = 0, TileWidth = 0.05, TileHeight = 0.04, "
                      "Tiles = \"11111|11111|11111|11111|11111\" }");
        ASSERT_TRUE(level.LoadLayout(layout));
        level.SetController(&controller);
    }
    void TearDown() override { ASSERT_EQ(chdir(m_previous), 0); }

    // The base object two rows below where the props stand.
    void PlaceBase(const std::string& name) {
        auto ownedBase = std::make_unique<wvh::WVHObj>(&level);
        auto* base = ownedBase.get();
        base->Init(name);
        base->SetTilePosition(1, 3);
        level.AddObject(std::move(ownedBase));
    }

    testsupport::TempDir dir;
    wvh::WVHController controller{nullptr};
    testsupport::StandInLevel level;  // after the controller it asks: it goes first

private:
    char m_previous[4096] = {};
};

TEST_F(RenderGroupNamesTest, TheControllersMapsDecideTheGroupAndItsBase) {
    PlaceBase("TheBar");
    // Neither the kind nor the base is listed: the kind's own offset.
    wvh::WVHProp* before = testsupport::PlaceProp(level, "Heater", 1, 1);
    ASSERT_NE(before, nullptr);
    EXPECT_FLOAT_EQ(before->GetDepthBias(), 0.5f);

    // The heater stands where the lamp was chosen away, and the counter was renamed.
    controller.RecordPropAlias("Lamp", "Heater");
    controller.RecordPropRename("TheCounter", "TheBar");
    wvh::WVHProp* heater = testsupport::PlaceProp(level, "Heater", 1, 1);
    wvh::WVHProp* stool = testsupport::PlaceProp(level, "Stool", 1, 1);
    ASSERT_NE(heater, nullptr);
    ASSERT_NE(stool, nullptr);
    // Two rows above the base, then the place in the group's list.
    EXPECT_NEAR(heater->GetDepthBias(), 2.0001f, 1e-5f);
    EXPECT_NEAR(stool->GetDepthBias(), 2.0002f, 1e-5f);
}

}  // namespace
}  // namespace ordertest
