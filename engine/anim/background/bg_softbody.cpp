/*
 * Runs a simulated soft body as a scene element. Tick gives the body its screen position, advances
 * it and takes its tilt back as the element's rotation; Render hands over scale, colour and
 * blending before drawing. Load and OnReset both build the body through SetResource, so state held
 * in the body itself is lost there. While no body is loaded, ticking, drawing and poking do
 * nothing.
 */
#include "engine/anim/background/bg_softbody.h"

#include "engine/anim/background/bg_scene.h"
#include "engine/anim/vfx/softbody/sfx_softbody.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/colour.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"

namespace background {

BGSoftbody::BGSoftbody(BGScene* scene) : BGElement(scene) {
    SetKind(kKindSoftbody);
    SetSize(math::Vec2(0.1f, 0.1f));
}

// Defined here because the header only declares SFXSoftbody, and the unique_ptr needs the full
// type to delete it.
BGSoftbody::~BGSoftbody() = default;

void BGSoftbody::SetResource(const std::string& name) {
    // Kept even if the load fails, so Save still writes the name and OnReset tries it again.
    m_definitionName = name;
    m_body = std::make_unique<vfx::SFXSoftbody>(true);
    if (!m_body->Load(name, true)) {
        LOG_WARNING << "Soft-body element: the definition \"" << name << "\" did not load";
        return;
    }
    SetSize(m_body->GetSize());
    UpdateRadius();
}

bool BGSoftbody::IsBodyLoaded() const {
    return m_body && m_body->IsLoaded();
}

void BGSoftbody::Tick(float dt) {
    if (!IsBodyLoaded()) return;
    const math::Vec2 camera = GetScene() ? GetScene()->GetCamera() : math::Vec2(0.0f, 0.0f);
    const float zoom = GetScene() ? GetScene()->GetZoom() : 1.0f;
    m_body->SetPosition(GetScreenPos(camera, zoom));
    m_body->Update(dt);
    SetRotation(m_body->GetTilt());
}

float BGSoftbody::DrawScale() const {
    // With a limit of 0.4, a body 0.5 wide gets 0.4 / 0.5 = 0.8; one 0.3 wide stays at 1.
    if (!IsBodyLoaded() || m_maxWidth <= 0.0f || m_body->GetSize().x <= m_maxWidth) return 1.0f;
    return m_maxWidth / m_body->GetSize().x;
}

void BGSoftbody::Render(const math::Vec2& camera, float zoom) {
    if (!IsBodyLoaded()) return;
    m_body->SetSizeFactor(DrawScale());
    m_body->SetColour(ColorFromFloats(1.0f, 1.0f, 1.0f, m_alpha));
    m_body->SetAdditive(m_additive);
    // Tick left the body at its screen position. The scene position goes back in, since camera and
    // zoom are passed along with the draw.
    m_body->SetPosition(GetPosition());
    m_body->Render(camera, zoom);
}

void BGSoftbody::RenderDebug(const math::Vec2& camera, float zoom) {
    BGElement::RenderDebug(camera, zoom);
    if (!IsBodyLoaded()) return;
    m_body->SetPosition(GetPosition());
    m_body->RenderDebug(camera, zoom);
}

void BGSoftbody::Load(const script::LuaRef& table) {
    using namespace script::ScriptHelper;
    BGElement::Load(table);
    const std::string name = GetTableString(table, "Softbody", "");
    m_alpha = GetTableFloat(table, "Alpha", 1.0f);
    // OnReset returns to these loaded values after later changes.
    m_startAlpha = m_alpha;
    m_additive = GetTableBool(table, "Additive", false);
    m_startAdditive = m_additive;
    m_maxWidth = GetTableFloat(table, "MaxWidth", 0.0f);
    SetResource(name);
}

void BGSoftbody::Save(script::WriteLua& writer) const {
    BGElement::Save(writer);
    writer.WriteString("Softbody", m_definitionName);
    writer.WriteFloat("Alpha", m_alpha);
    writer.WriteInt("Additive", m_additive ? 1 : 0);
    if (m_maxWidth > 0.0f) writer.WriteFloat("MaxWidth", m_maxWidth);
}

void BGSoftbody::ReleaseResources() {
    if (m_body) m_body->GetSprite().UnloadImage();
}

void BGSoftbody::OnReset() {
    m_alpha = m_startAlpha;
    m_additive = m_startAdditive;
    SetResource(m_definitionName);
}

void BGSoftbody::Poke(int32_t unused) {
    if (IsBodyLoaded()) m_body->Poke();
}

void BGSoftbody::CopyFrom(const BGElement& other) {
    BGElement::CopyFrom(other);
    if (const auto* body = dynamic_cast<const BGSoftbody*>(&other)) {
        m_definitionName = body->m_definitionName;
        m_maxWidth = body->m_maxWidth;
    }
}

}  // namespace background
