/*
 * Prepares a level in which a level-event popup can be opened, advanced and inspected. SetUp
 * registers the pictures, the recording shader and the event before it starts the level; a test
 * then writes its panel, calls MakePopup and drives the popup with Frame. The shader's log is
 * shared with the fixture, so calls made by the popup's fade can be read from outside.
 */
#include "tests/wvh/ui/minigame/minigame_fixture.h"

#include "engine/ui/sprite/sprite_set.h"

namespace minigametest {

void MinigameTest::SetUp() {
    HudLevelTest::SetUp();
    Gfx().AddPicture("bar_full.png", 32, 32);
    Gfx().AddPicture("bar_empty.png", 32, 32);
    Gfx().AddPicture("goal.png", 32, 32);
    WriteFile("sprites.lua",
              "Sprites = { { Name = 'minigame_bar_full', ImageFile = 'bar_full.png', SpriteC = 1 },\n"
              "  { Name = 'minigame_bar_empty', ImageFile = 'bar_empty.png', SpriteC = 1 } }\n");
    ui::SpriteSet::GetInstance().AddSet("sprites.lua", false);
    auto shader = std::make_unique<testsupport::RecordingShader>();
    // The log is fetched before the shader is moved away, since the pointer is empty afterwards.
    m_shaderLog = shader->SharedLog();
    Gfx().AddShaderPackage("variable_alpha", std::move(shader));
    m_Event.name = names::HashedName("Rush");
    m_Event.goalText = "Serve them all";
    m_Event.icon = "goal.png";
    StartLevel();
}

void MinigameTest::TearDown() {
    // The popup was given a raw pointer to the level, so it goes before the base class tears down.
    m_popup.reset();
    ui::SpriteSet::GetInstance().Clear();
    HudLevelTest::TearDown();
}

void MinigameTest::WriteMinigamePanel(bool withBanner) {
    const std::string banner =
        "{ Name = \"bg\", Pos = { 0.3, 0.036 }, Size = { 0.4, 0.1 }, Children = {\n"
        "  { Name = \"minigame_desc\", Pos = { 0.01, 0.01 }, Size = { 0.3, 0.05 } },\n"
        "  { Name = \"minigame_icon\", Pos = { 0.32, 0.01 }, Size = { 0.05, 0.05 } },\n"
        "  { Name = \"minigame_icon_complete\", Pos = { 0.32, 0.01 }, Size = { 0.05, 0.05 }, Visible = 0 } } },\n";
    WritePanel("minigame", "minigame",
               (withBanner ? banner : std::string()) +
                   "{ Name = \"minigame_circle_bg\", Pos = { 0.8, 0.03 }, Size = { 0.1, 0.1 } }",
               "{ 1, 0.2 }");
}

wvh::WVHMinigameUI& MinigameTest::MakePopup(int32_t goalParts, bool show) {
    m_Event.goalParts = goalParts;
    // Replaces any earlier popup, so references returned before become invalid.
    m_popup = std::make_unique<wvh::WVHMinigameUI>(m_Level.get());
    if (show) {
        m_popup->SetEvent(&m_Event);
        m_popup->ResetProgress();
        m_popup->Show();
        Frame();
    }
    return *m_popup;
}

void MinigameTest::Frame() {
    Popups().Tick(0.05f);
    UI().Tick(0.05f);
}

ui::UIWidget* MinigameTest::Widget(const std::string& name) const {
    return m_popup && m_popup->GetPopup() ? m_popup->GetPopup()->GetWidget(name) : nullptr;
}

std::vector<std::string> MinigameTest::TakeShaderCalls() {
    std::vector<std::string> calls;
    // Swapping with an empty vector hands over the calls and clears the log in one step.
    calls.swap(*m_shaderLog);
    return calls;
}

}  // namespace minigametest
