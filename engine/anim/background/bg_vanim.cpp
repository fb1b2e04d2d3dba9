/*
 * Plays a vertex animation as a scene element and keeps the element's size in step with the
 * animation's bounds. Choosing an animation or changing the scale recomputes size and radius.
 * Ticking advances the player, and drawing copies scale, position, rotation and alpha into it just
 * before rendering, so those are to be changed on the element, not on the player.
 */
#include "engine/anim/background/bg_vanim.h"

#include <cmath>

#include "engine/core/math/colour.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"

namespace background {

namespace {

constexpr float kMinScale = 0.00001f;

}  // namespace

BGVAnim::BGVAnim(BGScene* scene) : BGElement(scene) {
    SetKind(kKindVAnim);
    SetSize(math::Vec2(0.1f, 0.1f));
}

void BGVAnim::SetResource(const std::string& name) {
    m_animName = name;
    if (name.empty()) return;
    // An animation the cache does not know keeps the size as it was rather than shrinking
    // the element to nothing.
    if (m_player.SetAnimation(name)) ResizeToBounds();
}

// Negative factors pass the check and can give a negative size on that axis; UpdateRadius takes
// absolute values so that the radius stays positive.
void BGVAnim::SetScale(const math::Vec2& scale) {
    if (std::fabs(scale.x) < kMinScale || std::fabs(scale.y) < kMinScale) return;
    m_scale = scale;
    if (m_player.GetAnimation()) ResizeToBounds();
}

void BGVAnim::ResizeToBounds() {
    math::Vec2 minimum(0.0f, 0.0f);
    math::Vec2 maximum(0.0f, 0.0f);
    m_player.GetBounds(minimum, maximum);
    SetSize(math::Vec2((maximum.x - minimum.x) * m_scale.x, (maximum.y - minimum.y) * m_scale.y));
    UpdateRadius();
}

void BGVAnim::UpdateRadius() {
    SetRadius(math::Vec2(std::fabs(GetSize().x), std::fabs(GetSize().y)) * 0.5f);
}

void BGVAnim::Tick(float dt) {
    m_player.Update(dt);
}

void BGVAnim::Render(const math::Vec2& camera, float zoom) {
    if (!m_player.GetAnimation()) return;
    math::Vec2 minimum(0.0f, 0.0f);
    math::Vec2 maximum(0.0f, 0.0f);
    // With a minimum of (-20, -40), scale 2 and position (100, 100) the player is placed at (140,
    // 180), which brings the scaled corner (-40, -80) back onto (100, 100).
    m_player.GetBounds(minimum, maximum);
    m_player.SetScale(m_scale);
    // The bounds' top-left corner sits at the element's position.
    m_player.SetPosition(GetPosition() - math::Vec2(minimum.x * m_scale.x, minimum.y * m_scale.y));
    m_player.SetRotation(GetRotation());
    m_player.SetColor(ColorFromFloats(1.0f, 1.0f, 1.0f, m_alpha));
    m_player.Render(camera, zoom);
}

void BGVAnim::Load(const script::LuaRef& table) {
    using namespace script::ScriptHelper;
    BGElement::Load(table);
    // The scale has to be in place before SetResource, which sizes the element from it; in the
    // other order the size would come from the previous scale.
    m_scale = GetTableVec2(table, "Scale", math::Vec2(1.0f, 1.0f));
    m_alpha = GetTableFloat(table, "Alpha", 1.0f);
    const bool flipped = GetTableBool(table, "Flipped", false);
    SetResource(GetTableString(table, "AnimName", ""));
    m_player.SetXFacing(flipped);
}

void BGVAnim::Save(script::WriteLua& writer) const {
    BGElement::Save(writer);
    writer.WriteString("AnimName", m_animName);
    writer.WriteVec2("Scale", m_scale);
    writer.WriteFloat("Alpha", m_alpha);
    writer.WriteInt("Flipped", m_player.IsXFacing() ? 1 : 0);
}

void BGVAnim::ReleaseResources() {
    m_player.UnloadSprites();
}

void BGVAnim::OnReset() {
    m_player.SetTime(0.0f);
}

void BGVAnim::CopyFrom(const BGElement& other) {
    BGElement::CopyFrom(other);
    if (const auto* vanim = dynamic_cast<const BGVAnim*>(&other)) m_animName = vanim->m_animName;
}

}  // namespace background
