#pragma once
// What the list widget suites share: the UI manager tests' set-up on a renderer that makes
// test fonts (printable characters 10 x 20 pixels) and pictures of known pixel sizes, on the
// 1000 x 500 logical screen; a panel holding one list and its two scroll bars.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files/memory_file.h"
#include "engine/core/script/write_lua.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/list/ui_list_widget.h"
#include "tests/support/fonts/font_test_support.h"
#include "tests/support/ui/manager_test_support.h"

namespace listtest {

constexpr const char* kFont = "listfont";
constexpr float kCharWidth = 0.01f;    // 10 pixels of 1000
constexpr float kLineHeight = 0.04f;   // 20 pixels of 500

class ListGraphics : public fonttest::FontTestGraphics {
public:
    graphics::Image* LoadImageFromFile(const std::string& name) override {
        const auto found = sizes.find(name);
        if (found == sizes.end()) return nullptr;
        return new spritetest::SizedImage(name, found->second.first, found->second.second);
    }
    static inline std::map<std::string, std::pair<uint32_t, uint32_t>> sizes;
};

// A UI manager that keeps the names of the sounds widgets ask it to play.
class SoundRecordingManager : public ui::UIManager {
public:
    void PlaySound(const std::string& name) override { sounds.push_back(name); }
    std::vector<std::string> sounds;
};

class ListTest : public managertest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        m_manager.reset();
        ListGraphics::sizes = {{"pics/icon40.png", {40, 20}}, {"pics/icon100.png", {100, 50}}};
        graphics::Graphics::Destroy();
        graphics::Graphics::SetFactory([]() -> std::unique_ptr<graphics::Graphics> { return std::make_unique<ListGraphics>(); });
        graphics::Graphics::Create();
        graphics::Graphics::Instance()->SetResolution(1000, 500);
        ASSERT_NE(fonts::FontManager::Instance().AddFont(kFont, "test", 0, 20, false, 400, 0, 0), nullptr);
        auto manager = std::make_unique<SoundRecordingManager>();
        m_sounds = &manager->sounds;
        m_manager = std::move(manager);
    }
    void TearDown() override {
        m_manager.reset();
        fonts::FontManager::Instance().RemoveFont(kFont);
        ManagerTest::TearDown();
    }

    // A panel with the list "List" (its keys given; position, size and fonts set here), a
    // vertical bar "VBar" and a horizontal bar "HBar".
    ui::UIListWidget* LoadList(const std::string& keys, const std::string& size = "0.5, 0.5") {
        const std::string panel = "{ Type = \"panel\", Name = \"P\", Size = { 1, 1 }, Children = {\n"
                                  "  { Type = \"list\", Name = \"List\", Pos = { 0.1, 0.1 }, Size = { " +
                                  size + " }, Font = \"" + kFont + "\", " + keys +
                                  " },\n"
                                  "  { Type = \"verslider\", Name = \"VBar\", Pos = { 0.7, 0.1 }, Size = { 0.02, 0.5 } },\n"
                                  "  { Type = \"slider\", Name = \"HBar\", Pos = { 0.1, 0.7 }, Size = { 0.5, 0.02 } },\n"
                                  "} }";
        // One list at a time: an earlier panel would take the clicks meant for this one.
        if (m_panel) m_manager->RemovePanel(m_panel, true);
        m_panel = LoadPanel("ui/list" + std::to_string(++m_panels) + ".ui", panel);
        if (!m_panel) return nullptr;
        return dynamic_cast<ui::UIListWidget*>(m_panel->FindChild("List"));
    }

    // The text a writer function wrote.
    static std::string Written(const std::function<void(script::WriteLua&)>& write) {
        script::WriteLua writer;
        writer.OpenMemory();
        write(writer);
        util::MemoryFile* file = writer.GetMemoryFile();
        return std::string(reinterpret_cast<const char*>(file->GetData()), file->GetSize());
    }

    ui::UIWidget* m_panel = nullptr;
    int m_panels = 0;
    std::vector<std::string>* m_sounds = nullptr;
};

}  // namespace listtest
