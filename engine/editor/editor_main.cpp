/*
 * Runs an in-game editor on top of an object it edits but does not own. Keys and mouse events are
 * offered to the nested editor, the current brush and the derived editor's hooks in a fixed order,
 * and the first that claims one ends its path. Render stores the view origin and scale, which grid
 * snapping and the brushes' world positions then read, so both follow the last drawn view. Tick is
 * where finished brushes, closed pickers and nested editors that are done get deleted. Undo, redo,
 * autosave and loading go through the snapshot service, which is shared by the whole process.
 */
#include "engine/editor/editor_main.h"

#include <utility>

#include "engine/core/time/clock.h"
#include "engine/editor/editor_brush.h"
#include "engine/editor/editor_plugin.h"
#include "engine/editor/editor_snapshots.h"
#include "engine/editor/game_base.h"
#include "engine/editor/text_select.h"
#include "engine/editor/ui_sprite_set.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/localization/game_script.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/modifier_keys.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget.h"

namespace editor {

namespace {

// The grid step: ten pixels of the logical screen.
constexpr float kGridPixels = 10.0f;
// Alpha per second of a held Insert or Delete.
constexpr float kAlphaPerSecond = 0.2f;
// The wheel turns the brush by five steps per notch.
constexpr int32_t kWheelRotationSteps = 5;
// Dialog answers this short are no paths (a cancelled dialog answers "").
constexpr size_t kShortestPath = 3;

// The keyboard state's record of the key, or the system's answer for the left and right keys.
bool IsModifierDown(uint32_t key, bool systemAnswer) {
    // Either source is enough: the key counts as down when the recorded state or the system says
    // so.
    return input::Keyboard::GetInstance().IsKeyDown(key) || systemAnswer;
}

ui::UIManager& EditorUI() { return ui::UIManager::GetInstance(); }

}  // namespace

bool IsShiftDown() { return IsModifierDown(EditorMain::kKeyShift, input::IsShiftDown()); }
bool IsCtrlDown() { return IsModifierDown(EditorMain::kKeyCtrl, input::IsCtrlDown()); }
bool IsAltDown() { return IsModifierDown(EditorMain::kKeyAlt, input::IsAltDown()); }

// ---- Life ----

EditorMain::EditorMain(GameBase* game) : m_Game(game) {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    // Without a renderer, or before it knows its size, the step is worked out for 1366 x 768. On a
    // screen 1000 wide the horizontal step is 10 / 1000 = 0.01.
    const float width = renderer && renderer->GetScreenWidth() > 0 ? static_cast<float>(renderer->GetScreenWidth()) : 1366.0f;
    const float height =
        renderer && renderer->GetScreenHeight() > 0 ? static_cast<float>(renderer->GetScreenHeight()) : 768.0f;
    m_GridStep = math::Vec2(kGridPixels / width, kGridPixels / height);

    // An editor without an object (an interface stand-in) leaves the process's services alone.
    if (!m_Game) return;
    // The snapshots live in the per-user save folder when the application names one.
    EditorSnapshots& snapshots = EditorSnapshots::Instance();
    if (gameflow::GameApp* app = gameflow::GameApp::Instance()) {
        if (graphics::WindowHandler* handler = app->GetWindowHandler()) snapshots.SetFolder(handler->GetSaveFolder());
    }
    // Folder and name are set before the first Autosave, so that the opening snapshot is already
    // written under them.
    snapshots.SetName("auto");
    Autosave();
    EditorUI().SetEditFocus(nullptr);
}

EditorMain::~EditorMain() {
    // The order is explicit because the members would otherwise go in reverse order of
    // declaration, the picker first. All three are gone before FreeUnused runs, so sprites they
    // held no longer keep images in use.
    m_Nested.reset();
    m_Brush.reset();
    m_Picker.reset();
    if (!m_Game) return;
    gameflow::GameApp* app = gameflow::GameApp::Instance();
    if (!app || !app->IsShuttingDown()) ui::SpriteSet::GetInstance().FreeUnused(false);
}

// ---- Frame ----

void EditorMain::Tick(float dt) {
    // Advanced ahead of the nested editor's early returns, so the delay runs on while a nested
    // editor blocks the rest of the tick.
    if (GetRepeatDelay() > 0.0f) m_RepeatTimer.Advance(dt);

    if (m_Nested) {
        m_Nested->Tick(dt);
        if (m_Nested->IsDone()) {
            // OnClose needs the nested editor alive, so it comes before the reset. The host's own
            // brush and picker wait for the next tick.
            m_Nested->OnClose();
            m_Nested.reset();
            return;
        }
        if (m_Nested->BlocksTick()) return;
    }

    if (m_Brush) {
        m_Brush->Tick(dt);
        // Tested again because the brush's Tick can reach the editor and change the current brush.
        if (m_Brush && m_Brush->IsFinished()) {
            // The brush is dropped before the autosave and the hook, so OnBrushFinished sees no
            // brush and may install a new one that stays.
            SetBrush(nullptr);
            if (m_AutosaveAfterBrush) Autosave();
            OnBrushFinished();
        }
    }

    if (m_Picker) {
        m_Picker->Tick(dt);
        if (!m_Picker->IsShown() || m_Picker->IsDone()) m_Picker.reset();
    }
}

void EditorMain::Render(const math::Vec2& viewOrigin, float viewScale) {
    if (m_Nested) {
        m_Nested->Render(viewOrigin, viewScale);
        if (m_Nested->BlocksRender()) return;
    }
    // While a picker shows, the stored view keeps its last values and neither the brush nor the
    // help text is drawn.
    if (IsPickerShown()) return;

    // Stored before anything is drawn, so a brush asking its owner for the view gets this frame's
    // values.
    m_ViewOrigin = viewOrigin;
    m_ViewScale = viewScale;
    RenderBefore(viewOrigin, viewScale);
    if (m_Brush) m_Brush->Render(viewOrigin, viewScale);
    if (m_ShowHelp) RenderHelpText();
    RenderAfter(viewOrigin, viewScale);
}

void EditorMain::RenderHelpText() {
    fonts::FontManager& fonts = fonts::FontManager::Instance();
    if (m_Brush) {
        // The text goes in as an argument of "%s", so a percent sign in it is not read as a
        // format.
        fonts.Printf(math::Vec2(0.5f, 0.1f), "%s", m_Brush->GetHelpText().c_str());
    } else {
        fonts.Printf(math::Vec2(0.01f, 0.1f), "%s", m_HelpText.c_str());
    }
}

// ---- Keys ----

bool EditorMain::NestedTakesKey(const std::function<void(EditorPlugin&)>& call) {
    if (!m_Nested) return false;
    // Receiving and blocking are separate answers: a nested editor may ignore keys and still keep
    // them from the host, or receive them and let the host act too. The call must leave m_Nested
    // in place, as it is used again right after.
    if (!m_Nested->IgnoresKeys()) call(*m_Nested);
    return m_Nested->BlocksInput();
}

bool EditorMain::NestedTakesMouse(const std::function<void(EditorPlugin&)>& call) {
    if (!m_Nested) return false;
    if (!m_Nested->IgnoresMouse()) call(*m_Nested);
    return m_Nested->BlocksInput();
}

void EditorMain::OnKeyDown(int32_t key) {
    if (EditorUI().IsEditingText()) return;
    // The brush comes before the nested editor here, whereas held keys and mouse events go to the
    // nested editor first.
    if (m_Brush && m_Brush->OnKeyDown(key)) return;
    if (NestedTakesKey([key](EditorPlugin& nested) { nested.OnKeyDown(key); })) return;
    if (OnKeyFirst(key)) return;
    // With a brush active, Z and X go on to the bindings, where they can select a registered
    // brush. Other keys pass through even with Ctrl down, so Ctrl+H still toggles the help.
    if (!m_Brush && IsCtrlDown()) {
        if (key == kKeyZ) {
            Undo();
            return;
        }
        if (key == kKeyX) {
            Redo();
            return;
        }
    }
    RunKeyBinding(key);
}

void EditorMain::RunKeyBinding(int32_t key) {
    switch (key) {
        case kKeyEnter:
            if (m_Brush) m_Brush->OnEnter();
            return;
        case kKeyShift:
            if (m_Brush) m_Brush->OnShift();
            return;
        case kKeyCtrl:
            if (m_Brush) m_Brush->OnCtrl();
            return;
        case kKeySpace:
            DropPickerAndBrush();
            if (m_AutosaveAfterBrush) Autosave();
            return;
        case kKeyD:
            m_Enabled = !m_Enabled;
            return;
        case kKeyG:
            if (!IsCtrlDown()) m_SnapToGrid = !m_SnapToGrid;
            return;
        case kKeyH:
            m_ShowHelp = !m_ShowHelp;
            return;
        case kKeyU:
            EditorUI().SetEnabled(!EditorUI().IsEnabled());
            return;
        case kKeyV:
            ToggleSelectionVisible();
            return;
        case kKeyF9:
            // The tools go before the dialog opens, so no brush is left working on an object that
            // loading clears.
            DropPickerAndBrush();
            SaveDialog();
            return;
        case kKeyF10:
            DropPickerAndBrush();
            LoadDialog();
            return;
        default:
            break;
    }
    // Reached only by keys without a fixed binding above, so a brush registered on D or G is never
    // made from here. The check keeps an unrelated key from dropping the current brush.
    if (HasBrushForKey(key)) {
        // The old brush is deleted before the creator runs. OnBrushChanged is therefore called
        // twice, and a creator that returns null leaves the editor without a brush.
        SetBrush(nullptr);
        SetBrush(CreateBrushByKey(key));
    }
}

void EditorMain::OnKeyHeld(int32_t key) {
    if (EditorUI().IsEditingText()) return;
    if (NestedTakesKey([key](EditorPlugin& nested) { nested.OnKeyHeld(key); })) return;
    const float delay = GetRepeatDelay();
    // A remaining time of zero or more means the delay is still running; below zero the next step
    // may go ahead.
    if (delay > 0.0f && m_RepeatTimer.m_remaining >= 0.0f) return;
    if (!m_Brush) return;

    // Scaled by the frame time: a frame of 0.02 s changes alpha by 0.004, so going from 0 to 1
    // takes five seconds when every frame steps.
    const float alphaStep = kAlphaPerSecond * util::Clock::Instance().GetDt();
    switch (key) {
        case kKeyLeft:
            m_Brush->StepRotation(-1);
            break;
        case kKeyRight:
            m_Brush->StepRotation(1);
            break;
        case kKeyUp:
            m_Brush->StepLayer(-1);
            break;
        case kKeyDown:
            m_Brush->StepLayer(1);
            break;
        case kKeyInsert:
            m_Brush->AdjustAlpha(alphaStep);
            break;
        case kKeyDelete:
            m_Brush->AdjustAlpha(-alphaStep);
            break;
        default:
            // Leaves without restarting the timer, so holding an unrelated key does not delay the
            // next step.
            return;
    }
    if (delay > 0.0f) m_RepeatTimer.Restart();
}

void EditorMain::RestartRepeatTimer() {
    const float delay = GetRepeatDelay();
    if (delay <= 0.0f) return;
    m_RepeatTimer.m_duration = delay;
    m_RepeatTimer.m_remaining = -1.0f;
}

// ---- Mouse ----

void EditorMain::StoreMouse(const math::Vec2& position) {
    m_MousePos = position;
    SnapMouseToGrid();
}

void EditorMain::OnMouseMove(const math::Vec2& previous, const math::Vec2& current) {
    // Stored before the nested editor is asked, so the host's position stays current even when it
    // blocks the event. The movement passed to the brush below is the raw, unsnapped difference.
    StoreMouse(current);
    if (NestedTakesMouse([&](EditorPlugin& nested) { nested.OnMouseMove(previous, current); })) return;
    if (m_Brush && IsShiftDown()) m_Brush->OnMouseMove(current - previous);
}

bool EditorMain::OnMouseHeld(int32_t button, const math::Vec2& position) {
    if (NestedTakesMouse([&](EditorPlugin& nested) { nested.OnMouseHeld(button, position); })) return true;
    const bool paints = m_Brush && m_Brush->IsPaintBrush();
    if (paints && button == kRightButton && m_Brush->OnRightClick(position)) return true;
    // m_RepeatPress starts true and each SetBrush clears it. After that only a paint brush repeats
    // its press, unless SetRepeatPress turns it on again.
    if (!m_RepeatPress && !paints) return false;
    OnMouseDown(button, position);
    return true;
}

void EditorMain::OnMouseDown(int32_t button, const math::Vec2& position) {
    StoreMouse(position);
    if (NestedTakesMouse([&](EditorPlugin& nested) { nested.OnMouseDown(button, position); })) return;
    // The right button does nothing on the way down; its click is handled on release.
    if (button != kLeftButton) return;
    if (IsPickerShown()) return;
    if (m_Brush) m_Brush->OnLeftPress();
}

bool EditorMain::OnMouseUp(int32_t button, const math::Vec2& position) {
    StoreMouse(position);
    if (NestedTakesMouse([&](EditorPlugin& nested) { nested.OnMouseUp(button, position); })) return true;
    // A release over the UI or during a widget drag is consumed, so using a panel does not also
    // place something behind it.
    if (EditorUI().IsMouseOverUI(position) || EditorUI().GetDragWidget()) return true;
    if (button == kRightButton) {
        if (m_Brush && m_Brush->OnRightClick(position)) return true;
        if (OnRightClickEmpty(position)) return true;
    }
    if (button != kLeftButton) return false;
    // Only a visible picker swallows the click; one whose panel is hidden lets it through.
    if (IsPickerShown()) return true;
    if (m_Brush) {
        // The answer stays false although the brush has acted, so the edited object still gets the
        // click.
        m_Brush->OnLeftClick();
        return false;
    }
    return OnLeftClickNoBrush(position);
}

void EditorMain::OnMouseWheel(int32_t delta, const math::Vec2& position) {
    if (NestedTakesMouse([&](EditorPlugin& nested) { nested.OnMouseWheel(delta, position); })) return;
    if (IsPickerShown()) {
        // The sign flips for the picker: a positive wheel delta scrolls it by a negative amount.
        m_Picker->Scroll(-delta);
    } else if (m_Brush) {
        m_Brush->StepRotation(delta * kWheelRotationSteps);
    }
}

void EditorMain::SnapMouseToGrid() {
    if (!m_SnapToGrid) return;
    const auto snap = [](float mouse, float view, float origin, float step) {
        if (step == 0.0f) return mouse;
        const float world = mouse + view;
        // Snaps in world space, then goes back to the screen. With mouse 0.37, view 0.25, origin 0
        // and step 0.1, world 0.62 gives 6 cells, so the result is 0.6 - 0.25 = 0.35. The cast
        // drops the fraction, which moves the point towards the grid origin from either side.
        const float cells = static_cast<float>(static_cast<int32_t>((world - origin) / step));
        return cells * step + origin - view;
    };
    m_MousePos.x = snap(m_MousePos.x, m_ViewOrigin.x, m_GridOrigin.x, m_GridStep.x);
    m_MousePos.y = snap(m_MousePos.y, m_ViewOrigin.y, m_GridOrigin.y, m_GridStep.y);
}

// ---- Brushes, pickers, nested editor ----

bool EditorMain::IsActive() const {
    if (m_Picker) return false;
    if (m_Nested) {
        // An active nested editor counts even when this editor's own flag is off.
        if (m_Nested->IsActive()) return true;
        if (m_Nested->BlocksRender()) return false;
    }
    return m_Enabled;
}

void EditorMain::SetBrush(EditorBrush* brush) {
    m_RepeatPress = false;
    // Deletes the previous brush, so the argument must not be the brush already held.
    m_Brush.reset(brush);
    // An open picker is pointed at the new brush, since the one it served has just been deleted.
    if (m_Picker) m_Picker->SetBrush(brush);
    // A negative remaining time lets the first held key act on the new brush at once.
    if (GetRepeatDelay() > 0.0f) m_RepeatTimer.m_remaining = -1.0f;
    OnBrushChanged();
}

// Goes through the virtual overload, so a derived editor's override sees brushes set either way.
void EditorMain::SetBrush(std::unique_ptr<EditorBrush> brush) { SetBrush(brush.release()); }

bool EditorMain::IsSelectionClosed() const { return !m_Picker; }

void EditorMain::RegisterBrush(const std::string& name, int32_t key, BrushCreator creator) {
    if (m_Brushes.Find(name)) return;
    auto entry = std::make_unique<CreateBrushData>();
    entry->m_Name = name;
    entry->m_Key = key;
    entry->m_Creator = std::move(creator);
    // The set takes ownership only when Add succeeds; otherwise the unique_ptr still frees the
    // entry.
    if (m_Brushes.Add(name, entry.get())) entry.release();
}

bool EditorMain::HasBrushForKey(int32_t key) const {
    for (size_t i = 0; i < m_Brushes.Count(); ++i) {
        const CreateBrushData* entry = m_Brushes.At(i);
        // The same test as in CreateBrushByKey, so both agree on which keys have a brush.
        if (entry->m_Creator && entry->m_Key == key) return true;
    }
    return false;
}

std::unique_ptr<EditorBrush> EditorMain::CreateBrushByKey(int32_t key) {
    for (size_t i = 0; i < m_Brushes.Count(); ++i) {
        const CreateBrushData* entry = m_Brushes.At(i);
        if (!entry->m_Creator || entry->m_Key != key) continue;
        // The first entry with the key decides: if its creator returns null, later entries with
        // that key are not tried.
        std::unique_ptr<EditorBrush> brush = entry->m_Creator(*this);
        if (brush) brush->SetName(entry->m_Name);
        return brush;
    }
    return nullptr;
}

UISelection* EditorMain::ShowTextSelect(EditorBrush* brush, const std::string& title) {
    // The open picker is destroyed before the new one is constructed. ShowPicker alone would let
    // both exist for a moment.
    m_Picker.reset();
    return ShowPicker(std::make_unique<TextSelect>(EditorUI(), brush, title));
}

UISelection* EditorMain::ShowSpriteSet(EditorBrush* brush, const std::string& title) {
    m_Picker.reset();
    return ShowPicker(std::make_unique<UISpriteSet>(EditorUI(), brush, title));
}

UISelection* EditorMain::ShowPicker(std::unique_ptr<UISelection> picker) {
    m_Picker = std::move(picker);
    // A null picker just closes the open one and returns null. The returned pointer is borrowed
    // and lasts only until the editor drops the picker.
    if (m_Picker) m_Picker->Show(true);
    return m_Picker.get();
}

void EditorMain::ToggleSelectionVisible() {
    if (!m_Picker || !m_Picker->GetPanel()) return;
    ui::UIWidget* panel = m_Picker->GetPanel();
    const bool show = !panel->IsVisible();
    panel->SetVisible(show);
    m_Picker->SetUIEnabled(show);
}

bool EditorMain::IsPickerShown() const { return m_Picker && m_Picker->IsShown(); }

void EditorMain::DropPickerAndBrush() {
    // Bypasses SetBrush, so OnBrushChanged is not called and m_RepeatPress keeps its value.
    m_Picker.reset();
    m_Brush.reset();
}

// A nested editor replaced here is deleted without OnClose, which only Tick calls.
void EditorMain::SetNested(std::unique_ptr<EditorPlugin> nested) { m_Nested = std::move(nested); }

// ---- Files ----

void EditorMain::SaveDialog() {
    if (m_Nested && m_Nested->HandlesSaveLoad()) {
        m_Nested->SaveDialog();
        return;
    }
    const std::string path = lang::GameScript::Instance().SaveLevelDialog(m_DialogExtension, "Save level File", m_DialogFolder);
    // A path of three characters or fewer counts as cancelled, and CanSave is not asked about it.
    if (path.size() <= kShortestPath || !CanSave(path)) return;
    if (m_Game) m_Game->Save(path);
    OnSaved();
}

void EditorMain::LoadDialog() {
    if (m_Nested && m_Nested->HandlesSaveLoad()) {
        m_Nested->LoadDialog();
        return;
    }
    const std::string path = lang::GameScript::Instance().LoadLevelDialog(m_DialogExtension, "Load level File", m_DialogFolder);
    if (path.size() <= kShortestPath || !CanLoad(path)) return;
    if (m_Game) {
        // The object is emptied first, so the loaded level does not add to the old content.
        m_Game->Clear();
        m_Game->Load(path);
    }
    OnLoaded();
    // Earlier snapshots belong to the object's previous content, so undo must not reach back past
    // a load.
    EditorSnapshots::Instance().DropHistory();
}

// Without an object this answers false and leaves the snapshot service alone; Undo and Redo do the
// same.
bool EditorMain::Autosave() { return m_Game && EditorSnapshots::Instance().Autosave(*m_Game); }

bool EditorMain::Undo() { return m_Game && EditorSnapshots::Instance().Undo(*m_Game); }

bool EditorMain::Redo() { return m_Game && EditorSnapshots::Instance().Redo(*m_Game); }

std::string EditorMain::GetAutosavePath() const { return EditorSnapshots::Instance().GetPath(); }

}  // namespace editor
