#pragma once
// ui::UISprite: the engine's drawable image. One textured rectangle with texture
// coordinates, a colour, a rotation and an optional 1-bit hit mask. A sprite shows either an
// image file of its own or a named entry of the sprite registry (sprite_set.h), whose
// shared image, frame grid and frame rate it then plays. Widgets hold one per visual state;
// everything else that draws a picture embeds one as a plain member.
//
// Units: positions and sizes are screen units (0 to 1 across the logical screen), texture
// coordinates run 0 to 1 across the whole texture, rotation is in degrees, colours are ARGB.
// Conversions to pixels use math::GetScreenMetrics.
//
// Drawing builds into the renderer's shared scratch vertices and submits one draw per call;
// every Draw* answers false, touching nothing, when no image is shown. Main thread only.
//
// Copies: a copy shows the same picture with the same geometry. A copy of a file sprite
// loads its own image handle by name (the surface is shared by the resource manager), a
// copy of a registry sprite counts as one more user of the entry, and a copy of a sprite
// with a hit mask builds its own mask.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/vector.h"

namespace graphics { class AlphaMask; }
namespace graphics { class Image; }
namespace graphics { struct Vertex2D; }

namespace ui {

class SpriteInstance;

class UISprite {
public:
    // While on, SetImage only records a file name and registry entries do not load their
    // images; the image loads on the sprite's first Tick. Off at start.
    static bool s_DeferImageLoad;
    // While on, SetImage does not ask a registry entry to load its image. Off at start.
    static bool s_DeferSetLoad;
    // The renderer-wide texel-inset switch: while on, sprites may pull their texture
    // coordinates half a texel inwards (see UsesTexelInset). Off at start.
    static bool s_TexelInsetSwitch;

    UISprite();
    ~UISprite();
    UISprite(const UISprite& other);
    UISprite& operator=(const UISprite& other);

    // --- Picture ---

    // A registry entry of that name, else a file name with a three-letter extension
    // ("name.png"): anything else releases the sprite and keeps the stored name. An empty
    // name empties the sprite. A file that does not load releases the sprite and logs
    // "Unable to load image <name> into the UI sprite".
    void SetImage(const std::string& name);
    // SetImage, then size := the natural size, the UVs and the additive flag as given,
    // point sampling and mirroring off, and one Tick(0) unless a deferral switch is on.
    // An empty name releases the sprite and answers false.
    bool SetImageUV(const std::string& name, const math::Vec2& uv1, const math::Vec2& uv2,
                    bool additive);
    // Uses the path's base name (no folder, no extension) when the registry has an entry of
    // that name, else the full path; builds a hit mask when asked and none exists. True
    // when an image is shown afterwards.
    bool SetImageByBaseName(const std::string& path, bool additive, bool buildMask);
    // Lets go of the picture: the registry entry's use count drops, an own image is
    // deleted, the hit mask goes back to the mask cache. The name stays.
    void Release();
    // Gives the texture memory back while keeping the name: a registry entry is asked to
    // unload (forced entries stay); an own image's resource is unloaded by name.
    void UnloadImage();
    // The file name of the picture shown, else the stored name.
    std::string GetImageName() const;

    // --- Geometry ---

    void SetRect(const math::Vec2& position, const math::Vec2& size, float rotation, uint32_t colour);
    void SetColor(uint32_t colour) { m_colour = colour; }
    // Natural size in screen units times the scale; `out` is unchanged without image.
    void GetSize(math::Vec2& out, float scale) const;
    // The own-image size formula at scale 1, made positive; (0, 0) without image.
    math::Vec2 GetImageRectSize() const;
    // True when the rotation is not a whole number of turns.
    bool HasRotation() const;

    // --- Animation ---

    // Advances a registry sprite's animation (paused: by 0). False exactly when a
    // multi-frame cycle completed in this step. A file sprite ticks its image (videos
    // advance) or, when its image was deferred, loads it; it answers false.
    bool Tick(float dt);
    void SetAnimTime(float seconds) { m_animTime = seconds; }
    float GetAnimTime() const { return m_animTime; }
    // The frame shown at the animation time; 0 without registry entry.
    int32_t GetFrame() const;
    // Seconds per cycle; 1 without registry entry.
    float GetAnimLength() const;

    // --- Drawing ---

    // Sets the picture shown as texture stage 0.
    void BindTexture() const;
    // Draw, or DrawRotated about the rectangle's centre when rotated or asked to.
    bool Render(bool forceRotated);
    // One quad with the orientation mode at the position.
    bool Draw();
    // One quad turned by the rotation about the centre held in the position field.
    bool DrawRotated();
    // Turns the sprite's centre about the pivot by the rotation, then DrawRotated there.
    bool DrawRotatedAbout(const math::Vec2& pivot);
    // The quad cut to the clip rectangle, its texture coordinates cut by the same
    // fractions. False when the sprite lies outside.
    bool DrawClipped(const math::Vec2& clipTopLeft, const math::Vec2& clipBottomRight);
    // Tiles of the sprite's size laid over the area row by row, the last ones cut.
    bool DrawTiled(const math::Vec2& topLeft, const math::Vec2& bottomRight);
    // One quad over the whole window.
    bool DrawFullScreen();

    // The texture corners to draw with: the UVs, pulled half a texel inwards when the
    // inset applies, u swapped when flip u is set.
    void GetDrawUV(math::Vec2& uv1, math::Vec2& uv2) const;
    bool UsesTexelInset() const;

    // --- Hit tests ---

    // Point in the rectangle grown by grow x size (half on each side). Rotated: the
    // position field holds the centre.
    bool HitTestRect(const math::Vec2& point, bool rotated, float grow) const;
    // HitTestRect, then an opaque mask pixel at the point (within grow of it). False
    // without a hit mask.
    bool HitTest(const math::Vec2& point, bool rotated, float grow) const;
    // Builds the hit mask from the picture's surface, releasing any old one first. True
    // when a mask was made.
    bool BuildHitMask();
    bool CreateHitMask() { return BuildHitMask(); }
    void FreeHitMask();
    // Rebuilds a mask marked dirty (device loss) once the renderer is ready again.
    void RefreshHitMask();
    const graphics::AlphaMask* GetHitMask() const { return m_hitMask; }

    // --- State ---

    // The picture shown: the registry entry's current image (an entry may drop and reload
    // it, for instance on a language change), else the own image.
    graphics::Image* GetImage() const;
    SpriteInstance* GetSpriteInstance() const { return m_spriteInstance; }
    // The name last set (kept after unloading so that the picture can come back).
    const std::string& GetName() const { return m_name; }
    bool IsOwnImage() const { return m_ownImage; }
    bool IsLocalized() const { return m_localized; }

    const math::Vec2& GetPosition() const { return m_position; }
    void SetPosition(const math::Vec2& position) { m_position = position; }
    const math::Vec2& GetDrawSize() const { return m_size; }
    void SetDrawSize(const math::Vec2& size) { m_size = size; }
    const math::Vec2& GetUV1() const { return m_uv1; }
    const math::Vec2& GetUV2() const { return m_uv2; }
    void SetUV(const math::Vec2& uv1, const math::Vec2& uv2) {
        m_uv1 = uv1;
        m_uv2 = uv2;
    }
    const math::Vec2& GetTexelInset() const { return m_texelInset; }
    uint32_t GetColor() const { return m_colour; }
    float GetRotation() const { return m_rotation; }
    void SetRotation(float degrees) { m_rotation = degrees; }

    bool IsAdditive() const { return m_additive; }
    void SetAdditive(bool on) { m_additive = on; }
    bool IsPointSampling() const { return m_pointSampling; }
    void SetPointSampling(bool on) { m_pointSampling = on; }
    bool IsInsetEnabled() const { return m_insetEnabled; }
    void SetInsetEnabled(bool on) { m_insetEnabled = on; }
    bool IsInsetForced() const { return m_insetForced; }
    void SetInsetForced(bool on) { m_insetForced = on; }
    bool IsFlipU() const { return m_flipU; }
    void SetFlipU(bool on) { m_flipU = on; }
    // Kept in step with the owning widget's flip flags by the widget.
    bool IsMirroredU() const { return m_mirroredU; }
    bool IsMirroredV() const { return m_mirroredV; }
    void SetMirrored(bool u, bool v) {
        m_mirroredU = u;
        m_mirroredV = v;
    }
    // The quad orientation of BuildQuadOriented: 0 plain, 2 half turn, 1 and 3 quarters.
    int32_t GetOrientation() const { return m_orientation; }
    void SetOrientation(int32_t orientation) { m_orientation = orientation; }
    bool IsPaused() const { return m_paused; }
    void SetPaused(bool on) { m_paused = on; }
    bool IsLooping() const { return m_loop; }
    void SetLooping(bool on) { m_loop = on; }
    // Completed animation cycles since the picture was set.
    uint32_t GetCycles() const { return m_cycles; }
    void SetCycles(uint32_t cycles) { m_cycles = cycles; }

private:
    // Drops the registry entry's use and the own image, without touching the mask.
    void DropPicture();
    void CopyFrom(const UISprite& other);
    // Draws `count` scratch vertices with the sprite's blending and filtering.
    bool Submit(const graphics::Vertex2D* vertices, uint32_t count);
    // Builds one quad cut to the clip rectangle into `out`; 0 when it lies outside.
    uint32_t BuildClipped(const math::Vec2& position, const math::Vec2& size,
                          const math::Vec2& clipTopLeft, const math::Vec2& clipBottomRight,
                          graphics::Vertex2D* out);
    bool BuildHitMaskFromSurface();
    bool TestHitMask(int32_t x, int32_t y, float grow) const;
    // The point in the sprite's unrotated pixel frame, relative to its top-left corner.
    math::Vec2 LocalOffset(const math::Vec2& point, bool rotated) const;

    graphics::Image* m_image = nullptr;
    std::unique_ptr<graphics::Image> m_ownedImage;
    std::string m_name;
    math::Vec2 m_uv1{0.0f, 0.0f};
    math::Vec2 m_uv2{1.0f, 1.0f};
    math::Vec2 m_texelInset{0.0f, 0.0f};
    math::Vec2 m_position{0.0f, 0.0f};
    math::Vec2 m_size{0.0f, 0.0f};
    uint32_t m_colour = 0xFFFFFFFFu;
    float m_rotation = 0.0f;
    bool m_ownImage = false;
    bool m_additive = false;
    bool m_pointSampling = false;
    bool m_insetEnabled = true;
    bool m_insetForced = false;
    bool m_flipU = false;
    bool m_localized = false;
    bool m_mirroredU = false;
    bool m_mirroredV = false;
    SpriteInstance* m_spriteInstance = nullptr;
    float m_animTime = 0.0f;
    int32_t m_orientation = 0;
    bool m_paused = false;
    bool m_loop = true;
    uint32_t m_cycles = 0;
    graphics::AlphaMask* m_hitMask = nullptr;  // belongs to the alpha-mask cache
};

// The colour with its alpha byte replaced by the integer part of alpha x 255 (alpha 0 to 1).
uint32_t ColorSetAlpha(uint32_t colour, float alpha);

}  // namespace ui
