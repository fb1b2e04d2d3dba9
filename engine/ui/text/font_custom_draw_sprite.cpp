#include "engine/ui/text/font_custom_draw_sprite.h"

#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"
#include "engine/text/fonts/font.h"

namespace ui {

namespace {

constexpr int kTagVertices = 6;

// The picture's corners in the glyph corner order: left-bottom, left-top, right-bottom,
// right-top, right-bottom, left-top.
void WriteTextureCorners(graphics::Vertex2D* vertices, const math::Vec2& uv1, const math::Vec2& uv2) {
    const math::Vec2 corners[kTagVertices] = {{uv1.x, uv2.y}, {uv1.x, uv1.y}, {uv2.x, uv2.y},
                                              {uv2.x, uv1.y}, {uv2.x, uv2.y}, {uv1.x, uv1.y}};
    for (int i = 0; i < kTagVertices; ++i) {
        vertices[i].u = corners[i].x;
        vertices[i].v = corners[i].y;
    }
}

}  // namespace

FontCustomSpriteObj::CustomSpriteEntry* FontCustomSpriteObj::GetSprite(const std::string& name, bool create) {
    if (CustomSpriteEntry* cached = m_sprites.Find(name)) return cached->valid ? cached : nullptr;
    if (!create || name.empty()) return nullptr;

    auto* entry = new CustomSpriteEntry();
    m_sprites.Add(name, entry);
    entry->sprite.SetImageUV(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    entry->sprite.GetSize(entry->size, 1.0f);
    entry->valid = entry->sprite.GetImage() != nullptr && entry->size.x > 0.0f && entry->size.y > 0.0f;
    entry->inverseHeight = entry->valid ? 1.0f / entry->size.y : 1.0f;
    return entry->valid ? entry : nullptr;
}

void FontCustomSpriteObj::Measure(math::Vec2& size, fonts::Font* font, const std::string& argument) {
    size = math::Vec2();
    const CustomSpriteEntry* entry = GetSprite(argument, true);
    if (!entry || !font) return;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const float fontHeight = font->GetHeightNormalised();
    if (!IsFixed()) {
        size.x = entry->size.x * fontHeight * entry->inverseHeight * screen.width;
        size.y = fontHeight * screen.height;
        return;
    }
    size.x = entry->size.x * screen.width;
    size.y = entry->size.y * screen.height;
    // Twice the line height. When a negative line spacing cancels the font's height there is
    // no positive limit to halve towards (the halving would never end below 0): the picture
    // then keeps its own size.
    const float limit = (fontHeight * screen.height + static_cast<float>(font->GetLineSpace())) * 2.0f;
    if (limit <= 0.0f) return;
    while (size.y > limit) {
        size.x *= 0.5f;
        size.y *= 0.5f;
    }
}

void FontCustomSpriteObj::Draw(fonts::Font* /*font*/, const std::string& argument, graphics::Vertex2D* vertices) {
    const CustomSpriteEntry* entry = GetSprite(argument, false);
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!entry || !vertices || !graphics) return;
    // A picture let go by ReleaseAll still measures but has nothing to bind.
    graphics::Image* image = entry->sprite.GetImage();
    if (!image) return;

    // The positions are still in logical pixels: the renderer applies the draw scale to its
    // own copy of what it draws, so the glyph batch's draw left them as the layout wrote
    // them and this second draw scales them once, like the glyphs.
    WriteTextureCorners(vertices, entry->sprite.GetUV1(), entry->sprite.GetUV2());
    if (IsFlat()) {
        for (int i = 0; i < kTagVertices; ++i) vertices[i].colour = (vertices[i].colour & 0xFF000000u) | 0x00FFFFFFu;
    }
    graphics->SetTexture(0, image);
    graphics->DrawVertex2D(vertices, kTagVertices, graphics::kPrimitiveTriangleList);
}

void FontCustomSpriteObj::ReleaseAll() {
    for (const auto& item : m_sprites) item.value->sprite.Release();
}

}  // namespace ui
