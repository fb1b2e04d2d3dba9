#include "tests/wvh/ui/score/hud_level_fixture.h"

#include "engine/ui/widget/widget_host.h"
#include "tests/support/wvh/ui_makers.h"
#include "wvh/data/service_tables.h"
#include "wvh/data/wvh_config.h"

namespace hudtest {

TestHud::~TestHud() {
    if (m_Panel && ui::UIManager::GetInstance().IsPanel(m_Panel))
        ui::UIManager::GetInstance().RemovePanel(m_Panel, true);
    m_Panel = nullptr;
}

void TestHud::UsePanel() {
    if (!m_Panel) m_Panel = ui::UIManager::GetInstance().GetPanel(GetLayoutName());
    if (!m_Panel) m_Panel = ui::UIManager::GetInstance().AddPanel("ui/" + GetLayoutName() + ".ui");
}

ui::UIWidget* TestHud::Widget(const std::string& name) const { return m_Panel ? m_Panel->FindChild(name) : nullptr; }

wvh::Made<wvh::WVHControllerBase> HudConfig::CreateController(wvh::WVHLevelBase* level) {
    auto* running = dynamic_cast<wvh::WVHLevel*>(level);
    return running ? std::make_unique<ClockController>(running) : nullptr;
}

wvh::Made<wvh::WVHGameUIBase> HudConfig::CreateGameUI(wvh::WVHLevelBase* level) {
    auto* running = dynamic_cast<wvh::WVHLevel*>(level);
    return running ? std::make_unique<TestHud>(running) : nullptr;
}

void HudLevelTest::SetUp() {
    SpriteTest::SetUp();
    // The process's managers outlive the tests: each test starts them empty.
    Popups().Clear();
    UI().RemoveAllPanels();
    ui::WidgetHost::SetCurrent(&UI());
    wvh::WVHConfig::SetInstance(&m_config);
    // A level popup made through a maker that an earlier suite left connected would ask for
    // its panel before the test has written it.
    wvh::WVHConfig::SetFrameworkStartLevelUIMaker(nullptr);
    wvh::WVHConfig::SetFrameworkReplayLevelUIMaker(nullptr);
    wvh::WVHConfig::SetFrameworkEndLevelUIMaker(nullptr);
    WriteFile(wvh::WVHCustomerGroupData::kFileName, "Customers = {\n}\n");
    wvh::WVHCustomerGroupData::Instance().Load();
    m_Stage.name = names::HashedName("s1");
    m_Level = std::make_unique<HudLevel>();
    m_Level->UseStage(&m_Stage);
    m_Level->UseStageName("s1");
}

void HudLevelTest::TearDown() {
    m_Level.reset();
    Popups().Clear();
    UI().RemoveAllPanels();
    // The UI manager is the process's widget host again, as it made itself on its creation:
    // suites that follow load panels through it without setting it themselves.
    ui::WidgetHost::SetCurrent(&UI());
    wvh::WVHConfig::SetInstance(nullptr);
    // A test that connected the UI layer leaves no maker behind: the next suite's levels
    // would make the layer's HUD, menus and popups in place of their own.
    uitest::DisconnectUiMakers();
    SpriteTest::TearDown();
}

void HudLevelTest::StartLevel() {
    m_Level->Clear();
    ASSERT_NE(dynamic_cast<TestHud*>(m_Level->GetHUD()), nullptr);
    ASSERT_NE(dynamic_cast<ClockController*>(m_Level->GetController()), nullptr);
    if (testsupport::TempDir::Read(Folder().File("ui/gamescreen.ui")).empty()) return;
    Hud().UsePanel();
    ASSERT_NE(Hud().GetPanel(), nullptr);
}

void HudLevelTest::WritePanel(const std::string& file, const std::string& name, const std::string& children,
                              const std::string& size) {
    WriteFile("ui/" + file + ".ui", "Panel = { Name = \"" + name + "\", Pos = { 0, 0 }, Size = " + size +
                                        ", Children = {\n" + children + "\n} }\n");
    // The level's HUD may have asked for this panel before it was written.
    UI().ForgetInvalidPanels();
}

TestHud& HudLevelTest::Hud() { return *dynamic_cast<TestHud*>(m_Level->GetHUD()); }

ClockController& HudLevelTest::Controller() { return *dynamic_cast<ClockController*>(m_Level->GetController()); }

}  // namespace hudtest
