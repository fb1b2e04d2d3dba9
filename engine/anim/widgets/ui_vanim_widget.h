#pragma once
// ui::UIVAnimWidget ("vanim"): a widget that plays vertex animations, picked at random from
// one list per mouse state (0 off, 1 over, 2 pressed), so that a button can idle, react to
// the pointer and play a click animation. The widget restarts animations itself (the
// player never loops on its own):
//   - a change of mouse state restarts, except when it leaves the pressed state, when the
//     playing animation is in the new state's list, or when the new state (other than off)
//     has no list of its own;
//   - a restart picks from the new state's list, or from the off list when that is empty;
//   - at an animation's end "clip_ended" is raised and, with Looping, the next tick picks
//     again; without it the last frame stays.
// A name that fails to load is logged once and never tried again. The figure is anchored at
// the widget's top-left ("RenderAtPos") or centre (any other RenderType) and drawn at
// VideoScale over the widget's own images, under its text and children. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/names/hashed_lists.h"
#include "engine/ui/widget/widget.h"

namespace bones {
class VAnimInstance;
}

namespace ui {

class UIVAnimWidget : public UIWidget {
public:
    enum RenderType : int32_t { kRenderAtPos = 0, kRenderAtCenter = 1 };
    static constexpr int32_t kListCount = 3;

    UIVAnimWidget(UIWidget* parent, const std::string& name);
    ~UIVAnimWidget() override;

    // Starts the named animation from its beginning; an empty name clears the player. A
    // name that failed before is ignored; one that fails now is logged and remembered.
    // False when nothing plays afterwards.
    bool StartVAnim(const std::string& name);

    // The animations of a mouse state (0 to 2); state 0's list for any other.
    const names::HashedNameList& GetList(int32_t state) const;
    const names::HashedNameList& GetFailed() const { return m_failed; }
    bones::VAnimInstance& GetPlayer() { return *m_player; }
    const bones::VAnimInstance& GetPlayer() const { return *m_player; }
    bool IsLooping() const { return m_looping; }
    float GetVideoScale() const { return m_videoScale; }
    int32_t GetRenderType() const { return m_renderType; }
    bool IsRestartPending() const { return m_restartPending; }
    // The figure's anchor in widget space: the top-left or the centre by RenderType.
    math::Vec2 GetAnchor() const;

    // UIWidget.
    bool Load(const script::LuaRef& table) override;
    bool SaveCustom(script::WriteLua& writer) override;
    bool Tick(float dt) override;
    void RestartSprites(bool recursive) override;
    void RefreshMedia() override;
    void InvalidateRenderCache(bool drop) override;
    UIWidget* Clone() override;
    // Mouse states 0 to 2 show an image while their list is not empty.
    bool HasStateImage(int32_t index) const override;
    // The figure, drawn after the widget's own images.
    void PostRender() override;

private:
    static const std::vector<KindField<UIVAnimWidget>>& KindFields();
    // The mouse state as a list index (0 to 2).
    int32_t ListState() const;
    // Follows a change of mouse state and runs a pending restart (visible widgets only).
    void FollowMouseState();
    // A random name of the state's list, or of the off list when the state's is empty.
    std::string PickFor(int32_t state) const;

    std::unique_ptr<bones::VAnimInstance> m_player;
    std::array<names::HashedNameList, kListCount> m_lists;
    names::HashedNameList m_failed;
    bool m_looping = true;
    float m_videoScale = 1.0f;
    int32_t m_renderType = kRenderAtCenter;
    int32_t m_lastState = 0;
    bool m_restartPending = false;
};

}  // namespace ui
