#pragma once
// wvh::WVHFloater: the short texts that rise over an actor when points are earned. Each text
// is drawn once, with a soft darker glow, into a power-of-two image from the render cache;
// the image then fades in, drifts up and fades out within two seconds. Newer texts push the
// older ones up. A deferred text waits until ShowNextDeferred. Screen units throughout.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "wvh/objects/interfaces/wvh_floater_base.h"

namespace fonts { class Font; }
namespace graphics { class ImageCache; }

namespace wvh {

class WVHFloater : public WVHFloaterBase {
public:
    struct TextEntry {
        math::Vec2 position;  // top-left corner of the image
        math::Counter life;   // 2 s once shown
        math::Counter rise;   // 0.25 s each time a newer text pushes this one up
        float height = 0.0f;  // the text block's height + 0.05
        float alpha = 0.0f;
        graphics::ImageCache* image = nullptr;  // owned; given back to the render cache
        float imageWidth = 0.0f;      // pixels
        float imageHeight = 0.0f;     // pixels
    };

    static constexpr float kLifeTime = 2.0f;   // seconds
    static constexpr float kRiseTime = 0.25f;  // seconds
    // How far a newer text pushes the older ones, as a share of a text's height.
    static constexpr float kRiseShare = 0.6f;
    // The font the texts are drawn with; the default font stands in when it is missing.
    static constexpr const char* kFontName = "storyfont2";

    // Takes its font from the font manager.
    WVHFloater();
    ~WVHFloater() override;

    // Sets the anchor (the position the owning actor passes each frame) and draws the texts
    // on show; the size is not used.
    void Render(const math::Vec2& position, float size) override;
    // Lays the text (and "+amount" when the amount is above 0) out, draws it with its glow
    // into an image and shows it at the anchor, or keeps it waiting when deferred. Dropped
    // silently when there is no font or the render cache gives no image.
    void AddText(const std::u16string& text, uint32_t argb, int32_t amount, bool deferred) override;
    // Rises, drifts and fades the texts on show; expired ones give their image back.
    void Tick(float dt) override;
    // Gives every image back, shown or waiting, and forgets every text.
    void Clear() override;
    void ShowNextDeferred() override;

    // Splits a text into short lines: a line breaks at the first space after at least four
    // letters (never before "!"), and a word of five or more letters starts a line of its own.
    static void WrapText(const std::u16string& text, std::vector<std::u16string>& lines);

    // The line gap is read from the font once per process; tests forget it between runs.
    static void ForgetLineGap();

    const math::Vec2& GetAnchor() const { return m_Anchor; }
    void SetAnchor(const math::Vec2& anchor) { m_Anchor = anchor; }
    const std::list<TextEntry>& GetActive() const { return m_Active; }
    const std::list<TextEntry>& GetDeferred() const { return m_Deferred; }
    fonts::Font* GetFont() const { return m_Font; }

private:
    // Every text on show starts rising again for kRiseTime.
    void RestartRises();
    // Pushes each text on show up that stands level with the one before it.
    void SpreadLevelTexts();
    void TickEntry(TextEntry& entry, float dt);

    math::Vec2 m_Anchor;
    std::list<TextEntry> m_Active;
    fonts::Font* m_Font = nullptr;
    std::list<TextEntry> m_Deferred;
};

// Installs WVHFloater as the framework factory's floating texts.
void ConnectFloater();

}  // namespace wvh
