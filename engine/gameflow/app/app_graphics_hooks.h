#pragma once
// AppGraphicsHooks: the renderer's questions to the application, answered by the
// application object. Registered while the application lives.
//
// A renderer that cannot start at all asks for the process to end; the application
// records the code instead, so the start-up fails and the launcher shuts down in order and
// exits with it.

#include <cstdint>
#include <string>

#include "engine/graphics/window/app_hooks.h"

namespace gameflow {

class GameApp;

class AppGraphicsHooks : public graphics::GraphicsAppHooks {
public:
    explicit AppGraphicsHooks(GameApp& app) : m_app(app) {}

    void OnDeviceRecreated() override;
    uint32_t GetMinimumProcessor() override;
    void AddAppWarning(int32_t code) override;
    int32_t GetConfigInt(const std::string& key, int32_t fallback) override;
    void ExitProcess(int32_t code) override;

private:
    GameApp& m_app;
};

}  // namespace gameflow
