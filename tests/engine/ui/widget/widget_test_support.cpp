/*
 * Sets up the surroundings a widget needs in a test and turns widgets into Lua text and back.
 * SetUp makes the recording host current and opens a Lua state, which LoadWidget uses to run table
 * text and feed the result to a new widget. Saving needs no Lua state, as it writes through an
 * in-memory writer.
 */
#include "tests/engine/ui/widget/widget_test_support.h"

#include "engine/core/files/memory_file.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"

namespace widgettest {

void WidgetTest::SetUp() {
    SpriteTest::SetUp();
    ui::WidgetHost::SetCurrent(&m_host);
    m_state = script::ScriptHelper::CreateState(false);
}

void WidgetTest::TearDown() {
    script::ScriptHelper::CloseState(m_state);
    ui::WidgetHost::SetCurrent(nullptr);
    SpriteTest::TearDown();
}

std::unique_ptr<ui::UIWidget> WidgetTest::LoadWidget(const std::string& tableText) {
    // The table goes into the global "Panel", so each load replaces the one before.
    EXPECT_TRUE(script::ScriptHelper::DoString(m_state, "Panel = " + tableText));
    auto widget = std::make_unique<ui::UIWidget>(nullptr, "");
    script::LuaRef table = script::ScriptHelper::GetGlobalTable(m_state, "Panel");
    widget->Load(table);
    return widget;
}

std::string WidgetTest::SaveText(ui::UIWidget& widget) { return SavedPanelText(widget); }

std::string SavedPanelText(ui::UIWidget& widget) {
    script::WriteLua writer;
    writer.OpenMemory();
    writer.BeginTable("Panel");
    widget.Save(writer);
    writer.EndTable(false);
    util::MemoryFile* file = writer.GetMemoryFile();
    // Copies the bytes by length before the local writer goes.
    return std::string(reinterpret_cast<const char*>(file->GetData()), file->GetSize());
}

ui::UIWidget* WidgetTest::AddChild(ui::UIWidget& parent, const std::string& name, const math::Vec2& pos,
                                   const math::Vec2& size) {
    auto* child = new ui::UIWidget(&parent, name);
    child->Create(name, {0.0f, 0.0f}, size);
    parent.AddChild(child);
    child->SetPos(pos);
    return child;
}

}  // namespace widgettest
