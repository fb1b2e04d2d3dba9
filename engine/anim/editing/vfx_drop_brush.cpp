/*
 * Lets a user place drop effects in a scene through a three-step state machine driven by the
 * cursor and clicks. LoadSet turns a script table into preset objects, and CyclePreset copies the
 * selected one into a new element that is handed to the scene. Tick then moves the line or its
 * parameters according to m_step, and OnLeftClick advances the step until the element is released.
 * The scene owns the element throughout, while m_element is a plain pointer that must be cleared
 * whenever the element is removed or finished.
 */
#include "engine/anim/editing/vfx_drop_brush.h"

#include <cmath>

#include "engine/anim/background/bg_drop_fx.h"
#include "engine/anim/background/bg_editor.h"
#include "engine/anim/background/bg_scene.h"
#include "engine/anim/vfx/drops/vfx_drops.h"
#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/state_holder.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/input/modifier_keys.h"

namespace editor {

namespace {

constexpr float kTextX = 0.02f;
constexpr float kLayerTextY = 0.675f;
constexpr float kNameTextY = 0.7f;
constexpr float kLineStep = 0.025f;
// A new effect starts as a short line straight down from the cursor.
const math::Vec2 kStartDrop(0.0f, 0.1f);

}  // namespace

std::unique_ptr<VFXDropBrush> VFXDropBrush::Make(background::BGEditor& editor) {
    auto brush = std::make_unique<VFXDropBrush>(editor, editor.GetScene());
    brush->LoadSet(kPresetFile);
    return brush;
}

VFXDropBrush::VFXDropBrush(background::BGEditor& editor, background::BGScene* scene)
    : m_editor(editor), m_scene(scene) {}

// Only an unfinished element is removed, since finished ones are no longer held in m_element. The
// scene must still exist at this point.
VFXDropBrush::~VFXDropBrush() {
    DropElement();
}

bool VFXDropBrush::LoadSet(const std::string& file) {
    m_presets.clear();
    script::StateHolder holder;
    if (!holder.Load(file)) {
        LOG_ERROR << "Unable to load VFXDrop collection " << file << "!";
        return false;
    }
    script::ScriptHelper::ForEachEntry(holder.GetTable("VFXDropCollection"),
                                       [this](const script::LuaRef&, const script::LuaRef& entry) {
                                           if (!entry.IsTable()) return;
                                           // Presets are built without a scene and serve only as
                                           // templates that CyclePreset copies from.
                                           auto preset = std::make_unique<vfx::VFXDrops>(nullptr);
                                           preset->Load(entry);
                                           m_presets.push_back(std::move(preset));
                                       });
    CyclePreset(0);
    return true;
}

void VFXDropBrush::DropElement() {
    if (!m_element) return;
    if (m_scene) {
        m_scene->RemoveElement(m_element);  // the returned owner deletes it
    }
    m_element = nullptr;
}

// Removes the element in progress and starts a new one at step 0, so a change of preset discards
// the points already placed. The index wraps at both ends: with three presets, forward from 2
// gives 0 and back from 0 gives 2.
void VFXDropBrush::CyclePreset(int direction) {
    if (m_presets.empty() || !m_scene) return;
    DropElement();
    const int32_t count = static_cast<int32_t>(m_presets.size());
    if (m_presetIndex == -1)
        m_presetIndex = 0;
    else if (direction > 0)
        m_presetIndex = m_presetIndex + 1 < count ? m_presetIndex + 1 : 0;
    else if (direction < 0)
        m_presetIndex = m_presetIndex > 0 ? m_presetIndex - 1 : count - 1;

    std::unique_ptr<background::BGDropFX> element = background::BGDropFX::Create(m_scene);
    element->GetDrops().CopyFrom(*m_presets[m_presetIndex]);
    element->SetSort(m_layer);
    // The pointer is taken before ownership moves to the scene, as the unique_ptr is empty
    // afterwards.
    m_element = element.get();
    m_scene->AddElement(std::move(element));

    m_step = 0;
    m_origin = m_editor.GetCursor();
    m_destination = m_origin + kStartDrop;
    m_frequency = 1.0f;
    m_gravity = 1.0f;
    m_element->GetDrops().SetLine(m_origin, m_destination, 1.0f, 1.0f);
    RefreshHelpText();
}

void VFXDropBrush::ApplyLine() {
    if (m_element) m_element->GetDrops().SetLine(m_origin, m_destination, m_gravity, m_frequency);
}

void VFXDropBrush::Tick(float dt) {
    const math::Vec2 cursor = m_editor.GetCursor();
    switch (m_step) {
        case 0:
            m_origin = cursor;
            m_destination = cursor + kStartDrop;
            break;
        case 1:
            m_destination = cursor;
            if (input::IsShiftDown()) {
                // Shift keeps the larger movement: from origin (0.2, 0.2) with the cursor at (0.6,
                // 0.3), y returns to 0.2 and the line is horizontal. Equal movements give a
                // vertical line.
                if (std::fabs(cursor.y - m_origin.y) < std::fabs(cursor.x - m_origin.x))
                    m_destination.y = m_origin.y;
                else
                    m_destination.x = m_origin.x;
            }
            break;
        default:
            m_frequency = cursor.x * (input::IsCtrlDown() ? 1.0f : 10.0f);
            // The values come from the cursor's position itself, not its distance from the
            // destination, so they change at once when this step begins. A y of 0.3 gives gravity
            // 0.3, or 3 with Shift.
            m_gravity = cursor.y * (input::IsShiftDown() ? 10.0f : 1.0f);
            RefreshHelpText();
            break;
    }
    ApplyLine();
    // The radius is refreshed after the line has been applied, because the line may have changed
    // in this tick.
    if (m_element) m_element->UpdateRadius();
}

void VFXDropBrush::OnLeftClick(const math::Vec2& point) {
    // The first two clicks fix the origin and the destination, and the third finishes the effect.
    // The pointer is cleared before CyclePreset because that call would otherwise remove the
    // finished element through DropElement.
    ApplyLine();
    if (m_step < 2) {
        ++m_step;
        RefreshHelpText();
        return;
    }
    // The finished effect stays in the scene; the next one starts from the same preset.
    m_element = nullptr;
    CyclePreset(0);
}

bool VFXDropBrush::OnRightClick(const math::Vec2& point) { return DeleteAt(point); }

bool VFXDropBrush::DeleteAt(const math::Vec2& point) {
    if (!m_scene) return false;
    std::unique_ptr<background::BGElement> placed;
    // The element being placed lies under the cursor, so it is taken out during the deletion and
    // put back afterwards. It remains the same object, which keeps m_element valid.
    if (m_element) placed = m_scene->RemoveElement(m_element);
    const bool deleted = m_scene->DeleteElementAt(point);
    if (placed) m_scene->AddElement(std::move(placed));
    return deleted;
}

void VFXDropBrush::StepLayer(int delta) {
    // The layer changes even when nothing is being placed, and CyclePreset gives it to the next
    // element.
    m_layer += static_cast<float>(delta);
    if (!m_element || !m_scene) return;
    m_element->SetSort(m_layer);
    // The element is removed and added again after its sort value changes, so the scene receives
    // it with the new layer already set.
    std::unique_ptr<background::BGElement> placed = m_scene->RemoveElement(m_element);
    if (placed) m_scene->AddElement(std::move(placed));
}

void VFXDropBrush::Render() {
    if (!m_element) return;
    const math::Vec2 camera = m_scene ? m_scene->GetCamera() : math::Vec2(0.0f, 0.0f);
    const float zoom = m_scene ? m_scene->GetZoom() : 1.0f;
    m_element->RenderDebug(camera, zoom);
    if (!m_editor.IsHelpShown()) return;
    fonts::FontManager& fonts = fonts::FontManager::Instance();
    fonts.Printf(math::Vec2(kTextX, kLayerTextY),
                 "Layer : %.1f. [Up/Down for single steps, PgUp/PgDown for steps of 10]. >0 is above the game "
                 "board, ",
                 m_layer);
    // Tracks the lowest line in use so the parameters follow it: they start at 0.725 below a name
    // and at 0.7 when the preset has none.
    float lastLine = kLayerTextY;
    const std::string& name = m_element->GetDrops().GetName();
    if (!name.empty()) {
        fonts.Printf(math::Vec2(kTextX, kNameTextY), "Name : %s", name.c_str());
        lastLine = kNameTextY;
    }
    if (m_step == 2)
        fonts.Printf(math::Vec2(kTextX, lastLine + kLineStep), "Frequency: %5.2f\nGravity: %5.2f", m_frequency,
                     m_gravity);
}

// The text is stored rather than built on request, so each change of m_step needs this call.
void VFXDropBrush::RefreshHelpText() {
    switch (m_step) {
        case 0: m_helpText = "Place Drop Origin"; break;
        case 1: m_helpText = "Place Destination"; break;
        default: m_helpText = "Set Parameters; [CTRL] Accelerate Frequency [SHIFT] Accelerate Gravity"; break;
    }
}

}  // namespace editor
