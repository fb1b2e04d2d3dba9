#include "wvh/objects/cutscene/wvh_cutscene.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/audio/manager/audio_manager.h"
#include "engine/core/log/logger.h"
#include "engine/core/time/clock.h"
#include "engine/gameflow/flow/ui_state.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/widget/widget_names.h"
#include "wvh/data/cutscene_tables.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/cutscene/wvh_cutscene_manager.h"
#include "wvh/objects/interfaces/wvh_bubble_base.h"
#include "wvh/objects/events/wvh_event_manager.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

constexpr const char* kLineLabel = "wvh::WVHCutscene::AddActorActions";
constexpr uint32_t kDefaultTintAlpha = 128;

// Frame-clock time of the last accepted cutscene click, shared by every cutscene.
float g_lastClickTime = -std::numeric_limits<float>::infinity();

const WVHCutsceneInfo* FindSection(const names::HashedName& name) {
    return name.IsEmpty() ? nullptr : WVHCutsceneData::Instance().FindByHash(name.hash);
}

const WVHCutsceneTriggerInfo* CurrentTrigger(WVHLevelBase* level) {
    WVHCutsceneManager* manager = level ? level->GetCutsceneManager() : nullptr;
    return manager ? manager->GetCurrentTrigger() : nullptr;
}

}  // namespace

WVHCutscene::WVHCutscene(WVHLevelBase* level) : m_Level(level) {
    gameflow::UIPopupManager::Instance().PreloadPopup(kStoryPopup);
}

WVHCutscene::~WVHCutscene() { Close(); }

void WVHCutscene::ResetClickTime() { g_lastClickTime = -std::numeric_limits<float>::infinity(); }

// ---- Start ----------------------------------------------------------------------------------

bool WVHCutscene::Init(const names::HashedName& section) {
    m_Finished = m_Skipped = m_Fading = m_FadingOut = false;
    m_LinesEnded = 0;
    m_Section = FindSection(section);
    if (!m_Section) {
        LOG_BADDATA << "Invalid cutscene name: " << section.name;
        return false;
    }
    const WVHCutsceneInfo* first = m_Section;
    const bool plays = BuildActionSequence(false);
    LOG_COMMENT << "Loaded cutscene " << section.name;
    // A first section that plays nothing (its Next missing too) would leave nothing that can
    // end the cutscene but a skip.
    if (!plays && !m_Finished) Finish();
    if (m_Finished) return true;
    OpenStoryPanel();
    // The story's music from its start; without a set of its own the level's music starts over.
    audio::AudioManager::Instance().SetMusic(first->music, true);
    audio::AudioManager::Instance().RestartMusic();
    return true;
}

void WVHCutscene::OpenStoryPanel() {
    m_Story = gameflow::UIPopupManager::Instance().StartPopup(kStoryPopup);
    if (!m_Story) return;
    // The strip lies over the playing scene, which must stay in its own light.
    m_Story->SetNoDim(true);
    if (ui::UIWidget* skip = m_Story->GetWidget(kSkipWidget))
        skip->SetEventHandler(ui::kEventLmbRelease, ui::UIWidget::EventHandler{&WVHCutscene::OnSkipClicked, this});
    m_Story->ShowWidget(kContinueWidget, true);
}

bool WVHCutscene::OnSkipClicked(void* self, int32_t, ui::UIWidget*) {
    static_cast<WVHCutscene*>(self)->Skip();
    return true;
}

// ---- Sections -------------------------------------------------------------------------------

bool WVHCutscene::BuildActionSequence(bool restart) {
    if (m_BuildDepth == 0) m_EnteredThisCall.clear();
    if (!m_Section || m_Finished) return false;
    if (std::find(m_EnteredThisCall.begin(), m_EnteredThisCall.end(), m_Section->name.hash) !=
        m_EnteredThisCall.end()) {
        LOG_BADDATA << "Cutscene section " << m_Section->NameText()
                    << " is entered again before anything played; the cutscene ends";
        Finish();
        return false;
    }
    m_EnteredThisCall.push_back(m_Section->name.hash);
    ++m_SectionSerial;
    ++m_BuildDepth;
    for (WVHActor* actor : m_Participants) actor->ClearActions();
    m_Participants.clear();

    bool answer = true;
    if (ApplyTriggerLogic(answer) == LogicStep::kLines) {
        WVHLevelBase::ObjectList& objects = m_Level->GetObjects();
        if (objects.IsIterating()) {
            // The level is walking its objects: actors made for the lines join the list now,
            // and the walk stays deferred.
            objects.Flush();
            objects.BeginWalk();
        }
        AddActorActions();
        if (m_Participants.empty()) OnEndCSLine(nullptr);
        StartParticipants(restart);
        answer = !m_Finished;
    }
    --m_BuildDepth;
    return answer;
}

void WVHCutscene::StartParticipants(bool restart) {
    const uint32_t serial = m_SectionSerial;
    const std::vector<WVHActor*> participants = m_Participants;
    for (WVHActor* actor : participants) {
        if (restart) actor->PlayAnimation(actor->GetIdleAnimation(), true, false);
        // The first action starts in this frame; a line that ends at once may start the next
        // section, whose participants are its own business.
        actor->Tick(0.0f);
        if (serial != m_SectionSerial || m_Finished) return;
    }
}

WVHCutscene::LogicStep WVHCutscene::ApplyTriggerLogic(bool& answer) {
    const names::HashedName& logic = m_Section->triggerLogic.name;
    if (logic.IsEmpty()) return LogicStep::kLines;
    WVHEventManager* events = m_Level->GetEventManager();
    if (logic == names::HashedName("on_event_complete")) {
        if (events && events->IsComplete()) return LogicStep::kLines;
        answer = GoToNext();
        return LogicStep::kAnswered;
    }
    if (logic == names::HashedName("on_event_failed")) {
        if (events && !events->IsComplete()) return LogicStep::kLines;
        answer = GoToNext();
        return LogicStep::kAnswered;
    }
    if (logic == names::HashedName("scene_change")) return ApplySceneChange(answer);
    if (logic == names::HashedName("restore_scene")) {
        StartFade();
        answer = true;
        return LogicStep::kAnswered;
    }
    if (logic == names::HashedName("scene_color")) ApplySceneColour();
    return LogicStep::kLines;
}

WVHCutscene::LogicStep WVHCutscene::ApplySceneChange(bool& answer) {
    names::HashedNameList names;
    names.Parse(m_Section->triggerLogic.key);
    if (names.size() != 2) {
        LOG_BADDATA << "TriggerLogic scene_change[] must specify 2 parameters: level, waypoints";
        return LogicStep::kLines;
    }
    m_SceneLevel = names[0].name;
    m_SceneWaypoints = names[1].name;
    answer = true;
    const WVHCutsceneTriggerInfo* trigger = CurrentTrigger(m_Level);
    const bool atLevelStart = trigger && trigger->logic.Find(names::HashedName("LevelStart"));
    if (m_LinesEnded > 0 || !atLevelStart) {
        StartFade();
        return LogicStep::kAnswered;
    }
    // The first section of a level-start cutscene: the level opens on the scene, no fade.
    m_Level->SetStageTemporary(m_SceneLevel, m_SceneWaypoints);
    AddActorActions();
    OnEndCSLine(nullptr);
    return LogicStep::kAnswered;
}

void WVHCutscene::ApplySceneColour() {
    std::vector<int> values;
    names::ParseIntList(m_Section->triggerLogic.key, values);
    if (values.size() < 3) {
        LOG_BADDATA << "TriggerLogic scene_color[] must specify at least 3 parameters: red, green, blue, (alpha)";
        return;
    }
    const uint32_t alpha = values.size() == 4 ? static_cast<uint32_t>(values[3]) & 0xFF : kDefaultTintAlpha;
    const auto low = [](int value) { return static_cast<uint32_t>(value) & 0xFF; };
    m_Level->SetSceneTint(alpha << 24 | low(values[0]) << 16 | low(values[1]) << 8 | low(values[2]));
}

bool WVHCutscene::GoToNext() {
    const WVHCutsceneInfo* next = FindSection(m_Section->next);
    if (!next) return false;
    m_Section = next;
    return BuildActionSequence(false);
}

void WVHCutscene::AddActorActions() {
    // An actor named in several lines of the section plays them one after the other.
    std::vector<WVHActor*> queued;
    for (const WVHCutsceneLine& line : m_Section->lines) {
        WVHActor* actor = m_Level->FindActor(line.actor, true);
        if (!actor) {
            LOG_BADDATA << "Invalid actor specified : " << line.actor.name;
            return;
        }
        if (std::find(queued.begin(), queued.end(), actor) == queued.end()) {
            actor->ClearActions();
            queued.push_back(actor);
        } else {
            LOG_BADDATA << "Cutscene section " << m_Section->NameText() << " names actor " << line.actor.name
                        << " in more than one line; its lines play one after the other";
        }
        actor->AddActions(line.actions, nullptr, kLineLabel);
        // A set of its own, so that a failing action of the line cannot drop the cue.
        std::unique_ptr<WVHAction> cue = WVHAction::CreateFromName("~~endcsline", actor, "", nullptr);
        if (cue) actor->QueueAction(std::move(cue), true, kLineLabel);
        m_Participants.push_back(actor);
    }
}

void WVHCutscene::OnEndCSLine(WVHActor* actor) {
    if (actor) {
        const auto found = std::find(m_Participants.begin(), m_Participants.end(), actor);
        if (found == m_Participants.end()) return;
        m_Participants.erase(found);
    }
    if (!m_Participants.empty() || m_Fading || m_Finished || !m_Section) return;
    ++m_LinesEnded;
    LOG_COMMENT << "Cutscene line finished " << m_Section->NameText();
    if (const WVHCutsceneInfo* next = FindSection(m_Section->next)) {
        m_Section = next;
        if (!BuildActionSequence(false) && !m_Finished) Finish();
        return;
    }
    LOG_COMMENT << "Cutscene finished";
    Finish();
}

// ---- Fades ----------------------------------------------------------------------------------

void WVHCutscene::StartFade() {
    m_Fading = true;
    m_FadingOut = true;
    m_FadeTimer.Start(kFadeSeconds);
}

void WVHCutscene::Tick(float dt) {
    if (!m_Fading) return;
    m_FadeTimer.Advance(dt);
    if (m_FadeTimer.m_remaining >= 0.0f) return;
    m_FadeTimer.Restart();
    if (m_FadingOut) {
        m_FadingOut = false;
        OnFadeMidpoint();
        return;
    }
    m_Fading = false;
    OnEndCSLine(nullptr);
}

void WVHCutscene::OnFadeMidpoint() {
    if (IsSectionLogic("scene_change")) {
        m_Level->SetStageTemporary(m_SceneLevel, m_SceneWaypoints);
    } else if (IsSectionLogic("restore_scene")) {
        m_Level->SetSceneTint(0);
        m_Level->RestoreScene();
        const WVHCutsceneTriggerInfo* trigger = CurrentTrigger(m_Level);
        if (trigger && trigger->shouldHideProps) HideCutsceneProps();
    } else {
        LOG_BADDATA << "Cutscene is fading from unknown reason... TriggerLogic is "
                    << m_Section->triggerLogic.name.name;
    }
    AddActorActions();
}

void WVHCutscene::HideCutsceneProps() {
    std::vector<WVHProp*> props;
    m_Level->GetCutsceneHiddenProps(props);
    for (WVHProp* prop : props) prop->SetVisible(false);
}

float WVHCutscene::GetFadeAlpha() const {
    if (!m_Fading) return 0.0f;
    if (m_FadeTimer.m_remaining < 0.0f) return m_FadingOut ? 1.0f : 0.0f;
    const float progress = m_FadeTimer.GetProgress();
    return m_FadingOut ? progress : 1.0f - progress;
}

void WVHCutscene::Render() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!m_Fading || !graphics) return;
    const uint32_t alpha = static_cast<uint32_t>(GetFadeAlpha() * 255.0f + 0.5f);
    graphics::Vertex2D vertices[6];
    const uint32_t count = BuildQuad(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), math::Vec2(0.0f, 0.0f),
                                     math::Vec2(1.0f, 1.0f), alpha << 24, vertices);
    graphics->SetTexture(0, nullptr);
    graphics->SetRenderState(graphics::kRenderStateSrcBlend, graphics::kBlendSrcAlpha);
    graphics->SetRenderState(graphics::kRenderStateDestBlend, graphics::kBlendInvSrcAlpha);
    graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
}

// ---- The player -----------------------------------------------------------------------------

gameflow::UIPopup* WVHCutscene::LiveStory() {
    // The popup manager owns the story popup and may have deleted it since (a clear).
    if (m_Story && gameflow::UIPopupManager::Instance().FindPopup(kStoryPopup) != m_Story) m_Story = nullptr;
    return m_Story;
}

void WVHCutscene::SetContinueVisible(bool visible) {
    gameflow::UIPopup* story = LiveStory();
    if (story && story->GetWidget(kContinueWidget)) story->ShowWidget(kContinueWidget, visible);
}

void WVHCutscene::Continue() {
    const names::HashedName dialog("dialog");
    const names::HashedName dialogImage("dialog_img");
    for (WVHActor* actor : m_Participants) {
        WVHAction* action = actor->GetCurrentAction();
        if (action && (action->GetKeyword() == dialog || action->GetKeyword() == dialogImage)) action->Interrupt();
    }
}

void WVHCutscene::OnClick(const math::Vec2& point) {
    const float now = util::Clock::Instance().GetTotal();
    if (now - g_lastClickTime < kClickInterval) return;
    g_lastClickTime = now;
    if (TryBranchClick(point)) return;
    gameflow::UIPopup* story = LiveStory();
    ui::UIWidget* continueWidget = story ? story->GetWidget(kContinueWidget) : nullptr;
    if (continueWidget && continueWidget->IsVisible())
        Continue();
    else
        m_Level->HandleObjectClick(point);
}

bool WVHCutscene::TryBranchClick(const math::Vec2& point) {
    const names::HashedName branchDialog("branch_dialog");
    const std::vector<WVHActor*> participants = m_Participants;
    for (WVHActor* actor : participants) {
        WVHAction* action = actor->GetCurrentAction();
        WVHDialogBubble* bubble = actor->GetDialogBubble();
        if (!action || action->GetKeyword() != branchDialog || !bubble) continue;
        const int32_t answer = bubble->GetAnswerAt(point);
        if (answer < 1) continue;
        names::HashedNameList branches;
        if (IsSectionLogic("branch")) branches.Parse(m_Section->triggerLogic.key);
        if (branches.size() < static_cast<size_t>(answer)) {
            LOG_BADDATA << "branch_dialog action requires a branch[] triggerlogic in cutscenes to operate properly";
            continue;
        }
        const names::HashedName& target = branches[static_cast<size_t>(answer - 1)];
        const WVHCutsceneInfo* section = FindSection(target);
        if (!section) {
            LOG_BADDATA << "Invalid cutscene name: " << target.name;
            return false;
        }
        m_Section = section;
        if (!BuildActionSequence(false) && !m_Finished) Finish();
        return true;
    }
    return false;
}

void WVHCutscene::Skip() {
    if (m_Fading || m_Finished) return;
    m_Level->SetSceneTint(0);
    if (const WVHCutsceneInfo* skipTo = m_Section ? FindSection(m_Section->onSkip) : nullptr) {
        m_Section = skipTo;
        if (BuildActionSequence(true)) return;
        if (m_Finished) {
            m_Skipped = true;
            return;
        }
    }
    for (WVHActor* actor : m_Participants) actor->ClearActions();
    m_Participants.clear();
    m_Skipped = true;
    Finish();
}

// ---- End ------------------------------------------------------------------------------------

void WVHCutscene::Finish() {
    m_Finished = true;
    Close();
}

void WVHCutscene::Close() {
    if (gameflow::UIPopup* story = LiveStory()) {
        m_Story = nullptr;
        if (ui::UIWidget* panel = story->GetPanel()) {
            // Movers first: the popup manager refuses to close a panel whose movers block input.
            panel->FinishMovers();
            gameflow::UIPopupManager::Instance().ClosePopup(kStoryPopup);
            panel->ClearEventHandlers(true);
            if (gameflow::UIState::GetUnloadOnExit()) panel->UnloadImages();
        }
    }
    if (m_Level) m_Level->SetSceneTint(0);
}

bool WVHCutscene::IsSectionLogic(const char* name) const {
    return m_Section && m_Section->triggerLogic.name == names::HashedName(name);
}

}  // namespace wvh
