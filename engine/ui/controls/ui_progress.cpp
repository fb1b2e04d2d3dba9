/*
 * Runs a bar's shown value toward a target and draws it as a cut, faded or pie-shaped fill over a
 * back image. SetProgress sets the target, Tick moves the shown value, and Render clamps and
 * perhaps flips it before handing it to DrawByType or DrawClock. Load, SaveCustom and Clone share
 * one field table for the simple keys and treat the images, progress, type and colours by hand.
 * Drawing puts the fill sprite into render space for a moment, so DrawByType restores its
 * rectangle afterwards.
 */
#include "engine/ui/controls/ui_progress.h"

#include <algorithm>
#include <strings.h>

#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/ui/controls/control_host.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

using namespace script::ScriptHelper;

namespace {

// Indexed by the Type values, so the order must match the enum; ParseType and GetTypeName both
// rely on it.
const char* const kProgressTypeNames[] = {"horz", "vert", "fade", "fade_horz", "fade_vert", "clock"};

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

UIProgress::UIProgress(UIWidget* parent, const std::string& name) : UIWidget(parent, name) { m_kind = kKindProgress; }

int32_t UIProgress::ParseType(const std::string& keyword) {
    for (int32_t type = kHorz; type <= kClock; ++type)
        if (strcasecmp(keyword.c_str(), kProgressTypeNames[type]) == 0) return type;
    return kHorz;
}

const char* UIProgress::GetTypeName(int32_t type) {
    return type >= kHorz && type <= kClock ? kProgressTypeNames[type] : kProgressTypeNames[kHorz];
}

void UIProgress::SetProgress(float value, bool immediate) {
    // NaN would survive std::clamp and stop the bar for good.
    value = value == value ? Clamp01(value) : 0.0f;
    m_target = value;
    // The negated test also sends a NaN speed down the immediate path. With speed 0.5, moving from
    // 0.3 to 0.8 without immediate leaves the shown value at 0.3, and Tick needs one second to get
    // there.
    if (immediate || !(m_speed > 0.0f)) m_progress = value;
}

void UIProgress::SetColorARGB(uint32_t colour) {
    UIWidget::SetColorARGB(colour);
    m_fillColour = colour;
    m_backColour = colour;
}

const KindFieldTable<UIProgress>& UIProgress::KindFields() {
    using S = FieldSave;
    using P = UIProgress;
    // In the order SaveCustom writes them; the pictures, the progress and the type between
    // them have rules of their own. The fade's flip is a fading type's only and reads as the
    // bar's flip when missing.
    static const KindFieldTable<P> kFields = {
        {"ProgressSpeed", &P::m_speed, -1.0f, S::kWhenPositive},
        {"Flipped", &P::m_flipped, false},
        {"SlideFill", &P::m_slideFill, false},
        {"FlipFade", &P::m_flipFade, {}, S::kAlways, &P::Fades},
    };
    return kFields;
}

bool UIProgress::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    LoadStateSprite(kFillSprite, GetTableString(table, "ProgressFull", ""), m_uv1, m_uv2, false, false);
    LoadStateSprite(kBackSprite, GetTableString(table, "ProgressEmpty", ""), m_uv1, m_uv2, false, false);
    LoadKindFields(*this, table, KindFields(), "ProgressSpeed", "ProgressSpeed");
    // Immediate, so a loaded bar starts at its saved value and does not run up from 0.
    SetProgress(GetTableFloat(table, "Progress", 0.0f), true);
    // ProgressType wins when present, and an unknown keyword gives horz. Only without it does
    // HorizProgress decide, so a table with neither key gives vert, although the member's default
    // is horz.
    const std::string keyword = GetTableString(table, "ProgressType", "");
    if (!keyword.empty())
        m_type = ParseType(keyword);
    else
        m_type = GetTableBool(table, "HorizProgress", false) ? kHorz : kVert;
    LoadKindFields(*this, table, KindFields(), "Flipped", "SlideFill");
    // Must stay between the two reads: it needs Flipped already loaded, and a FlipFade key read
    // afterwards has to override it.
    m_flipFade = m_flipped;
    LoadKindFields(*this, table, KindFields(), "FlipFade", "FlipFade");
    m_fillColour = m_colour;
    m_backColour = m_colour;
    return true;
}

bool UIProgress::Tick(float dt) {
    m_sprites[kFillSprite].Tick(dt);
    m_sprites[kBackSprite].Tick(dt);
    // min and max stop the step exactly on the target, so the inequality test ends the run. At
    // speed 0.5 and dt 0.1 the step is 0.05, and 0.48 going to 0.5 lands on 0.5 without
    // overshooting.
    if (m_speed > 0.0f && m_progress != m_target) {
        const float step = m_speed * dt;
        if (m_progress < m_target)
            m_progress = std::min(m_progress + step, m_target);
        else
            m_progress = std::max(m_progress - step, m_target);
    }
    return UIWidget::Tick(dt);
}

bool UIProgress::Render(bool force) {
    if (!m_ownDrawing) return UIWidget::Render(force);
    if (!force && (!m_visible || m_host->GetDragWidget() == this)) return false;
    // An inactive image replaces the whole bar: neither back, fill nor clock is drawn, only this
    // image and the children.
    if (!m_active && HasStateImage(kInactiveState)) {
        DrawSprite(m_sprites[kInactiveState], m_backColour);
        RenderChildren(force);
        return true;
    }
    const float shown = Clamp01(m_progress);
    // The clock ignores Flipped; the other types get the mirrored value, so 0.3 becomes 0.7.
    if (m_type == kClock)
        DrawClock(shown);
    else
        DrawByType(m_flipped ? 1.0f - shown : shown);
    m_text.Render(m_renderOffset, m_renderScale);
    RenderChildren(force);
    m_host->CountDrawnWidget();
    return true;
}

void UIProgress::RenderChildren(bool force) {
    for (const auto& entry : m_children)
        if (entry.value) entry.value->RenderAt(m_renderOffset, m_renderScale, force);
}

void UIProgress::DrawByType(float value) {
    const math::Vec2 p = ToRenderSpace(m_pos);
    const math::Vec2 s = m_size * m_renderScale;
    uint32_t fill = m_fillColour;
    if (m_type == kFade || m_type == kFadeHorz || m_type == kFadeVert) {
        // The value arrives already mirrored by Flipped, so FlipFade mirrors it a second time.
        // With both set, a shown 0.25 comes in as 0.75 and gives a fade factor of 0.25 again,
        // which is why the two flips are equal by default. The factor multiplies the colour's own
        // alpha rather than replacing it.
        const float alpha = static_cast<float>(fill >> 24) / 255.0f * (m_flipFade ? 1.0f - value : value);
        fill = ColorSetAlpha(fill, alpha);
    }
    DrawSprite(m_sprites[kBackSprite], m_backColour);
    UISprite& image = m_sprites[kFillSprite];
    if (m_type == kFade) {
        image.SetRect(p, s, 0.0f, fill);
        image.Draw();
    } else if (m_type == kHorz || m_type == kFadeHorz) {
        // Sliding moves the image left so its right edge sits on the fill's right edge. With width
        // 200 and value 0.25 the fill is 50 wide and the image starts 150 left of the widget;
        // without sliding, the image stays put and is uncovered.
        const math::Vec2 imagePos{m_slideFill ? p.x - (1.0f - value) * s.x : p.x, p.y};
        DrawFill(imagePos, p, {p.x + value * s.x, p.y + s.y}, value, fill);
    } else {
        // The slide keeps the image's top edge on the top of the fill.
        const math::Vec2 imagePos{p.x, m_slideFill ? p.y + value * s.y : p.y};
        // The fill starts at value x height and runs to the bottom: with height 100 and value 0.25
        // it covers 25 to 100, so a larger value leaves less fill.
        DrawFill(imagePos, {p.x, p.y + value * s.y}, p + s, value, fill);
    }
    // SetRect was given render-space numbers above; this returns the sprite to the widget's own
    // position and size.
    image.SetPosition(m_pos);
    image.SetDrawSize(m_size);
}

void UIProgress::DrawFill(const math::Vec2& imagePos, const math::Vec2& fillMin, const math::Vec2& fillMax,
                          float value, uint32_t colour) {
    // Written as negations so that NaN sizes are rejected together with empty and negative ones.
    if (!(fillMax.x - fillMin.x > 0.0f) || !(fillMax.y - fillMin.y > 0.0f)) return;
    UISprite& image = m_sprites[kFillSprite];
    image.SetRect(imagePos, m_size * m_renderScale, 0.0f, colour);
    if (value >= 1.0f) {
        image.Draw();
        return;
    }
    // Snapping is off only for the cut draw, so the moving edge is not held to whole pixels. The
    // earlier setting is put back because later drawing depends on it.
    const bool snapping = IsPixelSnapping();
    SetPixelSnapping(false);
    image.DrawClipped(fillMin, fillMax);
    SetPixelSnapping(snapping);
}

void UIProgress::DrawClock(float value) {
    DrawSprite(m_sprites[kBackSprite], m_backColour);
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    graphics::Image* texture = m_sprites[kFillSprite].GetImage();
    // An empty sweep would read as a full turn to the pie builder.
    if (!graphics || !(value > 0.0f)) return;
    const math::Vec2 p = ToRenderSpace(m_pos);
    const math::Vec2 s = m_size * m_renderScale;
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    uint16_t* indices = graphics::GetScratchIndices();
    uint32_t vertexCount = 0, indexCount = 0;
    // The sector is centred on the widget and swept by value x 360 degrees, so 0.25 gives 90.
    BuildPie(p + s / 2.0f, s, 0.0f, 0.0f, value * 360.0f, m_fillColour, {1.0f, 1.0f}, vertices, indices, vertexCount,
             indexCount);
    if (indexCount == 0) return;
    graphics->SetTexture(0, texture);
    graphics->SetTextureWrap(0, true, true);
    graphics->DrawIndexVertex2D(vertices, vertexCount, indices, indexCount, graphics::kPrimitiveTriangleList);
}

UIWidget* UIProgress::Clone() {
    auto* clone = new UIProgress(m_parent, NextCloneName());
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    clone->m_type = m_type;
    clone->m_progress = m_progress;
    clone->m_target = m_target;
    // Covers the speed, both flips and the slide. A new member must be added either to that table
    // or to the lines copied by hand here, or clones lose it.
    CopyKindFields(*clone, *this, KindFields());
    clone->m_fillColour = m_fillColour;
    clone->m_backColour = m_backColour;
    clone->m_ownDrawing = m_ownDrawing;
    return clone;
}

bool UIProgress::SaveCustom(script::WriteLua& writer) {
    UIWidget::SaveCustom(writer);
    if (HasStateImage(kFillSprite)) writer.WriteString("ProgressFull", m_sprites[kFillSprite].GetImageName());
    if (HasStateImage(kBackSprite)) writer.WriteString("ProgressEmpty", m_sprites[kBackSprite].GetImageName());
    SaveKindFields(*this, writer, KindFields(), "ProgressSpeed", "ProgressSpeed");
    // While a speed is set the shown value may be midway, so the target is saved; Load then starts
    // the bar at its end value.
    writer.WriteFloat("Progress", m_speed > 0.0f ? m_target : m_progress);
    writer.WriteString("ProgressType", GetTypeName(m_type));
    writer.WriteInt("HorizProgress", m_type == kHorz ? 1 : 0);
    SaveKindFields(*this, writer, KindFields(), "Flipped", "FlipFade");
    return true;
}

}  // namespace ui
