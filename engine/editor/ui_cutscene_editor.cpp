/*
 * Edits a UICutscene on a timeline strip that has one row per element, opening brushes for the
 * detailed work. SetCutscene fills the strip, and from then on its rows point at the elements'
 * timelines, so a row has to go before its element does. Input passes through the EditorPlugin
 * base first and reaches the strip and the elements mostly while no brush is open. m_Selected is
 * the element that brushes, deletion and debug drawing work on, and it is kept in step with the
 * strip's selected row by name. Frame changes travel from the strip to the cutscene, then to its
 * elements and the open brush.
 */
#include "engine/editor/ui_cutscene_editor.h"

#include <algorithm>
#include <cstdio>

#include "engine/cutscene/ui/ui_cutscene_element.h"
#include "engine/editor/editor_brush.h"
#include "engine/editor/ui_cutscene_brushes.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"

namespace cutscene {

namespace {

// Shared by all editors and only ever raised, so a number is not used again after its group is
// deleted.
int32_t g_UIGroupCounter = 0;
// The strip frame the last Tick of any UI cutscene editor saw.
bool g_UIFrameSeen = false;
int32_t g_UIPreviousFrame = 0;

}  // namespace

// ---- Installation ----

void UICutsceneEditor::Install() { UICutscene::SetEditorCreator(&UICutsceneEditor::Create); }

// The cutscene is handed a link object built on it, not the editor itself.
std::unique_ptr<UICutsceneEntryEditor> UICutsceneEditor::Create(UICutscene& cutscene) {
    return std::make_unique<UICutsceneEditorLink>(cutscene);
}

int32_t UICutsceneEditor::GetGroupCounter() { return g_UIGroupCounter; }



// ---- Life ----

UICutsceneEditor::UICutsceneEditor(editor::EditorMain* host, UICutscene& cutscene)
    : EditorPlugin(host, &cutscene), m_Cutscene(&cutscene) {
    SetRepeatPress(false);
    SetHelpText(kHelp);
    m_HelpCopy = kHelp;
    RegisterBrush("UISetUIBrush", kKeySetUI, [this](editor::EditorMain&) -> std::unique_ptr<editor::EditorBrush> {
        return std::make_unique<UISetUIBrush>(*this);
    });
    // The factory reads m_Selected when it runs, not when it is registered, so the brush gets the
    // element selected at that moment.
    RegisterBrush("UIEditWidgetBrush", kKeyWidgetBrush,
                  [this](editor::EditorMain&) -> std::unique_ptr<editor::EditorBrush> {
                      return std::make_unique<UIEditWidgetBrush>(*this, m_Selected);
                  });
    RegisterBrush("UIColorBrush", kKeyColorBrush, [this](editor::EditorMain&) -> std::unique_ptr<editor::EditorBrush> {
        return std::make_unique<UIColorBrush>(*this);
    });
    RegisterBrush("UICutsceneCloneAnim", kKeyCloneBrush,
                  [this](editor::EditorMain&) -> std::unique_ptr<editor::EditorBrush> {
                      return std::make_unique<UICutsceneCloneAnim>(*this);
                  });
    SetCutscene(cutscene);
}

UICutsceneEditor::~UICutsceneEditor() {
    // The brushes point at the editor: they go before it.
    SetBrush(nullptr);
    if (ui::UIWidget* panel = m_Strip.GetPanel()) panel->SetVisible(false);
}

// Rows are added to those already on the strip; ResetSelection is what clears them. The first
// element becomes the selected one, and with no elements m_Selected stays as it was.
void UICutsceneEditor::SetCutscene(UICutscene& cutscene) {
    m_Cutscene = &cutscene;
    m_Strip.SetFrameCallback(&UICutsceneEditor::OnFrameChanged, this);
    for (const auto& element : cutscene.GetElements())
        m_Strip.AddRow(element->GetName(), &element->GetTimeline(), 0);
    if (!cutscene.GetElements().empty()) m_Selected = cutscene.GetElements().front().get();
}

// Rows, selection and brush go together because each can hold a pointer into the cutscene's
// elements.
void UICutsceneEditor::ResetSelection() {
    m_Strip.ClearRows();
    m_Selected = nullptr;
    SetBrush(nullptr);
}

std::vector<std::string> UICutsceneEditor::GetRowNames() const {
    std::vector<std::string> names;
    auto& strip = const_cast<CutsceneTimelineEditor&>(m_Strip);
    for (size_t i = 0; i < strip.GetRowCount(); ++i) names.push_back(strip.GetRow(i)->name);
    return names;
}

// Copies the selected element's new name to the selected row. It relies on both standing for the
// same element, and the name must match because FollowStripSelection finds elements by row name.
void UICutsceneEditor::RenameSelectedRow() {
    const int32_t index = m_Strip.GetSelectedRow();
    CutsceneTimelineEditor::Row* row = index >= 0 ? m_Strip.GetRow(static_cast<size_t>(index)) : nullptr;
    if (!m_Selected || !row) return;
    row->name = m_Selected->GetName();
    m_Strip.SelectRowByName(row->name);
}

// ---- Frame ----

void UICutsceneEditor::OnFrameChanged(int32_t frame, void* self) {
    // The strip passes back the pointer registered in SetCutscene.
    auto& editor = *static_cast<UICutsceneEditor*>(self);
    editor.m_Cutscene->SetTime(static_cast<float>(frame) * editor.m_Cutscene->GetFrameTime());
    // The cutscene turns the time back into frames by truncation, and frame x frame time
    // can fall just short of the frame (30 gives 29): the elements show the strip's frame.
    for (const auto& element : editor.m_Cutscene->GetElements())
        if (element->GetCurrentFrame() != frame) element->SetFrame(frame);
    // Comes after the elements have moved, so a brush that reads them sees the new frame.
    if (editor::EditorBrush* brush = editor.GetBrush()) brush->OnFrameChanged(frame);
}

void UICutsceneEditor::Tick(float dt) {
    // An element disabled with X loses its selection here, before the base class and the strip are
    // updated.
    if (m_Selected && m_Selected->IsEditorDisabled()) m_Selected = nullptr;
    EditorPlugin::Tick(dt);
    m_Strip.Update(dt);
    // Clearing the flag afterwards makes one change of row order cause one reordering.
    if (m_Strip.GetOrderChanged()) {
        m_Cutscene->ReorderElements();
        m_Strip.SetOrderChanged(false);
    }
    const int32_t frame = m_Strip.GetCurrentFrame();
    // The first Tick only records the frame, so a strip that starts at 12 is not reported as a
    // move from 0.
    if (!g_UIFrameSeen) {
        g_UIFrameSeen = true;
        g_UIPreviousFrame = frame;
    }
    if (GetBrush() && frame != g_UIPreviousFrame) GetBrush()->OnFrameChanged(frame);
    g_UIPreviousFrame = frame;
}

void UICutsceneEditor::Render(const math::Vec2& viewOrigin, float viewScale) {
    EditorPlugin::Render(viewOrigin, viewScale);
    for (size_t i = 0; i < m_Strip.GetRowCount(); ++i) {
        CutsceneTimelineEditor::Row* row = m_Strip.GetRow(i);
        if (UICutsceneElement* owner = m_Cutscene->FindElementOfTimeline(row->timeline))
            row->greyed = owner->IsEditorDisabled();
    }
    m_Strip.Render();
    if (m_Selected) m_Selected->RenderDebug(m_Cutscene->GetRenderPosition(), m_Cutscene->GetRenderScale());
}

// ---- Keys ----

UICutsceneElement* UICutsceneEditor::ElementUnderMouse() {
    // A scale of zero is replaced by 1 because the next line divides by it. With render position
    // (100, 50), scale 2 and the mouse at (40, 20), the point searched is (120, 60).
    const float scale = m_Cutscene->GetRenderScale() != 0.0f ? m_Cutscene->GetRenderScale() : 1.0f;
    if (UICutsceneElement* element = m_Cutscene->FindElementAt(m_Cutscene->GetRenderPosition() + GetMousePos() / scale))
        return element;
    // Rows are tested with the unconverted mouse position, and only when no element was hit.
    CutsceneTimelineEditor::Row* row = m_Strip.RowAt(GetMousePos());
    return row ? m_Cutscene->FindElementOfTimeline(row->timeline) : nullptr;
}

void UICutsceneEditor::OnKeyDown(int32_t key) {
    EditorPlugin::OnKeyDown(key);
    // While text is being typed, letters such as N or X must not act as commands; the base class
    // has already had the key by now.
    if (ui::UIManager::GetInstance().IsEditingText()) return;
    if (!GetBrush()) {
        switch (key) {
            case kKeyN:
                NewGroupElement();
                break;
            case kKeyS:
                m_Cutscene->SetShowPanel(!m_Cutscene->GetShowPanel());
                break;
            case kKeyX:
                if (UICutsceneElement* element = ElementUnderMouse()) {
                    element->SetEditorDisabled(!element->IsEditorDisabled());
                    // Returning here keeps the strip from handling the same X; with no element
                    // under the mouse the key goes on to it.
                    return;
                }
                break;
            case kKeyZ:
                m_Cutscene->SetOverview(!m_Cutscene->GetOverview());
                break;
            default:
                break;
        }
    }
    m_Strip.SetKeysLocked(GetBrush() != nullptr);
    // Taken before the strip handles the key, as FollowStripSelection needs the old row to notice
    // a change.
    const int32_t previousRow = m_Strip.GetSelectedRow();
    m_Strip.OnKeyDown(key);
    FollowStripSelection(previousRow);
}

// An unchanged or negative row leaves m_Selected alone. Moving from row 1 to row 2 selects the
// element named like row 2, or null if the cutscene finds none.
void UICutsceneEditor::FollowStripSelection(int32_t previousRow) {
    const int32_t selected = m_Strip.GetSelectedRow();
    if (selected == previousRow || selected < 0) return;
    CutsceneTimelineEditor::Row* row = m_Strip.GetRow(static_cast<size_t>(selected));
    if (row && !row->name.empty()) m_Selected = m_Cutscene->FindElement(row->name);
}

void UICutsceneEditor::NewGroupElement() {
    UICutsceneElement* element = m_Cutscene->AddElement();
    char name[32];
    // The counter is raised before use, so the first group is GROUP_1. The longest result, six
    // characters plus an eleven-character number, fits the buffer.
    std::snprintf(name, sizeof(name), "GROUP_%i", ++g_UIGroupCounter);
    element->SetName(name);
    m_Selected = element;
    m_Strip.AddRow(name, &element->GetTimeline(), 0);
    m_Strip.SelectRowByName(name);
}

// ---- Mouse ----

bool UICutsceneEditor::OnMouseHeld(int32_t button, const math::Vec2& position) {
    const bool used = EditorPlugin::OnMouseHeld(button, position);
    if (!GetBrush()) m_Strip.OnMouseHeld(button, position);
    return used;
}

bool UICutsceneEditor::OnMouseUp(int32_t button, const math::Vec2& position) {
    const bool used = EditorPlugin::OnMouseUp(button, position);
    if (!GetBrush()) m_Strip.OnMouseUp(button, position);
    return used;
}

void UICutsceneEditor::OnMouseDown(int32_t button, const math::Vec2& position) {
    EditorPlugin::OnMouseDown(button, position);
    if (GetBrush()) return;
    ui::UIWidget* panel = m_Strip.GetPanel();
    // A click on the strip's panel ends in this block, so it never selects or deletes an element
    // lying behind the panel.
    if (panel && panel->HitTest(position)) {
        CutsceneTimelineEditor::Row* row = m_Strip.RowAt(position);
        UICutsceneElement* owner = row ? m_Cutscene->FindElementOfTimeline(row->timeline) : nullptr;
        if (button == kRightButton && owner) {
            AskDelete(owner);
            return;
        }
        const int32_t previousRow = m_Strip.GetSelectedRow();
        m_Strip.OnMouseDown(button, position);
        FollowStripSelection(previousRow);
        return;
    }
    UICutsceneElement* element = m_Cutscene->FindElementAt(position);
    if (!element) return;
    if (button == kLeftButton) {
        m_Selected = element;
        m_Strip.SelectRowByName(element->GetName());
    } else if (button == kRightButton) {
        AskDelete(element);
    }
}

// The confirmation callback receives only the plugin, so the element to delete is handed over
// through m_Selected.
void UICutsceneEditor::AskDelete(UICutsceneElement* element) {
    m_Selected = element;
    AskYesNo(kDeleteQuestion, &UICutsceneEditor::OnDeleteConfirmed);
}

void UICutsceneEditor::OnDeleteConfirmed(editor::EditorPlugin& plugin) {
    auto& editor = static_cast<UICutsceneEditor&>(plugin);
    UICutsceneElement* element = editor.m_Selected;
    // The selection may have been cleared between question and answer, for example by Tick when
    // the element is disabled.
    if (!element) return;
    // The row is looked up by the element's timeline, so this must run while the element still
    // exists.
    editor.m_Strip.RemoveRow(&element->GetTimeline());
    // Its picture goes back to the atlas first: the atlas would otherwise keep drawing the
    // widget after the element is gone.
    element->ReleaseAtlasEntry();
    editor.m_Cutscene->DeleteElement(element);
    editor.m_Selected = nullptr;
    editor.m_Strip.SelectRowByName("");
}

// ---- Panel ----

void UICutsceneEditor::RestartRepeatTimer() {
    // Shows the strip again as well, the counterpart of OnClose hiding it.
    EditorPlugin::RestartRepeatTimer();
    if (ui::UIWidget* panel = m_Strip.GetPanel()) panel->SetVisible(true);
}

void UICutsceneEditor::OnClose() {
    if (ui::UIWidget* panel = m_Strip.GetPanel()) panel->SetVisible(false);
}

}  // namespace cutscene
