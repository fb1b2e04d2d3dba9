/*
 * Plays one biped animation as a scene element, through a player the element owns. Naming the
 * animation builds the player and sizes the element from the animation's bounds. Until then
 * ticking, drawing, rewinding and unloading do nothing.
 */
#include "engine/anim/background/bg_biped.h"

#include <cmath>

#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"

namespace background {

BGBiped::BGBiped(BGScene* scene) : BGElement(scene) {
    SetKind(kKindBiped);
    // A placeholder size that lasts until Load reads one or a named animation supplies its bounds.
    SetSize(math::Vec2(0.1f, 0.1f));
}

BGBiped::~BGBiped() = default;

void BGBiped::SetResource(const std::string& name) {
    m_bipedName = name;
    if (name.empty()) return;
    m_player = std::make_unique<bones::BipedInstance>();
    m_player->SetAnimation(name, false);
    m_player->LoadSprites();
    math::Vec2 minimum(0.0f, 0.0f);
    math::Vec2 maximum(0.0f, 0.0f);
    m_player->GetAnimationBounds(minimum, maximum);
    SetSize(maximum - minimum);
    UpdateRadius();
}

void BGBiped::UpdateRadius() {
    // Absolute values keep the radius positive when a side is negative: a size of -0.4 by 0.2
    // gives 0.2 by 0.1.
    SetRadius(math::Vec2(std::fabs(GetSize().x), std::fabs(GetSize().y)) * 0.5f);
}

void BGBiped::Tick(float dt) {
    if (m_player) m_player->Update(dt);
}

void BGBiped::Render(const math::Vec2& camera, float zoom) {
    if (!m_player) return;
    m_player->SetScale(zoom);
    m_player->SetPosition(GetScreenPos(camera, zoom));
    m_player->Render(math::Vec2(0.0f, 0.0f));
}

void BGBiped::Load(const script::LuaRef& table) {
    using namespace script::ScriptHelper;
    BGElement::Load(table);
    const bool flipped = GetTableBool(table, "Flipped", false);
    SetResource(GetTableString(table, "Biped", ""));
    // The flip goes on last because SetResource makes a new player, and a flag set before that
    // would be lost with the old one.
    if (m_player) m_player->SetFlipped(flipped);
}

void BGBiped::Save(script::WriteLua& writer) const {
    BGElement::Save(writer);
    writer.WriteString("Biped", m_bipedName);
    if (m_player) writer.WriteInt("Flipped", m_player->IsFlipped() ? 1 : 0);
}

void BGBiped::ReleaseResources() {
    if (m_player) m_player->UnloadSprites();
}

void BGBiped::OnReset() {
    if (m_player) m_player->Rewind();
}

void BGBiped::CopyFrom(const BGElement& other) {
    BGElement::CopyFrom(other);
    if (const auto* biped = dynamic_cast<const BGBiped*>(&other)) m_bipedName = biped->m_bipedName;
}

}  // namespace background
