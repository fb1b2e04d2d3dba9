#pragma once
// TrSprite: one image drawn onto a free quadrilateral of the screen. Four corner positions
// (top-left, top-right, bottom-right, bottom-left), one texture rectangle and four corner
// colours; widgets that stretch, skew or tint an image per corner (graph fills, poly-line
// bars) keep one and rewrite its corners before every draw.
//
// Units: corners and ImageSize in screen units (0 to 1 across the logical screen), colours
// ARGB. The texture rectangle maps top-left (UV0.u, UV0.v), top-right (UV1.u, UV0.v),
// bottom-right (UV1.u, UV1.v), bottom-left (UV0.u, UV1.v); swapping UV0 and UV1 mirrors
// the picture on both axes.
//
// The picture comes from a sprite-set entry of that name when the registry has one (not
// owned), else from an image file loaded through the renderer (owned). A "###" in the name
// stands for the UI's current language. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/vector.h"

namespace graphics { class Image; }
namespace graphics { struct Vertex2D; }

namespace ui {

class SpriteInstance;

class TrSprite {
public:
    enum Corner : int32_t { kTopLeft = 0, kTopRight = 1, kBottomRight = 2, kBottomLeft = 3, kCornerCount = 4 };
    // Below this reference height the perspective form draws as the flat one.
    static constexpr float kMinReferenceHeight = 0.00001f;
    static constexpr uint32_t kWhite = 0xFFFFFFFFu;

    TrSprite();
    ~TrSprite();
    TrSprite(const TrSprite&) = delete;
    TrSprite& operator=(const TrSprite&) = delete;

    // SetImage, then plain blending, no mip filter, no alpha test, enabled, white corners and
    // the texture rectangle given.
    void Init(const std::string& imageName, const math::Vec2& uv0, const math::Vec2& uv1);
    // Releases the current picture and loads the named one. An empty name only clears the
    // stored name. A file that does not load is logged ("Unable to load image <name> into
    // the TrSprite"), leaves no picture and keeps the previous stored name.
    void SetImage(const std::string& name);
    // The same picture (loaded again by name), corners, texture rectangle, colours and flags.
    void CopyFrom(const TrSprite& other);
    // A sprite-set picture is only forgotten; an owned image is deleted.
    void ReleaseImage();

    // --- Geometry ---

    void SetRect(const math::Vec2& position, const math::Vec2& size);
    void SetCentered(const math::Vec2& centre, const math::Vec2& halfSize);
    void SetMinMax(const math::Vec2& minimum, const math::Vec2& maximum);
    void SetCorner(int32_t corner, const math::Vec2& position) { m_corners[corner] = position; }
    const math::Vec2& GetCorner(int32_t corner) const { return m_corners[corner]; }
    void SetUV(const math::Vec2& uv0, const math::Vec2& uv1) {
        m_uv0 = uv0;
        m_uv1 = uv1;
    }
    const math::Vec2& GetUV0() const { return m_uv0; }
    const math::Vec2& GetUV1() const { return m_uv1; }

    // --- Colours and states ---

    void SetColour(int32_t corner, uint32_t colour) { m_colours[corner] = colour; }
    void SetColours(uint32_t colour) { m_colours.fill(colour); }
    uint32_t GetColour(int32_t corner) const { return m_colours[corner]; }
    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }
    void SetAdditive(bool on) { m_additive = on; }
    bool IsAdditive() const { return m_additive; }
    void SetMipFilter(bool on) { m_mipFilter = on; }
    bool GetMipFilter() const { return m_mipFilter; }
    void SetAlphaTest(bool on) { m_alphaTest = on; }
    bool GetAlphaTest() const { return m_alphaTest; }

    // --- Drawing ---

    // Two triangles over the four corners; false (nothing drawn) when disabled or without
    // picture.
    bool Render();
    // As Render, with each edge's vertices weighted by that edge's height over the
    // reference height (screen units), so that a trapezoid is textured with perspective.
    // A reference height of kMinReferenceHeight or less draws as Render.
    bool RenderPerspective(float referenceHeight);

    // --- Picture ---

    graphics::Image* GetImage() const { return m_image; }
    const ui::SpriteInstance* GetSprite() const { return m_sprite; }
    const math::Vec2& GetImageSize() const { return m_imageSize; }
    const std::string& GetImageName() const { return m_imageName; }
    bool IsLocalized() const { return m_localized; }

private:
    // Fills six vertices (two triangles) with the given rhw for the left and right edges.
    void BuildVertices(graphics::Vertex2D* vertices, float leftRhw, float rightRhw) const;
    bool Draw(float leftRhw, float rightRhw);

    bool m_enabled = true;
    std::array<math::Vec2, kCornerCount> m_corners{};
    math::Vec2 m_uv0{0.0f, 0.0f};
    math::Vec2 m_uv1{1.0f, 1.0f};
    std::array<uint32_t, kCornerCount> m_colours{kWhite, kWhite, kWhite, kWhite};
    graphics::Image* m_image = nullptr;
    std::unique_ptr<graphics::Image> m_ownedImage;
    math::Vec2 m_imageSize{0.0f, 0.0f};
    bool m_additive = false;
    bool m_mipFilter = false;
    bool m_alphaTest = false;
    ui::SpriteInstance* m_sprite = nullptr;
    bool m_localized = false;
    std::string m_imageName;
};

}  // namespace ui
