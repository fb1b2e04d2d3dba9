#pragma once
// wvh::WVHUtil: the framework's drawing helpers shared by actors, props and decorations.
//
// - StageGuard puts a texture stage of the renderer back to its defaults when it goes out of
//   scope (stage 0: modulate texture by current for colour and alpha; a higher stage:
//   colour operation disabled; a negative stage: nothing).
// - GetUIScaleStep: 1 or 2, from the running level's zoom.
// - The image-cache list: off-screen image caches whose pixels must be written back after the
//   display is reset; the list restores them through the display-reset hooks.
// - DrawOutline: a glow outline, a figure drawn eight times around a point in one colour.

#include <cstdint>
#include <vector>

#include "engine/core/math/vector.h"

namespace graphics { class ImageCache; }
namespace graphics { class Shader; }

namespace bones {
class VAnimInstance;
}

namespace wvh {

class WVHUtil {
public:
    class StageGuard {
    public:
        explicit StageGuard(int32_t stage) : m_Stage(stage) {}
        ~StageGuard() { Restore(); }
        StageGuard(const StageGuard&) = delete;
        StageGuard& operator=(const StageGuard&) = delete;

        // Puts the stage back to its defaults (may be called again; does the same).
        void Restore() const;

    private:
        int32_t m_Stage;
    };

    // The zoom without a level.
    static constexpr float kScaleStepUnit = 0.58f;
    // floor((zoom + 0.5) / 0.58) clamped to 1..2, the zoom being the current level's or 0.58.
    static float GetUIScaleStep();

    // The top-left corner of an arrow of that size (a picture pointing down) whose bottom
    // middle touches the point.
    static math::Vec2 ArrowCornerAt(const math::Vec2& point, const math::Vec2& arrowSize) {
        return point - math::Vec2(arrowSize.x * 0.5f, arrowSize.y);
    }

    // Appends the cache unless it is listed already.
    static void AddCache(graphics::ImageCache* cache);
    // Frees the cache's memory copy and takes it off the list; an unlisted cache is ignored.
    static void RemoveCache(graphics::ImageCache* cache);
    static const std::vector<graphics::ImageCache*>& GetCaches();
    // After the display was reset: logs "Restoring caches...", writes every listed cache's
    // memory copy back into its texture and logs their count; answers the count. The
    // display-reset hooks call it.
    static int32_t RestoreCaches();

    // Draws the figure eight times around the point in one solid colour (ARGB) to form a glow
    // outline; the caller draws the figure itself on top afterwards. With the renderer's
    // "solid_color" package the step is 3 x GetUIScaleStep pixels on each axis and the
    // distance is not used; without it the texture stage is set to draw the vertex colour
    // with the texture's alpha and the step is the distance (screen units) on both axes.
    // The figure's position, colour and additive flag are as before afterwards.
    static void DrawOutline(bones::VAnimInstance& figure, const math::Vec2& point, float distance, uint32_t colour,
                            const math::Vec2& offset, float scale);
    // The package DrawOutline uses, cloned from the renderer on first use and kept (null
    // when the renderer has none).
    static graphics::Shader* GetOutlineShader();
    // Destroys the kept copy, before the renderer that made it goes; the next outline takes
    // the package again.
    static void ReleaseOutlineShader();
};

}  // namespace wvh
