/*
 * Turns entry text into background elements and elements back into text. Each entry goes to a
 * script file of its own, which the holder loads and the factory reads with the fixture's scene;
 * SaveText runs the other way through a memory writer.
 */
#include "tests/engine/anim/background/bg_kinds_support.h"

#include "engine/anim/background/bg_element_factory.h"
#include "engine/core/files/memory_file.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"

namespace bgtest {

void BGKindsTest::SetUp() {
    BGSceneTest::SetUp();
    Gfx().AddPicture("cloud.png", 100, 50);  // 0.1 x 0.1 of the 1000 x 500 screen
    Gfx().AddPicture("glow.png", 200, 100);
}

script::LuaRef BGKindsTest::Entry(const std::string& text) {
    // The counter gives entry1.lua, entry2.lua and so on, so a second entry in one test does not
    // overwrite the first.
    const std::string name = "entry" + std::to_string(++m_entries) + ".lua";
    WriteFile(name, "Entries = { " + text + " }");
    EXPECT_TRUE(m_holder.Load(name));
    return script::ScriptHelper::GetTableElement(m_holder.GetTable("Entries"), 1);
}

std::unique_ptr<background::BGElement> BGKindsTest::Make(const std::string& text) {
    return background::BGElementFactory::CreateFromTable(&m_scene, Entry(text));
}

std::string BGKindsTest::SaveText(const background::BGElement& element) {
    script::WriteLua writer;
    EXPECT_TRUE(writer.OpenMemory());
    writer.BeginTable(nullptr);
    element.Save(writer);
    writer.EndTable(false);
    util::MemoryFile* file = writer.GetMemoryFile();
    // Built with an explicit length, so the text needs no terminating zero.
    return std::string(reinterpret_cast<const char*>(file->GetData()), file->GetSize());
}

}  // namespace bgtest
