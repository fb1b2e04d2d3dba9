/*
 * Wraps one drop effect as a scene element: ticking, drawing, loading and saving are passed to the
 * effect, after the base class's part where there is one. The rectangle follows the effect's
 * bounds whenever UpdateRadius runs. Registration ties the keyword and editor key to an element
 * maker and a brush maker.
 */
#include "engine/anim/background/bg_drop_fx.h"

#include "engine/anim/background/bg_element_factory.h"
#include "engine/anim/editing/vfx_drop_brush.h"

namespace background {

BGDropFX::BGDropFX(BGScene* scene) : BGElement(scene) {}

std::unique_ptr<BGDropFX> BGDropFX::Create(BGScene* scene) {
    auto element = std::make_unique<BGDropFX>(scene);
    element->SetKind(kKindFactoryMade);
    element->SetTypeKeyword(kKeyword);
    return element;
}

void BGDropFX::Render(const math::Vec2& camera, float zoom) {
    m_drops.Render(camera, zoom);
}

void BGDropFX::RenderDebug(const math::Vec2& camera, float zoom) {
    BGElement::RenderDebug(camera, zoom);
    m_drops.RenderDebug(camera);
}

void BGDropFX::Tick(float dt) {
    m_drops.Update(dt);
}

void BGDropFX::Load(const script::LuaRef& table) {
    BGElement::Load(table);
    m_drops.Load(table);
}

void BGDropFX::Save(script::WriteLua& writer) const {
    BGElement::Save(writer);
    m_drops.Save(writer);
}

void BGDropFX::UpdateRadius() {
    math::Vec2 minimum;
    math::Vec2 maximum;
    m_drops.GetBounds(minimum, maximum);
    // Bounds from (0.2, 0.3) to (0.6, 0.5) give that first corner as position and a size of 0.4 by
    // 0.2. The base rule reads the size, so it runs last and makes the radius 0.2 on both axes.
    SetPosition(minimum);
    SetSize(maximum - minimum);
    BGElement::UpdateRadius();
}

void BGDropFX::ReleaseResources() {
    m_drops.KillAll();
}

void BGDropFX::CopyFrom(const BGElement& other) {
    BGElement::CopyFrom(other);
    if (const auto* drop = dynamic_cast<const BGDropFX*>(&other)) m_drops.CopyFrom(drop->m_drops);
}

void RegisterDropFX(BGElementFactory& factory) {
    factory.Register(
        BGDropFX::kKeyword,
        [](BGScene* scene) -> std::unique_ptr<BGElement> { return std::make_unique<BGDropFX>(scene); },
        BGDropFX::kEditorKey,
        [](BGEditor& editor) -> std::unique_ptr<editor::EditorBrush> {
            return editor::VFXDropBrush::Make(editor);
        });
}

}  // namespace background
