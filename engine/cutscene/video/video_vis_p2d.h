#pragma once
// cutscene::VideoVisP2D ("p2d"): a video object shown as a 2D particle system taken from the
// particle cache by file name. Unlike the other kinds its particles always move on, so that
// what was emitted dies out after its owner is hidden; it emits only while the owner is
// visible, into the owner's box, tinted with the owner's colour. Update reports the visual
// finished once no group holds a live particle. Clicks test the owner's box.

#include <cstdint>
#include <string>

#include "engine/cutscene/video/video_vis.h"

namespace part2d {
class Part2D;
}

namespace cutscene {

class VideoVisP2D : public VideoVisBase {
public:
    static void Register(VideoVisFactory& factory);

    explicit VideoVisP2D(VidObjBase* owner);
    // Gives the system back to the cache.
    ~VideoVisP2D() override;

    // Gives the previous system back and takes one of the named file.
    void SetSource(const std::string& name) override;
    void Render(const math::Vec2& origin, float scale) override;
    void RenderDebug(const math::Vec2& origin, float scale) override;
    // Tints and moves the particles; while the owner is visible emits into its box (which
    // becomes the drawn box). True when no particle is alive.
    bool Update(float dt) override;
    // Kills every particle.
    void Renew() override;
    // The owner's screen box: position +- screen scale x size / 2, edges included.
    bool HitTest(const math::Vec2& point) override;
    bool CanHitTest() const override { return true; }

    // The cache's system, lent to this visual; null when the file did not load.
    part2d::Part2D* GetSystem() const { return m_system; }

private:
    void GiveSystemBack();

    static constexpr uint32_t kWhite = 0xFFFFFFFFu;  // a system's tint as the cache hands it out

    part2d::Part2D* m_system = nullptr;
    uint32_t m_tint = kWhite;
};

}  // namespace cutscene
