#pragma once
// wvh::WVHLevelMode: one stage of a level's run (a cutscene, the shop day, the end screen...).
// Exactly one mode is current; the level hands it each frame, each click on a scene object and
// its questions, and moves on once the mode says it is finished. The base answers for a mode
// in which nothing can be clicked and that never finishes by itself.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"

namespace wvh {

class WVHLevel;
class WVHObj;

class WVHLevelMode {
public:
    WVHLevelMode(WVHLevel* level, const std::string& name) : m_Level(level), m_Name(name) {}
    virtual ~WVHLevelMode() = default;
    WVHLevelMode(const WVHLevelMode&) = delete;
    WVHLevelMode& operator=(const WVHLevelMode&) = delete;

    // A click on a scene object; true when the mode used it.
    virtual bool OnClickObject(WVHObj* object, const math::Vec2& position) { return false; }
    // The frame step; the mode may change it (0 freezes the shop for the rest of the frame).
    virtual void Tick(float& step) {}
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void Render(const math::Vec2& camera, float zoom) {}
    virtual void RenderOverlay(const math::Vec2& camera, float zoom) {}
    // The mode's own tips, drawn above the UI after the level's tip popup.
    virtual void RenderTips(const math::Vec2& camera, float zoom) {}
    // Removes the objects that may not be hovered or clicked now; the base removes all.
    virtual void FilterClickable(std::vector<WVHObj*>& objects) { objects.clear(); }
    // Tips and hints show even when the player switched hints off.
    virtual bool ForcesHints() { return false; }
    virtual bool AllowsPause() { return false; }
    // An interim mode (help) returns to the mode it was opened from.
    virtual bool HasReturnMode() { return m_ReturnMode != nullptr; }
    virtual WVHLevelMode* GetReturnMode() { return m_ReturnMode; }
    // The help overlay of this mode, owned by the caller; none when the mode has none.
    virtual std::unique_ptr<WVHLevelMode> CreateHelpMode() { return nullptr; }
    // What a mode's popups and buttons call back: the player is done with the mode, or asks
    // for its action (the help mode's page, a purchase). Nothing in the base.
    virtual void OnDone() {}
    virtual void OnAction() {}

    const std::string& GetName() const { return m_Name; }
    bool IsFinished() const { return m_Finished; }
    void SetFinished(bool finished) { m_Finished = finished; }
    WVHLevel* GetLevel() const { return m_Level; }

protected:
    void SetReturnMode(WVHLevelMode* mode) { m_ReturnMode = mode; }

    WVHLevel* m_Level;
    std::string m_Name;
    WVHLevelMode* m_ReturnMode = nullptr;
    bool m_Finished = false;
};

}  // namespace wvh
