#pragma once
// wvh::WVHCutsceneManager: one per level, made by the framework factory's
// CreateCutsceneManager. It keeps the cutscene triggers of the current stage, picks and starts
// a cutscene when a level mode asks for a trigger name, owns the playing cutscene and passes
// ticks, clicks and the actors' cues on to it.
//
// The level calls LoadTriggers at each stage start, Tick every update, RenderOverlay after its
// objects and OnClick for clicks while a cutscene plays. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/core/names/name_hash.h"

namespace wvh {

class WVHActor;
class WVHCutscene;
class WVHLevelBase;
struct WVHCutsceneTriggerInfo;

class WVHCutsceneManager {
public:
    WVHCutsceneManager();
    // Destroys the playing cutscene.
    virtual ~WVHCutsceneManager();
    WVHCutsceneManager(const WVHCutsceneManager&) = delete;
    WVHCutsceneManager& operator=(const WVHCutsceneManager&) = delete;

    // Ticks the playing cutscene; once it has finished, the result takes its skipped flag and
    // the cutscene is destroyed.
    virtual void Tick(float dt);
    // The playing cutscene's fade, drawn by the level after its objects.
    virtual void RenderOverlay(const math::Vec2& offset, float scale);
    // The first pending trigger whose first "Logic" item has that name (case ignored) becomes
    // the current trigger and leaves the pending list. "LevelEnd" and "Epilogue" triggers of a
    // level that did not reach its first star are dropped without playing (false). Otherwise
    // its "TriggerCutscene" is played and the answer is true, even when that section does not
    // exist. False when no pending trigger has the name.
    virtual bool PlayTrigger(WVHLevelBase* level, const std::string& triggerName);
    // Reads the trigger file again and makes every trigger of the level's stage pending, in
    // the table's order; no current trigger.
    virtual void LoadTriggers(WVHLevelBase* level);

    // Forwarders to the playing cutscene; nothing when none plays.
    virtual void OnEndCSLine(WVHActor* actor);
    virtual void OnClick(const math::Vec2& point);
    virtual void Continue();
    virtual void SetContinueVisible(bool visible);
    // The actors whose lines are running; false (the list untouched) when no cutscene plays.
    virtual bool GetParticipants(std::vector<WVHActor*>& out) const;

    // The current trigger's flags; false without one.
    virtual bool ShouldResetActors() const;
    virtual bool ShouldHideProps() const;

    // Replaces the playing cutscene with a new one starting at the named section; the result
    // becomes false. False, with no cutscene playing, when the section cannot start.
    virtual bool PlayCutscene(WVHLevelBase* level, const names::HashedName& section);

    bool IsPlaying() const { return m_Cutscene != nullptr; }
    WVHCutscene* GetCutscene() const { return m_Cutscene.get(); }
    // True when the last cutscene that finished was skipped.
    bool GetResult() const { return m_Result; }
    const WVHCutsceneTriggerInfo* GetCurrentTrigger() const { return m_CurrentTrigger; }
    const std::vector<const WVHCutsceneTriggerInfo*>& GetPendingTriggers() const { return m_Pending; }

private:
    bool m_Result = false;
    std::unique_ptr<WVHCutscene> m_Cutscene;
    // Records of the CutsceneTriggers table; a reload of the table invalidates them, which is
    // why LoadTriggers reloads before it collects.
    std::vector<const WVHCutsceneTriggerInfo*> m_Pending;
    const WVHCutsceneTriggerInfo* m_CurrentTrigger = nullptr;
};

}  // namespace wvh
