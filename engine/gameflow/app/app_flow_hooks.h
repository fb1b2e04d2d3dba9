#pragma once
// AppFlowHooks: the game flow's questions to the application (FlowAppHooks), answered by
// the application object. Registered while the application lives.

#include <string>

#include "engine/gameflow/flow/flow_app_hooks.h"

namespace gameflow {

class GameApp;

class AppFlowHooks : public FlowAppHooks {
public:
    explicit AppFlowHooks(GameApp& app) : m_app(app) {}

    bool HasApplication() override { return true; }
    bool IsStarting() override;
    bool CheatsAllowed() override;
    std::string GetDistroFile() override;
    void CloseFinishedAppDialog() override;
    bool IsRenderSuspended() override;
    void RenderFallback() override;
    // The application's services draw their debug drawing.
    void FlushDebugDraw() override;
    bool DefersAppWarnings() override;
    void CheckAppWarnings() override;
    void ShowAppWarning() override;
    bool HasAppWarnings() override;

private:
    GameApp& m_app;
};

}  // namespace gameflow
