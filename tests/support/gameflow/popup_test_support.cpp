/*
 * Builds a popup manager over a private UI manager and writes down what it announces. MakeManager
 * wires the two together, hands the popup manager queries that read the fixture's flags, and
 * attaches the journal. Tests write panel files, click through the UI manager and step frames,
 * then compare the journal's entries or the visible panels. The popup manager refers to both the
 * UI manager and the animations, which sets the order in which they are made and destroyed.
 */
#include "tests/support/gameflow/popup_test_support.h"
#include "tests/support/ui/left_click.h"

namespace popuptest {

// Starts with an empty list, so after MakeManager the journal holds entries of the new manager
// only. The address of this journal is handed over with each subscription and comes back as self
// in the static handlers, so the journal must outlive the manager's notifications.
void PopupJournal::Attach(gameflow::UIPopupManager& manager) {
    entries.clear();
    manager.GetEvent(gameflow::UIPopupManager::kOpened).Subscribe(this, &PopupJournal::OnOpened);
    manager.GetEvent(gameflow::UIPopupManager::kClosed).Subscribe(this, &PopupJournal::OnClosed);
    manager.GetEvent(gameflow::UIPopupManager::kOpenRequested).Subscribe(this, &PopupJournal::OnOpenRequested);
    manager.GetEvent(gameflow::UIPopupManager::kCloseRequested).Subscribe(this, &PopupJournal::OnCloseRequested);
}

void PopupJournal::OnOpened(gameflow::UIPopup* popup, void* self, uint32_t) {
    static_cast<PopupJournal*>(self)->entries.push_back("opened:" + popup->GetName());
}

void PopupJournal::OnClosed(gameflow::UIPopup* popup, void* self, uint32_t) {
    static_cast<PopupJournal*>(self)->entries.push_back("closed:" + popup->GetName());
}

void PopupJournal::OnOpenRequested(gameflow::UIPopup* popup, void* self, uint32_t) {
    static_cast<PopupJournal*>(self)->entries.push_back("open-requested:" + popup->GetName());
}

void PopupJournal::OnCloseRequested(gameflow::UIPopup* popup, void* self, uint32_t) {
    static_cast<PopupJournal*>(self)->entries.push_back("close-requested:" + popup->GetName());
}

void PopupTest::SetUp() {
    SpriteTest::SetUp();
    m_previousHost = &ui::WidgetHost::Current();
    m_ui = std::make_unique<ui::UIManager>();
    MakeManager();
}

void PopupTest::TearDown() {
    // Users go before what they use: the popup manager first, then its animations and the UI
    // manager.
    m_popups.reset();
    m_animations.reset();
    m_ui.reset();
    // Left to the default host, later suites would load every widget of their panels plain.
    ui::WidgetHost::SetCurrent(m_previousHost);
    SpriteTest::TearDown();
}

void PopupTest::MakeManager() {
    // The old manager still points at the old animations, so it has to go before the next line
    // replaces them.
    m_popups.reset();
    m_animations = std::make_unique<gameflow::UIPopupAnimations>("infos/popup_anim.lua");
    m_popups = std::make_unique<gameflow::UIPopupManager>(*m_ui, m_animations.get());
    // Both queries read the field when they are called, so a test can flip m_appRunning or
    // m_changing without rebuilding the manager.
    m_popups->SetAppRunningQuery([this] { return m_appRunning; });
    m_popups->SetStateChangeQuery([this] { return m_changing; });
    m_journal.Attach(*m_popups);
}

void PopupTest::WritePanel(const std::string& file, const std::string& name, const std::string& children,
                           const std::string& keys) {
    // keys lands directly before Children, so text that is not empty must bring its own closing
    // comma, as in "A = 1,".
    WriteFile("ui/" + file + ".ui", "Panel = { Name = \"" + name + "\", Pos = { 0, 0 }, Size = { 1, 1 }, " + keys +
                                        " Children = { " + children + " } }\n");
}

void PopupTest::UseAnimations(const std::string& script) {
    WriteFile("infos/popup_anim.lua", script);
    MakeManager();
}

void PopupTest::Frame(float dt) {
    m_popups->Tick(dt);
    m_ui->Tick(dt);
}

void PopupTest::SettleMovers() {
    // 200 frames of 0.05 s make the 10 s limit. The check comes before the frame, so panels
    // already at rest cost no frame.
    for (int i = 0; i < 200; ++i) {
        bool moving = false;
        for (const ui::UIWidget* panel : m_ui->GetPanels()) moving = moving || panel->HasMovers();
        if (!moving) return;
        Frame(0.05f);
    }
    ADD_FAILURE() << "movers still running after 10 s";
}

void PopupTest::Click(const math::Vec2& point) {
    uitest::LeftClick(*m_ui, point);
}

void PopupTest::ClickWidget(const ui::UIWidget* widget) {
    // A fatal assertion leaves only this helper; the test that called it runs on unless it checks
    // for the failure.
    ASSERT_NE(widget, nullptr);
    Click(widget->GetCenter());
}

std::vector<std::string> PopupTest::VisiblePanels() const {
    std::vector<std::string> names;
    for (const ui::UIWidget* panel : m_ui->GetPanels())
        if (panel->IsVisible()) names.push_back(panel->GetName());
    return names;
}

}  // namespace popuptest
