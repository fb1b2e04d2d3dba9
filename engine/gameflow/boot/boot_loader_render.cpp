// Drawing one boot frame.
#include "engine/gameflow/boot/boot_loader.h"
#include "engine/gameflow/boot/boot_loader_state.h"
#include "engine/gameflow/cursor/window_cursor.h"
#include "engine/gameflow/flow/flow_app_hooks.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/window/window_handler.h"

namespace gameflow {

// Each early return comes before any graphics state is touched, so a skipped frame leaves nothing
// to restore.
void BootLoader::Render() {
    if (m_done || !m_page) return;
    FlowAppHooks& app = FlowAppHooks::Get();
    if (app.IsRenderSuspended()) return;
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics) return;

    // The frame forces filtering on, so the setting found here is kept and put back at the end on
    // both branches, whether or not the scene began.
    const bool filtering = graphics->GetBilinearFiltering();
    graphics->SetBilinearFiltering(true);
    graphics->ResetRenderStates();
    graphics->Clear(0, 1.0f, 0, true, true, true);
    if (graphics->BeginScene()) {
        // Drawing order is stacking order: the page covers what the callback drew, and the debug
        // drawing and then the cursor lie over the page.
        if (m_frameCallback) m_frameCallback(m_frameUser);
        m_page->Render();
        app.FlushDebugDraw();
        // The window handler hears of every drawn frame, as it does from the screens.
        if (graphics::WindowHandler* handler = graphics::WindowHandler::Instance()) handler->OnFrameRendered(0);
        WindowCursor::Instance().Render();
        graphics->EndScene();
        graphics->Present();
    } else {
        app.RenderFallback();
    }
    graphics->SetBilinearFiltering(filtering);
}

}  // namespace gameflow
