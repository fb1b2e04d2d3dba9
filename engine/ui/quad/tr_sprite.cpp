/*
 * Turns four corners, a texture rectangle and corner colours into two textured triangles and hands
 * them to the renderer. SetImage leaves the picture either borrowed from a sprite-set entry or
 * held in m_ownedImage, and m_image points at it in both cases, so drawing need not tell them
 * apart. The geometry calls only store corners. Render and RenderPerspective differ just in the
 * rhw they choose for the left and right edges; both end in Draw, which builds the vertices afresh
 * each time.
 */
#include "engine/ui/quad/tr_sprite.h"

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/images/image.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_instance.h"
#include "engine/ui/sprite/sprite_set.h"

namespace ui {

namespace {

// Stands for the UI's current language inside an image name.
constexpr const char* kLanguageMarker = "###";
// With the same rhw at every corner the perspective division cancels out and the texture is
// interpolated linearly.
constexpr float kFlatRhw = 0.5f;

}  // namespace

TrSprite::TrSprite() = default;

TrSprite::~TrSprite() { ReleaseImage(); }

void TrSprite::Init(const std::string& imageName, const math::Vec2& uv0, const math::Vec2& uv1) {
    SetImage(imageName);
    m_additive = false;
    m_mipFilter = false;
    m_alphaTest = false;
    m_enabled = true;
    m_colours.fill(kWhite);
    m_uv0 = uv0;
    m_uv1 = uv1;
}

void TrSprite::SetImage(const std::string& name) {
    if (m_image || m_sprite) ReleaseImage();
    if (name.empty()) {
        m_imageName.clear();
        return;
    }
    std::string path = name;
    m_localized = false;
    const size_t marker = path.find(kLanguageMarker);
    if (marker != std::string::npos) {
        // Only the first marker is replaced: with the language "en", "title_###.png" is looked up
        // as "title_en.png".
        path.replace(marker, std::char_traits<char>::length(kLanguageMarker), ui::UIManager::GetInstance().GetLanguage());
        m_localized = true;
    }
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    if (ui::SpriteInstance* entry = ui::SpriteSet::GetInstance().GetSpriteLoaded(path)) {
        entry->Init();
        m_sprite = entry;
        m_image = entry->GetImage();
        entry->GetFrameSize(m_imageSize);
    } else {
        graphics::Graphics* graphics = graphics::Graphics::Instance();
        if (graphics) m_ownedImage.reset(graphics->LoadImageFromFile(path));
        if (!m_ownedImage) {
            LOG_ERROR << "Unable to load image " << path << " into the TrSprite";
            return;
        }
        m_image = m_ownedImage.get();
        // Pixels become screen units here: 256 pixels on a screen 1024 wide give 0.25.
        m_imageSize = {static_cast<float>(m_image->GetWidth()) * screen.invWidth,
                       static_cast<float>(m_image->GetHeight()) * screen.invHeight};
    }
    // Keeps the name as given, marker included, so CopyFrom resolves it again for the language
    // current at that moment.
    m_imageName = name;
}

void TrSprite::CopyFrom(const TrSprite& other) {
    SetImage(other.m_imageName);
    m_enabled = other.m_enabled;
    m_corners = other.m_corners;
    m_uv0 = other.m_uv0;
    m_uv1 = other.m_uv1;
    m_colours = other.m_colours;
    m_additive = other.m_additive;
    m_mipFilter = other.m_mipFilter;
    m_alphaTest = other.m_alphaTest;
}

// m_image may point at the owned image, so both are cleared together; a stale pointer would pass
// the picture test in Draw.
void TrSprite::ReleaseImage() {
    m_sprite = nullptr;
    m_ownedImage.reset();
    m_image = nullptr;
}

void TrSprite::SetRect(const math::Vec2& position, const math::Vec2& size) {
    SetMinMax(position, position + size);
}

void TrSprite::SetCentered(const math::Vec2& centre, const math::Vec2& halfSize) {
    SetMinMax(centre - halfSize, centre + halfSize);
}

// Overwrites all four corners, so any skew set through SetCorner is lost. Minimum (0.2, 0.3) and
// maximum (0.6, 0.5) put the top-right corner at (0.6, 0.3).
void TrSprite::SetMinMax(const math::Vec2& minimum, const math::Vec2& maximum) {
    m_corners[kTopLeft] = minimum;
    m_corners[kTopRight] = {maximum.x, minimum.y};
    m_corners[kBottomRight] = maximum;
    m_corners[kBottomLeft] = {minimum.x, maximum.y};
}

void TrSprite::BuildVertices(graphics::Vertex2D* vertices, float leftRhw, float rightRhw) const {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const std::array<math::Vec2, kCornerCount> uvs = {
        m_uv0, math::Vec2{m_uv1.x, m_uv0.y}, m_uv1, math::Vec2{m_uv0.x, m_uv1.y}};
    // Follows the Corner order, as uvs does, so one index picks position, colour, texture
    // coordinate and weight.
    const std::array<float, kCornerCount> rhws = {leftRhw, rightRhw, rightRhw, leftRhw};
    // Two triangles: bottom-left, top-left, top-right and top-right, bottom-right, bottom-left.
    static constexpr int32_t kOrder[6] = {kBottomLeft, kTopLeft, kTopRight, kTopRight, kBottomRight, kBottomLeft};
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t c = kOrder[i];
        // Texel centres on pixel centres: -0.5 lands on the pixel's edge.
        graphics::SetVertex2D(vertices[i], m_corners[c].x * screen.width - 0.5f, m_corners[c].y * screen.height - 0.5f,
                    m_colours[c], uvs[c].x, uvs[c].y);
        vertices[i].rhw = rhws[c];
    }
}

bool TrSprite::Draw(float leftRhw, float rightRhw) {
    if (!m_enabled || (!m_image && !m_sprite)) return false;
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics) return false;
    graphics::Vertex2D vertices[6];
    BuildVertices(vertices, leftRhw, rightRhw);
    graphics->SetTexture(0, m_image);
    if (m_additive) graphics->SetAdditiveBlend(true);
    if (m_mipFilter) graphics->SetTexStage(0, graphics::kTexStageMipFilter, graphics::kTexValueLinearFilter);
    // Written on every draw, on or off, so the result does not depend on the state an earlier draw
    // left.
    graphics->SetRenderState(graphics::kRenderStateAlphaTest, m_alphaTest ? 1u : 0u);
    graphics->DrawVertex2D(vertices, 6, graphics::kPrimitiveTriangleList);
    if (m_additive) graphics->SetDefaultBlend();
    if (m_mipFilter) graphics->SetTexStage(0, graphics::kTexStageMipFilter, graphics::kTexValueNoFilter);
    return true;
}

bool TrSprite::Render() { return Draw(kFlatRhw, kFlatRhw); }

bool TrSprite::RenderPerspective(float referenceHeight) {
    if (referenceHeight <= kMinReferenceHeight) return Render();
    // Only the edges' vertical extents count. With a reference height of 0.4, a left edge 0.4 high
    // gets rhw 1 and a right edge 0.2 high gets 0.5, so the right side is textured as if twice as
    // far away.
    const float left = (m_corners[kBottomLeft].y - m_corners[kTopLeft].y) / referenceHeight;
    const float right = (m_corners[kBottomRight].y - m_corners[kTopRight].y) / referenceHeight;
    return Draw(left, right);
}

}  // namespace ui
