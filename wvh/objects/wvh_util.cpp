/*
 * Draws glow outlines and keeps a list of image caches to be rewritten after a display reset.
 * Adding a cache also registers a listener with the display-reset hooks, and that listener calls
 * back into RestoreCaches. The outline takes one of two paths: a shader cloned once and shared by
 * later outlines, or fixed texture-stage settings that a StageGuard undoes. The list and the
 * shader are process-wide state without locking. A cache must be removed before it is destroyed,
 * and the shader released before its renderer.
 */
#include "wvh/objects/wvh_util.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <memory>

#include "engine/anim/bones/vanim_instance.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/gameflow/screen/display_reset_hooks.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/targets/image_cache.h"
#include "wvh/objects/interfaces/wvh_level_base.h"

namespace wvh {

namespace {

// Writes the listed caches back once the display has been reset.
class CacheRestorer : public gameflow::DisplayResetListener {
public:
    void OnDisplayRestored() override { WVHUtil::RestoreCaches(); }
};

// The list is made on first use, so it exists however early a cache is added. It holds plain
// pointers and owns none of them.
std::vector<graphics::ImageCache*>& CacheList() {
    static std::vector<graphics::ImageCache*> caches;
    return caches;
}

void ListenForDisplayReset() {
    // The hooks are made first so that they outlive the listener, which leaves their list
    // when it is destroyed at exit.
    gameflow::DisplayResetHooks& hooks = gameflow::DisplayResetHooks::Instance();
    // Allocated once and not deleted, so the pointer handed to the hooks stays valid through exit.
    static CacheRestorer& restorer = *new CacheRestorer();
    hooks.Add(&restorer);
}

// The flag tells "not asked yet" from "asked, and the renderer had no package". Without it a null
// shader would be requested again for each outline.
struct OutlineShader {
    bool taken = false;
    std::unique_ptr<graphics::Shader> shader;
};

// Not destroyed at exit either, so the shader is freed by ReleaseOutlineShader and not by a static
// destructor running after the renderer has gone.
OutlineShader& TheOutlineShader() {
    static OutlineShader& outline = *new OutlineShader();
    return outline;
}

// The eight directions around the point, in drawing order.
constexpr float kOutlineSteps[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}};

// The eight copies go object by object: a figure of several pictures then changes texture
// once an object instead of once a copy, and the renderer batches each object's copies.
void DrawAround(bones::VAnimInstance& figure, const math::Vec2& point, const math::Vec2& step,
                const math::Vec2& offset, float scale) {
    // For a point (0.5, 0.5) and a step (0.01, 0.02) the first copy lies at (0.49, 0.5) and the
    // fifth at (0.49, 0.48). Diagonal copies move the full step on both axes.
    std::array<math::Vec2, std::size(kOutlineSteps)> positions;
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = point + math::Vec2(kOutlineSteps[i][0] * step.x, kOutlineSteps[i][1] * step.y);
    figure.RenderAt(positions, offset, scale);
}

}  // namespace

void WVHUtil::StageGuard::Restore() const {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (!renderer || m_Stage < 0) return;
    const uint32_t stage = static_cast<uint32_t>(m_Stage);
    if (stage > 0) {
        renderer->SetTexStage(stage, graphics::kTexStageColourOp, graphics::kTexValueDisable);
        return;
    }
    renderer->SetTexStage(0, graphics::kTexStageColourOp, graphics::kTexValueModulate);
    renderer->SetTexStage(0, graphics::kTexStageColourArg1, graphics::kTexValueTexture);
    renderer->SetTexStage(0, graphics::kTexStageColourArg2, graphics::kTexValueCurrent);
    renderer->SetTexStage(0, graphics::kTexStageAlphaOp, graphics::kTexValueModulate);
    renderer->SetTexStage(0, graphics::kTexStageAlphaArg1, graphics::kTexValueTexture);
    renderer->SetTexStage(0, graphics::kTexStageAlphaArg2, graphics::kTexValueCurrent);
}

float WVHUtil::GetUIScaleStep() {
    const WVHLevelBase* level = WVHLevelBase::GetCurrent();
    const float zoom = level ? level->GetZoom() : kScaleStepUnit;
    // The default zoom gives 1.08 / 0.58 = 1.86, hence 1; the result becomes 2 from a zoom of
    // about 0.66. The clamp lifts the 0 of a very small zoom to 1.
    return std::clamp(std::floor((zoom + 0.5f) / kScaleStepUnit), 1.0f, 2.0f);
}

void WVHUtil::AddCache(graphics::ImageCache* cache) {
    std::vector<graphics::ImageCache*>& caches = CacheList();
    if (!cache || std::find(caches.begin(), caches.end(), cache) != caches.end()) return;
    ListenForDisplayReset();
    caches.push_back(cache);
}

void WVHUtil::RemoveCache(graphics::ImageCache* cache) {
    std::vector<graphics::ImageCache*>& caches = CacheList();
    const auto found = std::find(caches.begin(), caches.end(), cache);
    if (found == caches.end()) return;
    // Reached for listed caches only. The cache object itself is left to its owner.
    cache->FreeMemoryCopy();
    caches.erase(found);
}

const std::vector<graphics::ImageCache*>& WVHUtil::GetCaches() { return CacheList(); }

int32_t WVHUtil::RestoreCaches() {
    LOG_INIT << "Restoring caches...";
    const std::vector<graphics::ImageCache*>& caches = CacheList();
    // RestoreBuffer must not add or remove caches, since changing the vector would invalidate this
    // loop.
    for (graphics::ImageCache* cache : caches) cache->RestoreBuffer();
    const int32_t count = static_cast<int32_t>(caches.size());
    LOG_INIT << "Restored " << count << " caches";
    return count;
}

graphics::Shader* WVHUtil::GetOutlineShader() {
    OutlineShader& outline = TheOutlineShader();
    if (!outline.taken) {
        graphics::Graphics* renderer = graphics::Graphics::Instance();
        // Leaves the flag unset, so a call made before the renderer exists does not rule out a
        // later attempt.
        if (!renderer) return nullptr;
        outline.taken = true;
        outline.shader = renderer->CloneShaderPackage("solid_color");
    }
    return outline.shader.get();
}

void WVHUtil::ReleaseOutlineShader() {
    OutlineShader& outline = TheOutlineShader();
    outline.shader.reset();
    outline.taken = false;
}

void WVHUtil::DrawOutline(bones::VAnimInstance& figure, const math::Vec2& point, float distance, uint32_t colour,
                          const math::Vec2& offset, float scale) {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (!renderer) return;
    const math::Vec2 position = figure.GetPosition();
    if (graphics::Shader* shader = GetOutlineShader()) {
        const math::ScreenMetrics& screen = math::GetScreenMetrics();
        const float pixels = 3.0f * GetUIScaleStep();
        // The alpha byte is ignored and the outline is opaque: 0xFFFFD7B9 becomes about (1.0,
        // 0.843, 0.725, 1.0).
        const math::Vec4 rgb(static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                             static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                             static_cast<float>(colour & 0xFF) / 255.0f, 1.0f);
        shader->SetParameter("solid_color", rgb);
        shader->Begin();
        DrawAround(figure, point, {pixels * screen.invWidth, pixels * screen.invHeight}, offset, scale);
        shader->End();
    } else {
        // The guard lives to the end of this branch, so stage 0 stays changed for all eight copies
        // and is reset once they are drawn.
        const StageGuard stage0(0);  // back to modulate texture when done
        // Read before the flag is switched off below, so that it can be put back after the copies.
        const bool additive = figure.IsAdditive();
        renderer->SetTexStage(0, graphics::kTexStageColourOp, graphics::kTexValueSelectArg1);
        renderer->SetTexStage(0, graphics::kTexStageColourArg1, graphics::kTexValueDiffuse);
        renderer->SetTexStage(0, graphics::kTexStageAlphaOp, graphics::kTexValueSelectArg1);
        renderer->SetTexStage(0, graphics::kTexStageAlphaArg1, graphics::kTexValueTexture);
        figure.SetAdditive(false);
        figure.SetColor(colour);
        DrawAround(figure, point, {distance, distance}, offset, scale);
        figure.SetColor(0xFFFFFFFFu);
        figure.SetAdditive(additive);
    }
    figure.SetPosition(position);
}

}  // namespace wvh
