// AppServices: the UI manager's side of the application.

#include <string>
#include <utility>

#include "engine/audio/manager/audio_manager.h"
#include "engine/core/log/logger.h"
#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/console/console.h"
#include "engine/gameflow/flow/flow_hooks.h"
#include "engine/gameflow/screen/display_reset_hooks.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/controls/ui_progress.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/manager/version_replacer.h"
#include "engine/ui/text/ui_text_services.h"
#include "engine/ui/widget/widget.h"

namespace gameflow {

namespace {

constexpr const char* kLoadingPanel = "loading";
constexpr const char* kLoadingBar = "LoadingProgress";

// After a display reset every loaded panel makes its pictures again.
class PanelMediaListener : public DisplayResetListener {
public:
    void OnDisplayRestored() override {
        for (ui::UIWidget* panel : ui::UIManager::GetInstance().GetPanels()) {
            if (panel) panel->RefreshMedia();
        }
    }
};

// The game-flow manager's calls into the UI: its frame while a transition runs and the
// language switch.
class UIFlowHooks : public FlowHooks {
public:
    void TickUI(float dt) override { ui::UIManager::GetInstance().Tick(dt); }
    void OnLanguageChanged() override { ui::UIManager::GetInstance().RefreshText(); }
};

}  // namespace

void AppServices::ConnectUI(bool useVersionTags) {
    ui::UIManager& manager = ui::UIManager::GetInstance();
    manager.SetScriptRunner([](const std::string& line) { return AppServices::Get().ExecuteConsole(line); });
    manager.SetUseVersionTags(useVersionTags);

    ui::UITextServices services;
    services.isConsoleOpen = [] { return console::Console::Instance().IsOpen(); };
    services.playSound = [](const std::string& sound) { audio::AudioManager::Instance().PlaySound(sound, false); };
    services.hasFocus = [](const ui::UIText& text) { return ui::UIManager::GetInstance().GetEditedText() == &text; };
    ui::SetUITextServices(std::move(services));

    static PanelMediaListener panelMedia;
    DisplayResetHooks::Instance().Add(&panelMedia);
    static UIFlowHooks flowHooks;
    if (&FlowHooks::Get() != &flowHooks) FlowHooks::SetInstance(&flowHooks);
}

bool AppServices::DrawLoadingPanel(float progress) {
    ui::UIManager& manager = ui::UIManager::GetInstance();
    ui::UIWidget* panel = manager.GetPanel(kLoadingPanel);
    Graphics* renderer = Graphics::Instance();
    if (!panel || !renderer) return false;
    if (auto* bar = dynamic_cast<ui::UIProgress*>(panel->FindChild(kLoadingBar))) bar->SetProgress(progress, true);
    panel->SetVisible(true);
    manager.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    return true;
}

void AppServices::HideLoadingPanel() {
    if (ui::UIWidget* panel = ui::UIManager::GetInstance().GetPanel(kLoadingPanel)) panel->SetVisible(false);
}

void AppServices::RemoveAllPanels() { ui::UIManager::GetInstance().RemoveAllPanels(); }

void AppServices::SetWidgetText(const std::string& panel, const std::string& widget, const std::string& text) {
    ui::UIWidget* owner = ui::UIManager::GetInstance().GetPanel(panel);
    ui::UIWidget* child = owner ? owner->FindChild(widget) : nullptr;
    if (child) child->SetText(text);
}

void AppServices::ClearVersionTags() { UIVersionReplacer::GetInstance().ClearVersions(); }

void AppServices::AddVersionTag(const std::string& tag) { UIVersionReplacer::GetInstance().AddVersion(tag, false); }

}  // namespace gameflow
