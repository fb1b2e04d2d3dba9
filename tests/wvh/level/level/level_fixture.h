#pragma once
// What the level tests share: a journal that the recording services, modes, hints and scene
// objects write their calls to ("hud.Tick 0.5"), a framework factory that makes those
// recorders (each service can be switched to answer none), a level whose protected state the
// tests reach, and a fixture that installs the factory and works in a temporary folder
// holding "infos/stages.lua" with the stages "s1" and "s2".

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/containers/borrowed.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wvh/recorders.h"
#include "tests/support/wvh/stand_in_controller.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/modes/wvh_level_mode.h"
#include "wvh/level/wvh_editor.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/cutscene/wvh_cutscene_manager.h"
#include "wvh/objects/events/wvh_event_manager.h"
#include "wvh/objects/interfaces/wvh_tip_popup.h"
#include "wvh/objects/sequence/wvh_sequence_helper.h"
#include "wvh/objects/wvh_obj.h"

namespace leveltest {

// Calls in order; a step is written with the shortest decimal form ("hud.Tick 0.5").
class Journal {
public:
    void Add(const std::string& entry) { entries.push_back(entry); }
    void Add(const std::string& entry, float value);
    // The entries that start with the prefix, in order.
    std::vector<std::string> With(const std::string& prefix) const;
    void Clear() { entries.clear(); }

    std::vector<std::string> entries;
};

// The journal's tick entries, without the event clock's.
std::vector<std::string> TickEntries(const Journal& journal);

class RecordingController : public testsupport::StandInController {
public:
    explicit RecordingController(Journal* journal) : m_journal(journal) {}
    void StartLevel() override { m_journal->Add("controller.StartLevel"); }
    void StopSpawning() override { m_journal->Add("controller.StopSpawning"); }
    void EndLevel(bool failAll) override { m_journal->Add("controller.EndLevel", failAll ? 1.0f : 0.0f); }
    void Render(const math::Vec2&, float) override { m_journal->Add("controller.Render"); }
    void RenderDebug(const math::Vec2&, float) override { m_journal->Add("controller.RenderDebug"); }
    void AwardLevelReward(bool goalReached) override {
        m_journal->Add("controller.AwardLevelReward", goalReached ? 1.0f : 0.0f);
    }

private:
    Journal* m_journal;
};

class RecordingHUD : public testsupport::RecordingGameUI {
public:
    explicit RecordingHUD(Journal* journal) : m_journal(journal) {}
    void Tick(float dt) override { m_journal->Add("hud.Tick", dt); }
    void SetupForLevel() override { m_journal->Add("hud.SetupForLevel"); }
    void RenderPopupBackgrounds(const math::Vec2&, float) override { m_journal->Add("hud.RenderPopupBackgrounds"); }
    void RenderOverlay(const math::Vec2&, float) override { m_journal->Add("hud.RenderOverlay"); }
    void SetPauseButtonVisible(bool visible) override {
        m_journal->Add("hud.SetPauseButtonVisible", visible ? 1.0f : 0.0f);
    }
    bool IsBlockingPopupOpen() const override { return blocking; }
    void ShowFoldoutMenu() override { m_journal->Add("hud.ShowFoldoutMenu"); }

    bool blocking = false;

private:
    Journal* m_journal;
};

class RecordingEvents : public wvh::WVHEventManager {
public:
    RecordingEvents(wvh::WVHLevelBase* level, Journal* journal) : WVHEventManager(level), m_journal(journal) {}
    bool Init(const names::HashedName& eventName) override {
        m_journal->Add("events.Init " + eventName.name);
        return false;
    }
    void Tick(float percent) override { m_journal->Add("events.Tick", percent); }
    void Advance() override { m_journal->Add("events.Advance"); }
    void OnLeaveLevel() override { m_journal->Add("events.OnLeaveLevel"); }

private:
    Journal* m_journal;
};

class RecordingCutscenes : public wvh::WVHCutsceneManager {
public:
    explicit RecordingCutscenes(Journal* journal) : m_journal(journal) {}
    void Tick(float dt) override { m_journal->Add("cutscenes.Tick", dt); }
    void RenderOverlay(const math::Vec2&, float) override { m_journal->Add("cutscenes.Render"); }
    void LoadTriggers(wvh::WVHLevelBase*) override { m_journal->Add("cutscenes.LoadTriggers"); }

private:
    Journal* m_journal;
};

class RecordingTip : public wvh::WVHTipPopup {
public:
    explicit RecordingTip(Journal* journal) : m_journal(journal) {}
    void Tick(float dt) override { m_journal->Add("tip.Tick", dt); }
    void Render(const math::Vec2&, float) override { m_journal->Add("tip.Render"); }
    bool IsOpen() const override { return open; }
    void Close() override {
        m_journal->Add("tip.Close");
        open = false;
    }

    bool open = false;

private:
    Journal* m_journal;
};

// A mode that records its calls under its name; it may set the frame step, allow the pause
// menu and hand out a help mode.
class RecordingMode : public wvh::WVHLevelMode {
public:
    RecordingMode(wvh::WVHLevel* level, const std::string& name, Journal* journal)
        : WVHLevelMode(level, name), m_journal(journal) {}
    ~RecordingMode() override { m_journal->Add(m_Name + ".deleted"); }
    void Tick(float& step) override {
        m_journal->Add(m_Name + ".Tick", step);
        if (stepSetTo >= 0.0f) step = stepSetTo;
    }
    void OnEnter() override {
        m_journal->Add(m_Name + ".OnEnter");
        if (finishOnEnter) SetFinished(true);
    }
    void OnExit() override { m_journal->Add(m_Name + ".OnExit"); }
    void Render(const math::Vec2&, float) override { m_journal->Add(m_Name + ".Render"); }
    void RenderOverlay(const math::Vec2&, float) override { m_journal->Add(m_Name + ".RenderOverlay"); }
    void RenderTips(const math::Vec2&, float) override { m_journal->Add(m_Name + ".RenderTips"); }
    bool AllowsPause() override { return allowsPause; }
    // The help mode given to the next CreateHelpMode (the caller takes it).
    std::unique_ptr<WVHLevelMode> CreateHelpMode() override {
        return std::unique_ptr<WVHLevelMode>(std::exchange(help, nullptr));
    }
    void ReturnTo(WVHLevelMode* mode) { SetReturnMode(mode); }

    float stepSetTo = -1.0f;  // below 0: the step is left alone
    bool finishOnEnter = false;
    bool allowsPause = true;
    RecordingMode* help = nullptr;

private:
    Journal* m_journal;
};

class RecordingHint : public wvh::WVHSequenceHelper {
public:
    RecordingHint(wvh::WVHLevelBase* level, Journal* journal) : WVHSequenceHelper(level), m_journal(journal) {}
    bool Tick(float dt) override;
    void Render(const math::Vec2&, float) override { m_journal->Add("hint.Render"); }
    bool IsFinished() const override { return finished; }

    bool finished = false;
    bool finishOnTick = false;
    // Asked of the level in the hint's tick.
    bool requestRestart = false;

private:
    Journal* m_journal;
};

// A scene object of the given kind ("ACTOR", "PROP") at a fixed sort depth.
class RecordingObject : public wvh::WVHObj {
public:
    RecordingObject(wvh::WVHLevelBase* level, Journal* journal, const std::string& name, const std::string& kind,
                    float depth);
    void Tick(float dt) override { m_journal->Add(m_Name + ".Tick", dt); }
    void Render(const math::Vec2&, float) override { m_journal->Add(m_Name + ".Render"); }
    void RenderShadow(const math::Vec2&, float) override { m_journal->Add(m_Name + ".Shadow"); }
    void RenderOverlay(const math::Vec2&, float) override { m_journal->Add(m_Name + ".Overlay"); }
    void DrawDebug(const math::Vec2&, float) override { m_journal->Add(m_Name + ".Debug"); }
    void Pause() override { m_journal->Add(m_Name + ".Pause"); }
    void Resume() override { m_journal->Add(m_Name + ".Resume"); }
    const std::string& Name() const { return m_Name; }

private:
    Journal* m_journal;
    std::string m_Name;
};

// ---- level editor seam ----
// An editor that records its tick, drawing and deletion ("editor.Tick 0.5"); the test sets
// its picker and hide switches.
class RecordingEditor : public wvh::WVHEditor {
public:
    RecordingEditor(wvh::WVHLevel* level, Journal* journal) : WVHEditor(level), m_journal(journal) {}
    ~RecordingEditor() override { m_journal->Add("editor.deleted"); }
    bool IsActive() const override { return true; }
    void SetBrush(editor::EditorBrush*) override {}
    bool IsSelectionClosed() const override { return !pickerOpen; }
    void Tick(float step) override { m_journal->Add("editor.Tick", step); }
    void Render(const math::Vec2&, float) override { m_journal->Add("editor.Render"); }
    void HideProps(bool on) { m_HideProps = on; }
    void HideOtherObjects(bool on) { m_HideOtherObjects = on; }

    bool pickerOpen = false;

private:
    Journal* m_journal;
};

// Makes the recorders; a service switched off answers none. The level owns what is made;
// the pointers to the latest products stay valid until the level clears or goes.
class RecordingConfig : public wvh::WVHConfig {
public:
    explicit RecordingConfig(Journal* journal) : m_journal(journal) {}
    wvh::Made<wvh::WVHControllerBase> CreateController(wvh::WVHLevelBase* level) override;
    wvh::Made<wvh::WVHEventManager> CreateEventManager(wvh::WVHLevelBase* level) override;
    wvh::Made<wvh::WVHGameUIBase> CreateGameUI(wvh::WVHLevelBase* level) override;
    wvh::Made<wvh::WVHCutsceneManager> CreateCutsceneManager() override;
    wvh::Made<wvh::WVHTipPopup> CreateTipPopup(wvh::WVHLevelBase* level) override;

    bool makeController = true;
    bool makeEvents = true;
    bool makeHUD = true;
    bool makeCutscenes = true;
    bool makeTip = true;
    RecordingController* controller = nullptr;
    RecordingEvents* events = nullptr;
    RecordingHUD* hud = nullptr;
    RecordingCutscenes* cutscenes = nullptr;
    RecordingTip* tip = nullptr;

private:
    Journal* m_journal;
};

// The level with its protected state in reach.
class TestLevel : public wvh::WVHLevel {
public:
    // With loadAnswers set, Load reads nothing and answers it.
    bool Load(const std::string& levelFile, const std::string& waypointFile, bool prepare, bool temporary) override;
    // With queueModes set, BuildModeQueue makes these modes instead of the framework's.
    void BuildModeQueue() override;

    std::optional<bool> loadAnswers;
    std::function<std::vector<wvh::WVHLevelMode*>(TestLevel&)> queueModes;

    // The objects take part in the level (the level owns them).
    void AddObjects(const std::vector<wvh::WVHObj*>& objects);
    // The queue becomes these modes (owned), the first one current.
    void UseModes(const std::vector<wvh::WVHLevelMode*>& modes);
    // The level keeps the hint; answers it.
    template <class Hint>
    Hint* AddHint(std::unique_ptr<Hint> hint) {
        Hint* added = hint.get();
        m_SequenceHints.push_back(std::move(hint));
        return added;
    }
    // Into the waypoint list of that kind (owned).
    void AddWaypoint(int32_t kind, wvh::WVHWPBase* waypoint) { m_Waypoints[kind].emplace_back(waypoint); }
    // The level keeps the tip popup; answers it.
    template <class Tip>
    Tip* SetTipPopup(std::unique_ptr<Tip> tip) {
        Tip* used = tip.get();
        m_TipPopup = std::move(tip);
        return used;
    }
    void SetStageName(const std::string& name) { m_StageName = name; }
    std::vector<wvh::WVHLevelMode*> Modes() const { return Borrowed(m_ModeQueue); }
    size_t HintCount() const { return m_SequenceHints.size(); }
    bool IsRestartRequested() const { return m_RestartRequested; }
    // The names of the recording objects in list order.
    std::vector<std::string> ObjectOrder() const;
    // ---- level editor seam ----
    // With editorJournal set, CreateEditor answers a recording editor (kept in lastEditor).
    std::unique_ptr<wvh::WVHEditor> CreateEditor() override;
    Journal* editorJournal = nullptr;
    RecordingEditor* lastEditor = nullptr;
};

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new level (the previous one goes first); the journal starts empty.
    TestLevel& MakeLevel();
    RecordingObject* Object(const std::string& name, const std::string& kind, float depth);
    RecordingMode* Mode(const std::string& name);

    Journal m_journal;
    RecordingConfig m_config{&m_journal};
    testsupport::TempDir m_dir;
    std::unique_ptr<TestLevel> m_Level;

private:
    std::string m_previousDir;
};

}  // namespace leveltest
