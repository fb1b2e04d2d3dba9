#pragma once
// wvh::WVHCutscene: one scripted cutscene of the running level, a chain of sections of the
// Cutscenes table. A section gives each of its actors a line, an action set followed by the
// cue "~~endcsline" queued as a set of its own; the section ends when every line has reached
// its cue, and the section named "Next" follows until none is left. The story popup "story"
// shows a skip button ("btn_skip") and a continue button ("btn_continue") meanwhile.
//
// A section's "TriggerLogic" can make it depend on the level event ("on_event_complete",
// "on_event_failed"), change the scene or restore it behind a black fade of one second
// darkening and one second lightening ("scene_change[level|waypoints]", "restore_scene"),
// tint the scene ("scene_color[r,g,b(,a)]") or name the sections of a dialog's answers
// ("branch[a|b|...]").
//
// Chains of sections that play nothing are followed inside one call; a chain that comes back
// to a section it already entered in that call ends the cutscene. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "engine/core/names/name_hash.h"

namespace gameflow {
class UIPopup;
}

namespace ui {
class UIWidget;
}

namespace wvh {

class WVHActor;
class WVHLevelBase;
struct WVHCutsceneInfo;

class WVHCutscene {
public:
    static constexpr const char* kStoryPopup = "story";
    static constexpr const char* kSkipWidget = "btn_skip";
    static constexpr const char* kContinueWidget = "btn_continue";
    static constexpr float kFadeSeconds = 1.0f;  // each half of a fade
    // Cutscene clicks closer together than this (seconds of frame-clock time) count once.
    static constexpr float kClickInterval = 0.05f;

    // Preloads the story popup.
    explicit WVHCutscene(WVHLevelBase* level);
    // Close.
    virtual ~WVHCutscene();
    WVHCutscene(const WVHCutscene&) = delete;
    WVHCutscene& operator=(const WVHCutscene&) = delete;

    // Starts at the named section: its lines, the story popup, the first section's music.
    // False (logged) when the Cutscenes table has no such section. When the first section
    // plays nothing the cutscene finishes at once (and the answer is still true).
    virtual bool Init(const names::HashedName& section);
    // Runs the fade, if any; the new lines start at its darkest moment.
    virtual void Tick(float dt);
    // The fade: a black quad over the whole screen.
    virtual void Render();
    // Closes the story popup and takes the scene tint off.
    virtual void Close();
    // An actor's line reached its cue (or the actor is going); none checks whether the
    // section has ended.
    virtual void OnEndCSLine(WVHActor* actor);
    virtual void SetContinueVisible(bool visible);
    // Ends the running dialogs of the participants.
    virtual void Continue();
    // A click (screen position): a dialog answer, the continue button, or the level's objects.
    virtual void OnClick(const math::Vec2& point);
    // To the section's "OnSkip", or the end of the cutscene. Ignored while fading.
    virtual void Skip();
    // Queues the current section's lines on their actors.
    virtual void AddActorActions();

    // Clears the participants' queues and starts the current section. False when it plays
    // nothing and no following section does either (or the cutscene finished meanwhile).
    bool BuildActionSequence(bool restart);

    bool IsFinished() const { return m_Finished; }
    bool WasSkipped() const { return m_Skipped; }
    bool IsFading() const { return m_Fading; }
    bool IsFadingOut() const { return m_FadingOut; }
    int32_t GetLinesEnded() const { return m_LinesEnded; }
    const WVHCutsceneInfo* GetSection() const { return m_Section; }
    const std::vector<WVHActor*>& GetParticipants() const { return m_Participants; }
    gameflow::UIPopup* GetStoryPanel() const { return m_Story; }
    // The fade's alpha now, 0 to 1 (0 when not fading).
    float GetFadeAlpha() const;

    // The time of the last accepted cutscene click is shared by all cutscenes; tests reset it.
    static void ResetClickTime();

private:
    // The rules of the section's TriggerLogic, BuildActionSequence's step before the lines.
    enum class LogicStep { kLines, kAnswered };
    LogicStep ApplyTriggerLogic(bool& answer);
    LogicStep ApplySceneChange(bool& answer);
    void ApplySceneColour();
    // The section named by the current one's Next becomes current and starts; false when the
    // table has none or it plays nothing.
    bool GoToNext();
    void StartFade();
    void Finish();
    // The darkest moment of a fade: the scene changes and the new lines are queued.
    void OnFadeMidpoint();
    void StartParticipants(bool restart);
    // A dialog answer under the click picked a branch: true when the click is used up.
    bool TryBranchClick(const math::Vec2& point);
    void OpenStoryPanel();
    void HideCutsceneProps();
    bool IsSectionLogic(const char* name) const;
    static bool OnSkipClicked(void* self, int32_t eventId, ui::UIWidget* widget);

    int32_t m_LinesEnded = 0;
    math::Counter m_FadeTimer;
    bool m_Fading = false;
    bool m_FadingOut = false;
    std::string m_SceneLevel;
    std::string m_SceneWaypoints;
    bool m_Finished = false;
    bool m_Skipped = false;
    WVHLevelBase* m_Level = nullptr;
    const WVHCutsceneInfo* m_Section = nullptr;
    std::vector<WVHActor*> m_Participants;  // in line order; an actor may stand more than once
    // The story popup while the popup manager still holds it; null once it is gone.
    gameflow::UIPopup* LiveStory();

    gameflow::UIPopup* m_Story = nullptr;
    // Sections entered since the outermost BuildActionSequence of the running call began.
    std::vector<int32_t> m_EnteredThisCall;
    int32_t m_BuildDepth = 0;
    // Counts the sections started, so a walk over the participants notices a change of section.
    uint32_t m_SectionSerial = 0;
};

}  // namespace wvh
