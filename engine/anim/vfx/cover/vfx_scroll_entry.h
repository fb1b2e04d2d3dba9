#pragma once
// One entry of the scrolling cover strip (vfx::VFXScrollData): four corners that glide
// toward the target corners its layout sets, and a darkened mirror image below them.
// The plain entry draws its outline as debug lines; vfx::VFXScrollImageEntry draws a picture.
//
// Units are screen units; corners are in the order top-left, bottom-left, bottom-right,
// top-right.

#include <cstdint>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace vfx {

class VFXScrollData;

class VFXScrollEntry {
public:
    enum Corner { kTopLeft = 0, kBottomLeft = 1, kBottomRight = 2, kTopRight = 3 };
    // Where the entry stands: after the selected one, before it, or selected.
    enum Side { kSideAfter = 0, kSideBefore = 1, kSideSelected = 2 };

    // The reflection quad: the near edge under the bottom corners, the far edge one entry
    // height further down.
    struct Reflection {
        math::Vec2 nearLeft, nearRight, farLeft, farRight;
    };

    explicit VFXScrollEntry(VFXScrollData* owner);
    virtual ~VFXScrollEntry() = default;

    // Draws the entry mapped by (point - offset) x scale.
    virtual void Render(const math::Vec2& offset, float scale);
    // Each corner moves toward its target at the strip's corner speed, landing on it once
    // the step would pass it.
    virtual void Update(float dt);
    // Both store the value and lay the entry out again.
    virtual void SetIndex(int32_t index);
    virtual void SetScroll(float position);
    // Sets the target corners and the side from the strip's scroll position.
    virtual void Layout();

    // Inside the target corners across and the current corners down.
    bool Contains(const math::Vec2& point) const;
    Reflection GetReflection() const;

    int32_t GetIndex() const { return m_index; }
    int32_t GetSide() const { return m_side; }
    float GetScroll() const { return m_scroll; }
    const math::Vec2& GetCorner(int32_t corner) const { return m_corners[corner]; }
    const math::Vec2& GetTargetCorner(int32_t corner) const { return m_targets[corner]; }
    void SetCorner(int32_t corner, const math::Vec2& at) { m_corners[corner] = at; }

protected:
    // True when the entry, mapped by (corner - offset) x scale, shows on the screen.
    bool IsOnScreen(const math::Vec2& offset, float scale) const;

    VFXScrollData* m_owner;
    math::Vec2 m_corners[4];
    math::Vec2 m_targets[4];
    math::Vec2 m_reflectionGap;  // 10 pixels down
    int32_t m_index = 0;
    float m_scroll = 0.0f;
    int32_t m_side = kSideAfter;
};

// An entry showing a picture through its own sprite, as a 4 x 10 mesh (so the turned side
// entries bend their texture evenly), with its mirror image darkening toward the far edge.
class VFXScrollImageEntry : public VFXScrollEntry {
public:
    static constexpr int32_t kColumns = 4;
    static constexpr int32_t kRows = 10;
    static constexpr int32_t kVertexCount = kColumns * kRows;
    static constexpr int32_t kIndexCount = (kColumns - 1) * (kRows - 1) * 6;

    explicit VFXScrollImageEntry(VFXScrollData* owner);

    void Render(const math::Vec2& offset, float scale) override;
    // The base's glide, then the sprite's animation.
    void Update(float dt) override;
    // The sprite shows a picture of its own or a registry entry's loaded picture.
    virtual bool IsLoaded() const;
    virtual void BindTexture();

    // Keeps the name and loads the picture with the whole texture (0, 0)-(1, 1).
    bool LoadImage(const std::string& name);
    const std::string& GetImageName() const { return m_imageName; }
    ui::UISprite& GetSprite() { return m_sprite; }

    // The mesh's triangle list over a 4 x 10 vertex grid stored row by row.
    static const uint16_t* GetMeshIndices();

private:
    std::string m_imageName;
    ui::UISprite m_sprite;
};

}  // namespace vfx
