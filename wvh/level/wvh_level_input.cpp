// wvh::WVHLevel: the pointer and the keys. Which object a click reaches (click watches, the
// current mode's filter, the click order), the hover highlight, a prop held under the
// pointer, and the developer keys.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/input/modifier_keys.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/progress_tables.h"
#include "wvh/level/modes/wvh_level_mode.h"
#include "wvh/level/wvh_editor.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/cutscene/wvh_cutscene_manager.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/interfaces/wvh_tip_popup.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/developer/wvh_debug_flags.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

// Windows virtual-key codes of the developer keys.
constexpr uint32_t kKeyEnter = 13;
constexpr uint32_t kKeyEnd = 35;
constexpr uint32_t kKeyD = 68;
constexpr uint32_t kKeyM = 77;
constexpr uint32_t kKeyP = 80;
constexpr uint32_t kKeyT = 84;
constexpr uint32_t kKeyPadPlus = 107;
constexpr uint32_t kKeyPadMinus = 109;
constexpr uint32_t kKeyF1 = 112;
constexpr uint32_t kKeyF2 = 113;
constexpr uint32_t kKeyF3 = 114;

// The keypad's + and - step the time scale by this much.
constexpr float kTimeScaleStep = 0.2f;

// The help panel that lets presses through to the scene while it shows.
constexpr const char* kMoreHelpPanel = "morehelp";

// Clicks are matched with watches by this hash of the data name, not by the object itself, so a
// watch is met by whichever object of that name is hit.
int32_t NameKey(const WVHObj* object) { return names::HashedNameKey(object->GetDataName()); }

}  // namespace

// ---- Pointer ------------------------------------------------------------------------------------

void WVHLevel::OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position) {
    ui::UIManager& uiManager = ui::UIManager::GetInstance();
    bool overUI = uiManager.IsMouseOverUI(position);
    // The cutscene hears the press before the UI test decides anything, so a press on a panel
    // reaches it too. The press then goes on: HandleWorldClick still serves click watches during a
    // cutscene and only keeps the press from play.
    if (IsCutscenePlaying()) m_CutsceneManager->OnClick(position);
    // This clears the result for the whole screen: while the help panel is visible, a press on
    // another panel goes on to the scene as well.
    if (ui::UIWidget* help = uiManager.GetPanel(kMoreHelpPanel); help && help->IsVisible()) overUI = false;
    if (overUI) {
        // The tip is drawn above every panel: a press on its window is its own.
        OfferPressToTip();
        return;
    }
    // The level editor comes before the scene's editor, and either one takes the press whole, so
    // no click watch, prop or mode sees it while an editor is open.
    if (m_Editor) {
        m_Editor->OnMousePress(button, position);
        return;
    }
    if (m_Scene.GetEditor()) {
        m_Scene.OnMousePress(static_cast<int32_t>(button.button), position);
        return;
    }
    HandleWorldClick();
}

void WVHLevel::OnMouseUp(const input::MouseButtonState& button, const math::Vec2& position) {
    if (ui::UIManager::GetInstance().IsMouseOverUI(position)) return;
    if (m_Editor) {
        m_Editor->OnMouseClick(button, position);
        return;
    }
    // Unlike the branch above, this one goes on to ReleaseHeldProp, which with nothing held only
    // writes null again.
    if (m_Scene.GetEditor()) m_Scene.OnMouseClick(static_cast<int32_t>(button.button), position);
    ReleaseHeldProp();
}

// Over the UI the answer is true without either editor hearing of the hold. In plain play it is
// false, since dragging a prop runs from OnMouseMove instead.
bool WVHLevel::OnMouseHeld(const input::MouseButtonState& button, const math::Vec2& position) {
    if (ui::UIManager::GetInstance().IsMouseOverUI(position)) return true;
    if (m_Editor) return m_Editor->OnMouseHeld(button, position);
    if (m_Scene.GetEditor()) return m_Scene.OnMouseHeld(static_cast<int32_t>(button.button), position);
    return false;
}

void WVHLevel::OnMouseMove(const math::Vec2& previous, const math::Vec2& position) {
    if (m_Editor) {
        m_Editor->OnMouseMove(previous, position);
        return;
    }
    if (m_Scene.GetEditor()) {
        m_Scene.OnMouseMove(previous, position);
        return;
    }
    // A held prop whose logic takes the drag ends the move here, so the hover highlight stays as
    // it was for as long as the drag lasts.
    if (m_HeldProp) {
        WVHPropLogic* logic = m_HeldProp->IsProp() ? static_cast<WVHProp*>(m_HeldProp)->GetLogic() : nullptr;
        if (logic) {
            logic->OnDrag(ScreenToWorld(GetMousePosition()));
            return;
        }
    }
    // Hover asks the same question as a click, so the highlighted object is the one a press would
    // reach. A null target takes the highlight away.
    SwitchHover(GetClickTarget());
}

void WVHLevel::OnMouseWheel(int32_t a, int32_t b) {
    if (m_Editor && m_Editor->TakesInput()) m_Editor->OnMouseWheel(a, b);
}

// Moving from A to B switches A off and then B on; staying on A calls neither, and moving to null
// only switches A off.
void WVHLevel::SwitchHover(WVHObj* target) {
    if (m_HoverObject && m_HoverObject != target) m_HoverObject->SetHighlighted(false);
    if (target && target != m_HoverObject) target->SetHighlighted(true);
    m_HoverObject = target;
}

math::Vec2 WVHLevel::GetMousePosition() const { return input::Mouse::GetInstance().GetPosition(); }

// ---- Clicks on the scene ------------------------------------------------------------------------

bool WVHLevel::OfferPressToTip() {
    const math::Vec2 mouse = GetMousePosition();
    // True means that the press fell on the open tip's window and has been handed to it; the
    // caller must then not use it on the scene.
    if (!m_TipPopup || !m_TipPopup->IsOpen() || !m_TipPopup->IsOverWindow(mouse)) return false;
    m_TipPopup->OnClick(mouse);
    return true;
}

// The steps run in a fixed order: a held prop blocks the press, the tip window takes its own, then
// the target is chosen, its click watch is served, and last the press reaches play.
bool WVHLevel::HandleWorldClick() {
    if (m_HeldProp) return false;
    if (OfferPressToTip()) return false;
    const math::Vec2 mouse = GetMousePosition();
    const bool tipOpen = m_TipPopup && m_TipPopup->IsOpen();
    WVHObj* target = GetClickTarget();
    if (!target) return false;
    if (tipOpen) {
        // While a tip shows, only the object it points at may be clicked; that closes it.
        if (target != m_TipPopup->GetAttentionObject()) return false;
        m_TipPopup->Close();
    }
    // The watch is served first, and the cutscene test below comes after it, so a cutscene that
    // the watch's callback starts or ends already counts for this same click.
    UseClickWatch(target);
    if (!IsCutscenePlaying()) PassClickToPlay(target, ScreenToWorld(mouse));
    return false;
}

// One click uses up one watch, the oldest with a matching name. Two watches on the same name
// therefore need two clicks.
void WVHLevel::UseClickWatch(WVHObj* target) {
    const int32_t key = NameKey(target);
    for (auto watch = m_ClickWatches.begin(); watch != m_ClickWatches.end(); ++watch) {
        if (watch->name.hash != key) continue;
        // A copy, because the erase below destroys the record that watch points at.
        const ClickWatchRecord used = *watch;
        // Erased before the callback runs: the callback may add or drop watches.
        m_ClickWatches.erase(watch);
        // WaitForClick fills only the watcher and AddClickCallback only the callback, so a record
        // acts through one of these two lines.
        if (used.watcher) used.watcher->Interrupt();
        if (used.callback && target->IsProp()) used.callback(used.userData, static_cast<WVHProp*>(target));
        // The loop must end here: the erase, and any change the callback made to the list, leave
        // the iterator invalid.
        return;
    }
}

void WVHLevel::PassClickToPlay(WVHObj* target, const math::Vec2& point) {
    // HandleWorldClick has already turned away presses with a prop held, but a click watch may
    // have run since, so the test is made again.
    if (!m_HeldProp && target->IsProp()) {
        WVHPropLogic* logic = static_cast<WVHProp*>(target)->GetLogic();
        // The prop's logic is asked before the mode. If it accepts the press, the prop becomes the
        // held one, later moves go to OnDrag, and the mode never hears of the click.
        if (logic && logic->OnPress(point)) {
            m_HeldProp = target;
            return;
        }
    }
    if (m_CurrentMode) m_CurrentMode->OnClickObject(target, point);
}

bool WVHLevel::ReleaseHeldProp() {
    if (m_HeldProp) {
        WVHPropLogic* logic = m_HeldProp->IsProp() ? static_cast<WVHProp*>(m_HeldProp)->GetLogic() : nullptr;
        // The logic gets its release while m_HeldProp is still set; the pointer is cleared
        // afterwards, also when the prop has no logic.
        if (logic) logic->OnRelease(ScreenToWorld(GetMousePosition()));
    }
    m_HeldProp = nullptr;
    return true;
}

// ---- Click targets --------------------------------------------------------------------------------

void WVHLevel::CollectHits(std::vector<WVHObj*>& out) {
    out.clear();
    const math::Vec2 point = ScreenToWorld(GetMousePosition());
    // The walk runs from the end of the list, so later objects come first in out.
    // PickFirstInClickOrder keeps its earlier candidate unless the rule prefers the newcomer, so
    // this order can decide the result.
    for (size_t i = m_Objects.Count(); i > 0; --i) {
        WVHObj* object = m_Objects.At(i - 1);
        if (object->HitTest(point)) out.push_back(object);
    }
}

WVHObj* WVHLevel::FindWatchedObject(const std::vector<WVHObj*>& objects) const {
    // Watches form the outer loop, so the oldest watch wins and not the first hit: with watches on
    // a then b and hits b then a, the result is a.
    for (const ClickWatchRecord& watch : m_ClickWatches) {
        for (WVHObj* object : objects) {
            if (NameKey(object) == watch.name.hash) return object;
        }
    }
    return nullptr;
}

// An empty list gives null. Because of the cycles the result can depend on the order of the input,
// so callers should keep the order CollectHits gives.
WVHObj* WVHLevel::PickFirstInClickOrder(const std::vector<WVHObj*>& objects) {
    // The click order has cycles (see WVHObj::ComparePickOrder), so no sort is defined on it:
    // one pass keeps the best so far and replaces it only when the rule puts the newcomer
    // first.
    WVHObj* best = nullptr;
    for (WVHObj* object : objects) {
        if (!best || WVHObj::ComparePickOrder(object, best)) best = object;
    }
    return best;
}

WVHObj* WVHLevel::GetClickTarget() {
    std::vector<WVHObj*> hits;
    CollectHits(hits);
    if (hits.empty()) return nullptr;
    // A watched object is returned before the mode's filter runs, so it stays clickable where the
    // mode would have removed it.
    if (WVHObj* watched = FindWatchedObject(hits)) return watched;
    // The filter works on the list itself; if it leaves nothing, the pick below gives null.
    if (m_CurrentMode) m_CurrentMode->FilterClickable(hits);
    return PickFirstInClickOrder(hits);
}

// ---- Click watches ------------------------------------------------------------------------------

void WVHLevel::WaitForClick(WVHAction* action, const names::HashedName& objectName) {
    m_ClickWatches.push_back({action, nullptr, nullptr, objectName});
}

void WVHLevel::AddClickCallback(void* userData, ClickWatch callback, const names::HashedName& objectName) {
    m_ClickWatches.push_back({nullptr, userData, callback, objectName});
}

void WVHLevel::DropClickCallbacks(const void* userData) {
    // Every record with this pointer goes, whatever its object name. The pointer must not be null,
    // since the records of WaitForClick hold null here and would go too.
    std::erase_if(m_ClickWatches, [userData](const ClickWatchRecord& watch) { return watch.userData == userData; });
}

void WVHLevel::RemoveClickWait(WVHAction* action) {
    // Callback records hold a null watcher, so without this test a null action would drop all of
    // them.
    if (!action) return;
    std::erase_if(m_ClickWatches, [action](const ClickWatchRecord& watch) { return watch.watcher == action; });
}

// ---- Keys ---------------------------------------------------------------------------------------

bool WVHLevel::IsDeveloperMode() const {
    const gameflow::GameApp* app = gameflow::GameApp::Instance();
    return app && app->DeveloperMode();
}

bool WVHLevel::IsCtrlHeld() const { return input::IsCtrlDown(); }

void WVHLevel::OnKeyDown(const input::KeyState& key) {
    if (!IsDeveloperMode()) return;
    if (m_Editor) {
        // F1 is kept from the editor, as it closes it; with no editor open the same key reaches
        // RunDeveloperKey and opens one.
        if (key.key == kKeyF1)
            CloseEditor();
        else
            m_Editor->OnKeyDown(key);
        return;
    }
    if (m_Scene.GetEditor()) {
        m_Scene.OnKeyDown(key.key);
        if (key.key == kKeyF3) OnEditorClosed();
        return;
    }
    RunDeveloperKey(key.key);
}

void WVHLevel::OnKeyHeld(const input::KeyState& key) {
    // Held keys serve the editors only; developer keys act once, on the press.
    if (m_Editor)
        m_Editor->OnKeyHeld(key);
    else if (m_Scene.GetEditor())
        m_Scene.OnKeyHeld(key.key);
}

bool WVHLevel::RunDeveloperKey(uint32_t key) {
    switch (key) {
        case kKeyEnter:
            // Sets exactly 1, which stepping up and down by 0.2 can miss through rounding.
            SetTimeScale(1.0f);
            return true;
        case kKeyEnd:
            DebugFinishLevel();
            return true;
        case kKeyD: {
            DebugFlags& flags = GetDebugFlags();
            flags.SetCheatPanelOpen(!flags.IsCheatPanelOpen());
            return true;
        }
        case kKeyM:
            ToggleMouseProps();
            return true;
        case kKeyP:
            m_Paused = !m_Paused;
            return true;
        case kKeyT:
            if (graphics::Graphics* graphics = graphics::Graphics::Instance()) graphics->ReloadShaders();
            return true;
        case kKeyPadPlus:
            SetTimeScale(GetTimeScale() + kTimeScaleStep);
            return true;
        case kKeyPadMinus:
            SetTimeScale(GetTimeScale() - kTimeScaleStep);
            return true;
        case kKeyF1:
            OnLevelEditorKey();
            return true;
        case kKeyF2:
            Clear();
            // Clicks and hover test the mode for null, so they keep working without one.
            m_CurrentMode = nullptr;
            return true;
        case kKeyF3:
            OnSceneEditorKey();
            return true;
        default:
            return false;
    }
}

void WVHLevel::ToggleMouseProps() {
    for (WVHObj* object : m_Objects) {
        if (!object->IsProp() || object->GetDataName().find("mouse") == std::string::npos) continue;
        WVHProp* prop = static_cast<WVHProp*>(object);
        const WVHPropInfo* kind = prop->GetPropInfo();
        // Only kinds with exactly two states are touched, which also guarantees that index 1
        // exists.
        if (kind && kind->states.size() == 2) prop->SetState(kind->states[1].name.name, false);
    }
}

void WVHLevel::OnLevelEditorKey() {
    // Made first: a build without a level editor leaves the level as it is.
    std::unique_ptr<WVHEditor> made = CreateEditor();
    if (!made) {
        LOG_COMMENT << "The level editor is not available in this build";
        return;
    }
    Clear();
    // The editor must be in place before Load: ReadObjects asks it whether to hold objects back
    // and notes the props for it, and Load copies the grid as the baseline for the prop-difference
    // file only when an editor is set.
    AdoptEditor(std::move(made));
    m_CurrentMode = nullptr;
    // Under the editor the stage's whole level file loads (see WVHEditor::FiltersLevelObjects).
    if (m_Stage) Load(m_Stage->levelFile, m_Stage->waypointsFile, true, false);
}

void WVHLevel::OnSceneEditorKey() {
    // The scene opens its editor on this key in developer mode.
    m_Scene.OnKeyDown(kSceneEditorKey);
    // The scene makes its own editor, so whether the key worked is read from whether one now
    // exists.
    if (!m_Scene.GetEditor()) LOG_COMMENT << "The background scene editor is not available in this build";
}

// ---- Developer helpers ----------------------------------------------------------------------------

void WVHLevel::DebugDumpActionQueue() {
    std::vector<WVHObj*> hits;
    CollectHits(hits);
    // Dropping everything but actors before the pick lets an actor be found behind a prop, and
    // makes the cast below valid; an empty list casts to null.
    std::erase_if(hits, [](const WVHObj* object) { return !object->IsActor(); });
    WVHActor* actor = static_cast<WVHActor*>(PickFirstInClickOrder(hits));
    if (!actor) return;
    WVHCustomerGroupBase* group =
        actor->IsCustomer() && GetController() ? GetController()->FindGroupOfActor(actor) : nullptr;
    if (!group) {
        actor->DumpActionQueue();
        return;
    }
    for (const WVHCustomerGroupBase::Member& member : group->GetMembers()) {
        if (!member.actor) continue;
        LOG_COMMENT << "Actor at " << member.actor->GetTileX() << " " << member.actor->GetTileY() << ": "
                    << member.actor->GetDataName();
        member.actor->DumpActionQueue();
    }
}

void WVHLevel::DebugFinishLevel() {
    if (!IsInPlayMode() || !GetController()) return;
    const bool ctrl = IsCtrlHeld();
    // With Ctrl the score is first set to the stage's three-star mark, so it is in place when
    // EndLevel runs; without Ctrl the score stays as played.
    if (ctrl && m_Stage) GetController()->SetScores(m_Stage->score3Star, 0);
    GetController()->EndLevel(ctrl);
}

}  // namespace wvh
