/*
 * Drives the trophy room screen, where each achievement owns two layers of one picture and exactly
 * one of the pair is meant to show. Entering makes the picture if needed, loads the panel and then
 * sorts the layers from the award state. From then on frame ticks, drawing and input are passed on
 * to the picture, while ShowDetails fills the panel's board for a named layer. The picture
 * outlives a visit but the panel and the board pointer do not, so code here tests the pointer it
 * needs before using it.
 */
#include "wvh/ui/achievements/wvh_achievement_state.h"

#include <algorithm>
#include <vector>

#include "engine/audio/manager/audio_manager.h"
#include "engine/gameflow/achievements/achievements.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/data/profile/wvh_achievements.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/ui/achievements/wvh_achievement_display.h"

namespace wvh {

namespace {

// The achievements the framework reports to, when they are a full achievements system.
gameflow::Achievements* AchievementSystem() {
    // The cast gives null both when no achievements object exists and when it is of another type,
    // so callers must test the result.
    return dynamic_cast<gameflow::Achievements*>(GetFrameworkAchievements());
}

// A child the panel's layout lacks is skipped, so a layout may leave out any of the board's texts.
void SetChildText(ui::UIWidget* board, const char* name, const std::string& text) {
    if (ui::UIWidget* child = board->FindChild(name)) child->SetText(text);
}

}  // namespace

WVHAchievementState::WVHAchievementState(camera::AbstractCamera* camera) : gameflow::UIState(camera, "", "", "") {}

// Defined here, where the picture's class is complete; the header only forward-declares it, and
// the unique_ptr needs the full type to delete it.
WVHAchievementState::~WVHAchievementState() { m_Display.reset(); }

// A second call would replace the picture and lose its state; OnEnter avoids that by testing
// m_DisplayReady first.
void WVHAchievementState::InitDisplay() {
    m_Display = std::make_unique<WVHAchievementDisplay>();
    m_Display->Init();
    m_DisplayReady = true;
}

// The picture must exist before RefreshLayers runs: without one that method sets no layers but
// still empties the profile's list, and the reveals would be lost. When the panel fails to load,
// the music and the picture have already been set up and the base class is not entered.
bool WVHAchievementState::OnEnter() {
    audio::AudioManager::Instance().SetMusic(kMusic, true);
    if (!m_DisplayReady) InitDisplay();
    WVHAchievementData::Instance();

    m_Panel = UI().AddPanel(kPanelFile);
    if (!m_Panel) {
        // With a null board ShowDetails returns at once, so a click on the picture cannot reach a
        // widget of a panel that is gone.
        m_DetailBoard = nullptr;
        return false;
    }
    UI().SortPanelByLayer(m_Panel);
    m_Panel->Show();
    m_DetailBoard = m_Panel->FindChild("trophy_bg");
    // The board has nothing to tell until a layer is chosen; ShowDetails shows it again.
    if (m_DetailBoard) m_DetailBoard->Hide();
    if (ui::UIWidget* back = m_Panel->FindChild("back_btn"))
        back->SetEventHandler(ui::kEventLmbRelease, {&WVHAchievementState::OnBack, this});

    // The layers are set before the state's panels show.
    RefreshLayers();
    return gameflow::UIState::OnEnter();
}

// The test lets an exit pass when the panel never loaded. The board is a child of the panel, so
// its pointer is cleared together with the panel's.
bool WVHAchievementState::OnExit() {
    if (m_Panel) {
        m_Panel->Hide();
        UI().RemovePanel(m_Panel, true);
        m_Panel = nullptr;
        m_DetailBoard = nullptr;
    }
    return gameflow::UIState::OnExit();
}

bool WVHAchievementState::Tick(float dt) {
    if (m_Display) m_Display->Tick(dt);
    return gameflow::UIState::Tick(dt);
}

bool WVHAchievementState::RenderBelowUI() {
    if (m_Display) m_Display->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    return true;
}

// Sorts each table row into one of three cases: no record in the system, awarded, or not yet
// awarded. For example, an awarded row that is also in the profile's new list gets its complete
// layer shown, its incomplete one hidden and a reveal started; on the next visit the list no
// longer holds it, so the same layer shows without a reveal.
void WVHAchievementState::RefreshLayers() {
    gameflow::Achievements* achievements = AchievementSystem();
    // Leaving here also leaves the new list untouched, so its reveals wait for a visit with a full
    // achievements system.
    if (!achievements) return;
    WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile();
    // Without a profile the list is empty: awarded layers still show, but none of them is
    // revealed.
    const std::vector<names::HashedName> newAchievements = profile ? profile->m_NewAchs : std::vector<names::HashedName>();
    // Clears what the last visit left in the picture, which is kept between visits, before the
    // layers are set again.
    if (m_Display) m_Display->ResetAll();

    WVHAchievementData::Instance().ForEach([&](const WVHAchievementInfo& row) {
        if (!m_Display) return;
        gameflow::Achievements::EntryRecord entry;
        entry.name = row.name.name;
        const std::string& complete = row.spriteLayerComplete;
        const std::string& incomplete = row.spriteLayerIncomplete;
        // A row the system has no record for shows its complete layer and never starts a reveal.
        if (!achievements->FillEntryRecord(entry)) {
            m_Display->ShowLayer(complete);
            m_Display->HideLayer(incomplete);
        } else if (achievements->IsAwarded(row.name.name, 1)) {
            m_Display->ShowLayer(complete);
            m_Display->HideLayer(incomplete);
            if (std::find(newAchievements.begin(), newAchievements.end(), row.name) != newAchievements.end())
                m_Display->StartReveal(complete);
        } else {
            m_Display->ShowLayer(incomplete);
            m_Display->HideLayer(complete);
        }
    });
    // Emptied only after the loop, once each row has been compared with the list.
    if (profile) profile->m_NewAchs.clear();
}

// Works in two steps: the layer name leads to a table row, and the row's name leads to the record
// with the texts. If either step finds nothing, the board is hidden, so it never keeps showing the
// previous achievement.
void WVHAchievementState::ShowDetails(const std::string& layerName) {
    if (!m_DetailBoard) return;
    const WVHAchievementInfo* row = nullptr;
    WVHAchievementData::Instance().ForEach([&](const WVHAchievementInfo& info) {
        // The loop cannot be stopped early, so the test on row keeps the first match. The address
        // is used after the loop, which relies on ForEach handing out the table's own rows and not
        // temporaries.
        if (!row && (info.spriteLayerComplete == layerName || info.spriteLayerIncomplete == layerName)) row = &info;
    });
    gameflow::Achievements* achievements = AchievementSystem();
    // The system's own table when there is one (the same file), else the process's.
    const gameflow::AchievementInfo* record = nullptr;
    // When a system exists but has no record for the row, the record stays null; the process-wide
    // table is asked only when there is no system.
    if (row && achievements) {
        gameflow::Achievements::EntryRecord entry;
        entry.name = row->name.name;
        if (achievements->FillEntryRecord(entry)) record = entry.record;
    } else if (row) {
        record = gameflow::AchievementData::Instance().Find(row->name.name);
    }
    if (!record) {
        m_DetailBoard->Hide();
        return;
    }
    SetChildText(m_DetailBoard, "trophy_title_txt", record->header);
    SetChildText(m_DetailBoard, "trophy_desc", record->body);
    // Progress is known only to the system, so without one the counter's text is left as it is.
    if (achievements) {
        std::string progress;
        float fraction = 0.0f;
        achievements->FormatProgress(progress, record, &fraction);
        SetChildText(m_DetailBoard, "trophy_counter", progress);
    }
    m_DetailBoard->Show();
}

// Needs nothing from the state object, because the transition goes through the manager's instance;
// the self argument is therefore ignored.
bool WVHAchievementState::OnBack(void*, int32_t, ui::UIWidget*) {
    gameflow::GameFlowManager::Instance().StartTransition(kTransition, kBackState, "");
    return true;
}

// Input can arrive before the first visit has made the picture, hence the test here and in the
// handlers below.
void WVHAchievementState::OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position) {
    if (m_Display) m_Display->OnMouseDown(button, position);
}

// The picture takes positions only, so the pointer is reduced to its position here and in the
// similar handlers.
void WVHAchievementState::OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer) {
    if (m_Display) m_Display->OnMouseUp(button, pointer.position);
}

void WVHAchievementState::OnMouseHeld(const input::MouseButtonState& button, const input::MousePointer& pointer) {
    if (m_Display) m_Display->OnMouseHeld(button, pointer.position);
}

void WVHAchievementState::OnMouseWheel(int32_t sign, const input::MousePointer& pointer) {
    if (m_Display) m_Display->OnMouseWheel(sign, pointer.position);
}

void WVHAchievementState::OnMouseMove(const math::Vec2& previous, const math::Vec2& position) {
    if (m_Display) m_Display->OnMouseMove(previous, position);
}

void WVHAchievementState::OnDrag(const math::Vec2& dragStart, const input::MousePointer& pointer) {
    if (m_Display) m_Display->OnDrag(dragStart, pointer.position);
}

void WVHAchievementState::OnDrop(const math::Vec2& dragStart, const input::MousePointer& pointer) {
    if (m_Display) m_Display->OnDrop(dragStart, pointer.position);
}

void WVHAchievementState::OnMouseLeave(const input::MousePointer& pointer) {
    if (m_Display) m_Display->OnMouseLeave(pointer.position);
}

// The base class reports nothing back, so the picture gets the key even when the base class has
// acted on it.
void WVHAchievementState::OnKeyDown(const input::KeyState& key) {
    gameflow::UIState::OnKeyDown(key);
    if (m_Display) m_Display->OnKeyDown(key);
}

void WVHAchievementState::OnKeyHeld(const input::KeyState& key) {
    gameflow::UIState::OnKeyHeld(key);
    if (m_Display) m_Display->OnKeyHeld(key);
}

}  // namespace wvh
