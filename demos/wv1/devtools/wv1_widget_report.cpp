#include "demos/wv1/devtools/wv1_widget_report.h"

#include <cmath>
#include <vector>

#include "demos/wv1/devtools/wv1_play_report.h"
#include "demos/wv1/level/wv1_prop_menu_mode_tutorial.h"
#include "demos/wv1/ui/wv1_tutorial_prop_ui.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/modifier_keys.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/text/ui_text.h"
#include "engine/ui/widget/widget.h"
#include "wvh/level/wvh_level.h"
#include "wvh/ui/hints/wvh_autosize_window.h"
#include "wvh/ui/hints/wvh_tip_popup_ui.h"

namespace wv1 {

namespace {

// The virtual-key code of W.
constexpr uint32_t kKeyW = 87;

std::string CleanName(const std::string& name) {
    if (name.empty()) return "-";
    std::string clean = name;
    for (char& c : clean) {
        if (c == ' ' || c == '=' || c == ';' || c == ':' || c == ',' || c == '/' || c == '\t' || c == '\n' ||
            c == '\r')
            c = '_';
    }
    return clean;
}

// "x,y,w,h" of a box given in screen units, in logical pixels.
std::string PixelRect(const math::Vec2& min, const math::Vec2& max) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const auto pixels = [](float value, float side) { return std::to_string(std::lround(value * side)); };
    return pixels(min.x, screen.width) + "," + pixels(min.y, screen.height) + "," +
           pixels(max.x - min.x, screen.width) + "," + pixels(max.y - min.y, screen.height);
}

// A widget whose colour or whose parent's colour has no alpha draws nothing.
bool DrawsNothing(const ui::UIWidget& widget) {
    for (const ui::UIWidget* at = &widget; at; at = at->GetParent())
        if ((at->GetColor() >> 24) == 0) return true;
    return false;
}

void DescribeShownWidget(const std::string& panel, ui::UIWidget& widget, std::string& out) {
    const ui::UIText& text = widget.GetTextBlock();
    const bool drawsText = !text.GetDisplayText().empty() && text.GetDrawnMax().x > text.GetDrawnMin().x &&
                           text.GetDrawnMax().y > text.GetDrawnMin().y;
    if (!drawsText && !widget.HasVisual()) return;
    if (!out.empty()) out += ";";
    out += panel + "/" + CleanName(widget.GetName()) + ":" + PixelRect(widget.GetPos(), widget.GetPos() + widget.GetSize());
    if (drawsText) out += ":t=" + PixelRect(text.GetDrawnMin(), text.GetDrawnMax());
}

// An open tip, drawn above every panel: its window with the box its text is laid out in, and
// its OK label.
void DescribeTip(const wvh::WVHTipPopup* popup, std::string& out) {
    const auto* tip = dynamic_cast<const wvh::WVHTipPopupUI*>(popup);
    if (!tip || !tip->IsOpen() || !tip->GetWindow().IsBuilt()) return;
    const wvh::WVHAutosizeWindow& window = tip->GetWindow();
    if (!out.empty()) out += ";";
    out += std::string(WidgetReport::kTipPanel) + "/window:" + PixelRect(window.GetFrameMin(), window.GetFrameMax()) +
           ":t=" + PixelRect(window.GetTextRectMin(), window.GetTextRectMax());
    if (tip->GetOkSize().x <= 0.0f) return;
    const std::string ok = PixelRect(tip->GetOkPos(), tip->GetOkPos() + tip->GetOkSize());
    out += ";" + std::string(WidgetReport::kTipPanel) + "/ok:" + ok + ":t=" + ok;
}

// The running level's open tips: its own and the one of the first day's product popup.
void DescribeTips(std::string& out) {
    const wvh::WVHLevel* level = wvh::WVHLevel::GetCurrentLevel();
    if (!level) return;
    DescribeTip(level->GetTipPopup(), out);
    if (const auto* tutorial = dynamic_cast<const WV1PropMenuModeTutorial*>(level->GetCurrentMode()))
        if (const WV1TutorialPropUI* popup = tutorial->GetTutorialPopup()) DescribeTip(popup->GetTip(), out);
}

// A text longer than the log takes in one piece, handed over in pieces that make one line.
struct LongText {
    const std::string& text;
};
constexpr size_t kLogPiece = 512;

util::LogEntry& operator<<(util::LogEntry& entry, const LongText& value) {
    for (size_t at = 0; at < value.text.size(); at += kLogPiece) entry << value.text.substr(at, kLogPiece);
    return entry;
}

}  // namespace

std::string WidgetReport::Describe() {
    std::vector<ui::UIWidget*> panels;
    ui::UIManager::GetInstance().GetVisiblePanels(panels);
    std::string widgets;
    for (ui::UIWidget* panel : panels) {
        if (!panel || DrawsNothing(*panel)) continue;
        const std::string name = CleanName(panel->GetName());
        DescribeShownWidget(name, *panel, widgets);
        std::vector<ui::UIWidget*> children;
        panel->GetChildren(children, true);
        for (ui::UIWidget* child : children)
            if (child && child->IsVisibleInTree() && !DrawsNothing(*child)) DescribeShownWidget(name, *child, widgets);
    }
    DescribeTips(widgets);
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    graphics::WindowHandler* handler = graphics::WindowHandler::Instance();
    const WindowMapping window = WindowMapping::Of(handler);
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    window.ToWindow(math::Vec2(0.0f, 0.0f), left, top);
    window.ToWindow(math::Vec2(1.0f, 1.0f), right, bottom);
    return std::string(kPrefix) + "screen=" + std::to_string(std::lround(screen.width)) + "x" +
           std::to_string(std::lround(screen.height)) + " window=" + std::to_string(left) + "," + std::to_string(top) +
           "," + std::to_string(right - left) + "," + std::to_string(bottom - top) +
           " widgets=" + (widgets.empty() ? "-" : widgets);
}

void WidgetReport::Tick() {
    // One line a press: the key's pressed flag lasts until the keyboard's next update, which
    // not every screen makes each frame.
    static bool wasDown = false;
    const bool down = input::Keyboard::GetInstance().IsKeyDown(kKeyW) && input::IsCtrlDown();
    if (down && !wasDown) LOG_COMMENT << "" << LongText{Describe()};
    wasDown = down;
}

}  // namespace wv1
