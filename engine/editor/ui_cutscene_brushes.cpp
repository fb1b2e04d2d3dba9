/*
 * Edits the elements of a UI cutscene through brushes that share the editor, the selected element
 * and a panel built in code. Widget events arrive in static handlers and act on the element or on
 * the timeline at the editor's current frame. Moving an element and recording it are separate
 * steps: the panel and the pointer change the element, and a key press then stores its state in a
 * track. Text pickers are filled by a brush and answer through OnPickerSelect. The brushes that
 * need an element finish at once when there is none.
 */
#include "engine/editor/ui_cutscene_brushes.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/math/colour.h"
#include "engine/core/math/easing.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/strings/string_util.h"
#include "engine/cutscene/timeline/cutscene_timeline.h"
#include "engine/cutscene/ui/ui_cutscene.h"
#include "engine/cutscene/ui/ui_cutscene_element.h"
#include "engine/editor/text_select.h"
#include "engine/editor/ui_cutscene_editor.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"

namespace cutscene {

namespace {

const math::Vec2 kUIBrushPanelAt{0.01f, 0.01f};

// Elements keep positions and sizes as fractions of the screen, while the panel shows pixels;
// these two give the factors for both directions.
float UIScreenWidth() { return math::GetScreenMetrics().width; }
float UIScreenHeight() { return math::GetScreenMetrics().height; }

// The fraction is cut off, not rounded: 99.9 reads "99".
std::string UIIntText(float value) { return std::to_string(static_cast<int>(value)); }

// Every key value of the track moved by `apply`; the track is marked dirty.
template <typename Apply>
void ForEachUIVec2Key(CutsceneTimeline& timeline, const char* name, Apply apply) {
    TimelineVec2Key* track = timeline.FindVec2Track(name);
    if (!track) return;
    // The keys are copied before the loop, because SetKey changes the track that is being walked.
    // A missing track is left missing.
    const std::vector<TimelineVec2Key::Key> keys = track->GetKeys();
    for (const auto& key : keys) track->SetKey(key.frame, apply(key.value));
    track->SetDirty();
}

// The text picker the editor opens for the brush, emptied; null when it is not a text one.
editor::TextSelect* OpenUIPicker(UICutsceneEditor& editor, editor::EditorBrush* brush, const char* title) {
    // The picker is emptied before the brush fills it, so no names from an earlier use are mixed
    // in.
    auto* picker = dynamic_cast<editor::TextSelect*>(editor.ShowTextSelect(brush, title));
    if (picker) picker->ClearEntries();
    return picker;
}

}  // namespace

// ---- UIBrushPanel ----

UIBrushPanel::UIBrushPanel() { SetRemoveOnDestruction(true); }

math::Vec2 UIBrushPanel::GetDefaultSize() const { return Pixels(180.0f, 20.0f); }

std::string UIBrushPanel::GetFontName() const { return "Default"; }

// A span includes the margins between its cells but not those around them: two columns are 2 * 180
// pixels plus one margin. A wide widget thus ends level with the single cells in other rows.
math::Vec2 UIBrushPanel::Span(int columns, int rows) const {
    const math::Vec2 cell = GetDefaultSize();
    const math::Vec2 margin = GetMargin();
    return {static_cast<float>(columns) * cell.x + static_cast<float>(columns - 1) * margin.x,
            static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * margin.y};
}

// ---- UICutsceneBrush ----

UICutsceneBrush::UICutsceneBrush(UICutsceneEditor& editor, UICutsceneElement* element)
    : EditorBrush(&editor), m_Editor(editor), m_Element(element ? element : editor.GetSelectedElement()) {
    // Starts the pointer's history at its present place, so that the first movement measured in
    // Render is not a jump from the origin.
    m_MouseWorld = ScreenToWorld();
}

// Null both when there is no panel and when it lacks the name, so callers need just one test.
ui::UIWidget* UICutsceneBrush::PanelWidget(const std::string& name) const {
    ui::UIWidget* panel = m_Panel ? m_Panel->GetPanelWidget() : nullptr;
    return panel ? panel->FindChild(name) : nullptr;
}

void UICutsceneBrush::ShowBrushPanel() {
    ui::UIWidget* panel = m_Panel ? m_Panel->GetPanelWidget() : nullptr;
    if (!panel) return;
    panel->SetPos(kUIBrushPanelAt);
    m_Panel->Build(false);
    panel->SetVisible(true);
}

// Asked from the editor on each use, since the frame can change while the brush is open.
int32_t UICutsceneBrush::EditingFrame() const { return m_Editor.GetEditingFrame(); }

// ---- UIEditWidgetBrush ----

UIEditWidgetBrush::UIEditWidgetBrush(UICutsceneEditor& editor, UICutsceneElement* element)
    : UICutsceneBrush(editor, element) {
    SetHelpText(kHelp);
    if (!m_Element) {
        // The brush is finished before any panel exists, which is why the other methods test
        // m_Element and m_Panel.
        SetFinished(true);
        return;
    }
    BuildPanel();
    ShowBrushPanel();
    RefreshPanel();
}

// Takes the keyboard focus away, so that it does not stay on a text entry of the panel that goes
// with the brush.
UIEditWidgetBrush::~UIEditWidgetBrush() { ui::UIManager::GetInstance().SetEditFocus(nullptr); }

// Every control reports to the same handler, OnField, and the widget names are what tells them
// apart. HandleField and RefreshPanel look for the same names, so a name changed here must be
// changed there too.
void UIEditWidgetBrush::BuildPanel() {
    m_Panel = std::make_unique<UIBrushPanel>();
    UIBrushPanel& panel = *m_Panel;
    if (!panel.CreatePanel(kPanelName, {0.0f, 0.0f}, nullptr)) return;
    const math::Vec2 one = panel.Span(1, 1);
    const math::Vec2 two = panel.Span(2, 1);
    const auto at = [&](int column, int row) { return panel.GetGridPosition(column, row); };
    const auto label = [&](int row, const char* name, const char* text) { panel.AddLabel(name, text, at(0, row), one); };
    const auto entry = [&](int column, int row, const char* name, const math::Vec2& size) {
        panel.AddTextEntry(name, at(column, row), size, this, &OnField);
    };
    const auto button = [&](int column, int row, const char* name, const math::Vec2& size) {
        panel.AddButton(name, name, at(column, row), size, this, &OnField);
    };
    const auto check = [&](int row, const char* name) { panel.AddCheckBox(name, at(1, row), this, &OnField, false); };

    label(0, "Name", "Name");
    entry(1, 0, "NameInput", two);
    label(1, "WidgetTxt", "Widget");
    button(1, 1, "ResetPos", one);
    button(2, 1, "SetWidget", two);
    label(2, "PositionTxt", "Position");
    entry(1, 2, "PosX", one);
    entry(2, 2, "PosY", one);
    panel.AddLabel("pos_px", "px", at(3, 2), one);
    label(3, "SizeTxt", "Size");
    entry(1, 3, "SizeX", one);
    entry(2, 3, "SizeY", one);
    panel.AddLabel("size_px", "px", at(3, 3), one);
    label(4, "RotationTxt", "Rotation");
    entry(1, 4, "Rotation", one);
    label(5, "SoundTxt", "Sound");
    entry(1, 5, "SoundInput", two);
    const struct {
        const char* label;
        const char* text;
        const char* prefix;
    } easings[] = {{"PosEasingTxt", "Pos Easing", "Pos"},
                   {"SizeEasingTxt", "Size Easing", "Size"},
                   {"RotEasingTxt", "Rotation Easing", "Rot"}};
    // Rows 6 to 8 are alike except for the prefix, which yields names such as "RotEasingMode".
    // HandleField puts the names together from the same parts.
    for (int i = 0; i < 3; ++i) {
        const std::string prefix = easings[i].prefix;
        label(6 + i, easings[i].label, easings[i].text);
        button(1, 6 + i, (prefix + "EasingFunc").c_str(), one);
        button(2, 6 + i, (prefix + "EasingMode").c_str(), one);
        entry(3, 6 + i, (prefix + "EasingParam1").c_str(), one);
    }
    label(9, "WithChildrenTxt", "Recursive");
    check(9, "WithChildren");
    label(10, "AdditiveTxt", "Additive");
    check(10, "Additive");
    label(11, "MovableTxt", "Movable");
    check(11, "Movable");
}

bool UIEditWidgetBrush::OnField(void* self, int32_t, ui::UIWidget* widget) {
    if (widget) static_cast<UIEditWidgetBrush*>(self)->HandleField(*widget);
    return true;
}

// Applies one changed widget to the element, chosen by the widget's name. Names that match nothing
// are ignored.
void UIEditWidgetBrush::HandleField(ui::UIWidget& widget) {
    if (!m_Element) return;
    const std::string name = widget.GetName();
    const std::string text = widget.GetText();
    // A widget that is no check box counts as unchecked.
    const auto checked = [&widget]() {
        auto* box = dynamic_cast<ui::UICheckBox*>(&widget);
        return box && box->IsChecked();
    };
    // Position and size are read whole, so that an edit of one axis writes the other back
    // unchanged.
    math::Vec2 position = m_Element->GetPosition();
    math::Vec2 size = m_Element->GetSize();
    if (name == "NameInput") {
        m_Element->SetName(text);
        // The editor's row shows the element's name, so it must follow the change. Dropping the
        // focus ends the typing, and the key commands work again.
        m_Editor.RenameSelectedRow();
        ui::UIManager::GetInstance().SetEditFocus(nullptr);
    } else if (name == "ResetPos") {
        m_Element->ResetGeometry();
    } else if (name == "SetWidget") {
        OpenWidgetPicker();
    } else if (name == "PosX") {
        // On a screen 1280 wide, "640" becomes 0.5. Text that does not start with a number gives
        // 0.
        position.x = static_cast<float>(std::atoi(text.c_str())) / UIScreenWidth();
        m_Element->SetPosition(position);
    } else if (name == "PosY") {
        position.y = static_cast<float>(std::atoi(text.c_str())) / UIScreenHeight();
        m_Element->SetPosition(position);
    } else if (name == "SizeX") {
        size.x = static_cast<float>(std::atoi(text.c_str())) / UIScreenWidth();
        m_Element->SetSize(size);
    } else if (name == "SizeY") {
        size.y = static_cast<float>(std::atoi(text.c_str())) / UIScreenHeight();
        m_Element->SetSize(size);
    } else if (name == "Rotation") {
        m_Element->SetRotation(static_cast<float>(std::atoi(text.c_str())));
    } else if (name == "SoundInput") {
        // The sound is only remembered here; it reaches the timeline when kKeySound is pressed.
        m_SoundText = text;
    } else if (name == "WithChildren") {
        m_Element->SetWithChildren(checked());
    } else if (name == "Additive") {
        m_Element->SetAdditive(checked());
    } else if (name == "Movable") {
        m_Element->SetMovable(checked());
    } else {
        // The easing rows: "<Pos|Size|Rot>Easing<Func|Mode|Param1>".
        const struct {
            const char* prefix;
            const char* track;
        } rows[] = {{"Pos", "Pos"}, {"Size", "Size"}, {"Rot", "Rotation"}};
        // The prefix and the track name differ for rotation: the widgets say "Rot", the track is
        // "Rotation". One widget is passed and the other two are null, so RefreshEasing changes
        // just that part of the easing.
        for (const auto& row : rows) {
            const std::string prefix = std::string(row.prefix) + "Easing";
            if (name == prefix + "Func") RefreshEasing(&widget, nullptr, nullptr, row.track, true);
            if (name == prefix + "Mode") RefreshEasing(nullptr, &widget, nullptr, row.track, true);
            if (name == prefix + "Param1") RefreshEasing(nullptr, nullptr, &widget, row.track, true);
        }
    }
}

// Fills the panel from the element and the timeline. Widgets that are missing are skipped by the
// two helpers.
void UIEditWidgetBrush::RefreshPanel() {
    if (!m_Element || !m_Panel) return;
    const auto set = [this](const char* name, const std::string& text) {
        if (ui::UIWidget* widget = PanelWidget(name)) widget->SetText(text);
    };
    const auto check = [this](const char* name, bool on) {
        if (auto* box = dynamic_cast<ui::UICheckBox*>(PanelWidget(name))) box->SetChecked(on);
    };
    set("SetWidget", m_Element->GetWidgetName().empty() ? "Set Widget" : m_Element->GetWidgetName());
    set("PosX", UIIntText(m_Element->GetPosition().x * UIScreenWidth()));
    set("PosY", UIIntText(m_Element->GetPosition().y * UIScreenHeight()));
    set("SizeX", UIIntText(m_Element->GetSize().x * UIScreenWidth()));
    set("SizeY", UIIntText(m_Element->GetSize().y * UIScreenHeight()));
    set("Rotation", UIIntText(m_Element->GetRotation()));
    set("NameInput", m_Element->GetName());
    check("WithChildren", m_Element->WithChildren());
    check("Additive", m_Element->IsAdditive());
    check("Movable", m_Element->IsMovable());
    std::string sound;
    // Shows the sound stored for the editing frame, or an empty field if there is none;
    // m_SoundText is not touched.
    if (!m_Element->GetTimeline().GetString("Sound", EditingFrame(), sound)) sound.clear();
    set("SoundInput", sound);
    // With apply off the easing fields are only read from the timeline, and nothing is written to
    // it.
    RefreshEasing(PanelWidget("PosEasingFunc"), PanelWidget("PosEasingMode"), PanelWidget("PosEasingParam1"), "Pos",
                  false);
    RefreshEasing(PanelWidget("SizeEasingFunc"), PanelWidget("SizeEasingMode"), PanelWidget("SizeEasingParam1"),
                  "Size", false);
    RefreshEasing(PanelWidget("RotEasingFunc"), PanelWidget("RotEasingMode"), PanelWidget("RotEasingParam1"),
                  "Rotation", false);
}

// Serves both for showing a track's easing and for changing it. With apply set, the widgets that
// are not null decide what changes, and the result is then written back to them in its stored
// form.
void UIEditWidgetBrush::RefreshEasing(ui::UIWidget* function, ui::UIWidget* mode, ui::UIWidget* parameter,
                                      const char* track, bool apply) {
    // The typed text is saved before any field is rewritten.
    const std::string typed = parameter ? parameter->GetText() : std::string();
    if (function) function->SetText("");
    if (mode) mode->SetText("");
    // A typed parameter stays visible when there turns out to be no easing to change; for plain
    // display the field is blanked.
    if (parameter && !apply) parameter->SetText("");
    if (!m_Element) return;
    CutsceneTimeline& timeline = m_Element->GetTimeline();
    const int32_t frame = EditingFrame();
    math::CurveShape easing;
    // Without an easing for this frame the cleared fields stay as they are, and no key is created.
    if (!timeline.GetKeyEasing(track, frame, easing)) return;
    if (apply) {
        auto code = static_cast<uint32_t>(easing.easing);
        // A press on the function button moves on to the next kind, a press on the mode button to
        // the next mode.
        if (function) code = math::EasingNextKind(code, 1);
        if (mode) code = math::EasingNextMode(code);
        easing.easing = static_cast<int32_t>(code);
        if (parameter) easing.p1 = static_cast<float>(std::atof(typed.c_str()));
        timeline.SetKeyEasing(track, frame, easing);
    }
    std::string kind;
    std::string modeName;
    // The mode is written in brackets next to the function's name, and the split there gives each
    // button its own text.
    util::SplitEnclosed(math::EasingToString(static_cast<uint32_t>(easing.easing), "[", "]"), kind, modeName, '[',
                        ']');
    if (function) function->SetText(kind);
    if (mode) mode->SetText(modeName);
    if (parameter) {
        char text[32];
        // Three decimals, so a parameter of 0.5 reads "0.500".
        std::snprintf(text, sizeof(text), "%.3f", static_cast<double>(easing.p1));
        parameter->SetText(text);
    }
}

void UIEditWidgetBrush::Render(const math::Vec2&, float) {
    if (!m_Element) return;
    const math::Vec2 mouse = ScreenToWorld();
    // Ctrl places the element at the pointer itself, whereas Shift adds the pointer's movement
    // since the last call: a move of 0.02 to the right widens the element by 0.02.
    if (editor::IsCtrlDown()) m_Element->SetPosition(mouse);
    if (editor::IsShiftDown()) m_Element->SetSize(m_Element->GetSize() + (mouse - m_MouseWorld));
    const UICutscene& cutscene = m_Editor.GetCutscene();
    m_Element->RenderDebug(cutscene.GetRenderPosition(), cutscene.GetRenderScale());
    // Stored on every call, also without Shift, so that pressing Shift starts from the current
    // place and the size does not jump.
    m_MouseWorld = mouse;
}

// The step turns the element: each unit of delta adds 1 to its rotation. The panel is refreshed to
// show the new angle.
void UIEditWidgetBrush::StepLayer(int delta) {
    if (!m_Element) return;
    m_Element->SetRotation(m_Element->GetRotation() + static_cast<float>(delta));
    RefreshPanel();
}

// The sound and the easing rows depend on the frame, so they have to be read again.
void UIEditWidgetBrush::OnFrameChanged(int32_t) { RefreshPanel(); }

bool UIEditWidgetBrush::OnKeyDown(int32_t key) {
    // Letters typed into a text entry must not set keys, so the brush leaves them alone.
    if (!m_Element || ui::UIManager::GetInstance().IsEditingText()) return false;
    CutsceneTimeline& timeline = m_Element->GetTimeline();
    const int32_t frame = EditingFrame();
    switch (key) {
        case kKeyPos:
            // Records the state the element has now, whether it came from the panel or from
            // dragging. Size and rotation work the same way.
            timeline.SetVec2Key("Pos", frame, m_Element->GetPosition());
            return true;
        case kKeySize:
            timeline.SetVec2Key("Size", frame, m_Element->GetSize());
            return true;
        case kKeyRotation:
            timeline.SetFloatKey("Rotation", frame, m_Element->GetRotation());
            return true;
        case kKeySound:
            // Stores the text last received from the sound entry, which can differ from the sound
            // that RefreshPanel put there.
            timeline.SetStringKey("Sound", frame, m_SoundText);
            return true;
        case kKeyT:
            OpenWidgetPicker();
            return true;
        default:
            return false;
    }
}

// Offers the widgets below the holder's panel, nested ones included. The names stay in the order
// of the widget tree. Without a holder or panel no picker is opened.
void UIEditWidgetBrush::OpenWidgetPicker() {
    UICutsceneHolder* holder = m_Editor.GetCutscene().GetHolder();
    ui::UIWidget* panel = holder ? holder->GetPanel() : nullptr;
    if (!panel) return;
    editor::TextSelect* picker = OpenUIPicker(m_Editor, this, "Widgets");
    if (!picker) return;
    std::vector<ui::UIWidget*> widgets;
    panel->GetChildren(widgets, true);
    std::vector<std::string> names;
    for (const ui::UIWidget* widget : widgets) names.push_back(widget->GetName());
    picker->SetEntries(names, false);
}

// Binds the element to another widget and carries its animation over, so that the keys fit the new
// widget's place and size.
void UIEditWidgetBrush::OnPickerSelect(const std::string& entry) {
    if (!m_Element) return;
    // The old values must be read before SetWidget, which binds the new widget.
    const math::Vec2 oldSize = m_Element->GetBaseSize();
    const math::Vec2 oldPosition = m_Element->GetBasePosition();
    m_Element->SetWidget(entry);
    // Both old extents are divisors below, so keys are adapted only when they are above 0 and the
    // new widget was found.
    if (oldSize.x > 0.0f && oldSize.y > 0.0f && m_Element->GetWidget()) {
        const math::Vec2 newSize = m_Element->GetSize();
        const math::Vec2 newPosition = m_Element->GetWidget()->GetPos();
        // This is how far a box's centre moves when its corner and size change. If the width grows
        // from 0.2 to 0.4 and x goes from 0.1 to 0.3, the shift is 0.1 + 0.2 = 0.3, and a key at
        // 0.5 moves to 0.8.
        const math::Vec2 move = (newSize - oldSize) / 2.0f + (newPosition - oldPosition);
        CutsceneTimeline& timeline = m_Element->GetTimeline();
        ForEachUIVec2Key(timeline, "Pos", [&](const math::Vec2& value) { return value + move; });
        ForEachUIVec2Key(timeline, "Size", [&](const math::Vec2& value) {
            // Sizes scale by the ratio of new to old on each axis: with widths 0.2 and 0.4, a key
            // of 0.3 becomes 0.6.
            return math::Vec2(value.x * newSize.x / oldSize.x, value.y * newSize.y / oldSize.y);
        });
    }
    RefreshPanel();
}

// ---- UIColorBrush ----

UIColorBrush::UIColorBrush(UICutsceneEditor& editor) : m_Editor(editor), m_Element(editor.GetSelectedElement()) {
    // The base is built without an editor here, so the owner is set by hand.
    m_Owner = &editor;
    SetHelpText(kHelp);
}

// Only remembers the colour. The element changes in OnColorPicked, but a key set in between
// already stores this one.
void UIColorBrush::OnColorChanged(float red, float green, float blue, float alpha) {
    m_Colour = {red, green, blue, alpha};
}

void UIColorBrush::OnColorPicked(float red, float green, float blue, float alpha) {
    m_Colour = {red, green, blue, alpha};
    if (m_Element) m_Element->SetColour(ColorFromFloats(red, green, blue, alpha));
}

bool UIColorBrush::OnKeyDown(int32_t key) {
    if (!m_Element || key != kKeyColor) return false;
    // Stores the remembered components as they are, not the packed colour that the element
    // received.
    m_Element->GetTimeline().SetVec4Key("Color", m_Editor.GetEditingFrame(), m_Colour);
    return true;
}

// ---- UICutsceneCloneAnim ----

UICutsceneCloneAnim::UICutsceneCloneAnim(UICutsceneEditor& editor) : UICutsceneBrush(editor, nullptr) {
    SetHelpText(kHelp);
    if (!m_Element) {
        SetFinished(true);
        return;
    }
    BuildPanel();
    ShowBrushPanel();
}

// The boxes and the offset entry have no effect when changed; CloneAnimFn reads them all when the
// button is pressed. That is why they share a handler that does nothing.
void UICutsceneCloneAnim::BuildPanel() {
    m_Panel = std::make_unique<UIBrushPanel>();
    UIBrushPanel& panel = *m_Panel;
    if (!panel.CreatePanel(kPanelName, {0.0f, 0.0f}, nullptr)) return;
    const math::Vec2 one = panel.Span(1, 1);
    const math::Vec2 two = panel.Span(2, 1);
    const auto at = [&](int column, int row) { return panel.GetGridPosition(column, row); };
    const auto label = [&](int row, const char* name, const char* text) { panel.AddLabel(name, text, at(0, row), two); };

    label(0, "FromElementTxt", "SELECT AN ELEMENT!");
    panel.AddButton("FromElement", "FromElement", at(2, 0), two, this, &OnFromElement);
    label(1, "OffsetFramesTxt", "Offset frames");
    panel.AddTextEntry("OffsetFrames", at(2, 1), one, this, &OnNothing);
    const struct {
        int row;
        const char* label;
        const char* text;
        const char* box;
        // The starting state of the box. It agrees with the fallback that CloneAnimFn passes to
        // Checked for the same name, and the two should stay equal.
        bool on;
    } boxes[] = {{2, "AdjustPosTxt", "Relative Position", "RelativePos", false},
                 {3, "AdjustSizeTxt", "Relative size", "RelativeSize", false},
                 {5, "ClonePosTxt", "Clone Position", "ClonePos", true},
                 {6, "CloneSizeTxt", "Clone Size", "CloneSize", true},
                 {7, "CloneRotationTxt", "Clone Rotation", "CloneRotation", true},
                 {8, "CloneColorTxt", "Clone Color", "CloneColor", true}};
    for (const auto& box : boxes) {
        label(box.row, box.label, box.text);
        panel.AddCheckBox(box.box, at(2, box.row), this, &OnNothing, box.on);
    }
    panel.AddButton("CloneAnim", "CloneAnim", at(0, 9), panel.Span(4, 2), this, &OnCloneAnim);
}

bool UICutsceneCloneAnim::OnNothing(void*, int32_t, ui::UIWidget*) { return true; }

bool UICutsceneCloneAnim::OnFromElement(void* self, int32_t, ui::UIWidget*) {
    static_cast<UICutsceneCloneAnim*>(self)->OpenSourcePicker();
    return true;
}

bool UICutsceneCloneAnim::OnCloneAnim(void* self, int32_t, ui::UIWidget*) {
    static_cast<UICutsceneCloneAnim*>(self)->CloneAnimFn();
    return true;
}

void UICutsceneCloneAnim::OpenSourcePicker() {
    const UICutscene& cutscene = m_Editor.GetCutscene();
    // With a single element there is nothing else to copy from, so no picker is opened.
    if (!m_Element || cutscene.GetElements().size() <= 1) return;
    editor::TextSelect* picker = OpenUIPicker(m_Editor, this, "Widgets");
    if (!picker) return;
    std::vector<std::string> names;
    for (const auto& element : cutscene.GetElements())
        if (element.get() != m_Element) names.push_back(element->GetName());
    picker->SetEntries(names, false);
}

// Only the name is kept. The element is looked up when the cloning starts, so one that has since
// been renamed or removed is noticed there.
void UICutsceneCloneAnim::OnPickerSelect(const std::string& entry) {
    if (!m_Panel) return;
    m_SourceName = entry;
    if (ui::UIWidget* button = PanelWidget("FromElement")) button->SetText(entry);
}

bool UICutsceneCloneAnim::Checked(const char* name, bool fallback) const {
    auto* box = dynamic_cast<ui::UICheckBox*>(PanelWidget(name));
    return box ? box->IsChecked() : fallback;
}

// Copies the chosen tracks from the source, adapts the copies to this element's widget, then
// shifts them in time. The brush finishes after a completed run.
void UICutsceneCloneAnim::CloneAnimFn() {
    if (!m_Element || !m_Panel || !m_Panel->GetPanelWidget()) return;
    UICutsceneElement* source = m_Editor.GetCutscene().FindElement(m_SourceName);
    // The brush stays open after the prompt, so the user can pick a source and try again.
    if (!source) {
        gameflow::UIPopupManager::Instance().StartPromptNarrow(
            "SOURCE NEEDED", "You need a valid element to copy FROM", "OK_TXT", nullptr, nullptr);
        LOG_ERROR << "You need to clone FROM something";
        return;
    }
    const bool relativePos = Checked("RelativePos", false);
    const bool relativeSize = Checked("RelativeSize", false);
    const bool clonePos = Checked("ClonePos", true);
    const bool cloneSize = Checked("CloneSize", true);
    const bool cloneRotation = Checked("CloneRotation", true);
    const bool cloneColor = Checked("CloneColor", true);
    const ui::UIWidget* offsetEntry = PanelWidget("OffsetFrames");
    // An empty entry gives 0, which means no shift.
    const int32_t offset = offsetEntry ? std::atoi(offsetEntry->GetText().c_str()) : 0;

    CutsceneTimeline& target = m_Element->GetTimeline();
    CutsceneTimeline& from = source->GetTimeline();
    // The relative options compare the two widgets, so they apply only when both elements have
    // one; otherwise the plain copy stands.
    const bool bothBound = m_Element->GetWidget() && source->GetWidget();
    if (clonePos) {
        target.CloneTimeline("Pos", from.FindTrack("Pos"));
        if (relativePos && bothBound) {
            // The distance between the widgets' centres. With x at 0.6 and width 0.2 here, and 0.1
            // and 0.4 for the source, the shift is 0.5 - 0.1 = 0.4.
            const math::Vec2 move = (m_Element->GetWidget()->GetPos() - source->GetWidget()->GetPos()) +
                                    (m_Element->WidgetSize() - source->WidgetSize()) / 2.0f;
            // Runs on the copy in the target, so the source keeps its own keys.
            ForEachUIVec2Key(target, "Pos", [&](const math::Vec2& value) { return value + move; });
        }
    }
    if (cloneSize) {
        target.CloneTimeline("Size", from.FindTrack("Size"));
        if (relativeSize && bothBound) {
            // A source without extent on an axis leaves that axis as copied.
            const math::Vec2 to = m_Element->WidgetSize();
            const math::Vec2 of = source->WidgetSize();
            // A source 0.2 wide and a target 0.1 wide turn a key of 0.3 into 0.15.
            ForEachUIVec2Key(target, "Size", [&](const math::Vec2& value) {
                return math::Vec2(of.x > 0.0f ? value.x * to.x / of.x : value.x,
                                  of.y > 0.0f ? value.y * to.y / of.y : value.y);
            });
        }
    }
    if (cloneRotation) target.CloneTimeline("Rotation", from.FindTrack("Rotation"));
    if (cloneColor) target.CloneTimeline("Color", from.FindTrack("Color"));
    // Comes after the copying, so that the copied keys are moved too.
    if (offset != 0) {
        for (size_t i = 0; i < target.GetTrackCount(); ++i) target.GetTrackAt(i)->ShiftKeys(offset);
    }
    SetFinished(true);
}

// ---- UISetUIBrush ----

UISetUIBrush::UISetUIBrush(UICutsceneEditor& editor) : UICutsceneBrush(editor, nullptr) {
    // This brush has no panel of its own; it opens the picker at once and waits for the answer.
    editor::TextSelect* picker = OpenUIPicker(editor, this, "UIs");
    if (!picker) return;
    std::vector<std::string> names;
    for (const ui::UIWidget* panel : ui::UIManager::GetInstance().GetPanels())
        if (panel) names.push_back(panel->GetName());
    picker->SetEntries(names, false);
}

void UISetUIBrush::OnPickerSelect(const std::string& entry) {
    // An empty entry leaves the cutscene's UI as it is, but the brush finishes all the same.
    if (!entry.empty()) m_Editor.GetCutscene().SetUIFile(entry);
    SetFinished(true);
}

}  // namespace cutscene
