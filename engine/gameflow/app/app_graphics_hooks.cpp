/*
 * Passes the renderer's questions and notices straight on to the application object. The hooks
 * keep only a reference to it, so it must outlive them.
 */
#include "engine/gameflow/app/app_graphics_hooks.h"

#include "engine/gameflow/app/game_app.h"

namespace gameflow {

void AppGraphicsHooks::OnDeviceRecreated() { m_app.OnDeviceRecreated(); }

uint32_t AppGraphicsHooks::GetMinimumProcessor() { return m_app.GetMinimumProcessor(); }

void AppGraphicsHooks::AddAppWarning(int32_t code) { m_app.AddAppWarning(code); }

int32_t AppGraphicsHooks::GetConfigInt(const std::string& key, int32_t fallback) {
    return m_app.GetConfigInt(key, fallback);
}

void AppGraphicsHooks::ExitProcess(int32_t code) { m_app.RequestExit(code); }

}  // namespace gameflow
