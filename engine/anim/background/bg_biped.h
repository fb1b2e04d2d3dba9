#pragma once
// background::BGBiped: a biped animation placed on the scene ("biped"), sized to the
// animation's bounds. The player is made when the animation is named and drawn at the
// element's centre, scaled by the zoom.
//
// Keys after the base keys: "Biped" (animation name), "Flipped" (0 or 1, written only while a
// player exists).

#include <memory>
#include <string>

#include "engine/anim/background/bg_element.h"
#include "engine/anim/bones/biped_instance.h"

namespace background {

class BGBiped : public BGElement {
public:
    explicit BGBiped(BGScene* scene);
    ~BGBiped() override;

    void Render(const math::Vec2& camera, float zoom) override;
    void Tick(float dt) override;
    void Load(const script::LuaRef& table) override;
    void Save(script::WriteLua& writer) const override;
    // Half the size on each axis.
    void UpdateRadius() override;
    void ReleaseResources() override;
    void OnReset() override;
    void CopyFrom(const BGElement& other) override;
    // Makes a new player for the named animation with its bone pictures and sizes the
    // element to the animation's bounds; an empty name only clears the stored one.
    void SetResource(const std::string& name) override;

    const std::string& GetBipedName() const { return m_bipedName; }
    bones::BipedInstance* GetPlayer() const { return m_player.get(); }

private:
    std::unique_ptr<bones::BipedInstance> m_player;
    std::string m_bipedName;
};

}  // namespace background
