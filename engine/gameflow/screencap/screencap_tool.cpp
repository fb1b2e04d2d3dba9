/*
 * Layers an annotated screen from two pool targets: a copy of the back buffer below and a
 * transparent stroke overlay above. The constructor takes the overlay and hides the visible
 * panels; FromBackBuffer must get its target before Render draws anything. Each Tick turns the
 * pointers into traces, then either runs a caption step or adds strokes, and Render stacks copy,
 * overlay, tool panel and debug boxes. The exit and text handlers only set flags, which IsFinished
 * and Tick read.
 */
#include "engine/gameflow/screencap/screencap_tool.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/time/time_and_date.h"
#include "engine/gameflow/screen/screen_scale.h"
#include "engine/gameflow/settings/settings_app_hooks.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/screenshot/screenshot_request.h"
#include "engine/graphics/targets/image_cache.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_names.h"

namespace gameflow {

namespace {

// Never reset: captions keep their numbering across the tool's openings.
int32_t g_captionCounter = 0;

constexpr float kCaptionPixels = 250.0f;
const math::Vec2 kToolPanelPosition{0.001f, 0.001f};

// The screen scaler's rule: the smallest power of two from 2 upward that holds the size.
uint32_t TargetSide(float size) {
    // Rounded up before the cast, which would drop the fraction: 1024.5 becomes 1025 and so a side
    // of 2048, where 1024 would be too small.
    return static_cast<uint32_t>(ScreenScale::TargetSide(static_cast<int32_t>(std::ceil(size))));
}

ScreenCapTool* Tool(void* user) { return static_cast<ScreenCapTool*>(user); }

}  // namespace

ScreenCapTool::ScreenCapTool() {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    m_targetWidth = TargetSide(screen.width);
    m_targetHeight = TargetSide(screen.height);
    // The part of the target that the screen fills, sampled by Render: a 1280 x 720 screen gets a
    // 2048 x 1024 target and a scale of 0.625 x 0.703125.
    m_uvScale = {m_targetWidth ? screen.width / static_cast<float>(m_targetWidth) : 0.0f,
                 m_targetHeight ? screen.height / static_cast<float>(m_targetHeight) : 0.0f};

    m_overlay = graphics::GetRenderCache(m_targetWidth, m_targetHeight, 32, "screencap_tool.cpp",
                               "gameflow::ScreenCapTool::ScreenCapTool", __LINE__);
    // The overlay's one clear. DrawStrokes draws over what is already there, so strokes from
    // earlier ticks stay.
    if (m_overlay && m_overlay->BeginRender()) {
        m_overlay->Clear(0x00000000);
        m_overlay->EndRender();
    }

    ui::UIManager& manager = m_panel.GetManager();
    // Listed before the tool's own panel exists, so the destructor does not show that panel again.
    // The raw pointers are used until then, so these widgets must outlive the tool.
    manager.GetVisiblePanels(m_hiddenPanels);
    for (ui::UIWidget* panel : m_hiddenPanels) panel->SetVisible(false);

    ui::UIWidget* widget = m_panel.CreatePanel(kPanelName, {0.0f, 0.0f}, nullptr);
    const math::Vec2 size = m_panel.GetDefaultSize();
    m_panel.AddButton("EXIT", "EXIT", m_panel.GetCellPosition(0, 0), size, this, &OnExit);
    m_panel.AddButton("TEXT", "TEXT", m_panel.GetCellPosition(0, 1), size, this, &OnText);
    m_panel.AddButton("SAVE", "SAVE", m_panel.GetCellPosition(0, 2), size, this, &OnSave);
    if (widget) widget->SetPos(kToolPanelPosition);
    m_panel.Build(false);
    if (widget) widget->SetVisible(true);
    LOG_COMMENT << "Screenshot tool opened";
}

ScreenCapTool::~ScreenCapTool() {
    graphics::ReleaseRenderCache(m_overlay);
    graphics::ReleaseRenderCache(m_screenCopy);
    m_overlay = m_screenCopy = nullptr;
    for (ui::UIWidget* panel : m_hiddenPanels) panel->SetVisible(true);
    if (ui::UIWidget* widget = m_panel.GetPanelWidget()) widget->SetVisible(false);
    // The panel member then removes its widget, captions included.
    LOG_COMMENT << "Screenshot tool closed";
}

bool ScreenCapTool::FromBackBuffer() {
    // Taken once and reused, so a later call replaces the frozen picture and leaves the strokes
    // alone.
    if (!m_screenCopy) {
        m_screenCopy = graphics::GetRenderCache(m_targetWidth, m_targetHeight, 32, "screencap_tool.cpp",
                                      "gameflow::ScreenCapTool::FromBackBuffer", __LINE__);
        if (!m_screenCopy) return false;
    }
    // A failed copy is the renderer's to report; the tool goes on.
    m_screenCopy->FromBackBuffer();
    return true;
}

// ---- The frame ---------------------------------------------------------------------------------

void ScreenCapTool::HideOtherPanels() {
    std::vector<ui::UIWidget*> visible;
    m_panel.GetManager().GetVisiblePanels(visible);
    for (ui::UIWidget* panel : visible)
        if (panel->GetName() != kPanelName) panel->SetVisible(false);
}

float ScreenCapTool::PointerScale() {
    const ScreenScale& scale = ScreenScale::Instance();
    if (!scale.HasTarget() || scale.GetLogicalWidth() <= 0) return 1.0f;
    // A 640-pixel window showing a logical width of 1280 gives 0.5.
    return static_cast<float>(scale.GetWindowWidth()) / static_cast<float>(scale.GetLogicalWidth());
}

void ScreenCapTool::Tick(float dt) {
    HideOtherPanels();
    const input::Mouse& mouse = input::Mouse::GetInstance();
    const ui::UIManager& manager = m_panel.GetManager();
    const float scale = PointerScale();
    int32_t counted = 0;
    for (int32_t i = 0; i < kPointerCount; ++i) {
        const input::MousePointer* pointer = mouse.GetPointer(i);
        if (!pointer) continue;
        const input::MouseButtonState& left = pointer->buttons[input::kMouseLeft];
        PointerTrace& trace = m_traces[i];
        trace.down = left.down;
        // Last tick's position is kept before the new one replaces it, so the pair spans one
        // stroke segment. This happens with the button up too, so a new stroke starts where the
        // pointer was the tick before.
        trace.previous = trace.current;
        trace.current = pointer->position * scale;
        const ui::UIWidget* under = manager.WidgetAt(trace.current, true, nullptr);
        // Over a widget that is not editable the pointer neither draws nor places a caption, which
        // keeps button presses out of the picture.
        if (under && !under->GetTextBlock().IsEditable()) {
            trace.down = false;
            continue;
        }
        if (trace.down) ++counted;
        if (m_textRequest) {
            // Caption mode follows the first pointer to get this far and ends the tick without
            // strokes. Only the tick in which the button goes down counts as a press.
            CaptionStep(trace, left.changed && left.down);
            return;
        }
    }
    if (counted > 0) DrawStrokes();
}

void ScreenCapTool::CaptionStep(const PointerTrace& trace, bool pressedNow) {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    if (const graphics::WindowHandler* window = graphics::WindowHandler::Instance()) {
        scaleX = window->GetSmallScreenScaleX();
        scaleY = window->GetSmallScreenScaleY();
    }
    const math::Vec2 size = ui::UICodePanel::Pixels(kCaptionPixels * scaleX, kCaptionPixels * scaleY);
    // Keeps the box from crossing the right and bottom edges at 1.0: with a width of 0.25, a
    // pointer at 0.9 gives a left side of 0.75.
    const math::Vec2 position{std::min(trace.current.x, 1.0f - size.x), std::min(trace.current.y, 1.0f - size.y)};
    dd::Manager::Instance().AddBox2D(position, position + size, kStrokeColour);
    if (!pressedNow) return;

    const std::string name = kCaptionPrefix + std::to_string(g_captionCounter);
    ui::UIWidget* caption = m_panel.AddLabel(name, "enter text...", position, size);
    // Without a widget the counter and m_textRequest stay as they are, so the next press tries
    // again under the same name.
    if (!caption) return;
    ++g_captionCounter;
    caption->GetTextBlock().SetMultiline(true);
    caption->SetEditable(true);
    caption->SetEventHandler(ui::kEventTextEnter, {&OnCaptionEntered, this});
    m_panel.GetManager().SetEditFocus(caption);
    m_textRequest = false;
}

void ScreenCapTool::DrawStrokes() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics || !m_overlay || !m_overlay->BeginRender()) return;
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    uint32_t count = 0;
    const math::Vec2 uv0{0.0f, 0.0f};
    const math::Vec2 uv1{1.0f, 1.0f};
    for (const PointerTrace& trace : m_traces) {
        if (!trace.down) continue;
        // Each helper writes after the vertices so far and returns its count, so all held pointers
        // must fit in the one scratch buffer. The circles round both ends: successive segments
        // join, and a pointer held still leaves a dot.
        count += BuildCircle(trace.previous, kStrokeSize, kStrokeColour, kStrokeColour, uv0, uv1, vertices + count);
        count += BuildCircle(trace.current, kStrokeSize, kStrokeColour, kStrokeColour, uv0, uv1, vertices + count);
        count += BuildLine(trace.previous, trace.current, kStrokeSize, kStrokeColour, kStrokeColour, vertices + count);
    }
    graphics->SetTexture(0, nullptr);
    graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
    m_overlay->EndRender();
}

void ScreenCapTool::Render() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics || !m_overlay || !m_screenCopy) return;
    graphics::Vertex2D quad[6];
    // The quad covers the whole screen but samples the targets only up to m_uvScale. Both targets
    // have the same size, so one quad serves both.
    const uint32_t count = BuildQuad({0.0f, 0.0f}, {1.0f, 1.0f}, m_screenCopy->GetScaledUV({0.0f, 0.0f}),
                                     m_screenCopy->GetScaledUV(m_uvScale), 0xFFFFFFFF, quad);
    m_screenCopy->Bind(0);
    graphics->DrawVertex2D(quad, count, graphics::kPrimitiveTriangleList);
    m_overlay->Bind(0);
    graphics->DrawVertex2D(quad, count, graphics::kPrimitiveTriangleList);
    m_panel.GetManager().Render({0.0f, 0.0f}, 1.0f);
    dd::Manager::Instance().Flush();
}

// ---- Handlers ----------------------------------------------------------------------------------

bool ScreenCapTool::OnExit(void* tool, int32_t, ui::UIWidget*) {
    // Only a flag: the state deletes the tool once IsFinished says so. Deleting it here would
    // destroy the panel whose button is still in its handler.
    Tool(tool)->m_exitRequest = true;
    return true;
}

bool ScreenCapTool::OnText(void* tool, int32_t, ui::UIWidget*) {
    Tool(tool)->m_textRequest = true;
    return true;
}

bool ScreenCapTool::OnSave(void*, int32_t, ui::UIWidget*) {
    graphics::WindowHandler* window = graphics::WindowHandler::Instance();
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!SettingsAppHooks::Get().HasApplication() || !window || !graphics) return true;
    const std::string name = ScreenshotName(window->GetSaveFolder(), static_cast<int64_t>(std::time(nullptr)));
    graphics->RequestScreenshot(name, graphics::kScreenshotJpg, nullptr, 0);
    return true;
}

bool ScreenCapTool::OnCaptionEntered(void* tool, int32_t, ui::UIWidget*) {
    Tool(tool)->m_panel.GetManager().SetEditFocus(nullptr);
    return true;
}

std::string ScreenCapTool::ScreenshotName(const std::string& saveFolder, int64_t time) {
    std::string date;
    util::TimeAndDate::FormatDay(util::TimeAndDate::LocalDayFromTimeStamp(time), date, true, "_");
    // The folder is joined as it stands, so it must bring its own separator. The time stamp tells
    // saves of one day apart; two within the same second share a name.
    return saveFolder + "Screencap_" + date + "_" + std::to_string(time);
}

int32_t ScreenCapTool::GetCaptionCounter() { return g_captionCounter; }

}  // namespace gameflow
