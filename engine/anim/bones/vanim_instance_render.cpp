// Drawing a figure: images per frame, texture windows, vertices and the draw calls.
#include <algorithm>

#include "engine/anim/bones/vanim_instance.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/text/fonts/font_manager.h"

namespace bones {

namespace {

// An empty box starts with its minimum at this value and its maximum at the negative of it, so the
// first point passed to Grow replaces both corners. A box that never received a point stays
// inverted, with min greater than max.
constexpr float kEmptyVAnimBox = 1e11f;

void Grow(math::Vec2& min, math::Vec2& max, const math::Vec2& point) {
    min.x = std::min(min.x, point.x);
    min.y = std::min(min.y, point.y);
    max.x = std::max(max.x, point.x);
    max.y = std::max(max.y, point.y);
}

// Where the object's frame `next` key is taken from after `frame`: the next frame inside
// the object's frames, else frame 0 when looping, else the frame itself.
int32_t NextFrame(int32_t frame, int32_t objectFrames, bool loop) {
    // With 10 frames, frame 3 gives 4; frame 9 gives 0 when looping and 9 otherwise, so the result
    // stays inside the object's own frames.
    if (frame + 1 < objectFrames) return frame + 1;
    return loop ? 0 : frame;
}

}  // namespace

// Chooses the image name, reloads the sprite only when that name's hash changes, and reports
// whether an image is available now. RenderObject counts a false result as pending. The object's
// own suffix replaces the instance's, and an override image replaces the whole composed name,
// suffix included.
bool VAnimInstance::PrepareImage(ObjectData& object, const VAnimFrame& key) {
    const std::string& suffix = object.m_textureSuffix.empty() ? m_textureSuffix : object.m_textureSuffix;
    m_composedName.assign(key.texture);
    m_composedName.append(suffix);
    const std::string& wanted = object.m_overrideImage.empty() ? m_composedName : object.m_overrideImage;
    const int32_t hash = static_cast<int32_t>(names::NameHash(wanted, true));
    bool loaded = false;
    if (hash != object.m_loadedHash) {
        object.m_sprite.SetImageUV(wanted, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        object.m_loadedHash = hash;
        object.m_loadedImage = wanted;
        loaded = true;
    }
    // A sprite that has just been given its image gets a zero step, so the time of the last step
    // is not charged to the new image.
    object.m_sprite.Tick(loaded ? 0.0f : m_lastStep);
    return object.m_sprite.GetImage() != nullptr;
}

void VAnimInstance::Render(const math::Vec2& offset, float scale) {
    // The position is copied because RenderAt overwrites m_position while it walks the span; a
    // span pointing at the member itself would change under the loop.
    const math::Vec2 here[] = {m_position};
    RenderAt(here, offset, scale);
}

// Draws the figure once per position, finishing all positions of one object before going on to the
// next object. RenderObject takes no position argument, so each one is put into m_position for the
// call and the original is restored at the end. Without an animation or positions it returns
// early, and the boxes and pending count keep their previous values.
void VAnimInstance::RenderAt(std::span<const math::Vec2> positions, const math::Vec2& offset, float scale) {
    if (!m_animation || positions.empty()) return;
    const math::Vec2 home = m_position;
    m_pendingImages = 0;
    m_renderMin = {kEmptyVAnimBox, kEmptyVAnimBox};
    m_renderMax = {-kEmptyVAnimBox, -kEmptyVAnimBox};
    int32_t frame = 0;
    float fraction = 0.0f;
    const bool playable = CurrentFrame(frame, fraction);
    for (auto& object : m_objects) {
        object->m_drawn = false;
        const int32_t pending = m_pendingImages;
        for (const math::Vec2& position : positions) {
            // The object's box restarts for each position, so afterwards it describes the last one
            // only, while m_renderMin and m_renderMax gather all the positions.
            object->m_renderedMin = {kEmptyVAnimBox, kEmptyVAnimBox};
            object->m_renderedMax = {-kEmptyVAnimBox, -kEmptyVAnimBox};
            if (!playable) continue;
            m_position = position;
            RenderObject(*object, frame, fraction, offset, scale);
        }
        // An object whose picture is not ready counts once, as in a single Render.
        m_pendingImages = std::min(m_pendingImages, pending + 1);
    }
    m_position = home;
}

void VAnimInstance::RenderObject(ObjectData& object, int32_t frame, float fraction, const math::Vec2& offset,
                                 float scale) {
    const VAnimObject* data = object.m_data;
    // The indices and vertices are written into shared scratch buffers further down, so an object
    // that reaches either limit is skipped before anything is copied.
    if (!data || data->indexCount >= kMaxIndices || data->vertexCount >= kMaxVertices) return;
    // An object with fewer frames than the animation shows nothing at the frames it lacks.
    if (frame >= data->GetFrameCount()) return;
    const VAnimFrame& key = data->frames[frame];
    const int32_t nextFrame = NextFrame(frame, data->GetFrameCount(), m_loop);
    const VAnimFrame& next = data->frames[nextFrame];
    // Visibility is tested before the image is prepared, so a hidden object neither loads a
    // picture nor counts as pending.
    if (!object.m_visible || !key.visible) return;
    if (!PrepareImage(object, key)) {
        ++m_pendingImages;
        return;
    }

    // The texture window: an atlas frame maps the stored 0..1 coordinates into its corners.
    math::Vec2 uvOffset(0.0f, 0.0f);
    math::Vec2 uvScale(1.0f, 1.0f);
    // With corners (0.25, 0.5) and (0.5, 1.0) the offset is (0.25, 0.5) and the scale (0.25, 0.5),
    // so a stored u of 0.5 becomes 0.375.
    if (object.m_sprite.GetSpriteInstance()) {
        uvOffset = object.m_sprite.GetUV1();
        uvScale = {object.m_sprite.GetUV2().x - uvOffset.x, object.m_sprite.GetUV2().y - uvOffset.y};
    }
    // One negative v in the key moves the whole object down by one window height. With scale 0.5
    // and offset 0.5, a v of -0.25 becomes 0.875, the same place as 0.75 inside the window.
    const bool negativeV = std::any_of(key.vertices.begin(), key.vertices.end(),
                                       [](const VAnimVertex& vertex) { return vertex.v < 0; });
    const float shift = negativeV ? uvScale.y : 0.0f;
    const bool blendPositions = m_interpolate;
    // Texture coordinates blend only towards a later frame. On the wrap from the last frame to
    // frame 0, positions still blend but the coordinates keep the current key's values.
    const bool blendUV = m_interpolate && nextFrame > frame;

    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const graphics::ContentScale& content = graphics::GetContentScale();
    uint16_t* indices = graphics::GetScratchIndices();
    std::copy(data->indices.begin(), data->indices.end(), indices);
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    for (int32_t i = 0; i < data->vertexCount; ++i) {
        const VAnimVertex& stored = key.vertices[i];
        math::Vec2 p = VAnimVertexPosition(stored);
        float u = static_cast<float>(stored.u) * kVAnimUVUnit;
        float v = static_cast<float>(stored.v) * kVAnimUVUnit;
        if (blendPositions) {
            const VAnimVertex& to = next.vertices[i];
            const math::Vec2 q = VAnimVertexPosition(to);
            // A linear step towards the next key: from 0.2 to 0.6 at fraction 0.25 gives 0.3.
            p.x += (q.x - p.x) * fraction;
            p.y += (q.y - p.y) * fraction;
            if (blendUV) {
                u += (static_cast<float>(to.u) * kVAnimUVUnit - u) * fraction;
                v += (static_cast<float>(to.v) * kVAnimUVUnit - v) * fraction;
            }
        }
        u = u * uvScale.x + uvOffset.x;
        v = v * uvScale.y + uvOffset.y + shift;
        const math::Vec2 placed = Transform(p);
        // The view offset is removed before scaling, so a placed x of 0.75 with offset 0.25 and
        // scale 2 gives 1.0, which is one full screen width in the vertex.
        const math::Vec2 q((placed.x - offset.x) * scale, (placed.y - offset.y) * scale);
        Grow(object.m_renderedMin, object.m_renderedMax, q);
        graphics::SetVertex2D(vertices[i], screen.width * q.x, screen.height * q.y, object.m_colour, u, v);
    }

    graphics::Graphics* graphics = graphics::Graphics::Instance();
    // Without a graphics instance nothing is submitted, yet the object still counts as drawn and
    // its box is still updated.
    if (graphics) {
        const bool additive = m_additive || object.m_additive;
        if (additive) graphics->SetAdditiveBlend(true);
        object.m_sprite.BindTexture();
        graphics->SetTextureWrap(0, true, true);
        if (object.m_shader) object.m_shader->Begin();
        graphics->DrawIndexVertex2D(vertices, static_cast<uint32_t>(data->vertexCount), indices,
                                    static_cast<uint32_t>(data->indexCount), graphics::kPrimitiveTriangleList);
        if (object.m_shader) object.m_shader->End();
        // Blending is switched back here so that the additive mode does not carry over to the next
        // object.
        if (additive) graphics->SetAdditiveBlend(false);
    }
    object.m_drawn = true;

    // The box was gathered in screen fractions and is divided by the content scale before it joins
    // the figure's box, so both boxes use the same units.
    object.m_renderedMin = {object.m_renderedMin.x / content.x, object.m_renderedMin.y / content.y};
    object.m_renderedMax = {object.m_renderedMax.x / content.x, object.m_renderedMax.y / content.y};
    Grow(m_renderMin, m_renderMax, object.m_renderedMin);
    Grow(m_renderMin, m_renderMax, object.m_renderedMax);
}

// Labels each object at the vertex named by its first index and outlines the figure. The outline
// comes from the boxes left by the last RenderAt, so it has to run after drawing.
void VAnimInstance::RenderDebug(const math::Vec2& offset, float scale) {
    if (!CanPlay()) return;
    // The clamp keeps a time at or past the end on the last frame: time 1.1 with frame time 0.25
    // gives 4, which becomes 3 in a four-frame animation.
    const int32_t frame = std::clamp(static_cast<int32_t>(m_time / m_animation->frameTime), 0,
                                     m_animation->frameCount - 1);
    for (const auto& object : m_objects) {
        const VAnimObject* data = object->m_data;
        if (!data || frame >= data->GetFrameCount() || data->indices.empty()) continue;
        const VAnimFrame& key = data->frames[frame];
        const math::Vec2 placed = Transform(VAnimVertexPosition(key.vertices[data->indices[0]]));
        const math::Vec2 at((placed.x - offset.x) * scale, (placed.y - offset.y) * scale);
        fonts::FontManager::Instance().PrintfCentered(at, "%s\nL: %f", key.texture.c_str(), static_cast<double>(key.sort));
    }
    dd::Manager::Instance().AddBox2D(m_renderMin, m_renderMax, 0xFFFFFFFFu);
}

}  // namespace bones
