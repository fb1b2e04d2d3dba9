/*
 * Draws a picture whose image is fetched late. SetResource only records the name and clears the
 * loaded flag, the next Tick that may load fetches the image and settles the size, and Render
 * draws nothing until the sprite has one. Load keeps the starting alpha and blend so that OnReset
 * can bring them back.
 */
#include "engine/anim/background/bg_decal.h"

#include "engine/core/math/colour.h"
#include "engine/core/math/random.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"

namespace background {

BGDecal::BGDecal(BGScene* scene) : BGElement(scene), m_phase(math::Random::Instance().RangeFloat(0.0f, 10.0f)) {
    SetKind(kKindDecal);
}

void BGDecal::SetResource(const std::string& name) {
    m_imageName = name;
    m_imageLoaded = false;
}

void BGDecal::Tick(float dt) {
    m_sprite.Tick(dt);
    // While loading is deferred the flag stays false, so each later Tick tries again.
    if (!m_imageLoaded && !ui::UISprite::s_DeferImageLoad) {
        m_sprite.SetImageUV(m_imageName, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), m_additive);
        // A loaded decal keeps the size it has; a newly made or copied one takes the image's.
        if (!m_sizeGiven) {
            math::Vec2 natural = GetSize();
            m_sprite.GetSize(natural, 1.0f);
            SetSize(natural);
        }
        m_sprite.SetAdditive(m_additive);
        m_imageLoaded = true;
    }
    UpdateRadius();
}

void BGDecal::DrawAt(const math::Vec2& centre, float zoom, float alpha, bool additive) {
    if (!m_sprite.GetImage()) return;
    m_sprite.SetRect(centre, GetSize() * zoom, GetRotation(), ColorFromFloats(1.0f, 1.0f, 1.0f, alpha));
    m_sprite.SetAdditive(additive);
    m_sprite.DrawRotated();
}

void BGDecal::Render(const math::Vec2& camera, float zoom) {
    DrawAt(GetScreenPos(camera, zoom), zoom, m_alpha, m_additive);
}

void BGDecal::Load(const script::LuaRef& table) {
    using namespace script::ScriptHelper;
    const std::string image = GetTableString(table, "SpriteImg", "");
    m_additive = GetTableBool(table, "Additive", false);
    m_alpha = GetTableFloat(table, "Alpha", 1.0f);
    SetResource(image);
    BGElement::Load(table);
    // The base start state holds no alpha or blend, so the decal captures its own.
    m_startAlpha = m_alpha;
    m_startAdditive = m_additive;
    m_sizeGiven = true;
    UpdateRadius();
}

void BGDecal::Save(script::WriteLua& writer) const {
    BGElement::Save(writer);
    writer.WriteString("SpriteImg", m_imageName);
    writer.WriteInt("Additive", m_additive ? 1 : 0);
    writer.WriteFloat("Alpha", m_alpha);
}

void BGDecal::ReleaseResources() {
    m_sprite.UnloadImage();
}

void BGDecal::OnReset() {
    m_alpha = m_startAlpha;
    m_additive = m_startAdditive;
}

bool BGDecal::UsesResource(const std::string& text) const {
    // This is a substring match, so part of a name is enough and an empty text matches every
    // decal.
    return m_imageName.find(text) != std::string::npos;
}

void BGDecal::CopyFrom(const BGElement& other) {
    BGElement::CopyFrom(other);
    const auto* decal = dynamic_cast<const BGDecal*>(&other);
    if (!decal) return;
    m_additive = decal->m_additive;
    m_imageName = decal->m_imageName;
    m_phase = decal->m_phase;
    m_alpha = decal->m_alpha;
    m_startAlpha = decal->m_startAlpha;
    m_startAdditive = decal->m_startAdditive;
    // The copy has a sprite of its own, which must load the image on its next Tick. The base copy
    // leaves the size out, so the image supplies that too.
    m_imageLoaded = false;
    m_sizeGiven = false;
}

}  // namespace background
