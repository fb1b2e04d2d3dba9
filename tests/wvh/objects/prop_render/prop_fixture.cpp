/*
 * Builds the small world the prop drawing tests run in and makes props from it. SetUp works from
 * the bottom up: pictures, figure sources, the cache loaded from them, the data tables, then the
 * level layout. Make and UseState depend on all of that, because they look up kinds, states and
 * figures by name. The tables are shared instances, so a test that rewrites one must load it again
 * before making a prop.
 */
#include "tests/wvh/objects/prop_render/prop_fixture.h"

#include <gtest/gtest.h>

#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"

namespace propdrawtest {

bool TestProp::UseState(const std::string& name) {
    const wvh::WVHPropStateInfo* record = wvh::WVHPropStateData::Instance().FindByName(name);
    // An unknown name leaves the prop's state and animation as they were.
    if (!record) return false;
    m_State = *record;
    LoadStateAnimation();
    return true;
}

void PropDrawTest::SetUp() {
    FigureTest::SetUp();
    for (const char* picture : {"part.png", "plate.png", "tea.png"}) Gfx().AddPicture(picture, 16, 16);
    Gfx().AddPicture("shade.png", 40, 10);
    // The last three numbers are the square's centre and half its side, with y growing downwards.
    // The box runs from -40 to 0, so it stands on the origin.
    const std::vector<vanimtest::Object> crate{
        vanimtest::Square("box", "part.png", 0.0f, 0.0f, -20.0f, 20.0f),
        vanimtest::Square("itemplacementx1", "plate.png", 1.0f, 10.0f, -50.0f, 5.0f),
        vanimtest::Square("_shine", "part.png", 2.0f, -10.0f, -30.0f, 4.0f)};
    WriteSource("crate_idle", crate);
    WriteSource("crate_busy", crate);
    WriteSource("crate", {crate.front()});
    // Half a side of 30 makes this box 60 pixels wide, which tells it from the 40-pixel one.
    WriteSource("old_busy", {vanimtest::Square("box", "part.png", 0.0f, 0.0f, -20.0f, 30.0f)});
    WriteSource("older_odd", {vanimtest::Square("box", "part.png", 0.0f, 0.0f, -20.0f, 30.0f)});
    LoadCache();
    WriteFile("infos/props.lua",
              "Props = {\n"
              "  { Name = 'Crate', BaseAnim = 'crate', States = 'CrateIdle, CrateBusy, CrateOdd, CrateBare',\n"
              "    Scale = 0.5, IsFlipped = true, WidgetAnchor = 'Center[Center]', ShadowSprite = 'shade.png' },\n"
              "  { Name = 'Ghost', BaseAnim = 'ghost', States = 'CrateIdle' },\n"
              "  { Name = 'Picky', BaseAnim = 'crate', States = 'CrateIdle', UseVAnimCollision = true },\n"
              "}\n");
    WriteFile("infos/propstates.lua",
              "PropStates = {\n"
              "  { Name = 'CrateIdle', PropAnim = 'idle' },\n"
              "  { Name = 'CrateBusy', PropAnim = 'busy' },\n"
              "  { Name = 'CrateOdd', PropAnim = 'odd' },\n"
              "  { Name = 'CrateBare' },\n"
              "}\n");
    WriteFile("infos/items.lua", "Items = { { Name = 'Tea', Sprite = 'tea.png' } }\n");
    wvh::WVHPropData::Instance().Load();
    wvh::WVHPropStateData::Instance().Load();
    wvh::WVHItemData::Instance().Load();
    const std::string layout =
        WriteFile("layout.lua",
                  "Layout = { OriginX = 0.1, OriginY = 0.2, TileWidth = 0.05, TileHeight = 0.04, "
                  "Tiles = \"11111|11111|11111|11111|11111\" }");
    ASSERT_TRUE(level.LoadLayout(layout));
}

void PropDrawTest::TearDown() { FigureTest::TearDown(); }

std::unique_ptr<TestProp> PropDrawTest::Make(const std::string& kind, int x, int y) {
    // The prop keeps a pointer to the fixture's level, so it must not outlive the test. A refused
    // prop is deleted on return.
    auto prop = std::make_unique<TestProp>(&level);
    prop->SetTypeName("PROP");
    prop->SetTilePosition(x, y);
    if (!prop->Init(kind)) return nullptr;
    return prop;
}

}  // namespace propdrawtest
