#pragma once
// wvh::WVHDeco: a scene object that only looks. Its Decos record names what it shows, all at
// once when several are named: a picture ("Sprite"), a looping figure ("VAnim"), a looping
// video clip ("OGV"), a looping cutscene video ("Cutscene"), and a shadow picture under the
// picture ("ShadowSprite"). It can be highlighted, glow for a while, change its picture
// ("set_deco_image"), and is sorted, picked and drawn like every scene object.
//
// Placement: the visuals stand with their bottom centre on the anchor, the bottom centre of
// the decoration's tile cell (half a tile right of and one tile below its position), at the
// record's Scale.
//
// The two video visuals come from seams that answer none today: clips from the renderer's
// video images (wvh_deco_clip.h), cutscene videos from the installed video source
// (engine/anim/vfx/system/video_source.h). A visual that cannot be made is left out; the others
// still show. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/bones/vanim_instance.h"
#include "engine/core/math/counter.h"
#include "engine/core/names/name_hash.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "wvh/objects/wvh_obj.h"

namespace vfx {
class EffectVideo;
}

namespace wvh {

class WVHDecoClip;
struct WVHDecoInfo;

class WVHDeco : public WVHObj {
public:
    // The glow outline's colour (ARGB) and, without the outline shader, its distance
    // (screen units); with the shader the step is 3 x GetUIScaleStep pixels.
    static constexpr uint32_t kGlowColour = 0xFFFFD7B9u;
    static constexpr float kGlowDistance = 0.008f;
    // The grey of the highlight pass, added to the picture.
    static constexpr uint32_t kHighlightGrey = 0xFF333333u;
    // How often and how far apart (ms) a new clip is polled for its first frame.
    static constexpr int32_t kFirstFramePolls = 10;
    static constexpr int32_t kFirstFramePollMillis = 25;

    explicit WVHDeco(WVHLevelBase* level);
    // Releases the visuals.
    ~WVHDeco() override;

    // Sort depth; the cutscene video, the figure and the clip advance (the clip pauses while
    // dt <= 0, the level being paused); a timed glow counts down and ends below 0.
    void Tick(float dt) override;
    // The glow first while glowing, then the picture (and its highlight pass), the cutscene
    // video, the clip, the figure (and its highlight pass).
    void Render(const math::Vec2& offset, float scale) override;
    // The shadow picture, centred under the anchor with its top at the picture's top; only
    // when both the shadow and the picture have images.
    void RenderShadow(const math::Vec2& offset, float scale) override;
    // Only while the debug switch DRAW_DECO_DEBUG is on: the base shapes and the label
    // "<kind>:<data name>", kind being "vanim", "stream", "video" or "sprite".
    void DrawDebug(const math::Vec2& offset, float scale) override;
    // Takes the Decos record of the name and sets up every visual it names; false when the
    // table has no such record.
    bool Init(const std::string& dataName) override;
    // The point (screen units) taken through the level's view: the picture's rectangle when
    // it has an image, else the figure's objects, else false.
    bool HitTest(const math::Vec2& point) override;
    // The colour tints the picture and every object of the figure.
    void SetColor(uint32_t colour) override;

    // The decoration outlined in the glow colour, drawing itself eight times around its
    // place; only for a figure, or a picture without clip and cutscene video.
    virtual void RenderGlow(const math::Vec2& offset, float scale);
    // The picture shows that image (whole texture); used by "set_deco_image".
    virtual void SetImage(const std::string& image);
    // Glowing on or off for that many seconds; 0 glows until switched off.
    void SetGlow(bool on, float seconds);

    // "vanim", "stream", "video" or "sprite": the first visual the decoration has, in that
    // order.
    const char* GetKindWord() const;
    // The Decos record; null before Init or for an unknown name.
    const WVHDecoInfo* GetDecoInfo() const { return m_Info; }
    // The record name taken at the first initialisation (hash -1 before); the level finds
    // decorations by it.
    const names::HashedName& GetRememberedName() const { return m_RememberedName; }
    bool IsGlowing() const { return m_Glowing; }
    const math::Counter& GetGlowTimer() const { return m_GlowTimer; }
    bool IsDrawingGlow() const { return m_DrawingGlow; }
    ui::UISprite& GetSprite() { return m_Sprite; }
    ui::UISprite& GetShadowSprite() { return m_ShadowSprite; }
    bones::VAnimInstance* GetAnimation() const { return m_Animation.get(); }
    WVHDecoClip* GetClip() const { return m_Clip.get(); }
    vfx::EffectVideo* GetVideoEntry() const { return m_VideoEntry; }
    // The bottom centre of the tile cell, where the visuals stand.
    math::Vec2 GetAnchor() const;

protected:
    // Deletes the figure, gives the cutscene video back, deletes the clip, releases both
    // pictures.
    void ReleaseVisuals();
    void CreateVAnim(const std::string& name);
    void CreateVideoEntry(const std::string& name);
    void CreateStream(const std::string& name);

private:
    float RecordScale() const;
    void RenderSprite(const math::Vec2& offset, float scale);
    void RenderVideoEntry(const math::Vec2& offset, float scale);
    void RenderClip(const math::Vec2& offset, float scale);
    void RenderVAnim(const math::Vec2& offset, float scale);
    // The outline with the "solid_color" shader, or with the texture stage when there is none.
    void RenderGlowShaded(const math::Vec2& offset, float scale);
    void RenderGlowStaged(const math::Vec2& offset, float scale);
    // Render at the eight steps around the place: (+-x, 0), (0, +-y), (+-x, +-y).
    void RenderAround(const math::Vec2& offset, float scale, const math::Vec2& step);

    const WVHDecoInfo* m_Info = nullptr;
    ui::UISprite m_Sprite;
    ui::UISprite m_ShadowSprite;
    std::unique_ptr<bones::VAnimInstance> m_Animation;
    std::unique_ptr<WVHDecoClip> m_Clip;
    vfx::EffectVideo* m_VideoEntry = nullptr;  // borrowed from the video source until released
    bool m_Glowing = false;
    math::Counter m_GlowTimer;
    names::HashedName m_RememberedName;
    bool m_DrawingGlow = false;
};

}  // namespace wvh
