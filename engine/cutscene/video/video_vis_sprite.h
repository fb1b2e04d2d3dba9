#pragma once
// cutscene::VideoVisSprite ("sprite"): a video object shown as one picture (an image file or
// a sprite-registry entry, whose own frame animation it plays). The picture is sized by the
// owner's size times its screen scale, tinted, turned and blended as the owner says, and
// its texture mirrored when the object is drawn flipped. It supports lip sync: while a voice
// source is set the source image is not forced back.

#include "engine/cutscene/video/video_vis.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace cutscene {

class VideoVisSprite : public VideoVisBase {
public:
    static constexpr const char* kKind = "sprite";
    static void Register(VideoVisFactory& factory);

    explicit VideoVisSprite(VidObjBase* owner);
    ~VideoVisSprite() override;

    void Render(const math::Vec2& origin, float scale) override;
    // A mask sprite shows in translucent red.
    void RenderDebug(const math::Vec2& origin, float scale) override;
    // Plays the picture's own animation while the owner is enabled and visible; false.
    bool Update(float dt) override;
    // Loads the picture; when it loads the owner takes its natural size.
    void SetSource(const std::string& name) override;
    void ReleaseResources() override;
    void SetAnimTime(float seconds) override;
    void Renew() override;
    bool HitTest(const math::Vec2& point) override;
    bool CanHitTest() const override;
    void UpdateLayout(const math::Vec2& origin, float scale) override;
    bool SupportsLipSync() const override { return true; }
    void SetLipSync(const audio::VoiceLipSync* source, const std::string& name,
                    const std::string& secondName) override;

    const ui::UISprite& GetSprite() const { return m_sprite; }

private:
    // Places the picture as the owner says; false without a picture.
    bool Layout(const math::Vec2& origin, float scale);
    // Draws the laid-out picture, mirrored when the object is drawn flipped.
    void Draw();

    ui::UISprite m_sprite;
};

}  // namespace cutscene
