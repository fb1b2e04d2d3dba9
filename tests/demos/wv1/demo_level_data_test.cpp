// The demo shop's stage as its files give it, read with the script layer's reader from the
// game's data folder: the stage entry names its level and waypoint files; the level fits the
// screen at zoom 1 over a background of its size whose walls lie where its wall tiles are;
// every placed object names an entry of its kind's table and stands inside the grid, no prop
// on a wall; every waypoint, and every place of a queue as long as the stage's MaxQueue,
// lies inside the grid on a tile that can be walked on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/script/read_lua.h"
#include "platform/image/image_codec.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int32_t kTilePixels = 32;
constexpr int32_t kScreenWidth = 1366;
constexpr int32_t kScreenHeight = 768;

struct PlacedObject {
    std::string type;
    std::string data;
    std::string group;
    int32_t x = 0;
    int32_t y = 0;
};

struct Spot {
    std::string list;
    int32_t x = 0;
    int32_t y = 0;
};

// Calls `each` standing on every table element of the named array of the current table;
// false when there is no such array.
template <typename Each>
bool ForEachEntry(script::ReadLua& reader, const std::string& array, Each each) {
    if (!reader.BeginTable(array)) return false;
    if (reader.StartTableIteration(0)) {
        do {
            each();
        } while (reader.NextTableElement());
        reader.EndTableIteration();
    }
    reader.EndTable();
    return true;
}

// The Name of every entry of a table file's global array.
std::set<std::string> NamesOf(const std::string& file, const std::string& global) {
    std::set<std::string> names;
    script::ReadLua reader;
    EXPECT_TRUE(reader.Open(file)) << file;
    EXPECT_TRUE(ForEachEntry(reader, global, [&] {
        std::string name;
        reader.ReadString("Name", name, "");
        names.insert(name);
    })) << file;
    return names;
}

class DemoLevelData : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
        ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);
        ReadStage();
        ReadTileKinds();
        ReadLevel();
        ReadWaypoints();
    }
    void TearDown() override { ASSERT_EQ(chdir(m_previous), 0); }

    void ReadStage() {
        script::ReadLua reader;
        ASSERT_TRUE(reader.Open("infos/stages.lua"));
        ASSERT_TRUE(ForEachEntry(reader, "Stages", [&] {
            std::string name;
            reader.ReadString("Name", name, "");
            if (name != "demo_01") return;
            m_found = true;
            reader.ReadString("LevelFile", m_levelFile, "");
            reader.ReadString("WaypointsFile", m_waypointFile, "");
            reader.ReadString("QueueDir", m_queueDir, "up");
            reader.ReadString("Actors", m_actors, "");
            reader.ReadInt("MaxQueue", m_maxQueue, 3);
        }));
        ASSERT_TRUE(m_found) << "no stage demo_01";
    }

    void ReadTileKinds() {
        script::ReadLua reader;
        ASSERT_TRUE(reader.Open("infos/tiles.lua"));
        ASSERT_TRUE(ForEachEntry(reader, "Tiles", [&] {
            std::string name;
            float cost = 1.0f;
            reader.ReadString("Name", name, "");
            reader.ReadFloat("WalkCost", cost, 1.0f);
            m_WalkCost[name] = cost;
        }));
    }

    void ReadLevel() {
        script::ReadLua reader;
        ASSERT_TRUE(reader.Open(m_levelFile)) << m_levelFile;
        ASSERT_TRUE(reader.BeginTable("WVH"));
        ASSERT_TRUE(reader.BeginTable("Config"));
        reader.ReadInt("Width", m_Width, 0);
        reader.ReadInt("Height", m_Height, 0);
        reader.ReadString("BG", m_background, "");
        reader.EndTable();
        m_Tiles.assign(static_cast<size_t>(std::max(m_Width * m_Height, 0)), std::string());
        ASSERT_TRUE(ForEachEntry(reader, "Tiles", [&] {
            std::string kind;
            int32_t x = -1, y = -1;
            reader.ReadString("Data", kind, "");
            reader.ReadInt("x", x, -1);
            reader.ReadInt("y", y, -1);
            EXPECT_EQ(m_WalkCost.count(kind), 1u) << "tile (" << x << ", " << y << ") of kind '" << kind << "'";
            if (Inside(x, y)) {
                m_Tiles[static_cast<size_t>(x + y * m_Width)] = kind;
            } else {
                ADD_FAILURE() << "tile (" << x << ", " << y << ") outside the grid";
            }
        }));
        ASSERT_TRUE(ForEachEntry(reader, "Objs", [&] {
            PlacedObject object;
            reader.ReadString("Type", object.type, "");
            reader.ReadString("Data", object.data, "");
            reader.ReadString("Group", object.group, "");
            reader.ReadInt("x", object.x, 0);
            reader.ReadInt("y", object.y, 0);
            m_Objects.push_back(object);
        }));
    }

    void ReadWaypoints() {
        script::ReadLua reader;
        ASSERT_TRUE(reader.Open(m_waypointFile)) << m_waypointFile;
        ASSERT_TRUE(reader.BeginTable("WVH"));
        for (const char* list : {"basic", "queue_spot", "exits", "cutscene"}) {
            EXPECT_TRUE(ForEachEntry(reader, list,
                                     [&] {
                                         Spot spot{list};
                                         reader.ReadInt("x", spot.x, 0);
                                         reader.ReadInt("y", spot.y, 0);
                                         m_spots.push_back(spot);
                                     }))
                << "no list " << list;
        }
    }

    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    const std::string& KindAt(int32_t x, int32_t y) const { return m_Tiles[static_cast<size_t>(x + y * m_Width)]; }
    // A kind the table lacks (the plain floor) costs 1.
    float CostAt(int32_t x, int32_t y) const {
        const auto found = m_WalkCost.find(KindAt(x, y));
        return found == m_WalkCost.end() ? 1.0f : found->second;
    }
    bool Walkable(int32_t x, int32_t y) const { return Inside(x, y) && CostAt(x, y) > 0.0f; }
    size_t CountSpots(const std::string& list) const {
        size_t count = 0;
        for (const Spot& spot : m_spots) count += spot.list == list ? 1 : 0;
        return count;
    }

    char m_previous[4096] = {};
    bool m_found = false;
    std::string m_levelFile, m_waypointFile, m_queueDir, m_actors, m_background;
    int32_t m_maxQueue = 0;
    int32_t m_Width = 0, m_Height = 0;
    std::map<std::string, float> m_WalkCost;
    std::vector<std::string> m_Tiles;
    std::vector<PlacedObject> m_Objects;
    std::vector<Spot> m_spots;
};

TEST_F(DemoLevelData, TheShopFillsTheScreenAtZoomOneOverABackgroundWhoseWallsMatchItsWallTiles) {
    EXPECT_EQ(m_levelFile, "level/demo_01.lua");
    EXPECT_EQ(m_waypointFile, "level/demo_01_wp.lua");
    EXPECT_LE(m_Width * kTilePixels, kScreenWidth);
    EXPECT_LE(m_Height * kTilePixels, kScreenHeight);
    EXPECT_GE(m_Width * kTilePixels, kScreenWidth - 2 * kTilePixels) << "the shop leaves no wide band free";
    EXPECT_GE(m_Height * kTilePixels, kScreenHeight - 2 * kTilePixels);

    const std::string bytes = testsupport::TempDir::Read(m_background);
    img::DecodedImage image;
    ASSERT_EQ(img::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image), img::Status::Ok)
        << m_background;
    ASSERT_FALSE(image.surfaces.empty());
    const img::Picture& picture = image.surfaces.front();
    // The renderer refuses other sizes.
    EXPECT_TRUE(img::IsPowerOfTwo(picture.width));
    EXPECT_TRUE(img::IsPowerOfTwo(picture.height));
    ASSERT_GE(picture.width, static_cast<uint32_t>(m_Width * kTilePixels));
    ASSERT_GE(picture.height, static_cast<uint32_t>(m_Height * kTilePixels));
    // A colour seen inside a wall tile is never seen at the same place inside a floor tile.
    std::set<uint32_t> wallColours, floorColours;
    for (int32_t y = 0; y < m_Height; ++y) {
        for (int32_t x = 0; x < m_Width; ++x) {
            const uint32_t argb =
                picture.GetArgb(static_cast<uint32_t>(x * kTilePixels + 8), static_cast<uint32_t>(y * kTilePixels + 8));
            EXPECT_EQ(argb >> 24, 0xFFu) << "tile (" << x << ", " << y << ") is covered";
            (Walkable(x, y) ? floorColours : wallColours).insert(argb);
        }
    }
    EXPECT_FALSE(wallColours.empty());
    for (const uint32_t colour : wallColours) {
        EXPECT_EQ(floorColours.count(colour), 0u) << std::hex << colour;
    }
}

TEST_F(DemoLevelData, EveryObjectNamesAnEntryOfItsTableAndNoPropStandsOnAWall) {
    const std::map<std::string, std::set<std::string>> tables = {
        {"PROP", NamesOf("infos/props.lua", "Props")},
        {"DECO", NamesOf("infos/decos.lua", "Decos")},
        {"ACTOR", NamesOf("infos/actors.lua", "Actors")},
    };
    std::map<std::string, int32_t> counts;
    for (const PlacedObject& object : m_Objects) {
        SCOPED_TRACE(object.type + " " + object.data + " at (" + std::to_string(object.x) + ", " +
                     std::to_string(object.y) + ")");
        const auto table = tables.find(object.type);
        ASSERT_NE(table, tables.end()) << "a kind the object factory does not make";
        EXPECT_EQ(table->second.count(object.data), 1u);
        ++counts[object.type];
        ASSERT_TRUE(Inside(object.x, object.y));
        if (object.type == "PROP") {
            EXPECT_GT(CostAt(object.x, object.y), 0.0f) << "on a wall";
        }
    }
    // The shop: its service props, tables with chairs, the take-out table, decorations and
    // the heroine.
    std::multiset<std::string> props;
    for (const PlacedObject& object : m_Objects) {
        if (object.type == "PROP") props.insert(object.data);
    }
    for (const char* name : {"Counter", "Shelf", "Cashier", "TakeoutTable"}) {
        EXPECT_EQ(props.count(name), 1u) << name;
    }
    EXPECT_GE(props.count("Table"), 3u);
    EXPECT_GE(props.count("Seat") + props.count("SeatMirrored"), 2 * props.count("Table"));
    EXPECT_GE(counts["DECO"], 2);
    EXPECT_EQ(counts["ACTOR"], 1);
}

TEST_F(DemoLevelData, EveryWaypointAndEveryPlaceOfAFullQueueCanBeWalkedOn) {
    for (const char* list : {"basic", "queue_spot", "exits"}) {
        EXPECT_GT(CountSpots(list), 0u) << list;
    }
    // The stage's actors stand on basic waypoints named by their index ("Chef[0]").
    const size_t open = m_actors.find('['), close = m_actors.find(']');
    ASSERT_NE(open, std::string::npos) << m_actors;
    EXPECT_LT(static_cast<size_t>(std::stoi(m_actors.substr(open + 1, close - open - 1))), CountSpots("basic"));

    for (const Spot& spot : m_spots) {
        EXPECT_TRUE(Walkable(spot.x, spot.y)) << spot.list << " (" << spot.x << ", " << spot.y << ")";
        if (spot.list != "queue_spot") continue;
        // Places 4 tiles apart along QueueDir, stepping aside by 0, -2, +2 in turn.
        const bool vertical = m_queueDir == "up" || m_queueDir == "down";
        const int32_t direction = m_queueDir == "up" || m_queueDir == "left" ? -1 : 1;
        const int32_t aside[3] = {0, -2, 2};
        for (int32_t place = 1; place < m_maxQueue; ++place) {
            const int32_t along = place * 4 * direction, side = aside[place % 3];
            const int32_t x = spot.x + (vertical ? side : along);
            const int32_t y = spot.y + (vertical ? along : side);
            EXPECT_TRUE(Walkable(x, y)) << "place " << place << " of the queue at (" << spot.x << ", " << spot.y
                                        << "): (" << x << ", " << y << ")";
        }
    }
}

// The customers are seated at table groups: props sharing a group name, one table of the
// stage's service prop kind (the kind a group reserves by) and its chairs, every chair in a
// row below the top one (a seat in row 0 is never chosen first) and next to its table.
TEST_F(DemoLevelData, TheCustomersTablesAreTableGroupsOfTheServicePropKindWithTheirSeats) {
    script::ReadLua reader;
    ASSERT_TRUE(reader.Open("infos/stages.lua"));
    std::string serviceProps;
    ASSERT_TRUE(ForEachEntry(reader, "Stages", [&] {
        std::string name;
        reader.ReadString("Name", name, "");
        if (name == "demo_01") reader.ReadString("ServiceProps", serviceProps, "");
    }));
    ASSERT_EQ(serviceProps, "Table");

    struct TableGroup {
        std::vector<const PlacedObject*> tables;
        std::vector<const PlacedObject*> seats;
    };
    std::map<std::string, TableGroup> groups;
    for (const PlacedObject& object : m_Objects) {
        if (object.type != "PROP") continue;
        const bool table = object.data == "Table" || object.data == "TakeoutTable";
        const bool seat = object.data == "Seat" || object.data == "SeatMirrored";
        if (!table && !seat) continue;
        EXPECT_FALSE(object.group.empty()) << object.data << " at (" << object.x << ", " << object.y << ")";
        (table ? groups[object.group].tables : groups[object.group].seats).push_back(&object);
    }
    int32_t seated = 0;
    for (const auto& [name, group] : groups) {
        SCOPED_TRACE(name);
        ASSERT_EQ(group.tables.size(), 1u);
        const PlacedObject& table = *group.tables.front();
        if (table.data != serviceProps) continue;
        ++seated;
        EXPECT_GE(group.seats.size(), 2u) << "the visitors come in pairs";
        for (const PlacedObject* seat : group.seats) {
            EXPECT_GT(seat->y, 0);
            EXPECT_LE(std::abs(seat->x - table.x) + std::abs(seat->y - table.y), 4) << seat->x << ", " << seat->y;
            // A chair left of its table turns its customer right, and one right of it left.
            EXPECT_EQ(seat->data, seat->x < table.x ? "Seat" : "SeatMirrored") << seat->x << ", " << seat->y;
        }
    }
    EXPECT_GE(seated, 3);
}

// Customers appear on a random basic spot: apart from the heroine's (the first), every basic
// spot lies by the door, and the exits they leave by are in the door.
TEST_F(DemoLevelData, CustomersArriveAndLeaveByTheDoor) {
    std::vector<Spot> basic, exits;
    for (const Spot& spot : m_spots) {
        if (spot.list == "basic") basic.push_back(spot);
        if (spot.list == "exits") exits.push_back(spot);
    }
    ASSERT_GE(basic.size(), 4u);
    for (size_t i = 1; i < basic.size(); ++i) {
        EXPECT_GE(basic[i].y, m_Height - 2) << basic[i].x << ", " << basic[i].y;
        EXPECT_TRUE(Walkable(basic[i].x, basic[i].y));
    }
    for (const Spot& spot : exits) EXPECT_EQ(spot.y, m_Height - 1) << spot.x;
}

}  // namespace
