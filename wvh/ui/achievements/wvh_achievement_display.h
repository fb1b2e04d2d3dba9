#pragma once
// wvh::WVHAchievementDisplay: the trophy room's picture. A scene of image layers read from
// "level/achievement_scene.lua"; each achievement has a layer for its earned look and one
// for its unearned look (rows of "infos/achievementdisplay.lua"), the other layers are the
// room itself. Layers are drawn from the highest LayerID (furthest back) to the lowest; a
// layer that is revealing gets a light outline (the "diffuse_blur" shader package) that
// fades in over kRevealSeconds and then stays. A click picks the front-most visible layer
// under the pointer and hands its name to the trophy room state.
//
// Scene file: Info { Width, Height } (the design size, 1366 x 768 when missing) and
// Layers { { Name, Image ("img/" + Image), LayerID, X, Y, Width, Height, ImageWidth,
// ImageHeight }, ... }, all in design pixels. On screens of ratio 1.5 or less the design is
// fitted to the screen height and centred horizontally. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "engine/ui/input/keyboard_listener.h"
#include "engine/ui/input/mouse_listener.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace graphics { class Shader; }

namespace wvh {

class WVHAchievementDisplay {
public:
    static constexpr const char* kSceneFile = "level/achievement_scene.lua";
    static constexpr const char* kImageFolder = "img/";
    static constexpr const char* kOutlinePackage = "diffuse_blur";
    static constexpr int32_t kDesignWidth = 1366;
    static constexpr int32_t kDesignHeight = 768;
    // Screens this narrow or narrower are fitted by height.
    static constexpr float kNarrowRatio = 1.5f;
    static constexpr float kRevealSeconds = 5.0f;

    struct Layer {
        std::unique_ptr<ui::UISprite> sprite;
        int32_t LayerID = 0;
        std::string name;
        math::Counter revealTimer;
        bool visible = true;
        bool revealing = false;
    };

    WVHAchievementDisplay();
    // Releases the shader and the layer sprites.
    virtual ~WVHAchievementDisplay();
    WVHAchievementDisplay(const WVHAchievementDisplay&) = delete;
    WVHAchievementDisplay& operator=(const WVHAchievementDisplay&) = delete;

    // Reads the scene afresh (the old layers go first). False when the scene file does not
    // open; a layer whose picture does not load is logged and left out.
    virtual bool Init();
    // Runs the reveal timers of the revealing layers (seconds).
    virtual void Tick(float dt);
    // The visible layers, back to front: each revealing one first as its outline, then the
    // picture. Positions are moved by offset and sized by scale (screen units).
    virtual void Render(const math::Vec2& offset, float scale);
    virtual void OnViewChanged(int32_t, int32_t) {}
    virtual void OnKeyDown(const input::KeyState&) {}
    virtual void OnKeyHeld(const input::KeyState&) {}
    virtual void OnMouseMove(const math::Vec2&, const math::Vec2&) {}
    virtual void OnMouseDown(const input::MouseButtonState&, const math::Vec2&) {}
    // The front-most visible layer under the position goes to the trophy room's
    // ShowDetails.
    virtual void OnMouseUp(const input::MouseButtonState& button, const math::Vec2& position);
    virtual void OnMouseHeld(const input::MouseButtonState&, const math::Vec2&) {}
    virtual void OnDrag(const math::Vec2&, const math::Vec2&) {}
    virtual void OnDrop(const math::Vec2&, const math::Vec2&) {}
    virtual void OnMouseWheel(int32_t, const math::Vec2&) {}
    virtual void OnMouseLeave(const math::Vec2&) {}

    // By layer name; the first layer of that name, nothing when none has it.
    void ShowLayer(const std::string& name);
    void HideLayer(const std::string& name);
    // The outline starts fading in from nothing.
    void StartReveal(const std::string& name);
    // No layer reveals any more; visibility is left as it is.
    void ResetAll();

    // The front-most visible layer containing the position (screen units); null when none.
    const Layer* LayerAt(const math::Vec2& position) const;
    const Layer* FindLayer(const std::string& name) const;
    // Back to front.
    const std::vector<Layer>& GetLayers() const { return m_Layers; }
    graphics::Shader* GetOutlineShader() const { return m_OutlineShader.get(); }
    // The outline's alpha of a revealing layer: its timer's progress, 1 once it ran out.
    static float RevealAlpha(const Layer& layer);

private:
    Layer* FindLayerMutable(const std::string& name);
    void DrawLayer(Layer& layer, const math::Vec2& offset, float scale, float alpha);

    std::unique_ptr<graphics::Shader> m_OutlineShader;
    std::vector<Layer> m_Layers;
};

}  // namespace wvh
