#pragma once
// wvh::WVHSequenceHelper: the hint arrow. It shows the player, one after another, which props
// to click: a bouncing arrow ("arrow_move_down" of the sprite registry) stands over the
// current target for five seconds, and a click on that very prop moves it on to the next
// target until the sequence is done. A click on another prop of the target's name only shows
// the arrow again for five seconds.
//
// The level makes a helper for a tutorial hint, sets it up with one of the three set-up
// operations (and destroys it at once when that answers false), ticks and draws it, and
// calls back OnTargetClicked through its click watch. Finished helpers draw nothing. Main
// thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "engine/core/names/hashed_lists.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace wvh {

class WVHLevelBase;
class WVHProp;

class WVHSequenceHelper {
public:
    // Seconds the arrow stays after it was placed.
    static constexpr float kShowTime = 5.0f;

    // The level is not owned and outlives the helper.
    explicit WVHSequenceHelper(WVHLevelBase* level);
    virtual ~WVHSequenceHelper();
    WVHSequenceHelper(const WVHSequenceHelper&) = delete;
    WVHSequenceHelper& operator=(const WVHSequenceHelper&) = delete;

    // The non-null props of the list become the targets, in order; the arrow goes to the
    // first. False when there is no target.
    virtual bool SetTargets(const std::vector<WVHProp*>& props);
    // The first of the level's props of that kind (after the controller's name map; the kind
    // a prop had at its first initialisation counts too) is the only target. False, logged,
    // when the level has none.
    virtual bool Init(const std::string& propKind);
    // For each item in order, the first prop whose kind grants it. An item no prop grants
    // cancels the whole sequence: logged with the whole list, no targets, false.
    virtual bool Init(const names::HashedNameList& items);
    // The arrow, unless the sequence is finished or the arrow's five seconds are over.
    virtual void Render(const math::Vec2& offset, float scale);
    // The show time runs down and the arrow's animation advances; answers the sprite's Tick.
    virtual bool Tick(float dt);
    // Unless finished: a click on the current target moves on to the next; either way the
    // arrow is placed again (with a new watch and five more seconds).
    virtual void OnTargetClicked(WVHProp* prop);
    virtual bool IsFinished() const;

    // Places the arrow's bottom centre at the middle of the current target's render bounds,
    // starts the show time and asks the level to watch for a click on an object of the
    // target's name. Nothing when finished.
    void PointAtCurrent();

    // ---- What tests and the level read ---------------------------------------------------
    int32_t GetCurrentIndex() const { return m_CurrentIndex; }
    const std::vector<WVHProp*>& GetTargets() const { return m_Targets; }
    WVHProp* GetCurrentTarget() const;
    const ui::UISprite& GetArrow() const { return m_Arrow; }
    const math::Counter& GetShowTimer() const { return m_ShowTimer; }
    // Render would draw the arrow now.
    bool IsArrowShown() const;

private:
    // The level's click watch calls this with the helper and the clicked prop.
    static void OnWatchedClick(void* helper, WVHProp* prop);

    ui::UISprite m_Arrow;
    int32_t m_CurrentIndex = 0;
    std::vector<WVHProp*> m_Targets;
    WVHLevelBase* m_Level;
    math::Counter m_ShowTimer;
};

}  // namespace wvh
