#pragma once
// wvh::WVHAutosizeWindow: the framework's text window for speech bubbles and tip popups. A
// frame of twelve sprite pieces sized to a wrapped text and an optional heading, placed
// beside a target point with an optional tail pointing at it, and widened (or heightened)
// and moved until it fits the screen. Its look is one entry of the DialogStyles table
// ("infos/dialogstyles.lua").
//
// The frame is drawn once per layout into an off-screen render target, registered in the
// device-restore list; every frame that image is drawn with a soft shadow ("solid_color"
// package) and the text and heading on top.
//
// Units: positions and sizes are screen units (0 to 1 on each axis, y down). The style's
// offsets are screen pixels: they are multiplied by the UI scale step
// (WVHUtil::GetUIScaleStep) and divided by the screen width (x) or height (y).
//
// Main thread only. The owner calls Init whenever the text or the target changes, and reads
// the laid-out frame and text rectangle afterwards to place its own parts.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/core/names/name_hash.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace fonts { class Font; }
namespace graphics { class ImageCache; }
namespace graphics { class Shader; }

namespace wvh {

class WVHAutosizeWindow {
public:
    // Where the window stands relative to its target.
    enum Placement : int32_t {
        kPlaceAbove = 0,       // above the target, centred on it
        kPlaceLeft = 1,        // left of the target, tail on the right
        kPlaceRight = 2,       // right of the target, tail on the left
        kPlaceAboveRight = 3,  // above, extending to the right
        kPlaceAboveLeft = 4,   // above, extending to the left
    };
    // The pieces, each loaded from the style's SpriteSet followed by its suffix.
    enum Piece : int32_t {
        kTopLeft = 0,       // "_tl"
        kTop = 1,           // "_t"
        kTopRight = 2,      // "_tr"
        kTipLeft = 3,       // "_tip_l", only with a tail
        kLeft = 4,          // "_l"
        kCentre = 5,        // "_c"
        kRight = 6,         // "_r"
        kTipRight = 7,      // "_tip_r", only with a tail
        kBottomLeft = 8,    // "_bl"
        kBottom = 9,        // "_b"
        kBottomTip = 10,    // "_bt", only with a tail
        kBottomRight = 11,  // "_br"
        kPieceCount = 12,
    };
    // The suffix of a piece's picture name.
    static const char* GetPieceSuffix(int32_t piece);
    // How much a retry widens (or heightens) the text box.
    static constexpr float kRetryStep = 0.2f;
    // The frame image's clear colour: transparent, with red so that filtered edges do not
    // darken towards black.
    static constexpr uint32_t kClearColour = 0x00FF0000u;

    // No layout, no image; takes the renderer's "solid_color" package for the shadow.
    WVHAutosizeWindow();
    // Gives the frame image back to the pool and takes it off the restore list.
    ~WVHAutosizeWindow();
    WVHAutosizeWindow(const WVHAutosizeWindow&) = delete;
    WVHAutosizeWindow& operator=(const WVHAutosizeWindow&) = delete;

    // Loads the style's pieces and fonts, takes the texts (the string-table text of each key,
    // else the key itself; a heading only when the style has one) and lays the window out
    // with the first text box. The largest box bounds the retries; the bottom space is kept
    // free below the text (for a button row), the left space left of it (for a picture)
    // and the side height is the height of such a picture. False, with a BADDATA line and
    // nothing laid out, when the style or one of its fonts does not exist.
    bool Init(const names::HashedName& style, const std::u16string& textKey, const std::u16string& headingKey,
              const math::Vec2& target, const math::Vec2& textBox, const math::Vec2& maxTextBox, float bottomSpace,
              float leftSpace, float sideHeight, int32_t placement);
    // The screen band the frame keeps within from the next layout on (the whole screen
    // height until set): a tip stays clear of the HUD's bars this way.
    void SetClearBand(float top, float bottom);
    // Measures the texts in the box, sizes and places the frame (retrying with larger boxes,
    // then moving it into the clear band and clamping it to the screen) and draws the frame
    // into a new image. A heading that wraps to more lines pushes the body text down by
    // their height, and the frame is as wide as the wider of the two. Always true.
    bool SetupBubble(const math::Vec2& textBox);
    // Draws the pieces at the frame (and the tail at the target), opaque white. SetupBubble
    // calls it while drawing into the frame image.
    void DrawFrame();
    // The frame image with its shadow, then the text and heading; opacity 0..1. Nothing
    // before the first layout.
    void Render(float opacity);

    // ---- layout results ----
    const math::Vec2& GetFrameMin() const { return m_FrameMin; }
    const math::Vec2& GetFrameMax() const { return m_FrameMax; }
    const math::Vec2& GetTextRectMin() const { return m_TextRect[0]; }
    const math::Vec2& GetTextRectMax() const { return m_TextRect[1]; }
    // The target after the layout (a window moved into the clear band moves its target
    // with it).
    const math::Vec2& GetTarget() const { return m_Target; }
    const math::Vec2& GetTextSize() const { return m_TextSize; }
    const math::Vec2& GetHeadingSize() const { return m_HeadingSize; }
    // Where the body text starts below the frame's top piece: the style's text offset, plus
    // the height of the heading's wrapped lines.
    float GetBodyOffsetY() const { return m_TextOffsetY + m_HeadingWrapHeight; }
    const std::u16string& GetText() const { return m_Text; }
    const std::u16string& GetHeading() const { return m_Heading; }
    bool IsBuilt() const { return m_Built; }
    int32_t GetPlacement() const { return m_Placement; }
    float GetMinWidth() const { return m_MinWidth; }
    float GetMinHeight() const { return m_MinHeight; }
    // The frame image and its size in pixels (powers of two).
    graphics::ImageCache* GetCache() const { return m_Cache; }
    float GetCacheWidth() const { return m_CacheSize[0]; }
    float GetCacheHeight() const { return m_CacheSize[1]; }
    const ui::UISprite& GetPiece(int32_t piece) const { return m_Pieces[static_cast<size_t>(piece)]; }
    // The drawn size of a piece (its picture size times the UI scale step); (0, 0) when the
    // piece has no picture.
    math::Vec2 GetPieceSize(int32_t piece) const;

    // The smallest power of two 2^k (k = 1..31) not below the value; 0 when none is.
    static uint32_t NextPowerOfTwo(uint32_t value);

private:
    // Loads the pieces of the set: the nine of the frame, and the three tails when asked.
    void LoadPieces(const std::string& spriteSet, bool withTail);
    // Measures the text and heading in the box into m_TextSize and m_HeadingSize.
    void MeasureTexts(const math::Vec2& textBox);
    // Whether the frame of that size fits beside the target, below the band's top.
    bool Fits(float height, float reach, float leftEdge) const;
    // Moves the target so that a frame of that height lies within the band: up off its
    // bottom, then down below its top (a frame taller than the band shows its top).
    void KeepInBand(float height);
    // The wider of the measured body text and heading.
    float GetContentWidth() const;
    // Frame edges from the size, the reach and the level's left border.
    void PlaceFrame(float width, float height, float reach, float leftEdge);
    void PlaceTextRect();
    // A new frame image of the frame's size, drawn; the spare height of a side placement
    // centres the text.
    void BuildCache(float spare);
    void ReleaseCache();
    // An edge piece over its span: one stretched piece, or tiles of its own size cut at the
    // span's end.
    void DrawEdge(int32_t piece, const math::Vec2& position, const math::Vec2& size);
    void DrawPieceAt(int32_t piece, const math::Vec2& position);
    // Draws the frame image at the position with the colour.
    void DrawCache(const math::Vec2& position, uint32_t colour);

    graphics::ImageCache* m_Cache = nullptr;  // the pool's; given back by ReleaseCache
    fonts::Font* m_BodyFont = nullptr;     // not owned
    fonts::Font* m_HeadingFont = nullptr;  // not owned
    std::u16string m_Text;
    std::u16string m_Heading;
    float m_TextScale = 0.0f;
    float m_HeadingScale = 0.0f;
    math::Vec2 m_MaxTextBox{0.0f, 0.0f};
    math::Vec2 m_Target{0.0f, 0.0f};
    std::array<math::Vec2, 2> m_TextRect{};  // min, max
    float m_BottomSpace = 0.0f;
    float m_LeftSpace = 0.0f;
    float m_HeadingOffsetY = 0.0f;
    float m_TextOffsetY = 0.0f;
    float m_TextOffsetX = 0.0f;
    float m_MinWidth = 0.0f;
    float m_MinHeight = 0.0f;
    bool m_HasTip = false;
    bool m_Stretch = true;
    float m_SideHeight = 0.0f;
    math::Vec2 m_TextSize{0.0f, 0.0f};
    math::Vec2 m_HeadingSize{0.0f, 0.0f};
    // How much taller the heading is wrapped in the text box than on lines of its own.
    float m_HeadingWrapHeight = 0.0f;
    float m_BandTop = 0.0f;
    float m_BandBottom = 1.0f;
    math::Vec2 m_FrameMin{0.0f, 0.0f};
    math::Vec2 m_FrameMax{0.0f, 0.0f};
    std::array<float, 2> m_CacheSize{0.0f, 0.0f};
    std::array<ui::UISprite, kPieceCount> m_Pieces;
    bool m_Built = false;
    int32_t m_Placement = kPlaceAbove;
    std::unique_ptr<graphics::Shader> m_ShadowShader;
};

}  // namespace wvh
