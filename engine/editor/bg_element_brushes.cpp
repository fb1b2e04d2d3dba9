/*
 * Editor brushes that keep a live preview element in the background scene and leave it there on a
 * click. The Make functions build a brush with an empty preview and open a picker; OnPickerSelect,
 * where defined here, stores the chosen name and calls CreateElement. SetElement hands ownership
 * to the scene, while m_Element remains a plain pointer to the preview. OnLeftClick lets go of
 * that pointer so the scene keeps the element, then creates the next preview. Keys, wheel and
 * mouse movement change the preview in place.
 */
#include "engine/editor/bg_element_brushes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/background/bg_biped.h"
#include "engine/anim/background/bg_decal.h"
#include "engine/anim/background/bg_decal_variants.h"
#include "engine/anim/background/bg_editor.h"
#include "engine/anim/background/bg_element.h"
#include "engine/anim/background/bg_partsys.h"
#include "engine/anim/background/bg_scene.h"
#include "engine/anim/background/bg_softbody.h"
#include "engine/anim/background/bg_vanim.h"
#include "engine/anim/bones/biped_instance.h"
#include "engine/anim/bones/vanim_cache.h"
#include "engine/editor/text_select.h"
#include "engine/editor/ui_sprite_set.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/text/fonts/font_manager.h"

namespace background {

namespace {

constexpr uint32_t kBrushWhite = 0xFFFFFFFFu;
constexpr uint32_t kBrushMagenta = 0xFFFF00FFu;
// Insert/Delete's alpha step becomes this many seconds of particle pre-warm.
constexpr float kStartTimePerAlpha = 100.0f;

// Corrects by one turn at most, so the input must lie within a turn of the range: 370 becomes 10
// and -1 becomes 359. Exactly 360 stays 360.
float WrapDegrees(float degrees) {
    if (degrees > 360.0f) degrees -= 360.0f;
    if (degrees < 0.0f) degrees += 360.0f;
    return degrees;
}

// The brush made for the editor's scene, its first (empty) preview in place.
template <typename Brush>
std::unique_ptr<Brush> MakeBrush(BGEditor& editor) {
    BGScene* scene = editor.GetScene();
    // An editor without a scene gets no brush, and the Make functions then return null before
    // opening a picker.
    if (!scene) return nullptr;
    auto brush = std::make_unique<Brush>(&editor, *scene);
    brush->CreateElement(std::string());
    return brush;
}

editor::TextSelect* OpenTextPicker(BGEditor& editor, editor::EditorBrush* brush, const char* title) {
    // Null when the editor supplies no picker of this type; the callers then skip filling it and
    // still return the brush.
    return dynamic_cast<editor::TextSelect*>(editor.ShowTextSelect(brush, title));
}

}  // namespace

// ---- Base ------------------------------------------------------------------------------------

ElementBrush::ElementBrush(editor::EditorMain* owner, BGScene& scene) : EditorBrush(owner), m_Scene(scene) {}

// Takes the unplaced preview out of the scene, so the scene must still exist when the brush is
// destroyed.
ElementBrush::~ElementBrush() { DropElement(); }

void ElementBrush::DropElement() {
    if (!m_Element) return;
    // RemoveElement returns ownership, and ignoring the result destroys the preview. The pointer
    // is cleared at once because it would dangle.
    m_Scene.RemoveElement(m_Element);
    m_Element = nullptr;
}

void ElementBrush::PlaceAt(const math::Vec2& world) {
    if (!m_Element) return;
    m_Element->SetPosition(world);
    m_Element->SetPanOrigin(world);
}

void ElementBrush::Render(const math::Vec2&, float) {
    if (m_Owner && m_Owner->IsHelpShown()) {
        fonts::FontManager& fonts = fonts::FontManager::Instance();
        fonts.Printf(math::Vec2(0.02f, 0.675f), kLayerLine, static_cast<double>(m_Layer));
        fonts.Printf(math::Vec2(0.02f, 0.7f), kRotationLine, static_cast<double>(m_Rotation));
        fonts.Printf(math::Vec2(0.02f, 0.725f), kAlphaLine, static_cast<double>(m_Alpha));
    }
    if (!m_Element) return;
    if (m_Motion) {
        const math::Vec2 cursor = m_Owner ? m_Owner->GetMousePos() : math::Vec2(0.0f, 0.0f);
        dd::Manager::Instance().AddLine2D(m_MotionStart, cursor, kBrushWhite);
        // Drawing also updates state: UpdatePlacement reuses this direction while a motion is
        // being set.
        m_MotionDir = cursor - m_MotionStart;
        if (PreviewsDirection()) m_Element->SetDirection(m_MotionDir);
        if (m_Owner && m_Owner->IsHelpShown())
            fonts::FontManager::Instance().Printf(math::Vec2(0.04f, 0.75f), "%s", "[Enter] to turn off motion");
    } else {
        PlaceAt(ScreenToWorld());
    }
}

void ElementBrush::OnLeftClick() {
    if (!m_Element) return;
    // A brush that uses motion needs two clicks: the first pins the element and records the
    // cursor, the second fixes the direction. Clicks at (0.2, 0.5) and (0.5, 0.4) give (0.3,
    // -0.1). Other brushes fall through and finish on the first click.
    if (!m_Motion) {
        PlaceAt(ScreenToWorld());
        m_MotionStart = m_Owner ? m_Owner->GetMousePos() : math::Vec2(0.0f, 0.0f);
        m_Motion = true;
        if (UsesMotion()) return;
    }
    // The direction is the cursor's travel since the first click (zero for one click).
    if (m_Owner) m_MotionDir = UsesMotion() ? m_Owner->GetMousePos() - m_MotionStart : m_MotionDir;
    m_Element->SetDirection(m_MotionDir);
    // Cleared before CreateElement, which for decals copies this direction into the new preview.
    m_MotionDir = math::Vec2(0.0f, 0.0f);
    // Must come before CreateElement: SetElement drops whatever m_Element points to, which would
    // remove the element just placed.
    m_Element = nullptr;  // released: the scene keeps it
    CreateElement(m_Resource);
    m_Motion = false;
}

bool ElementBrush::OnRightClick(const math::Vec2&) {
    if (!m_Element) return false;
    // The preview can lie under the cursor, so it is made unselectable during the delete. Deleting
    // it here would leave m_Element dangling.
    m_Element->SetSelectable(false);
    const bool deleted = m_Scene.DeleteElementAt(ScreenToWorld());
    m_Element->SetSelectable(true);
    m_Motion = false;
    return deleted;
}

void ElementBrush::StepLayer(int delta) {
    m_Layer += static_cast<float>(delta);
    // The sort value is set first, so that the element is added back to the scene with the new
    // layer.
    if (m_Element) m_Element->SetSort(m_Layer);
    ResortElement();
}

void ElementBrush::ApplyRotation() {
    if (!m_Element) return;
    m_Element->SetRotation(m_Rotation);
    m_Element->UpdateRadius();
}

void ElementBrush::OnWheel(int32_t step) {
    m_Rotation += static_cast<float>(step);
    // Rounds to the nearest quarter turn. From 0, a step of 60 gives 90, a step of -60 gives -90
    // and so 270, and a step of 30 falls back to 0.
    m_Rotation = std::floor(m_Rotation / 90.0f + 0.5f) * 90.0f;
    m_Rotation = WrapDegrees(m_Rotation);
    ApplyRotation();
}

void ElementBrush::StepRotation(int32_t step) {
    // Steps of -1, 0 and 1 are ignored; a larger one turns by a single degree whatever its size,
    // so -3 from 0 gives 359.
    if (std::abs(step) < 2) return;
    m_Rotation = WrapDegrees(m_Rotation + (step > 0 ? 1.0f : -1.0f));
    ApplyRotation();
}

void ElementBrush::UpdatePlacement() {
    if (m_Element) {
        if (!m_Motion) {
            const math::Vec2 world = ScreenToWorld();
            const bool snapped = m_Owner && m_Owner->IsSnapToGrid();
            // Off the grid the element is centred on the cursor: at world (10, 5) with size (2, 1)
            // it is placed at (9, 4.5). On the grid the point is used as it is.
            PlaceAt(snapped ? world : world - m_Element->GetSize() * 0.5f);
        } else if (PreviewsDirection()) {
            m_Element->SetDirection(m_MotionDir);
        }
    }
    ResortElement();
}

void ElementBrush::ResortElement() {
    if (!m_Element) return;
    // The element is moved out and back in rather than rebuilt, so m_Element stays valid. If the
    // scene does not return it, nothing is added.
    std::unique_ptr<BGElement> taken = m_Scene.RemoveElement(m_Element);
    if (taken) m_Scene.AddElement(std::move(taken));
}

void ElementBrush::SetElement(std::unique_ptr<BGElement> element) {
    DropElement();
    // The plain pointer is taken before the move, which empties the unique_ptr. A null element
    // leaves the brush without a preview.
    m_Element = element.get();
    if (element) m_Scene.AddElement(std::move(element));
}

// ---- Particle systems ------------------------------------------------------------------------

std::unique_ptr<PartBrush> PartBrush::Make(BGEditor& editor) {
    std::unique_ptr<PartBrush> brush = MakeBrush<PartBrush>(editor);
    if (!brush) return nullptr;
    if (editor::TextSelect* picker = OpenTextPicker(editor, brush.get(), "Particles"))
        picker->AddFiles("effects/*.p2d", false, true);
    return brush;
}

void PartBrush::RefreshHelp() {
    char text[128];
    // The text holds a formatted copy of the start time, so this must run again whenever the time
    // or the element changes.
    std::snprintf(text, sizeof(text), "[insert & delete] Adjust start particle generation: %.3f",
                  static_cast<double>(m_Element ? m_Element->GetStartTime() : 0.0f));
    SetHelpText(text);
}

void PartBrush::CreateElement(const std::string& name) {
    auto element = std::make_unique<BGPartSys>(&m_Scene);
    element->SetResource(name);
    const math::Vec2 world = ScreenToWorld();
    element->SetPosition(world);
    element->SetPanOrigin(world);
    SetElement(std::move(element));
    // Comes after SetElement because it reads the start time from the new preview.
    RefreshHelp();
    UpdatePlacement();
}

void PartBrush::Render(const math::Vec2& viewOrigin, float viewScale) {
    ElementBrush::Render(viewOrigin, viewScale);
    if (!m_Element) return;
    // World to view: with position 12, view origin 10 and scale 0.5 the corner is at 1, and a size
    // of 4 puts the far corner at 3.
    const math::Vec2 corner = (m_Element->GetPosition() - viewOrigin) * viewScale;
    dd::Manager::Instance().AddBox2D(corner, corner + m_Element->GetSize() * viewScale, kBrushMagenta);
}

void PartBrush::OnMouseMove(const math::Vec2& movement) {
    if (m_Element) m_Element->SetSize(m_Element->GetSize() + movement);
}

void PartBrush::AdjustAlpha(float delta) {
    ElementBrush::AdjustAlpha(delta);
    // An alpha step of 0.01 adds one second of start time.
    if (m_Element) m_Element->SetStartTime(m_Element->GetStartTime() + delta * kStartTimePerAlpha);
    RefreshHelp();
}

void PartBrush::OnPickerSelect(const std::string& entry) {
    // Kept so that OnLeftClick can create the next preview from the same resource.
    m_Resource = entry;
    CreateElement(entry);
}

// ---- Soft bodies -----------------------------------------------------------------------------

std::unique_ptr<SoftbodyBrush> SoftbodyBrush::Make(BGEditor& editor) {
    std::unique_ptr<SoftbodyBrush> brush = MakeBrush<SoftbodyBrush>(editor);
    if (!brush) return nullptr;
    if (editor::TextSelect* picker = OpenTextPicker(editor, brush.get(), "Softbody"))
        picker->AddFiles("effects/*.sbd", false, true);
    return brush;
}

void SoftbodyBrush::CreateElement(const std::string& name) {
    auto element = std::make_unique<BGSoftbody>(&m_Scene);
    element->SetResource(name);
    const math::Vec2 world = ScreenToWorld();
    element->SetPosition(world);
    element->SetPanOrigin(world);
    // The mode lives in the brush, so it carries over to every soft body created after it.
    element->SetAdditive(m_Additive);
    SetElement(std::move(element));
    SetHelpText(m_Additive ? "[SHIFT] Toggle Non-Additive" : "[SHIFT] Toggle Additive");
    UpdatePlacement();
}

void SoftbodyBrush::OnShift() {
    m_Additive = !m_Additive;
    // The cast gives null without a preview; the mode still changes and reaches the next element.
    if (auto* body = dynamic_cast<BGSoftbody*>(m_Element)) body->SetAdditive(m_Additive);
}

void SoftbodyBrush::OnMouseMove(const math::Vec2& movement) {
    if (m_Element) m_Element->SetSize(m_Element->GetSize() + movement);
}

void SoftbodyBrush::AdjustAlpha(float delta) {
    ElementBrush::AdjustAlpha(delta);
    // m_Alpha is read after the base call, so the body gets the value that call leaves.
    if (auto* body = dynamic_cast<BGSoftbody*>(m_Element)) body->SetAlpha(m_Alpha);
}

void SoftbodyBrush::OnPickerSelect(const std::string& entry) {
    m_Resource = entry;
    CreateElement(entry);
}

// ---- Bipeds ----------------------------------------------------------------------------------

std::unique_ptr<BipedBrush> BipedBrush::Make(BGEditor& editor) {
    std::unique_ptr<BipedBrush> brush = MakeBrush<BipedBrush>(editor);
    if (!brush) return nullptr;
    if (editor::TextSelect* picker = OpenTextPicker(editor, brush.get(), "Bipeds"))
        picker->AddFiles("bganim/*.sbp", true, true);
    return brush;
}

void BipedBrush::CreateElement(const std::string& name) {
    auto element = std::make_unique<BGBiped>(&m_Scene);
    element->SetResource(name);
    const math::Vec2 world = ScreenToWorld();
    element->SetPosition(world);
    element->SetPanOrigin(world);
    // A typed copy of the pointer, taken before ownership moves to the scene; OnCtrl needs it to
    // reach the player.
    m_Biped = element.get();
    SetElement(std::move(element));
    SetHelpText("[CTRL]: toggle Biped flipping");
    UpdatePlacement();
}

void BipedBrush::OnCtrl() {
    // DropElement clears m_Element but not m_Biped, so the two are compared before m_Biped is
    // dereferenced. The player may also be null.
    if (!m_Element || m_Element != m_Biped || !m_Biped->GetPlayer()) return;
    bones::BipedInstance* player = m_Biped->GetPlayer();
    player->SetFlipped(!player->IsFlipped());
}

void BipedBrush::OnPickerSelect(const std::string& entry) {
    m_Resource = entry;
    CreateElement(entry);
}

// ---- Vertex animations -----------------------------------------------------------------------

std::unique_ptr<VAnimBrush> VAnimBrush::Make(BGEditor& editor) {
    std::unique_ptr<VAnimBrush> brush = MakeBrush<VAnimBrush>(editor);
    if (!brush) return nullptr;
    if (editor::TextSelect* picker = OpenTextPicker(editor, brush.get(), "VAnims")) {
        // The names come from the animation cache, not from a file pattern as in the brushes
        // above.
        std::vector<std::string> names;
        bones::VAnimCache::Instance().GetAnimationNames(names);
        picker->SetEntries(names, true);
    }
    return brush;
}

void VAnimBrush::CreateElement(const std::string& name) {
    auto element = std::make_unique<BGVAnim>(&m_Scene);
    element->SetResource(name);
    const math::Vec2 world = ScreenToWorld();
    element->SetPosition(world);
    element->SetPanOrigin(world);
    m_VAnim = element.get();
    SetElement(std::move(element));
    SetHelpText("[CTRL]: toggle VAnim flipping");
    UpdatePlacement();
}

void VAnimBrush::OnCtrl() {
    // m_VAnim can outlast its element, so it is used only while it equals the current preview. The
    // other handlers of this brush test the same.
    if (!m_Element || m_Element != m_VAnim) return;
    m_VAnim->GetPlayer().SetXFacing(!m_VAnim->GetPlayer().IsXFacing());
}

void VAnimBrush::OnMouseMove(const math::Vec2& movement) {
    // Movement changes the scale here, where the particle and soft body brushes change the size.
    if (m_Element && m_Element == m_VAnim) m_VAnim->SetScale(m_VAnim->GetScale() + movement);
}

void VAnimBrush::AdjustAlpha(float delta) {
    ElementBrush::AdjustAlpha(delta);
    if (!m_Element || m_Element != m_VAnim) return;
    m_VAnim->SetAlpha(m_Alpha);
    // A tick of zero seconds runs the element's update with the new alpha without letting time
    // pass.
    m_VAnim->Tick(0.0f);
}

void VAnimBrush::OnPickerSelect(const std::string& entry) {
    m_Resource = entry;
    CreateElement(entry);
}

// ---- Decals ----------------------------------------------------------------------------------

std::unique_ptr<DecalBrush> DecalBrush::Make(BGEditor& editor) {
    std::unique_ptr<DecalBrush> brush = MakeBrush<DecalBrush>(editor);
    if (!brush) return nullptr;
    if (auto* picker = dynamic_cast<editor::UISpriteSet*>(editor.ShowSpriteSet(brush.get(), "Decals"))) {
        picker->BuildSprite("decals/sprites2.lua", true);
        picker->BuildSprite("decals/sprites.lua", false);
    }
    return brush;
}

const char* DecalBrush::KindName(int32_t kind) {
    // The order must follow the kind values. A kind added without a name would leave a null
    // pointer here, which the string building in CreateElement cannot take.
    static const char* const kNames[kKindCount] = {"Plain", "transient", "Rotating", "Bobbing", "UV", "GLOW"};
    return kind >= 0 && kind < kKindCount ? kNames[kind] : "";
}

void DecalBrush::CreateElement(const std::string& name) {
    // Stored here, not just by the caller, so that OnCtrl can rebuild the same sprite as another
    // kind.
    m_Resource = name;
    DropElement();
    // A rebuild abandons a half-set motion, so the next click starts again with the first point.
    m_Motion = false;

    std::unique_ptr<BGDecal> decal;
    switch (m_Kind) {
        case kTransient: decal = std::make_unique<BGPanDecal>(&m_Scene); break;
        case kRotating: decal = std::make_unique<BGRotDecal>(&m_Scene); break;
        case kBobbing: decal = std::make_unique<BGBobDecal>(&m_Scene); break;
        case kUV: decal = std::make_unique<BGUVDecal>(&m_Scene); break;
        case kGlow: decal = std::make_unique<BGGlowDecal>(&m_Scene); break;
        // Plain decals and any unlisted kind end up here, so decal is never null below.
        default: decal = std::make_unique<BGDecal>(&m_Scene); break;
    }
    decal->SetResource(name);
    const math::Vec2 world = ScreenToWorld();
    decal->SetPosition(world);
    decal->SetPanOrigin(world);
    decal->SetDirection(m_MotionDir);
    // Rotation and layer carry over from the brush to each new decal. The radius is updated after
    // the rotation is set, as in ApplyRotation.
    decal->SetRotation(m_Rotation);
    decal->UpdateRadius();
    decal->SetSort(m_Layer);
    SetElement(std::move(decal));
    SetHelpText(std::string("Decal Type [CTRL]: ") + KindName(m_Kind) + "\n" +
                (m_Additive ? "[SHIFT] Toggle Non-Additive" : "[SHIFT] Toggle Additive"));
    UpdatePlacement();
}

void DecalBrush::OnCtrl() {
    if (!m_Element) return;
    // Read first because CreateElement destroys the present decal; the size is then given to its
    // replacement. The kind wraps from the last back to 0.
    const math::Vec2 size = m_Element->GetSize();
    m_Kind = (m_Kind + 1) % kKindCount;
    CreateElement(m_Resource);
    if (m_Element) m_Element->SetSize(size);
}

void DecalBrush::OnShift() {
    m_Additive = !m_Additive;
    if (auto* decal = dynamic_cast<BGDecal*>(m_Element)) decal->SetAdditive(m_Additive);
}

void DecalBrush::OnMouseMove(const math::Vec2& movement) {
    // Twice the rate of the particle and soft body brushes: movement of (3, 1) adds (6, 2) to the
    // size.
    if (m_Element) m_Element->SetSize(m_Element->GetSize() + movement * 2.0f);
}

void DecalBrush::AdjustAlpha(float delta) {
    ElementBrush::AdjustAlpha(delta);
    auto* decal = dynamic_cast<BGDecal*>(m_Element);
    if (!decal) return;
    decal->SetAlpha(m_Alpha);
    // As in the vertex animation brush, a zero-second tick follows the new alpha.
    decal->Tick(0.0f);
}

}  // namespace background
