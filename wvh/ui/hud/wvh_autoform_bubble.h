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
    virtual ~WVHAutoFormBubble();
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
    // The animation a state plays; empty for a state above kFailed.
    static const char* GetAnimationName(int32_t state);

private:
    // Each entry that names an item of the Items table gives that item's sprite.
    void RebuildSprites(const std::vector<std::string>& items);
    // Shows and hides the merge objects (and "fail") as the current state wants them.
    void ApplyStateObjects();
    // Merge objects 1..min(objects, N) show the first pictures, the rest up to `objects` hide.
    void ShowParts(int32_t objects);
    // The parts in objects 1..N-1 (up to three), the last picture in "mergeitem4".
    void ShowMerge();
    void ShowResult();
    void HideMergeObjects(int32_t first, int32_t last);
    // Shows the picture on the object of that key, or hides the object for none.
    void SetObject(int32_t key, const std::string* sprite);

    bool m_Finished = false;
    std::unique_ptr<bones::VAnimInstance> m_Anim;
    std::vector<std::string> m_Sprites;
    int32_t m_State = kOpening;
    math::Vec2 m_Position;
};

}  // namespace wvh
