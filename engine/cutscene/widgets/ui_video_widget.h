#pragma once
// ui::UIVideoWidget (panel keyword "video"): plays a keyframed video scene inside a panel.
// Each mouse state (0 off, 1 over, 2 pressed) names a scene file ("Video", "VideoMouseOver",
// "VideoMouseClick"; the last two default to the first); the widget shows the scene of its
// current state, borrowed from the cutscene entry cache and given back when another replaces
// it or the widget goes. A file the cache cannot supply marks its state failed: the widget
// does not ask again until that state's file changes.
//
// "AnimSet" lists scenes played one after another in random order, "SetDelay" seconds apart;
// the scenes then never loop. "clip_started" is raised when a scene is taken, "clip_ended"
// when the shown scene reaches its last frame.
//
// Placement (screen units): by default the scene is drawn as authored for the whole screen;
// "RenderAtPos" puts the scene's origin on the widget's position; "RenderAtCenterPos" puts
// the scene's centre on the widget's centre; "RenderAtRefPos" puts the scene point "RefPos"
// on the widget's position; "RenderUsingCenter" scales the scene about its centre placed on
// the widget's centre. "VideoScale" scales the scene in every rule. The scene is drawn over
// the widget's own image, under its text and children. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/ui/widget/widget.h"

namespace cutscene {
class VFXEntry;
}

namespace ui {

class UIVideoWidget : public UIWidget {
public:
    static constexpr int32_t kSceneStates = 3;

    UIVideoWidget(UIWidget* parent, const std::string& name);
    ~UIVideoWidget() override;

    // The scene file of a state (0 to 2); the same file (case ignored) changes nothing, else
    // the state's failure is forgotten and, when it is the widget's current state, its scene
    // is shown at once. An empty file clears the state.
    void SetVideo(const std::string& file, int32_t state);
    // Gives the shown scene back, then takes the state's scene unless its file is empty or
    // failed before.
    void LoadStateVideo(int32_t state);

    // The scene shown, or null.
    cutscene::VFXEntry* GetEntry() const { return m_entry; }
    const std::string& GetVideoFile(int32_t state) const;
    bool IsStateFailed(int32_t state) const;
    bool IsLooping() const { return m_looping; }
    const std::vector<std::string>& GetAnimSet() const { return m_animSet; }
    const math::Counter& GetDelay() const { return m_delay; }
    bool IsRenderAtRefPos() const { return m_renderAtRefPos; }

    // UIWidget.
    bool Load(const script::LuaRef& table) override;
    bool SaveCustom(script::WriteLua& writer) override;
    bool Tick(float dt) override;
    void RestartSprites(bool recursive) override;
    void RefreshMedia() override;
    void InvalidateRenderCache(bool drop) override;
    UIWidget* Clone() override;
    bool HasStateImage(int32_t index) const override;
    // Draws the scene between the widget's own image and its text and children.
    void PostRender() override;

private:
    static const std::vector<KindField<UIVideoWidget>>& KindFields();
    std::string& FileOf(int32_t state);
    // The scene state the widget's mouse state stands for (0 for any other state).
    int32_t SceneState() const;
    void ReleaseEntry();
    // The current state's scene when another (or none) is shown while the widget shows.
    void FollowMouseState();
    // Advances the shown scene; clip_ended when it reaches its last frame in this step.
    void AdvanceEntry(float dt);
    // With an AnimSet: after the delay past a scene's end, a random scene of the set.
    void PlayAnimSet(float dt);
    bool EntryAtEnd() const;
    void LoadAnimSet(const script::LuaRef& table);

    cutscene::VFXEntry* m_entry = nullptr;  // borrowed from the entry cache
    std::string m_fileOff;
    std::string m_fileOver;
    std::string m_fileClick;
    std::array<bool, kSceneStates> m_failed{};
    bool m_looping = true;
    bool m_renderAtPos = false;
    bool m_renderAtRefPos = false;
    bool m_renderAtCenterPos = false;
    bool m_renderUsingCenter = false;
    math::Vec2 m_refPos{0.0f, 0.0f};
    float m_videoScale = 1.0f;
    float m_setDelay = 0.0f;
    std::vector<std::string> m_animSet;
    math::Counter m_delay;
};

}  // namespace ui
