#include "wvh/ui/hints/wvh_dialog_bubble_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log/logger.h"
#include "engine/core/math/colour.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/strings/unicode.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/targets/image_cache.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/fonts/font_scale_guard.h"
#include "engine/text/localization/strman.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/wvh_util.h"
#include "wvh/ui/hints/wvh_autosize_window.h"

namespace wvh {

namespace {

// The fonts' layout argument for the answers: wrapped.
constexpr int32_t kLayoutFlags = 0x40;
// The box the joined answers are measured in, for the height kept free below the text.
constexpr float kOptionsMeasureWidth = 0.25f;
// Added to each answer's measured width.
constexpr float kOptionPadding = 0.01f;
// A row starts this much above the bottom of the previous row's tallest answer; the answers'
// image is drawn as much lower.
constexpr float kRowOverlap = 0.02f;
// The text box of a bubble above its actor, and how far from the right border a bubble on the
// right keeps its text.
constexpr float kTopBoxWidth = 0.4f;
constexpr float kSideBoxHeight = 0.5f;
constexpr float kLeftBoxMargin = 0.05f;
constexpr float kRightBoxLimit = 0.95f;
// How far a side bubble moves away from a figure without a bubble node for that side.
constexpr float kNudgeX = 0.025f;
constexpr float kNudgeY = 0.05f;
// The gap between a picture and the text.
constexpr float kPictureGap = 0.01f;
// The share of the space left of the picture it moves towards the frame's left edge.
constexpr float kPictureShift = 0.25f;
// Added to the answers' panel on each axis before it is rounded up to a power of two.
constexpr float kPanelMargin = 0.05f;

constexpr const char* kBubbleCacheFile = "wvh_dialog_bubble_ui";
constexpr const char* kBubbleCacheFunction = "wvh::WVHDialogBubbleUI::CreateOptionsPanel";
constexpr int32_t kBubbleCacheLine = 300;

int32_t PlacementOf(const std::string& text) {
    const int32_t key = names::HashedNameKey(text);
    if (key == names::HashedNameKey("TL")) return WVHDialogBubble::kTopLeft;
    if (key == names::HashedNameKey("TR")) return WVHDialogBubble::kTopRight;
    if (key == names::HashedNameKey("R")) return WVHDialogBubble::kRight;
    if (key == names::HashedNameKey("L")) return WVHDialogBubble::kLeft;
    return WVHDialogBubble::kTop;
}

// The string table's text of the key, else the key itself.
std::u16string TableText(const char* key) { return lang::StrMan::Instance().GetWithFallback(key, std::string()); }

// The ink size of a text laid out in the box; zero for an empty text.
math::Vec2 Measure(fonts::Font& font, const std::u16string& text, const math::Vec2& box) {
    math::Vec2 position;
    math::Vec2 size;
    if (!text.empty()) font.MeasureW(text, box, position, size, kLayoutFlags, nullptr);
    return size;
}

}  // namespace

WVHDialogBubbleUI::WVHDialogBubbleUI(WVHLevelBase* level)
    : m_Level(level), m_Window(std::make_unique<WVHAutosizeWindow>()) {}

WVHDialogBubbleUI::~WVHDialogBubbleUI() { ReleaseOptionsCache(); }

// ---- Init ------------------------------------------------------------------------------------

bool WVHDialogBubbleUI::Init(WVHActor* actor, const std::u16string& text, const std::string& style, float timeout,
                             bool options, const std::string& image, const std::string& placement) {
    m_OptionsHeight = 0.0f;
    m_OptionsCacheSize = {0, 0};
    m_Timed = false;
    m_FadingIn = true;
    m_Fade.Start(kClosingTime);
    m_IsBranch = options;
    m_Options.clear();
    if (timeout > 0.0f) {
        m_Timed = true;
        m_Timer.Start(timeout);
    }
    m_Placement = PlacementOf(placement);
    if (!m_Level) m_Level = actor ? actor->GetLevel() : nullptr;
    if (!m_Level) m_Level = WVHLevelBase::GetCurrent();

    const WVHDialogStyleInfo* info = WVHDialogStyleData::Instance().FindByName(style);
    if (!info) {
        LOG_BADDATA << "Invalid dialog style for dialog : " << style;
        // The actor drops a finished bubble at its next step.
        m_Done = true;
        return false;
    }
    m_Font = fonts::FontManager::Instance().GetFont(kOptionFont);
    if (!m_Font) LOG_BADDATA << "Invalid dialog font : " << kOptionFont;

    if (m_IsBranch && m_Font) {
        m_YesText = TableText(kYesKey);
        m_NoText = TableText(kNoKey);
        const fonts::FontScaleGuard scale(*m_Font, m_Font->GetScale() * WVHUtil::GetUIScaleStep());
        m_OptionsHeight = Measure(*m_Font, m_YesText + m_NoText, {kOptionsMeasureWidth, 1.0f}).y;
        m_Options.push_back(m_YesText);
        m_Options.push_back(m_NoText);
    }
    m_Style = style;
    m_Text = text;
    m_TextOffsetX = info->textOffsetX;
    m_Actor = actor;
    if (!image.empty()) {
        m_Picture.SetImageUV(image, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
        m_Picture.SetInsetForced(true);
    }
    return true;
}

// ---- Position and layout -----------------------------------------------------------------------

math::Vec2 WVHDialogBubbleUI::GetCamera() const { return m_Level ? m_Level->GetViewOffset() : math::Vec2{}; }

float WVHDialogBubbleUI::GetZoom() const { return m_Level ? m_Level->GetZoom() : 1.0f; }

void WVHDialogBubbleUI::UpdatePosition(const math::Vec2& worldPoint, bool nudge) {
    if (m_Done) return;
    const math::Vec2 camera = GetCamera();
    const float zoom = GetZoom();
    const math::Vec2 screen = (worldPoint - camera) * zoom;
    if (screen.x == m_LastScreenPos.x && screen.y == m_LastScreenPos.y) return;
    m_ScreenPos = m_LastScreenPos = screen;

    math::Vec2 pictureSize{0.0f, 0.0f};
    m_Picture.GetSize(pictureSize, zoom);

    math::Vec2 textBox;
    math::Vec2 largestBox;
    switch (m_Placement) {
        case kLeft:
            if (nudge) m_ScreenPos += math::Vec2{-kNudgeX, kNudgeY};
            textBox = largestBox = {m_ScreenPos.x - kLeftBoxMargin + camera.x, kSideBoxHeight};
            break;
        case kRight:
            if (nudge) m_ScreenPos += math::Vec2{kNudgeX, kNudgeY};
            textBox = largestBox = {kRightBoxLimit - m_ScreenPos.x, kSideBoxHeight};
            break;
        case kTopRight:
        case kTopLeft:
            textBox = largestBox = {kTopBoxWidth, m_ScreenPos.y};
            break;
        default:
            textBox = {kTopBoxWidth, m_ScreenPos.y};
            largestBox = {1.0f, 1.0f};
            break;
    }
    const bool hasPicture = m_Picture.GetImage() != nullptr;
    const float leftSpace = hasPicture ? pictureSize.x + kPictureGap : 0.0f;
    const float sideHeight = hasPicture ? pictureSize.y : 0.0f;
    m_Window->Init(m_Style, m_Text, std::u16string(), m_ScreenPos, textBox, largestBox, m_OptionsHeight, leftSpace,
                   sideHeight, m_Placement);
    ++m_LayoutCount;
    const math::Vec2 textMin = m_Window->GetTextRectMin();
    const math::Vec2 textMax = m_Window->GetTextRectMax();
    CreateOptionsPanel(textMax.x - textMin.x, textMax.y - textMin.y);
}

// ---- Tick and closing --------------------------------------------------------------------------

void WVHDialogBubbleUI::Tick(float dt) {
    if (m_Timed) {
        m_Timer.Advance(dt);
        if (m_Timer.m_remaining < 0.0f) m_Done = true;
    }
    if (m_Fade.m_remaining >= 0.0f) {
        m_Fade.Advance(dt);
        if (m_Fade.m_remaining < 0.0f && !m_FadingIn) m_Done = true;
    }
}

void WVHDialogBubbleUI::StartClosing() {
    m_Fade.Restart();
    m_FadingIn = false;
}

float WVHDialogBubbleUI::GetOpacity() const {
    if (m_Fade.m_remaining < 0.0f) return 1.0f;
    const float progress = m_Fade.GetProgress();
    return m_FadingIn ? progress : 1.0f - progress;
}

// ---- Drawing -----------------------------------------------------------------------------------

math::Vec2 WVHDialogBubbleUI::GetOptionsOrigin() const {
    return {m_Window->GetTextRectMin().x, m_Window->GetTextRectMax().y - m_OptionsHeight};
}

void WVHDialogBubbleUI::Render(const math::Vec2&, float zoom) {
    // Nothing stands anywhere before the first layout.
    if (m_Done || !m_Window->IsBuilt()) return;
    const float opacity = GetOpacity();
    m_Window->Render(opacity);

    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (m_IsBranch && m_OptionsCache && graphics) {
        const math::Vec2 position = GetOptionsOrigin() + math::Vec2{0.0f, kRowOverlap};
        const math::Vec2 size{static_cast<float>(m_OptionsCacheSize[0]) / screen.width,
                              static_cast<float>(m_OptionsCacheSize[1]) / screen.height};
        m_OptionsCache->Bind(0);
        graphics::Vertex2D* vertices = graphics::GetScratchVertices();
        const uint32_t count = BuildQuad(position, size, m_OptionsCache->GetScaledUV({0.0f, 0.0f}),
                                         m_OptionsCache->GetScaledUV({1.0f, 1.0f}), 0xFFFFFFFFu, vertices);
        graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
    }

    if (m_Picture.GetImage()) {
        math::Vec2 size{0.0f, 0.0f};
        m_Picture.GetSize(size, zoom);
        // The style's offset is pixels at the UI scale step, as the window reads it.
        const float offsetX = WVHUtil::GetUIScaleStep() * m_TextOffsetX / screen.width;
        const float left = m_Window->GetTextRectMin().x - size.x - offsetX;
        const float frameLeft = m_Window->GetFrameMin().x;
        m_Picture.SetRect({left - (left - frameLeft) * kPictureShift, m_Window->GetFrameMin().y}, size, 0.0f,
                          ColorFromFloats(1.0f, 1.0f, 1.0f, opacity));
        m_Picture.Draw();
    }
}

// ---- Answers -----------------------------------------------------------------------------------

void WVHDialogBubbleUI::ReleaseOptionsCache() {
    if (!m_OptionsCache) return;
    WVHUtil::RemoveCache(m_OptionsCache);
    graphics::ReleaseRenderCache(m_OptionsCache);
    m_OptionsCache = nullptr;
}

void WVHDialogBubbleUI::CreateOptionsPanel(float width, float height) {
    ReleaseOptionsCache();
    m_OptionsCacheSize = {0, 0};
    if (!m_IsBranch || !m_Font) return;

    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const uint32_t pixelWidth =
        WVHAutosizeWindow::NextPowerOfTwo(static_cast<uint32_t>((width + kPanelMargin) * screen.width));
    const uint32_t pixelHeight =
        WVHAutosizeWindow::NextPowerOfTwo(static_cast<uint32_t>((height + kPanelMargin) * screen.height));
    m_OptionRects.clear();
    m_OptionsCache = graphics::GetRenderCache(pixelWidth, pixelHeight, 32, kBubbleCacheFile, kBubbleCacheFunction, kBubbleCacheLine);
    if (m_OptionsCache) m_OptionsCacheSize = {pixelWidth, pixelHeight};
    const fonts::FontScaleGuard scale(*m_Font, m_Font->GetScale() * WVHUtil::GetUIScaleStep());

    // The rectangles are the hit areas whether or not there is an image to draw into.
    LayOutOptions(width);
    if (!m_OptionsCache) return;
    if (m_OptionsCache->BeginRender()) {
        m_OptionsCache->Clear(0x00000000u);
        m_OptionsCache->EndRender();
    }
    if (m_OptionsCache->BeginRender()) {
        DrawOptions();
        m_OptionsCache->EndRender();
    }
    WVHUtil::AddCache(m_OptionsCache);
}

void WVHDialogBubbleUI::LayOutOptions(float width) {
    struct Placed {
        float x = 0.0f;
        math::Vec2 size;
    };
    std::vector<Placed> row;
    float rowTop = 0.0f;
    float rowWidth = 0.0f;
    // Spreads the row's spare width evenly: the k-th of n answers moves right by
    // k x spare / (n + 1), then the next row starts below the row's tallest answer.
    auto closeRow = [&]() {
        const float spare = std::max(width - rowWidth, 0.0f);
        const float n = static_cast<float>(row.size());
        float tallest = 0.0f;
        for (size_t k = 0; k < row.size(); ++k) {
            const float left = row[k].x + static_cast<float>(k + 1) * spare / (n + 1.0f);
            m_OptionRects.push_back({left, rowTop, left + row[k].size.x, rowTop + row[k].size.y});
            tallest = std::max(tallest, row[k].size.y);
        }
        rowTop += tallest - kRowOverlap;
        row.clear();
        rowWidth = 0.0f;
    };
    for (const std::u16string& option : m_Options) {
        math::Vec2 size = Measure(*m_Font, option, {1.0f, 1.0f});
        size.x += kOptionPadding;
        if (!row.empty() && rowWidth + size.x > width) closeRow();
        // Alone in its row and still too wide: it keeps the row to itself, from x 0.
        if (row.empty() && size.x > width)
            LOG_WARNING << "String " << util::WideToUtf8(option) << " is too long for option dialog.";
        row.push_back({rowWidth, size});
        rowWidth += size.x;
    }
    if (!row.empty()) closeRow();
}

void WVHDialogBubbleUI::DrawOptions() {
    const math::Vec4 saved = m_Font->GetColor();
    m_Font->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    for (size_t i = 0; i < m_OptionRects.size() && i < m_Options.size(); ++i) {
        const OptionRect& rect = m_OptionRects[i];
        m_Font->DrawW(m_Options[i], {rect.left, rect.top}, {rect.right - rect.left, rect.bottom - rect.top},
                      kLayoutFlags, 0xFFFFFFFFu);
    }
    m_Font->SetColor(saved);
}

int32_t WVHDialogBubbleUI::HitOption(const math::Vec2& point) const {
    if (!m_IsBranch) return 0;
    const math::Vec2 local = point - GetOptionsOrigin();
    for (size_t i = 0; i < m_OptionRects.size(); ++i) {
        const OptionRect& rect = m_OptionRects[i];
        if (rect.left <= local.x && local.x <= rect.right && rect.top <= local.y && local.y <= rect.bottom)
            return static_cast<int32_t>(i) + 1;
    }
    return 0;
}

}  // namespace wvh
