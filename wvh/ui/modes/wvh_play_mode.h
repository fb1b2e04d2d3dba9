#pragma once
// wvh::WVHPlayMode: the shop day, the mode in which the player serves customers. It runs the
// controller every frame, passes the player's clicks on customers and props on, decides what
// may be hovered and clicked, and allows the pause menu. When the level clock runs out it
// stops new customers and waits for the shop to empty before it says it is finished.
// The level knows it by its name, "play".

#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "wvh/level/modes/wvh_level_mode.h"

namespace wvh {

class WVHActor;
class WVHCustomerGroupBase;
class WVHProp;

class WVHPlayMode : public WVHLevelMode {
public:
    static constexpr const char* kName = "play";
    // Seconds a clicked prop glows and the members of a clicked party flash.
    static constexpr float kClickFlashSeconds = 0.3f;
    // The flash kind of a clicked party's members.
    static constexpr int32_t kClickFlashKind = 1;

    explicit WVHPlayMode(WVHLevel* level);

    // A click on a customer, a staff member or a prop; see the .cpp for the rules.
    bool OnClickObject(WVHObj* object, const math::Vec2& position) override;
    // The controller's frame (a paused level's step is 0), the clock's end and the ending.
    void Tick(float& step) override;
    // Resumes the level and starts the day: the level event, unlock effects, the start
    // effect, the music, the props' states and logics, the hidden props, the upgrades.
    void OnEnter() override;
    // The level event's steps end and its popup hides.
    void OnExit() override;
    void FilterClickable(std::vector<WVHObj*>& objects) override;
    // The only mode in which the pause menu may open.
    bool AllowsPause() override { return true; }
    // A new help overlay that returns here; the caller owns it.
    std::unique_ptr<WVHLevelMode> CreateHelpMode() override;

    // The music of the level: the IngameMusicTheme of the first map region, in table
    // order, whose stage numbers (FirstLevelID to LastLevelID) hold the stage's Index; ""
    // without a stage or such a region.
    virtual std::string GetMusicName() const;
    // Set once the level clock has run out; the mode then waits for the shop to empty.
    bool IsEnding() const { return m_Ending; }

protected:
    // No customer group is left, and none of the actors of the groups "self", "cleaner" and
    // "server" is busy at a prop whose state's name contains "cleaning".
    virtual bool IsShopIdle() const;
    bool OnClickActor(WVHActor* actor, const math::Vec2& position);
    bool OnClickProp(WVHProp* prop, const math::Vec2& position);
    bool IsActorClickable(WVHActor* actor) const;
    bool IsPropClickable(WVHProp* prop) const;
    // Plays a screen effect in the middle of the screen at the UI scale step.
    void PlayScreenEffect(const char* name) const;
    // The customer group of an actor, or none.
    WVHCustomerGroupBase* FindGroupOf(const WVHActor* actor) const;

    bool m_Ending = false;
};

}  // namespace wvh
