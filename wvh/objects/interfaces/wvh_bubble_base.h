#pragma once
// The bubbles that actors show: wvh::WVHBubbleBase, the emote bubble (with up to five hearts
// for a customer's patience), and wvh::WVHDialogBubble, an actor's speech bubble. Both are
// made for the level by the level's side; the scene objects drive them through these
// operations.

#include <cstdint>
#include <string>

#include "engine/core/math/vector.h"

namespace wvh {

class WVHActor;

class WVHBubbleBase {
public:
    enum State : int32_t { kOpening = 1, kActive = 2, kClosing = 3 };
    static constexpr float kDefaultScale = 0.9f;

    virtual ~WVHBubbleBase() = default;

    // Shows the emote sprite; timeout in seconds or -1 for none; with hideHearts the five
    // heart layers are hidden.
    virtual void SetEmote(const std::string& sprite, int32_t timeout, bool hideHearts, bool transient) = 0;
    // kClosing also hides a customer's need.
    virtual void SetState(int32_t state) = 0;
    virtual void SetAnchor(const math::Vec2& point) = 0;
    // The drawing scale (kDefaultScale until changed).
    virtual void SetScale(float scale) {}
    virtual void Tick(float dt) = 0;
    virtual void Render(const math::Vec2& offset, float scale) = 0;
    virtual bool HitTest(const math::Vec2& point) = 0;
    // Hearts 0 to 5 and the seconds to the next heart.
    virtual void SetHearts(int32_t hearts, float secondsToNextHeart) = 0;
    virtual bool IsFinished() const = 0;
    // The last flag of SetEmote: the bubble goes when its actor's actions are cleared.
    virtual bool IsTransient() const = 0;

    // ---- closing ----
    // True once the bubble closes, or is set to close as soon as its heart effect ends.
    virtual bool IsClosing() const { return false; }
};

class WVHDialogBubble {
public:
    // Placements from the placement text ("L", "R", "TR", "TL", case ignored; any other: top).
    enum Placement : int32_t { kTop = 0, kLeft = 1, kRight = 2, kTopRight = 3, kTopLeft = 4 };

    virtual ~WVHDialogBubble() = default;

    // timeout in seconds or -1 for none.
    virtual bool Init(WVHActor* actor, const std::u16string& text, const std::string& style, float timeout,
                      bool options, const std::string& image, const std::string& placement) = 0;
    virtual void Tick(float dt) = 0;
    // The bubble's point; noDialogNode: the figure has no bubble node for that side.
    virtual void UpdatePosition(const math::Vec2& point, bool noDialogNode) = 0;
    virtual void Render(const math::Vec2& offset, float scale) = 0;
    virtual int32_t GetPlacement() const = 0;
    // Finished when its time-out runs out, or when its closing countdown (kClosingTime, run
    // only once started) runs out while it is not kept open.
    virtual bool IsFinished() const = 0;
    // Starts the closing countdown again from its full length and clears the keep-open flag
    // that Init sets.
    virtual void StartClosing() = 0;
    // The number (1, 2, ...) of the answer option under the screen point; 0 when none is
    // there or the bubble shows no options.
    virtual int32_t GetAnswerAt(const math::Vec2& point) const { return 0; }

    static constexpr float kClosingTime = 0.4f;  // seconds
};

}  // namespace wvh
