#pragma once
// What the video-scene tests share: Lua text run in a state of its own (the object tables
// of a scene file), text written through the Lua writer, and the sprite tests' renderer on a
// 1000 x 500 screen with pictures of known sizes in an empty working folder.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/files/memory_file.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace videotest {

// A Lua state holding the globals of a chunk of text.
class LuaText {
public:
    explicit LuaText(const std::string& text) : m_state(script::ScriptHelper::CreateState(false)) {
        m_ran = script::ScriptHelper::DoString(m_state.get(), text);
    }
    bool Ran() const { return m_ran; }
    script::LuaRef Global(const char* name) const { return script::ScriptHelper::GetGlobalTable(m_state.get(), name); }
    lua_State* State() const { return m_state.get(); }

private:
    script::StatePtr m_state;
    bool m_ran = false;
};

// The text a writer function produces inside the named global table.
template <typename Write>
std::string WrittenText(const char* tableName, const Write& write) {
    script::WriteLua writer;
    EXPECT_TRUE(writer.OpenMemory());
    if (tableName) writer.BeginTable(tableName);
    write(writer);
    if (tableName) writer.EndTable(false);
    util::MemoryFile* file = writer.GetMemoryFile();
    return std::string(reinterpret_cast<const char*>(file->GetData()), file->GetSize());
}

// The sprite renderer with two pictures: "box.png" 100 x 50 pixels and "wide.png" 200 x 100.
class VideoSpriteTest : public spritetest::SpriteTest {
protected:
    void SetUp() override {
        spritetest::SpriteTest::SetUp();
        Gfx().AddPicture("box.png", 100, 50);
        Gfx().AddPicture("wide.png", 200, 100);
    }
};

}  // namespace videotest
