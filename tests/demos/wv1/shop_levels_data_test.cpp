// The three shop levels as the game reads them, from the game's data folder through the script
// layer's reader: the demo shop (level/demo_01.lua), the first day's shop (level/stage_1.lua)
// and the small test shop (level/demo_test.lua). All three stand in the same room; the first
// day's shop is the demo shop with the shop cat added; the test shop furnishes the room its own
// way. The tables are compared as text (every key and value, keys in order), so a field lost or
// changed anywhere in a table shows.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/script/lua_ref.h"
#include "engine/core/script/read_lua.h"

namespace {

// The value on top of the stack as text: numbers "%.14g", strings quoted, tables as
// "{key=value,...}" with number keys first in their order, then string keys in theirs.
std::string DumpTop(lua_State* state) {
    switch (lua_type(state, -1)) {
        case LUA_TNUMBER: {
            char text[32];
            std::snprintf(text, sizeof(text), "%.14g", lua_tonumber(state, -1));
            return text;
        }
        case LUA_TSTRING:
            return "\"" + std::string(lua_tostring(state, -1)) + "\"";
        case LUA_TBOOLEAN:
            return lua_toboolean(state, -1) ? "true" : "false";
        case LUA_TTABLE:
            break;
        default:
            return lua_typename(state, lua_type(state, -1));
    }
    std::vector<std::pair<double, std::string>> numbered;
    std::vector<std::pair<std::string, std::string>> named;
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        std::string value = DumpTop(state);
        lua_pop(state, 1);
        if (lua_type(state, -1) == LUA_TNUMBER)
            numbered.emplace_back(lua_tonumber(state, -1), std::move(value));
        else
            named.emplace_back(lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : "?", std::move(value));
    }
    std::sort(numbered.begin(), numbered.end());
    std::sort(named.begin(), named.end());
    std::string text = "{";
    for (const auto& [key, value] : numbered) {
        char index[32];
        std::snprintf(index, sizeof(index), "[%.14g]=", key);
        text += index + value + ",";
    }
    for (const auto& [key, value] : named) text += key + "=" + value + ",";
    return text + "}";
}

// One level file's WVH table: its keys, Config and Tiles as text, and each of Objs as text.
struct LevelTables {
    std::vector<std::string> keys;
    std::string config;
    std::string tiles;
    std::vector<std::string> objects;
    int32_t tileCount = 0;
};

LevelTables ReadLevel(const std::string& file) {
    LevelTables level;
    script::ReadLua reader;
    if (!reader.Open(file)) {
        ADD_FAILURE() << file << " does not load";
        return level;
    }
    lua_State* state = reader.GetState();
    script::LuaStackGuard guard(state);
    lua_getglobal(state, "WVH");
    if (!lua_istable(state, -1)) {
        ADD_FAILURE() << file << " defines no table WVH";
        return level;
    }
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        lua_pop(state, 1);
        level.keys.push_back(lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : "?");
    }
    std::sort(level.keys.begin(), level.keys.end());
    lua_getfield(state, -1, "Config");
    level.config = DumpTop(state);
    lua_pop(state, 1);
    lua_getfield(state, -1, "Tiles");
    level.tiles = DumpTop(state);
    level.tileCount = static_cast<int32_t>(lua_objlen(state, -1));
    lua_pop(state, 1);
    lua_getfield(state, -1, "Objs");
    const int32_t count = static_cast<int32_t>(lua_objlen(state, -1));
    for (int32_t i = 1; i <= count; ++i) {
        lua_rawgeti(state, -1, i);
        level.objects.push_back(DumpTop(state));
        lua_pop(state, 1);
    }
    return level;
}

class ShopLevels : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
        ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(m_previous), 0); }

    char m_previous[4096] = {};
};

// The room: 42 x 24 tiles over the demo shop's picture; the back wall fills the top four rows,
// the side walls the outer columns, the front wall the bottom row but for the door (columns
// 19 to 22): 168 + 38 + 38 wall tiles.
constexpr const char* kRoomConfig = "{BG=\"ui_img/level/demo_01_bg.png\",Height=24,Width=42,}";
constexpr int32_t kRoomTiles = 244;

TEST_F(ShopLevels, EachLevelHasItsRoomAndFurniture) {
    const struct Case {
        const char* file;
        size_t objects;
        const char* first;
        const char* last;
    } cases[] = {
        {"level/demo_01.lua", 24, "{Data=\"Counter\",Type=\"PROP\",x=8,y=6,}",
         "{Data=\"CakeStand\",Type=\"PROP\",x=31,y=6,}"},
        {"level/stage_1.lua", 27, "{Data=\"Counter\",Type=\"PROP\",x=8,y=6,}", "{Data=\"Cat\",Type=\"ACTOR\",x=4,y=9,}"},
        {"level/demo_test.lua", 13, "{Data=\"Counter\",Type=\"PROP\",x=17,y=13,}",
         "{Data=\"CakeStand\",Type=\"PROP\",x=14,y=13,}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const LevelTables level = ReadLevel(c.file);
        EXPECT_EQ(level.keys, (std::vector<std::string>{"Config", "Objs", "Tiles"}));
        EXPECT_EQ(level.config, kRoomConfig);
        EXPECT_EQ(level.tileCount, kRoomTiles);
        EXPECT_NE(level.tiles.find("{Data=\"Wall\",x=18,y=23,}"), std::string::npos) << "the door's left post";
        EXPECT_NE(level.tiles.find("{Data=\"Wall\",x=23,y=23,}"), std::string::npos) << "the door's right post";
        EXPECT_EQ(level.tiles.find("x=20,y=23,"), std::string::npos) << "the door is open";
        ASSERT_EQ(level.objects.size(), c.objects);
        EXPECT_EQ(level.objects.front(), c.first);
        EXPECT_EQ(level.objects.back(), c.last);
    }
}

TEST_F(ShopLevels, TheShopsShareTheRoomAndTheFirstDayAddsTheCatToTheDemoShop) {
    const LevelTables demo = ReadLevel("level/demo_01.lua");
    const LevelTables firstDay = ReadLevel("level/stage_1.lua");
    const LevelTables test = ReadLevel("level/demo_test.lua");
    EXPECT_EQ(firstDay.tiles, demo.tiles);
    EXPECT_EQ(test.tiles, demo.tiles);

    ASSERT_EQ(firstDay.objects.size(), demo.objects.size() + 3);
    EXPECT_TRUE(std::equal(demo.objects.begin(), demo.objects.end(), firstDay.objects.begin()))
        << "the first day's shop is furnished as the demo shop";
    const std::vector<std::string> cat(firstDay.objects.end() - 3, firstDay.objects.end());
    EXPECT_EQ(cat, (std::vector<std::string>{"{Data=\"cat_foodbowl_01\",Type=\"PROP\",x=3,y=7,}",
                                             "{Data=\"cat_foodbowl_03\",Type=\"PROP\",x=5,y=7,}",
                                             "{Data=\"Cat\",Type=\"ACTOR\",x=4,y=9,}"}));
}

}  // namespace
