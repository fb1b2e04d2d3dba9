/*
 * Runs a live particle system while its groups are edited. The editor owns the scene, the system
 * and an emitter that points at the system, and publishes itself through Active, where the brushes
 * find it, its system and its current group. Each tick runs the base editor, then the system, then
 * the emitter; Render draws the system with the group boxes and marks after it. The current group
 * and the emitter's system are plain pointers that depend on m_System, so LoadSystem and
 * ReleaseSystem drop them before the system goes.
 */
#include "engine/editor/part2d/part_editor.h"

#include <cstdio>
#include <utility>

#include "engine/anim/part2d/part2d_forces.h"
#include "engine/anim/part2d/part2d_group.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/editor/editor_snapshots.h"
#include "engine/editor/part2d/color_ramp_brush.h"
#include "engine/editor/part2d/group_brush.h"
#include "engine/editor/part2d/node_brushes.h"
#include "engine/editor/part2d/part_scene.h"
#include "engine/editor/part2d/sprite_select_brush.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/manager/ui_manager.h"

namespace part2d {

namespace {

PartEditor*& ActiveEditorSlot() {
    static PartEditor* editor = nullptr;
    return editor;
}

const math::Vec2 kSystemCentre{0.5f, 0.5f};
// The system centre's cross reaches this many pixels either way.
constexpr float kCrossHalfWidthPixels = 4.0f;
constexpr float kCrossHalfHeightPixels = 5.0f;

template <typename Brush>
editor::EditorMain::BrushCreator MakeBrush() {
    return [](editor::EditorMain& owner) -> std::unique_ptr<editor::EditorBrush> { return std::make_unique<Brush>(&owner); };
}

}  // namespace

PartEditor* PartEditor::Active() { return ActiveEditorSlot(); }

PartEditor::PartEditor(std::unique_ptr<Part2D> system) : PartEditor(std::make_unique<PartScene>(), std::move(system)) {}

// The base gets the raw scene pointer before the members take over scene and system, since a base
// is initialised first; moving the unique_ptr leaves the object at the same address.
PartEditor::PartEditor(std::unique_ptr<PartScene> scene, std::unique_ptr<Part2D> system)
    : EditorMain(scene.get()), m_Scene(std::move(scene)), m_System(std::move(system)) {
    SetHelpText(kHelp);
    RegisterBrushes();
    ActiveEditorSlot() = this;
    // An editor made without a system starts on an empty one, which must exist before StartSystem
    // points the emitter at it.
    if (!m_System) m_System = std::make_unique<Part2D>();
    StartSystem();
    editor::EditorSnapshots::Instance().SetName(kFileExtension);
    SetDialogExtension(kFileExtension);
    SetAutosaveAfterBrush(true);
    // Comes last, once the process-wide snapshot name is this editor's, so that the starting state
    // has a snapshot that undo can return to.
    Autosave();
}

PartEditor::~PartEditor() {
    // The brushes reach the editor through the live pointer: they go first.
    SetBrush(nullptr);
    // The emitter points at the system, so it goes while the system still exists.
    m_Emitter.reset();
    ui::UIManager::GetInstance().SetEnabled(true);
    // A later editor may have taken the slot; its pointer must stay.
    if (ActiveEditorSlot() == this) ActiveEditorSlot() = nullptr;
}

void PartEditor::RegisterBrushes() {
    RegisterBrush("Groups", kKeyGroups, MakeBrush<GroupBrush>());
    RegisterBrush("SetTexture", kKeySetTexture, MakeBrush<SpriteSelectBrush>());
    RegisterBrush("InitialForce", kKeyInitialForce, MakeBrush<InitialForceBrush>());
    RegisterBrush("ParticleSize", kKeyParticleSize, MakeBrush<ParticleSizeBrush>());
    RegisterBrush("Gravity", kKeyGravity, MakeBrush<GravityBrush>());
    RegisterBrush("Lifespan", kKeyLifespan, MakeBrush<LifespanBrush>());
    RegisterBrush("StretchPart", kKeyStretchPart, MakeBrush<StretchPartBrush>());
    RegisterBrush("ColorRamp", kKeyColorRamp,
                  [](editor::EditorMain&) -> std::unique_ptr<editor::EditorBrush> { return std::make_unique<ColorRampBrush>(); });
}

void PartEditor::StartSystem() {
    // Needs a system in m_System: its origin is set here, and the new emitter points at it without
    // owning it.
    m_Emitter = std::make_unique<Part2DEmitter>();
    m_Emitter->m_type = Part2DEmitter::kTypeContinuous;
    m_Emitter->m_interval = Part2DEmitter::kContinuousInterval;
    m_Emitter->m_system = m_System.get();
    m_System->SetOrigin(kSystemCentre);
}

std::unique_ptr<Part2D> PartEditor::ReleaseSystem() {
    // After this the editor lives on without a system: Tick, Render and the group look-ups check
    // for null. An emitter still here loses its pointer, as the new owner may delete the system at
    // any time.
    m_CurrentGroup = nullptr;
    if (m_Emitter) m_Emitter->m_system = nullptr;
    return std::move(m_System);
}

// Without the emitter Tick no longer updates the system either, as it asks for both.
std::unique_ptr<Part2DEmitter> PartEditor::ReleaseEmitter() { return std::move(m_Emitter); }

// ---- Frame ----

void PartEditor::Tick(float dt) {
    EditorMain::Tick(dt);
    if (m_System && m_Emitter) {
        m_System->Update(dt);
        m_Emitter->Tick(dt);
        if (m_ForceGroupsCentred) {
            // Written every frame while the switch is on: the old offsets are lost, and switching
            // it off does not bring them back.
            for (int32_t i = 0; i < m_System->GetGroupCount(); ++i) m_System->GetGroup(i)->m_offset = math::Vec2(0.0f, 0.0f);
        }
    }
    if (m_CurrentGroup && IsHelpShown()) {
        fonts::FontManager::Instance().Printf(math::Vec2(0.5f, 0.5f), "%s", GetStatusText().c_str());
    }
}

std::string PartEditor::GetStatusText() const {
    const Part2DGroup* g = m_CurrentGroup;
    if (!g) return "";
    char text[1024];
    // m_genRate is the time between two particles: 0.25 shows as 4 parts a second, and 0 shows as
    // 0 instead of dividing by it. A text longer than the buffer is cut.
    std::snprintf(text, sizeof(text),
                  "Force offset\t\t\t: %sMax PartC              : %i\nParts / second\t        : %i\nParticle lifespan      : "
                  "(%1.2f to %1.2f)\nSprite\t                : %s\nInitial Size           : (%.2f, %.2f) to (%.2f, %.2f) "
                  "\nFinal Size             : (%.2f, %.2f) to (%.2f, %.2f) \nStretch Speed\t\t\t: (%.2f), %s, %s",
                  m_ForceGroupsCentred ? "Forcing groups centered" : "", g->GetCapacity(),
                  g->m_genRate != 0.0f ? static_cast<int32_t>(1.0f / g->m_genRate) : 0, g->m_lifespan.x, g->m_lifespan.y,
                  g->GetImageName().c_str(), g->m_sizeFromMin.x, g->m_sizeFromMin.y, g->m_sizeFromMax.x,
                  g->m_sizeFromMax.y, g->m_sizeToMin.x, g->m_sizeToMin.y, g->m_sizeToMax.x, g->m_sizeToMax.y,
                  g->m_stretchSpeed, g->m_lockRect ? "Force Rectangular" : "", g->m_lockSize ? "Lock Size" : "");
    return text;
}

// Goes by the base class's view, not by the arguments of a Render call.
math::Vec2 PartEditor::ToScreen(const math::Vec2& point) const { return (point - GetViewOrigin()) * GetViewScale(); }

void PartEditor::Render(const math::Vec2& viewOrigin, float viewScale) {
    EditorMain::Render(viewOrigin, viewScale);
    if (!m_System) return;
    m_System->Render(viewOrigin, viewScale);
    RenderGroups(viewOrigin, viewScale);

    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    dd::Manager& dd = dd::Manager::Instance();
    if (m_CurrentGroup) {
        dd.AddCircle2D(ToScreen(GetGroupCentre(*m_CurrentGroup)),
                       kCurrentGroupRadiusPixels * screen.invWidth * viewScale, kRed);
    }
    // The cross stays in screen units, whatever the view.
    const math::Vec2 centre = m_System->GetOrigin();
    const math::Vec2 across(kCrossHalfWidthPixels * screen.invWidth, 0.0f);
    const math::Vec2 down(0.0f, kCrossHalfHeightPixels * screen.invHeight);
    dd.AddLine2D(centre - across, centre + across, kRed);
    dd.AddLine2D(centre - down, centre + down, kRed);
    fonts::FontManager::Instance().PrintfCentered(centre, "System center");
}

void PartEditor::RenderGroups(const math::Vec2& viewOrigin, float viewScale) const {
    dd::Manager& dd = dd::Manager::Instance();
    for (int32_t i = 0; i < m_System->GetGroupCount(); ++i) {
        const Part2DGroup& group = *m_System->GetGroup(i);
        const math::Vec2 centre = GetGroupCentre(group);
        for (const auto& force : group.GetForces()) force->DebugDraw(ToScreen(centre));
        dd.AddBox2D(ToScreen(centre - group.m_fuzzyBirth), ToScreen(centre + group.m_fuzzyBirth), kRed);
    }
    (void)viewOrigin, (void)viewScale;
}

// ---- Keys ----

void PartEditor::OnKeyDown(int32_t key) {
    EditorMain::OnKeyDown(key);
    // Letters typed into a text field must not switch settings; the base has already had the key
    // by then.
    if (ui::UIManager::GetInstance().IsEditingText()) return;
    switch (key) {
        case kKeyTab:
            if (m_Emitter) m_Emitter->CycleType();
            break;
        case kKeyA:
            if (m_CurrentGroup) m_CurrentGroup->m_additive = !m_CurrentGroup->m_additive;
            break;
        case kKeyF:
            if (editor::IsShiftDown()) {
                if (m_System) m_System->SetMirrored(!m_System->IsMirrored());
            } else {
                m_ForceGroupsCentred = !m_ForceGroupsCentred;
            }
            break;
        case kKeyR:
            if (m_CurrentGroup) m_CurrentGroup->m_lockRect = !m_CurrentGroup->m_lockRect;
            break;
        case kKeyS:
            if (m_CurrentGroup) m_CurrentGroup->m_lockSize = !m_CurrentGroup->m_lockSize;
            break;
        default:
            break;
    }
}

// ---- Groups ----

math::Vec2 PartEditor::GetGroupCentre(const Part2DGroup& group) const {
    return m_System ? m_System->GetOrigin() + group.m_offset : math::Vec2(0.0f, 0.0f);
}

bool PartEditor::GetGroupHandles(int32_t index, math::Vec2& min, math::Vec2& max) const {
    if (!m_System) return false;
    const Part2DGroup* group = m_System->GetGroup(index);
    if (!group) return false;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // The margin in pixels keeps a group whose birth box is (0, 0) large enough to click.
    const math::Vec2 half = group->m_fuzzyBirth + math::Vec2(kHandlePixels * screen.invWidth, kHandlePixels * screen.invHeight);
    const math::Vec2 centre = GetGroupCentre(*group);
    min = centre - half;
    max = centre + half;
    return true;
}

Part2DGroup* PartEditor::FindGroupAt(const math::Vec2& point) const {
    if (!m_System) return nullptr;
    for (int32_t i = 0; i < m_System->GetGroupCount(); ++i) {
        math::Vec2 min, max;
        if (!GetGroupHandles(i, min, max)) continue;
        // Edges count as inside, and where boxes overlap the lowest index wins.
        if (point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y) return m_System->GetGroup(i);
    }
    return nullptr;
}

// ---- Files ----

bool PartEditor::LoadSystem(const std::string& path) {
    // Loaded aside, so a file that fails or holds no group leaves the system being edited as it
    // was.
    auto loaded = std::make_unique<Part2D>();
    if (!loaded->Load(path) || loaded->GetGroupCount() == 0) return false;
    // The group pointer and the emitter refer to the old system, which the assignment to m_System
    // deletes, so both go first.
    m_CurrentGroup = nullptr;
    m_Emitter.reset();
    m_System = std::move(loaded);
    StartSystem();
    return true;
}

bool PartEditor::SaveSystem(const std::string& path) {
    // Nothing to save counts as success: no file is written, and one already there stays as it is.
    if (!m_System || m_System->GetGroupCount() == 0) return true;
    return m_System->SaveToFile(path);
}

}  // namespace part2d
