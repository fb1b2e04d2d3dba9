#pragma once
// bones::VAnimInstance: plays one vertex animation (a figure) at a position, scale,
// rotation, mirroring and colour. It advances the animation's time, keeps the objects in
// drawing order by the sort values of their current frames, loads each object's image by
// the frame's texture name and draws every object as one indexed triangle list of
// pre-transformed vertices, optionally interpolated towards the next frame.
//
// Units: positions and bounds in screen units (one screen across is 1), rotation in degrees,
// time in seconds, colours ARGB. Many instances share one VAnimData through the cache.
//
// Mirroring: while the x-facing flag is false (the default) the figure is mirrored, so an
// object authored to the right of the origin is drawn to its left.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_data.h"
#include "engine/core/math/vector.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace graphics { class Shader; }

namespace bones {

class VAnimInstance {
public:
    // One object of the playing animation, with what the instance keeps for it.
    class ObjectData {
    public:
        explicit ObjectData(const VAnimObject* data) : m_data(data) {}

        const VAnimObject* GetData() const { return m_data; }
        // Drawn in the latest Render.
        bool IsDrawn() const { return m_drawn; }
        // The box of its vertices in the latest Render (screen units, view applied, divided
        // by the content scale); empty (min above max) when it was not drawn.
        const math::Vec2& GetRenderedMin() const { return m_renderedMin; }
        const math::Vec2& GetRenderedMax() const { return m_renderedMax; }

        bool IsVisible() const { return m_visible; }
        void SetVisible(bool on) { m_visible = on; }
        // Drawn instead of the frame's texture while not empty.
        const std::string& GetOverrideImage() const { return m_overrideImage; }
        void SetOverrideImage(const std::string& name) { m_overrideImage = name; }
        // Appended to the frame's texture names instead of the instance's suffix while not
        // empty.
        const std::string& GetTextureSuffix() const { return m_textureSuffix; }
        void SetTextureSuffix(const std::string& suffix) { m_textureSuffix = suffix; }
        uint32_t GetColor() const { return m_colour; }
        void SetColor(uint32_t colour) { m_colour = colour; }
        bool IsAdditive() const { return m_additive; }
        void SetAdditive(bool on) { m_additive = on; }
        // The sort value of the current frame.
        float GetSort() const { return m_sort; }
        // Begun before and ended after the object's draw call; not owned, null for none.
        graphics::Shader* GetShader() const { return m_shader; }
        void SetShader(graphics::Shader* shader) { m_shader = shader; }
        ui::UISprite& GetSprite() { return m_sprite; }
        // The name of the image loaded into the sprite.
        const std::string& GetLoadedImage() const { return m_loadedImage; }

    private:
        friend class VAnimInstance;

        const VAnimObject* m_data;
        std::string m_overrideImage;
        std::string m_textureSuffix;
        std::string m_loadedImage;
        int32_t m_loadedHash = -1;
        ui::UISprite m_sprite;
        uint32_t m_colour = 0xFFFFFFFFu;
        float m_sort = 0.0f;
        graphics::Shader* m_shader = nullptr;
        math::Vec2 m_renderedMin{1e11f, 1e11f};
        math::Vec2 m_renderedMax{-1e11f, -1e11f};
        bool m_visible = true;
        bool m_drawn = false;
        bool m_additive = false;
    };

    // The renderer's scratch arrays: an object needing more is not drawn.
    static constexpr int32_t kMaxIndices = 120000;
    static constexpr int32_t kMaxVertices = 20000;

    VAnimInstance() = default;
    ~VAnimInstance();
    VAnimInstance(const VAnimInstance&) = delete;
    VAnimInstance& operator=(const VAnimInstance&) = delete;

    // Takes the named animation from the cache (giving back the one held) and starts it at
    // time 0; false, leaving no animation, when the cache has none of that name.
    bool SetAnimation(const std::string& name);
    // Advances the time by speed x dt. False when an end was reached or passed in this
    // step (a looping animation then wraps once), without an animation, and for an
    // animation that cannot play (no frames, or a stored frame rate of 0).
    bool Update(float dt);
    // Draws the current frame at (position - offset) x scale.
    void Render(const math::Vec2& offset, float scale);
    // Draws the current frame once at each of `positions` (each standing in for the
    // position), object by object: an object's copies follow one another, so copies that
    // share a picture reach the renderer as one batch rather than one texture change each.
    // For copies in one flat colour (an outline) the picture is the same as drawing the
    // whole figure at each position in turn. The position is left as it was; each object's
    // rendered box is that of its last copy, the figure's covers them all.
    void RenderAt(std::span<const math::Vec2> positions, const math::Vec2& offset, float scale);
    // The frame's texture name and sort value at each object, and a box over the render
    // bounds.
    void RenderDebug(const math::Vec2& offset, float scale);

    // Frame count x frame time; 0 without an animation.
    float GetDuration() const;
    // Recomputes the union of the objects' data bounds (unchanged with no objects or when
    // the first has no data).
    void GetBounds(math::Vec2& min, math::Vec2& max);
    // The box of everything drawn by the last Render (min above max when nothing was).
    void GetRenderBounds(math::Vec2& min, math::Vec2& max) const;
    // The first object, in drawing order, whose data name has that hash; null if none.
    ObjectData* FindObject(int32_t nameHash);
    // The first object, in drawing order (back to front), with data whose rendered box holds
    // the point (edges included); null if none.
    ObjectData* HitTestObject(const math::Vec2& point);
    // Objects whose name begins with "_" draw additively.
    void MarkAdditiveObjects();
    // Lets every sprite's texture go; the next Render loads them again.
    void UnloadSprites();

    void SetRotation(float degrees);
    float GetRotation() const { return m_rotation; }
    // Sets every object's colour.
    void SetColor(uint32_t colour);

    const VAnimData* GetAnimation() const { return m_animation; }
    const std::string& GetAnimationName() const { return m_animationName; }
    int32_t GetObjectCount() const { return static_cast<int32_t>(m_objects.size()); }
    // In drawing order; null past the end.
    ObjectData* GetObject(int32_t i) { return i >= 0 && i < GetObjectCount() ? m_objects[i].get() : nullptr; }
    // Objects skipped in the last Render because their image was not ready.
    int32_t GetPendingImageCount() const { return m_pendingImages; }

    const math::Vec2& GetPosition() const { return m_position; }
    void SetPosition(const math::Vec2& position) { m_position = position; }
    const math::Vec2& GetScale() const { return m_scale; }
    void SetScale(const math::Vec2& scale) { m_scale = scale; }
    float GetTime() const { return m_time; }
    void SetTime(float seconds) { m_time = seconds; }
    float GetLastStep() const { return m_lastStep; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    bool IsAdditive() const { return m_additive; }
    void SetAdditive(bool on) { m_additive = on; }
    bool IsXFacing() const { return m_xFacing; }
    void SetXFacing(bool on) { m_xFacing = on; }
    bool IsLooping() const { return m_loop; }
    void SetLooping(bool on) { m_loop = on; }
    bool IsInterpolating() const { return m_interpolate; }
    void SetInterpolating(bool on) { m_interpolate = on; }
    const std::string& GetTextureSuffix() const { return m_textureSuffix; }
    void SetTextureSuffix(const std::string& suffix) { m_textureSuffix = suffix; }

    // A point in screen units of the animation (content scale applied) placed by the
    // instance: rotation with aspect correction, scale, mirroring, position.
    math::Vec2 Transform(const math::Vec2& point) const;

private:
    // The frame shown at the current time and the fraction of the way to the next one;
    // false when the animation cannot play.
    bool CurrentFrame(int32_t& frame, float& fraction) const;
    bool CanPlay() const;
    void SortObjects();
    void ReleaseAnimation();
    // Loads the object's image when its name changed and ticks the sprite; false when the
    // sprite has no texture yet.
    bool PrepareImage(ObjectData& object, const VAnimFrame& key);
    void RenderObject(ObjectData& object, int32_t frame, float fraction, const math::Vec2& offset, float scale);

    VAnimData* m_animation = nullptr;  // one use held
    std::string m_animationName;
    std::vector<std::unique_ptr<ObjectData>> m_objects;  // drawing order
    std::string m_composedName;  // reused so a steady frame allocates nothing
    math::Vec2 m_position{0.0f, 0.0f};
    math::Vec2 m_scale{1.0f, 1.0f};
    float m_time = 0.0f;
    float m_lastStep = 0.0f;
    float m_speed = 1.0f;
    float m_rotation = 0.0f;
    float m_cos = 1.0f;
    float m_sin = 0.0f;
    std::string m_textureSuffix;
    math::Vec2 m_boundsMin{0.0f, 0.0f};
    math::Vec2 m_boundsMax{1.0f, 1.0f};
    math::Vec2 m_renderMin{1e11f, 1e11f};
    math::Vec2 m_renderMax{-1e11f, -1e11f};
    int32_t m_pendingImages = 0;
    bool m_additive = false;
    bool m_xFacing = false;
    bool m_loop = true;
    bool m_interpolate = false;
};

}  // namespace bones
