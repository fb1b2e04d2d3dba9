/*
 * Adds to a panel loaded from file a way back to the Lists screen and a running clock. Entering
 * zeroes the seconds, the frame tick adds to them, and the draw pass above the UI turns them into
 * glyph quads. The number images are loaded on entry, so drawing checks for them first and skips
 * the counter while they are absent.
 */
#include "demos/wv1/devtools/wv1_text_page.h"

#include <cstdint>
#include <utility>

#include "demos/wv1/devtools/wv1_lists.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/number/ui_number.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"

namespace wv1 {

namespace {

constexpr const char* kTextPagePanel = "ui/text_page.ui";
constexpr const char* kCounterBox = "TimeCounter";
constexpr uint32_t kCounterColour = 0xFFFFFFFF;
// "99:59" at most: five glyphs.
constexpr int32_t kCounterVertices = 5 * ui::UINumber::kVerticesPerGlyph;

bool TextBackToLists(void*, int32_t, ui::UIWidget*) {
    gameflow::GameFlowManager::Instance().StartTransition(kScreenTransition, kListsState, "");
    return true;
}

}  // namespace

TextPageState::TextPageState(camera::AbstractCamera* camera, StepListener onStep)
    : UIState(camera, kTextPagePanel), m_onStep(std::move(onStep)), m_clock(std::make_unique<ui::UINumber>()) {
    SetBackState(kListsState);
    ui::UIWidget::EventHandler handler;
    handler.callback = &TextBackToLists;
    SetWidgetHandler("BackButton", ui::kEventLmbRelease, handler);
}

// Defined here because the header only forward-declares ui::UINumber, and the unique_ptr needs the
// complete type to delete it.
TextPageState::~TextPageState() = default;

bool TextPageState::OnEnterUI() {
    m_seconds = 0.0f;
    // A failed load leaves the flag false, so the next visit tries again; a successful one is kept
    // for later visits.
    if (!m_clockLoaded) {
        m_clockLoaded = m_clock->Load(kNumberFile);
        m_clock->SetTimeMode(true);
    }
    return UIState::OnEnterUI();
}

bool TextPageState::Tick(float dt) {
    m_seconds += dt;
    return UIState::Tick(dt);
}

void TextPageState::OnFirstTick() {
    if (m_onStep) m_onStep("text");
}

bool TextPageState::RenderAboveUI() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    const ui::UIWidget* box = GetWidget(kCounterBox);
    if (!graphics || !box || !m_clock->GetImage()) return true;
    // Right-aligned in the box and centred on its height.
    const int64_t seconds = static_cast<int64_t>(m_seconds);
    graphics::Vertex2D vertices[kCounterVertices];
    const math::Vec2 size = m_clock->GetSize();
    ui::UINumber::GlyphList glyphs;
    const int32_t count = m_clock->GetGlyphs(seconds, false, glyphs);
    // The width is summed before building because the text is placed by its right edge. 65 seconds
    // reads "1:05": three full glyphs and one narrow colon, so 3 * size.x + kNarrowGlyphWidth *
    // size.x.
    float width = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        const bool narrow = glyphs[i] == ui::UINumber::kGlyphColon || glyphs[i] == ui::UINumber::kGlyphSeparator;
        width += narrow ? ui::UINumber::kNarrowGlyphWidth * size.x : size.x;
    }
    const math::Vec2 at(box->GetPos().x + box->GetSize().x - width, box->GetPos().y + (box->GetSize().y - size.y) / 2);
    const int32_t written =
        m_clock->BuildVertices(seconds, at, false, vertices, kCounterVertices, kCounterColour, size);
    m_clock->Bind();
    graphics->DrawVertex2D(vertices, static_cast<uint32_t>(written), graphics::kPrimitiveTriangleList);
    return true;
}

}  // namespace wv1
