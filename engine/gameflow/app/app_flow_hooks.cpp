/*
 * Answers the game flow's questions by forwarding them to the application object, which is held by
 * reference and so must outlive the hooks. Debug drawing goes to the installed AppServices
 * instead.
 */
#include "engine/gameflow/app/app_flow_hooks.h"

#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/app/game_app.h"

namespace gameflow {

bool AppFlowHooks::IsStarting() { return m_app.IsStarting(); }

bool AppFlowHooks::CheatsAllowed() { return m_app.CheatsAllowed(); }

std::string AppFlowHooks::GetDistroFile() { return m_app.GetDistroFile(); }

void AppFlowHooks::CloseFinishedAppDialog() {
    const AppDialog* dialog = m_app.GetAppDialog();
    // A dialog still running is left open. The base AppDialog always reports itself finished, so
    // it is closed at the first call.
    if (dialog && dialog->IsFinished()) m_app.CloseAppDialog(0);
}

bool AppFlowHooks::IsRenderSuspended() { return m_app.IsRenderSuspended(); }

void AppFlowHooks::RenderFallback() { m_app.RenderFallback(); }

void AppFlowHooks::FlushDebugDraw() { AppServices::Get().FlushDebugDraw(); }

bool AppFlowHooks::DefersAppWarnings() { return m_app.DefersAppWarnings(); }

void AppFlowHooks::CheckAppWarnings() { m_app.CheckAppWarnings(); }

void AppFlowHooks::ShowAppWarning() { m_app.ShowAppWarning(); }

bool AppFlowHooks::HasAppWarnings() { return !m_app.GetAppWarnings().empty(); }

}  // namespace gameflow
