#pragma once
// wvh::WVHMinigameProgWidget: the ring of the level-event popup. It is divided into one
// segment per goal part over 280 degrees starting at 220 degrees (clockwise from 12 o'clock),
// with 5-degree gaps between the segments; each segment is filled in proportion to its part's
// progress with "minigame_bar_full" (state sprite 3), the rest of it with "minigame_bar_empty"
// (state sprite 4). The popup adds it as "_PROG_WIDGET" inside "minigame_circle_bg".

#include <array>
#include <cstdint>
#include <string>

#include "engine/ui/widget/widget.h"

namespace wvh {

class WVHMinigameProgWidget : public ui::UIWidget {
public:
    // The ring holds at most this many parts.
    static constexpr int32_t kMaxParts = 10;
    static constexpr float kStartDegrees = 220.0f;
    static constexpr float kSweepDegrees = 280.0f;
    static constexpr float kGapDegrees = 5.0f;
    // The state sprites holding the filled and the empty picture.
    static constexpr int32_t kFullSprite = 3;
    static constexpr int32_t kEmptySprite = 4;

    WVHMinigameProgWidget(ui::UIWidget* parent, const std::string& name);
    ~WVHMinigameProgWidget() override;

    // The segments, each sector centred on the widget with a radius of the widget's width.
    // Nothing drawn and false when the widget is narrower or lower than 0.001.
    bool Render(bool force) override;

    // A new ring of that many parts (kept within 1..kMaxParts), every part at 0; the widget
    // takes its parent's size ((0, 0) without a parent) and clicks on it call the handler.
    void ResetParts(int32_t partCount, const EventHandler& clickHandler);
    // Indexes outside the ring are ignored; the value is kept within 0..1.
    void SetPartProgress(int32_t part, float value);
    float GetPartProgress(int32_t part) const;
    int32_t GetPartCount() const { return m_PartCount; }

    // The angular width of one segment of a ring of that many parts (at least one part).
    static float GetSegmentDegrees(int32_t partCount);
    // The start angle of a part's segment.
    static float GetSegmentStart(int32_t partCount, int32_t part);

private:
    // A sector of the ring from one angle to another with the picture of that state sprite.
    void DrawSector(const math::Vec2& centre, float radius, float from, float to, int32_t sprite);

    std::array<float, kMaxParts> m_PartProgress{};
    int32_t m_PartCount = 1;
};

}  // namespace wvh
