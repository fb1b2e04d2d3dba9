/*
 * Ties together a particle system's groups, a key-frame strip with one row per group, and the
 * active brush. A frame change in the strip comes back through OnStripFrame, which sets the
 * system's time and then tells the brush. The current group is the shared state: presses, new
 * groups and deletion change it, and Tick copies it into the strip's selection. Input reaches the
 * framework first; while a brush is active the strip gets no mouse input from here.
 */
#include "engine/editor/particle_cutscene_editor.h"

#include <cstdio>

#include "engine/core/files/file_list.h"
#include "engine/core/names/name_hash.h"
#include "engine/core/res/res_man.h"
#include "engine/cutscene/particles/particle_cutscene_group.h"
#include "engine/editor/particle_cutscene_brushes.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"

namespace cutscene {

namespace {

// Built on first use and kept for the run, so OnKeyDown can hold its address without a lifetime
// concern.
const names::HashedName& TrackColorStart() {
    static const names::HashedName name("ColorStart");
    return name;
}
const names::HashedName& TrackColorMid() {
    static const names::HashedName name("ColorMid");
    return name;
}
const names::HashedName& TrackColorEnd() {
    static const names::HashedName name("ColorEnd");
    return name;
}

// Counts the new groups of the whole run, whichever editor made them.
int32_t NextGroupNumber() {
    // Incremented before it is returned, so the first group is GROUP_1; deleting a group does not
    // free its number.
    static int32_t count = 0;
    return ++count;
}

}  // namespace

// ---- ParticleEditor ----

void ParticleEditor::Install() { ParticleSystem::SetEditorCreator(&ParticleEditor::Create); }

std::unique_ptr<ParticleEntryEditor> ParticleEditor::Create(ParticleSystem& system) {
    return std::make_unique<ParticleEditorLink>(system);
}

const std::string& ParticleEditor::GetDefaultTexture() {
    // The search result is kept even when it is empty, so a texture added later is not found until
    // the next run.
    static const std::string texture = [] {
        util::FileList files;
        files.Scan(kTexturePattern);
        for (int i = 0; i < files.GetCount(); ++i) {
            // A directory whose name matches the pattern is passed over.
            if (!files.HasAttribute(i, util::FILE_ATTR_DIRECTORY)) return files.GetEntry(i)->path;
        }
        return std::string();
    }();
    return texture;
}

ParticleEditor::ParticleEditor(editor::EditorMain* host, ParticleSystem& system)
    : EditorPlugin(host, &system), m_System(system) {
    SetRepeatPress(false);
    SetHelpText(kHelp);
    m_HelpCopy = kHelp;
    // The factory copies make, because add's parameter is gone by the time a brush is built. It
    // also keeps this, so it must not be called after the editor is destroyed.
    const auto add = [this](const char* name, int32_t key, auto make) {
        RegisterBrush(name, key, [this, make](editor::EditorMain&) -> std::unique_ptr<editor::EditorBrush> {
            return make(*this);
        });
    };
    add("SourceEmitter", kKeySource, [](ParticleEditor& e) { return std::make_unique<ParticleSourceBrush>(e); });
    add("VelocityLife", kKeyVelocity, [](ParticleEditor& e) { return std::make_unique<ParticleVelocityLife>(e); });
    add("ParticleGravityBrush", kKeyGravity,
        [](ParticleEditor& e) { return std::make_unique<ParticleGravityBrush>(e); });
    add("ParticleAutoBrush", kKeyAuto, [](ParticleEditor& e) { return std::make_unique<ParticleAutoBrush>(e); });
    add("ParticleColorBrush", kKeyColor, [](ParticleEditor& e) { return std::make_unique<ParticleColorBrush>(e); });
    add("CutsceneSettings", kKeyFilter, [](ParticleEditor& e) { return std::make_unique<ParticleVisSettingBrush>(e); });
    m_Strip.SetFrameCallback(&ParticleEditor::OnStripFrame, this);
    AttachGroups();
}

ParticleEditor::~ParticleEditor() {
    // The brushes and the picker look at the editor while they go.
    DropPickerAndBrush();
    if (ui::UIWidget* panel = m_Strip.GetPanel()) panel->SetVisible(false);
}

void ParticleEditor::AddRow(ParticleCutsceneGroup& group) { m_Strip.AddRow(group.GetName(), &group.GetTimeline(), 0); }

// Rows are taken out first, so a repeated call does not list a group twice.
void ParticleEditor::AttachGroups() {
    while (m_Strip.GetRowCount() > 0) m_Strip.RemoveRow(m_Strip.GetRow(0)->timeline);
    for (int32_t i = 0; i < m_System.GetGroupCount(); ++i) AddRow(*m_System.GetGroup(i));
    m_CurrentGroup = m_System.GetGroup(0);
}

// Rows point at timelines inside the groups, and a brush keeps the group it was made with, so both
// go before the groups can be replaced. AttachGroups fills the strip again.
void ParticleEditor::ResetSelection() {
    while (m_Strip.GetRowCount() > 0) m_Strip.RemoveRow(m_Strip.GetRow(0)->timeline);
    m_CurrentGroup = nullptr;
    SetBrush(nullptr);
}

ParticleCutsceneGroup* ParticleEditor::NewGroup() {
    ParticleCutsceneGroup* group = m_System.AddGroup(std::make_unique<ParticleCutsceneGroup>(&m_System));
    m_CurrentGroup = group;
    group->SetCapacity(kNewGroupCapacity);
    if (!GetDefaultTexture().empty()) group->SetTexture(GetDefaultTexture());
    char name[32];
    // The longest name, "GROUP_2147483647", needs 17 bytes with its terminator, so 32 are enough.
    std::snprintf(name, sizeof(name), kGroupNameFormat, static_cast<int>(NextGroupNumber()));
    // The name has to be set before the row is added, since AddRow passes it to the strip and the
    // selection looks it up.
    group->SetName(name);
    AddRow(*group);
    m_Strip.SelectRowByName(group->GetName());
    return group;
}

// The row goes first because it is found by the timeline inside the group, which must still exist
// then. No other group becomes current afterwards.
void ParticleEditor::DeleteCurrentGroup() {
    if (!m_CurrentGroup) return;
    m_Strip.RemoveRow(&m_CurrentGroup->GetTimeline());
    m_Strip.ClearSelections();
    m_System.DeleteGroup(m_CurrentGroup);
    m_CurrentGroup = nullptr;
}

void ParticleEditor::AskDelete() { AskYesNo(kDeleteQuestion, &ParticleEditor::OnDeleteYes); }

void ParticleEditor::OnDeleteYes(editor::EditorPlugin& plugin) {
    static_cast<ParticleEditor&>(plugin).DeleteCurrentGroup();
}

void ParticleEditor::OnStripFrame(int32_t frame, void* self) {
    auto& editor = *static_cast<ParticleEditor*>(self);
    // With a frame time of 1/30, frame 45 sets the time to 1.5. The time moves before the brush is
    // told, so a brush that refreshes from the group does so at the new frame.
    editor.m_System.SetTime(static_cast<float>(frame) * editor.m_System.GetFrameTime());
    if (editor.m_Brush) editor.m_Brush->OnFrameChanged(frame);
}

// The selection is written again on each tick, after the strip's update, so the current group wins
// over a row selected there.
void ParticleEditor::Tick(float dt) {
    EditorPlugin::Tick(dt);
    m_Strip.Update(dt);
    // An empty name is no group's: no row is selected.
    m_Strip.SelectRowByName(m_CurrentGroup ? m_CurrentGroup->GetName() : std::string());
}

void ParticleEditor::Render(const math::Vec2& viewOrigin, float viewScale) {
    EditorPlugin::Render(viewOrigin, viewScale);
    m_Strip.Render();
    if (m_CurrentGroup) m_CurrentGroup->RenderDebug(viewOrigin, viewScale, 1u);
}

// m_Brush is read after the framework's call, so a brush it starts or ends already counts for this
// key. During text editing neither M and N nor the strip see the key.
void ParticleEditor::OnKeyDown(int32_t key) {
    EditorPlugin::OnKeyDown(key);
    if (ui::UIManager::GetInstance().IsEditingText()) return;
    if (!m_Brush) {
        if (key == kKeyM) {
            // The counts are discarded; the call is made for its log output.
            uint32_t count = 0, total = 0, compressed = 0, fullColour = 0, palettized = 0;
            res::ResMan::Instance().GetTexMemory(count, total, compressed, fullColour, palettized, true);
        } else if (key == kKeyN) {
            NewGroup();
        }
    }
    // Set right before each key is passed on, so nothing has to unlock the strip when a brush
    // ends.
    m_Strip.SetKeysLocked(m_Brush != nullptr);
    m_Strip.OnKeyDown(key);
}

// The result is the framework's alone; the strip's handling does not affect it.
bool ParticleEditor::OnMouseHeld(int32_t button, const math::Vec2& position) {
    const bool used = EditorPlugin::OnMouseHeld(button, position);
    if (!m_Brush) m_Strip.OnMouseHeld(button, position);
    return used;
}

void ParticleEditor::OnMouseDown(int32_t button, const math::Vec2& position) {
    EditorPlugin::OnMouseDown(button, position);
    if (m_Brush) return;
    ui::UIWidget* panel = m_Strip.GetPanel();
    // A press on the visible panel stops here, so it cannot pick a group behind it.
    if (panel && panel->IsVisible() && panel->HitTest(position)) {
        m_Strip.OnMouseDown(button, position);
        return;
    }
    // Converts screen to world: origin (100, 50), scale 2 and pointer (40, 20) give (120, 60). A
    // zero scale counts as 1 to avoid dividing by zero.
    const float scale = GetViewScale() != 0.0f ? GetViewScale() : 1.0f;
    ParticleCutsceneGroup* group = m_System.FindGroupAt(GetViewOrigin() + position / scale);
    if (!group) return;
    // Must precede the question, because a yes deletes the current group. A press that hits no
    // group leaves the current one unchanged.
    m_CurrentGroup = group;
    if (button == kRightButton) AskDelete();
}

bool ParticleEditor::OnMouseUp(int32_t button, const math::Vec2& position) {
    const bool used = EditorPlugin::OnMouseUp(button, position);
    if (!m_Brush) m_Strip.OnMouseUp(button, position);
    return used;
}

void ParticleEditor::RestartRepeatTimer() {
    EditorPlugin::RestartRepeatTimer();
    if (ui::UIWidget* panel = m_Strip.GetPanel()) panel->SetVisible(true);
}

void ParticleEditor::OnClose() {
    if (ui::UIWidget* panel = m_Strip.GetPanel()) panel->SetVisible(false);
}

// ---- ParticleEditorLink ----



// ---- ParticleColorBrush ----

ParticleColorBrush::ParticleColorBrush(ParticleEditor& editor) : m_Editor(editor), m_Group(editor.GetCurrentGroup()) {
    m_Owner = &editor;
    SetHelpText(kHelp);
}

// Keeps the float colour that OnColorPicked and OnColorChanged deliver, which the keys use,
// together with its packed form.
void ParticleColorBrush::Store(float red, float green, float blue, float alpha) {
    m_Picked = {red, green, blue, alpha};
    m_PickedArgb = GetArgb();
}

void ParticleColorBrush::OnColorChanged(float red, float green, float blue, float alpha) {
    Store(red, green, blue, alpha);
}

void ParticleColorBrush::OnColorPicked(float red, float green, float blue, float alpha) {
    Store(red, green, blue, alpha);
}

bool ParticleColorBrush::OnKeyDown(int32_t key) {
    // Without a group each key is reported as unhandled, as are keys typed into a text field.
    if (!m_Group || ui::UIManager::GetInstance().IsEditingText()) return false;
    const names::HashedName* track = nullptr;
    switch (key) {
        case kKeyStart:
            track = &TrackColorStart();
            break;
        case kKeyMid:
            track = &TrackColorMid();
            break;
        case kKeyEnd:
            track = &TrackColorEnd();
            break;
        default:
            return false;
    }
    // The frame is read at the key press: with the strip at frame 12, key 2 writes "ColorMid" at
    // 12.
    m_Group->GetTimeline().SetVec4Key(*track, m_Editor.GetCurrentFrame(), m_Picked);
    m_Group->UpdateColors();
    return true;
}

}  // namespace cutscene
