/*
 * Redraws the current game state into a pooled render target and works out how much of that target
 * the screen fills. Capture gives back an earlier target first and stores the new one only after
 * drawing has ended, so m_target is either null or a finished picture.
 */
#include "engine/gameflow/transition/screen_snapshot.h"

#include <cmath>

#include "engine/core/math/screen_metrics.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/targets/image_cache.h"

namespace gameflow {

namespace {

// 1080 gives 2048, 1024 stays 1024, and 0 gives 1.
uint32_t NextPowerOfTwo(uint32_t value) {
    uint32_t power = 1;
    while (power < value) power <<= 1;
    return power;
}

}  // namespace

ScreenSnapshot::~ScreenSnapshot() { Release(); }

bool ScreenSnapshot::Capture(bool includeUI) {
    Release();
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics) return false;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const uint32_t width = static_cast<uint32_t>(std::lround(screen.width));
    const uint32_t height = static_cast<uint32_t>(std::lround(screen.height));
    const uint32_t targetWidth = NextPowerOfTwo(width);
    const uint32_t targetHeight = NextPowerOfTwo(height);
    graphics::ImageCache* target = graphics::GetRenderCache(targetWidth, targetHeight, 32, __FILE__, __func__, __LINE__);
    if (!target) return false;
    if (!target->BeginRender()) {
        // The target is still only a local here, so Release and the destructor would not know to
        // return it.
        graphics::ReleaseRenderCache(target);
        return false;
    }
    target->Clear(0xFF000000);
    graphics->ResetRenderStates();
    // Without a current state the picture stays plain black and the capture still succeeds.
    if (GameState* state = GameFlowManager::Instance().GetCurrent()) state->RenderContent(includeUI, true);
    target->EndRender();
    m_target = target;
    // A 1920 x 1080 screen in a 2048 x 2048 target passes in (0.9375, 0.527).
    m_uvScale = target->GetScaledUV({static_cast<float>(width) / static_cast<float>(targetWidth),
                                     static_cast<float>(height) / static_cast<float>(targetHeight)});
    return true;
}

void ScreenSnapshot::Release() {
    if (!m_target) return;
    graphics::ReleaseRenderCache(m_target);
    m_target = nullptr;
}

void ScreenSnapshot::Bind() const {
    if (m_target) m_target->Bind(0);
}

}  // namespace gameflow
