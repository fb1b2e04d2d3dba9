/*
 * Builds the small world in which the look-up tests run. Set-up moves into a temporary folder,
 * writes four object tables there, loads them into the shared table instances and gives the level
 * an 8 by 6 grid. Make() then creates objects by those tables and hands them to the level. The
 * level's own grid and stage are set aside while a test uses replacements, and the destructor puts
 * them back before the base class tears down.
 */
#include "tests/wvh/level/queries/query_fixture.h"

#include <unistd.h>

#include "wvh/data/object_tables.h"
#include "wvh/objects/wvh_obj.h"

namespace querytest {

namespace {

// Counter and Teapot grant the same item; Counter sits in prop-menu slot 2 and hides during
// cutscenes; Shelf has two states and slot 3.
const char* const kProps =
    "Props = {\n"
    "  { Name = 'Counter', States = 'idle', GrantItem = 'tea', Slot = 2, ActiveLogic = 'server[fast]',\n"
    "    HideDuringCutscene = true },\n"
    "  { Name = 'Teapot', States = 'idle', GrantItem = 'tea' },\n"
    "  { Name = 'Shelf', States = 'idle, stocked', GrantItem = 'cake', Slot = 3, ActiveLogic = 'Server' },\n"
    "  { Name = 'Lamp', States = 'stocked' },\n"
    "}\n";
// These are the two state names that the props' States lists refer to.
const char* const kPropStates = "PropStates = { { Name = 'idle' }, { Name = 'stocked' } }\n";
const char* const kDecos = "Decos = { { Name = 'Plant' }, { Name = 'Rug' } }\n";
// Figures are not needed here: the actors have no bone rig.
const char* const kActors =
    "Actors = {\n"
    "  { Name = 'Heroine', Groups = 'staff, self, cook' },\n"
    "  { Name = 'Helper', Groups = 'staff, self' },\n"
    "  { Name = 'Twin', Groups = 'self, staff' },\n"
    "  { Name = 'Guest', Groups = 'customer' },\n"
    "}\n";

}  // namespace

QueryLevel::~QueryLevel() {
    // Objects tell the level when they go, so they go while it is still a whole level.
    m_Objects.Clear();
    EndControllerLoan();
    m_Stage = m_ownStage;
    // After the swap m_ownTiles holds the test's grid and frees it with this class's members,
    // while the base class gets back its own tiles with the matching width and height.
    if (m_swapped) {
        m_Tiles.swap(m_ownTiles);
        m_Width = m_ownWidth;
        m_Height = m_ownHeight;
    }
}

void QueryLevel::UseGrid(int32_t width, int32_t height, const math::Vec2& origin, float tileWidth, float tileHeight) {
    auto tiles = std::make_unique<wvh::WVHTile[]>(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column)
            tiles[static_cast<size_t>(column + row * width)].Init(this, column, row, "");
    // Only the first call saves the level's own grid. SetUp() has already made one, so a test's
    // own call replaces that test grid, whose tiles are freed; pointers to them must not be kept.
    if (!m_swapped) {
        m_ownTiles = std::move(m_Tiles);
        m_ownWidth = m_Width;
        m_ownHeight = m_Height;
        m_swapped = true;
    }
    m_Tiles = std::move(tiles);
    m_Width = width;
    m_Height = height;
    m_GridOrigin = origin;
    m_TileWidth = tileWidth;
    m_TileHeight = tileHeight;
}

QueuedWaypoint* QueryLevel::AddWaypoint(int32_t kind, int32_t x, int32_t y, int32_t waiting) {
    auto* waypoint = new QueuedWaypoint(this, x, y, waiting);
    // The number is the list's size before the append, so waypoints of a kind count from 0: the
    // third one gets 2. The kind indexes m_Waypoints directly and must be one of its lists.
    waypoint->SetType(GetWaypointKindName(kind), static_cast<int32_t>(m_Waypoints[kind].size()));
    m_Waypoints[kind].emplace_back(waypoint);
    return waypoint;
}

void QueryTest::SetUp() {
    // The old folder has to be read before the move, since TearDown() returns to it.
    ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    dir.Write(wvh::WVHPropData::kFileName, kProps);
    dir.Write(wvh::WVHPropStateData::kFileName, kPropStates);
    dir.Write(wvh::WVHDecoData::kFileName, kDecos);
    dir.Write(wvh::WVHActorData::kFileName, kActors);
    wvh::WVHPropData::Instance().Load();
    wvh::WVHPropStateData::Instance().Load();
    wvh::WVHDecoData::Instance().Load();
    wvh::WVHActorData::Instance().Load();
    level.UseGrid(8, 6, {0.0f, 0.0f}, 0.05f, 0.04f);
}

// Runs before the fixture's members are destroyed, so the process has left the temporary folder by
// the time dir goes.
void QueryTest::TearDown() { ASSERT_EQ(chdir(m_previous), 0); }

wvh::WVHObj* QueryTest::Make(const std::string& kind, const std::string& name, int32_t x, int32_t y) {
    std::unique_ptr<wvh::WVHObj> made = wvh::WVHObj::CreateFromName(kind, &level, name);
    // Taken before the move below empties the unique_ptr; the level owns the object afterwards, so
    // callers must not delete it.
    wvh::WVHObj* object = made.get();
    EXPECT_NE(object, nullptr) << kind << " " << name;
    if (!object) return nullptr;
    EXPECT_TRUE(object->SetTilePosition(x, y)) << name;
    level.AddObject(std::move(made));
    return object;
}

}  // namespace querytest
