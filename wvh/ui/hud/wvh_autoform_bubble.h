#pragma once
// wvh::WVHAutoFormBubble: the bubble over an object that shows which items are being combined
// into an auto-formed item. It opens, shows the collected parts, plays a merge into the result
// or a failure, and closes; the HUD deletes it once it has finished. The item pictures go on
// the animation's objects "mergeitem1".."mergeitem4" and "fail".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"

namespace bones {
class VAnimInstance;
}

namespace wvh {

class WVHAutoFormBubble {
public:
    enum State : int32_t {
        kOpening = 0,
        kActive = 1,
        kMerging = 2,
        kClosing = 3,
        kClosingWithResult = 4,
        kMergeAndClose = 5,
        kFailed = 6
    };

    WVHAutoFormBubble();
    ~WVHAutoFormBubble();
    WVHAutoFormBubble(const WVHAutoFormBubble&) = delete;
    WVHAutoFormBubble& operator=(const WVHAutoFormBubble&) = delete;

    // SetState(kOpening, items).
    virtual void Open(const std::vector<std::string>& items);
    // A non-empty item list replaces the pictures; an empty one keeps them.
    virtual void SetState(int32_t state, const std::vector<std::string>& items);
    virtual void Tick(float dt);
    virtual void Render(const math::Vec2& offset, float scale);
    virtual void RenderOverlay(const math::Vec2& /*offset*/, float /*scale*/) {}

    bool IsFinished() const { return m_Finished; }
    int32_t GetState() const { return m_State; }
    const std::vector<std::string>& GetSprites() const { return m_Sprites; }
    const math::Vec2& GetPosition() const { return m_Position; }
    void SetPosition(const math::Vec2& position) { m_Position = position; }
    bones::VAnimInstance* GetAnimation() const { return m_Anim.get(); }

private:
    bool m_Finished = false;
    std::unique_ptr<bones::VAnimInstance> m_Anim;
    std::vector<std::string> m_Sprites;
    int32_t m_State = kOpening;
    math::Vec2 m_Position;
};

}  // namespace wvh
