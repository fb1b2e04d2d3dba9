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
#include "wvh/objects/neighbours/wvh_floater_base.h"

class Font;
class Image;

namespace wvh {

class WVHFloater : public WVHFloaterBase {
public:
    struct TextEntry {
        math::Vec2 position;  // top-left corner of the image
        math::Counter life;
        math::Counter rise;
        float height = 0.0f;  // the text block's height + 0.05
        float alpha = 0.0f;
        Image* image = nullptr;  // owned; given back to the render cache
        float imageWidth = 0.0f;   // pixels
        float imageHeight = 0.0f;  // pixels
    };

    WVHFloater();
    ~WVHFloater() override;

    // The anchor is the position the owning actor passes each frame.
    void Render(const math::Vec2& position, float size) override;
    void AddText(const std::u16string& text, uint32_t argb, int32_t amount, bool deferred) override;
    void Tick(float dt) override;
    void Clear() override;
    void ShowNextDeferred() override;

    // Splits a text into short lines: a line breaks at the first space after at least four
    // letters, and a word of five or more letters starts a line of its own.
    static void WrapText(const std::u16string& text, std::vector<std::u16string>& lines);

    const math::Vec2& GetAnchor() const { return m_Anchor; }
    void SetAnchor(const math::Vec2& anchor) { m_Anchor = anchor; }
    const std::list<TextEntry>& GetActive() const { return m_Active; }
    const std::list<TextEntry>& GetDeferred() const { return m_Deferred; }

private:
    math::Vec2 m_Anchor;
    std::list<TextEntry> m_Active;
    Font* m_Font = nullptr;
    std::list<TextEntry> m_Deferred;
};

// Installs WVHFloater as the framework factory's floating texts.
void ConnectFloater();

}  // namespace wvh
