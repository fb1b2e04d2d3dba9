// The video scene on the screen: its objects in draw order with the mask target in place of
// the first mask, the editor's overlay, the measured bounds, and the keys and mouse.
#include <algorithm>

#include "engine/core/time/profiler.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video.h"
#include "engine/cutscene/video/video_editing.h"
#include "engine/cutscene/video/video_vis.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/targets/image_cache.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/input/mouse.h"

namespace cutscene {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kCrossColour = 0xFFFF0000u;
constexpr uint32_t kSceneBoxColour = 0x640000FFu;
// The editor's centre cross, in pixels at scale 1.
constexpr float kCrossPixels = 20.0f;

constexpr uint32_t kKeyPause = 80;      // P
constexpr uint32_t kKeyRestart = 82;    // R
constexpr uint32_t kKeyToggleObject = 88;  // X
constexpr uint32_t kKeyDebugView = 90;  // Z

// The box grown to hold the other.
void Widen(math::Vec2& min, math::Vec2& max, const math::Vec2& boxMin, const math::Vec2& boxMax) {
    // Only ever grows the box. Callers start from an inverted box, minimum above maximum, so that
    // the first real box replaces both corners.
    min = math::Vec2(std::min(min.x, boxMin.x), std::min(min.y, boxMin.y));
    max = math::Vec2(std::max(max.x, boxMax.x), std::max(max.y, boxMax.y));
}

}  // namespace

// Draws the objects in list order, then the timeline and editor on top. The masking here relies on
// m_needsMask and the target contents left by the last Tick.
void Video::Render(const math::Vec2& origin, float scale) {
    util::ProfileScope profile("Render Video");
    math::Vec2 viewOrigin = origin;
    float viewScale = scale;
    if (m_editor && m_debugView) {
        // The scene at half size in the middle of the screen.
        viewOrigin = math::Vec2(-0.5f, -0.5f);
        viewScale = 0.5f;
        // Matches the view set above: with origin -0.5 and scale 0.5, scene position 0 lands at (0
        // + 0.5) x 0.5 = 0.25 and position 1 at 0.75.
        dd::Manager::Instance().AddBox2D(math::Vec2(0.25f, 0.25f), math::Vec2(0.75f, 0.75f), kWhite);
    }
    m_renderPosition = viewOrigin;
    m_renderScale = viewScale;
    if (m_editor) DrawCentreCross(viewOrigin, viewScale);

    bool maskShown = false;
    for (VidObjBase* object : m_objects) {
        const VideoVisBase* visual = object->GetVisual();
        if (!visual) continue;
        // Without render targets nothing can be masked, so the mask shapes are left out and all
        // other objects are drawn whole.
        if (!m_renderTargetsSupported) {
            if (!visual->IsMask()) object->Render(viewOrigin, viewScale);
            continue;
        }
        if (visual->IsMask() && !m_disableMask) {
            // The first mask shows the target with everything masked; the others are in it.
            if (!maskShown) DrawMaskTarget(viewOrigin, viewScale);
            maskShown = true;
            continue;
        }
        // These objects are already in the target, so they appear at the first mask's place in the
        // order, not at their own. Drawing them here as well would show them uncut.
        if (m_needsMask && !m_disableMask && object->CanMask()) continue;
        object->Render(viewOrigin, viewScale);
    }

    // Stencil state set while drawing the objects must not clip the timeline and editor that
    // follow.
    if (graphics::Graphics* renderer = graphics::Graphics::Instance()) renderer->DisableStencil();
    if (m_timeline) m_timeline->Render(viewOrigin, viewScale);
    if (m_editor) m_editor->Render(viewOrigin, viewScale);
}

void Video::DrawCentreCross(const math::Vec2& origin, float scale) const {
    const math::Vec2 centre = (math::Vec2(0.5f, 0.5f) - origin) * scale;
    const math::Vec2 screen = GetScreenSize();
    // Half the cross converted from pixels to screen units, for each axis separately so the arms
    // are equally long: on a screen 1280 wide that is 10 / 1280, about 0.008, at scale 1.
    const math::Vec2 half(kCrossPixels * 0.5f / screen.x * scale, kCrossPixels * 0.5f / screen.y * scale);
    dd::Manager& drawer = dd::Manager::Instance();
    drawer.AddLine2D(math::Vec2(centre.x - half.x, centre.y), math::Vec2(centre.x + half.x, centre.y), kCrossColour);
    drawer.AddLine2D(math::Vec2(centre.x, centre.y - half.y), math::Vec2(centre.x, centre.y + half.y), kCrossColour);
}

void Video::DrawMaskTarget(const math::Vec2& origin, float scale) const {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (!renderer || !m_maskTarget) return;
    // The same mapping the visuals use, so the quad covers the spot where its objects would have
    // been drawn directly.
    const math::Vec2 topLeft = (m_maskMin - origin) * scale;
    const math::Vec2 size = (m_maskMax - m_maskMin) * scale;
    const math::Vec2 uv0 = m_maskTarget->GetScaledUV(math::Vec2(0.0f, 0.0f));
    // Stops at the used part of the target: 640 pixels in a width of 1024 end at 0.625, which
    // keeps the padding off the screen.
    const math::Vec2 uv1 = m_maskTarget->GetScaledUV(m_maskTextureExtent);
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    const uint32_t count = BuildQuad(topLeft, size, uv0, uv1, kWhite, vertices);
    m_maskTarget->Bind(0);
    renderer->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
}

void Video::RenderOverlay(const math::Vec2& origin, float scale) {
    fonts::FontManager::Instance().Printf(math::Vec2(0.85f, 0.0f), "FRAME %i/%i (%.2f secs)", GetCurrentFrame(),
                                          m_frameCount, static_cast<double>(m_time));
    if (m_editor && !m_editor->IsTextInputActive()) {
        // The selected object is outlined wherever the mouse is; the loop below leaves it out so
        // it is not drawn twice.
        if (m_selectedObject) m_selectedObject->RenderDebug(origin, scale);
        const math::Vec2 mouse = input::Mouse::GetInstance().GetPosition();
        for (VidObjBase* object : m_objects)
            if (object != m_selectedObject && object->IsEnabled() && object->HitTest(mouse))
                object->RenderDebug(origin, scale);
    }
    dd::Manager& drawer = dd::Manager::Instance();
    drawer.AddBox2D(m_frameBoundsMin + origin, m_frameBoundsMax + origin, kWhite);
    drawer.AddBox2D((m_maskMin - origin) * scale, (m_totalMax - origin) * scale, kSceneBoxColour);
}

// Measures the objects as they stand at the current time and stores the result in the frame
// bounds. The mask bounds only widen here, adding up over frames until GetBounds resets them.
void Video::MeasureFrame() {
    math::Vec2 min(1.0f, 1.0f);
    math::Vec2 max(0.0f, 0.0f);
    for (const VidObjBase* object : m_objects) {
        const VideoVisBase* visual = object->GetVisual();
        if (!visual) continue;
        math::Vec2 boxMin = object->GetDrawnMin();
        math::Vec2 boxMax = object->GetDrawnMax();
        const math::Vec2 size(object->GetSize().x * object->GetScale().x, object->GetSize().y * object->GetScale().y);
        const math::Vec2& position = object->GetPosition();
        // A drawn box larger than the nominal size on either axis is kept and joined with the
        // nominal box. Otherwise the nominal box is padded by half its size on each side: position
        // 0.4 with size 0.2 becomes 0.3 to 0.7.
        if (size.x < boxMax.x - boxMin.x || size.y < boxMax.y - boxMin.y) {
            Widen(boxMin, boxMax, position, position + size);
        } else {
            boxMin = position - size * 0.5f;
            boxMax = position + size * 1.5f;
        }
        Widen(min, max, boxMin, boxMax);
        if (visual->IsMask()) Widen(m_measuredMaskMin, m_measuredMaskMax, boxMin, boxMax);
    }
    ClampToScreen(min, max);
    m_frameBoundsMin = min;
    m_frameBoundsMax = max;
}

// Finds the area the scene and its masks cover over the whole playback by stepping through every
// frame and joining the boxes. Each step goes through SetTime, so key events and sounds are
// applied on the way.
void Video::GetBounds(math::Vec2& min, math::Vec2& max, math::Vec2& maskMin, math::Vec2& maskMax) {
    const math::Vec2 savedMin = m_frameBoundsMin;
    const math::Vec2 savedMax = m_frameBoundsMax;
    const int32_t savedFrame = GetCurrentFrame();
    min = math::Vec2(1.0f, 1.0f);
    max = math::Vec2(-1.0f, -1.0f);
    m_measuredMaskMin = math::Vec2(1.0f, 1.0f);
    m_measuredMaskMax = math::Vec2(-1.0f, -1.0f);
    for (int32_t frame = 0; frame < m_frameCount; ++frame) {
        SetTime(static_cast<float>(frame) * m_frameTime);
        MeasureFrame();
        Widen(min, max, m_frameBoundsMin, m_frameBoundsMax);
    }
    maskMin = m_measuredMaskMin;
    maskMax = m_measuredMaskMax;
    // Still inverted means no box was measured, for example in a scene without keys; the whole
    // screen is used instead.
    if (max.x < min.x || max.y < min.y) {
        min = math::Vec2(0.0f, 0.0f);
        max = math::Vec2(1.0f, 1.0f);
    }
    if (maskMax.x < maskMin.x || maskMax.y < maskMin.y) {
        maskMin = math::Vec2(0.0f, 0.0f);
        maskMax = math::Vec2(1.0f, 1.0f);
    }
    ClampToScreen(min, max);
    ClampToScreen(maskMin, maskMax);
    // Returns to the start of the saved frame, so a time that lay between two frames is not
    // restored exactly.
    GotoFrame(savedFrame);
    // MeasureFrame overwrote these on every step; RenderOverlay draws them, so the earlier values
    // are put back.
    m_frameBoundsMin = savedMin;
    m_frameBoundsMax = savedMax;
}

// --- Input ---

void Video::OnKeyDown(uint32_t key) {
    if (m_timeline) m_timeline->OnKeyDown(key);
    if (m_editor) {
        // With an editor attached, the playback keys further down are out of reach: everything but
        // the toggle key goes to the editor.
        if (key != kKeyToggleObject) {
            m_editor->OnKeyDown(key);
            return;
        }
        // The toggle acts on the timeline row under the mouse, so without a timeline the key does
        // nothing.
        VidObjBase* object = m_timeline ? m_timeline->GetObjectUnderMouse() : nullptr;
        if (!object) return;
        object->SetEnabled(!object->IsEnabled());
        if (object == m_selectedObject) m_selectedObject = nullptr;
        return;
    }
    switch (key) {
        case kKeyPause:
            m_paused = !m_paused;
            break;
        case kKeyRestart:
            // Sets the time directly instead of calling SetTime, so the frame count and the
            // visuals' animation times stay as they are. The paused flag is not touched either.
            m_time = 0.0f;
            for (VidObjBase* object : m_objects) object->ApplyFrame(0.0f, true, true);
            break;
        case kKeyDebugView:
            m_debugView = !m_debugView;
            break;
        default:
            break;
    }
}

void Video::OnKeyHeld(uint32_t key) {
    // Held keys and all mouse input matter only to an editor; a scene without one ignores them.
    if (m_editor) m_editor->OnKeyHeld(key);
}

void Video::OnMouseHeld(int32_t button, const math::Vec2& point) {
    if (m_editor) m_editor->OnMouseHeld(button, point);
}

void Video::OnMousePress(int32_t button, const math::Vec2& point) {
    if (m_editor) m_editor->OnMousePress(button, point);
}

void Video::OnMouseClick(int32_t button, const math::Vec2& point) {
    if (m_editor) m_editor->OnMouseClick(button, point);
}

void Video::OnMouseMove(const math::Vec2& previous, const math::Vec2& position) {
    if (m_editor) m_editor->OnMouseMove(previous, position);
}

void Video::OnMouseWheel(int32_t sign, const math::Vec2& position) {
    if (m_editor) m_editor->OnMouseWheel(sign, position);
}

}  // namespace cutscene
