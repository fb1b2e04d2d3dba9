#pragma once
// What the text-block suites share: a registered font whose printable ASCII glyphs are 10
// pixels wide and 20 high on a 1000 x 500 logical screen, an owner that records the events
// it is asked to raise, and text-block services the test controls.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/fonts/font_manager.h"
#include "engine/ui/text/ui_text.h"
#include "engine/ui/text/ui_text_owner.h"
#include "engine/ui/text/ui_text_services.h"
#include "tests/support/fonts/font_test_support.h"
#include "tests/support/ui/input_test_support.h"

namespace uitexttest {

constexpr const char* kFontName = "uitext";

class RecordingOwner : public ui::UITextOwner {
public:
    ui::UIWidget* GetTextOwnerWidget() override { return nullptr; }
    bool TextOwnerHitTest(const math::Vec2&) override { return hit; }
    void TextOwnerFireEvent(ui::UITextEvent event) override { events.push_back(event); }
    bool TextOwnerHasRunningMovers() override { return moving; }

    int Count(ui::UITextEvent event) const {
        int n = 0;
        for (ui::UITextEvent e : events) n += e == event;
        return n;
    }

    bool hit = false;
    bool moving = false;
    std::vector<ui::UITextEvent> events;
};

// One text block on the test font, in an area at (0.1, 0.2) of size (0.5, 0.1) with the
// default border.
class UITextFixture : public testing::Test {
protected:
    static constexpr float kPixel = 0.001f;  // one pixel across, in screen units

    void SetUp() override {
        font = fonts::FontManager::Instance().AddFont(kFontName, "test", 0, 20, false, 400, 0, 0);
        ASSERT_NE(font, nullptr);
        ui::UITextServices services;
        services.isConsoleOpen = [this] { return consoleOpen; };
        services.playSound = [this](const std::string& sound) { sounds.push_back(sound); };
        services.hasFocus = [this](const ui::UIText& t) { return &t == focused; };
        ui::SetUITextServices(services);
        text.SetOwner(&owner);
        text.SetFont(kFontName);
        text.SetRect(math::Vec2(0.1f, 0.2f), math::Vec2(0.5f, 0.1f));
    }
    void TearDown() override {
        ui::SetUITextServices({});
        fonts::FontManager::Instance().RemoveFont(kFontName);
    }

    // A text box holding the text, its caret at the end.
    void MakeBox(const std::u16string& initial) {
        text.SetEditable(true);
        text.SetText(initial);
    }
    void Type(const std::u16string& typed) {
        for (char16_t c : typed) text.OnChar(c);
    }

    fonttest::ScopedFontGraphics graphics;
    inputtest::FakeInputHost host;
    fonts::Font* font = nullptr;
    RecordingOwner owner;
    ui::UIText text;
    bool consoleOpen = false;
    const ui::UIText* focused = nullptr;
    std::vector<std::string> sounds;
};

}  // namespace uitexttest
