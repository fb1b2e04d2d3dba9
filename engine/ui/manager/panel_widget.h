#pragma once
// ui::UIPanelWidget: the root kind of most panel files (keyword "panel"). It can play an
// intro animation when shown and an exit animation when hidden; while one plays the panel
// draws the animation instead of its children. The animations come from a source installed
// by the animation system (SetAnimSource); without one, or when the source has no entry of
// that name, Show and Hide change the visibility at once.

#include <string>

#include "engine/ui/widget/widget.h"

namespace ui {

// One running panel animation, lent by its source until it is given back.
class PanelAnim {
public:
    virtual ~PanelAnim() = default;
    virtual void Start() = 0;
    virtual void Tick(float dt) = 0;
    virtual void Render(const math::Vec2& offset, float scale) = 0;
    virtual int32_t GetFrame() const = 0;
    virtual int32_t GetFrameCount() const = 0;
    // Seconds into the animation and seconds per frame.
    virtual float GetTime() const = 0;
    virtual float GetFrameTime() const = 0;
};

class PanelAnimSource {
public:
    virtual ~PanelAnimSource() = default;
    // The entry of that name, or null.
    virtual PanelAnim* GetEntry(const std::string& name) = 0;
    virtual void ReleaseEntry(PanelAnim* anim) = 0;
};

class UIPanelWidget : public UIWidget {
public:
    enum AnimMode : int32_t { kAnimIntro = 0, kAnimExit = 1, kAnimNone = 2 };

    UIPanelWidget(UIWidget* parent, const std::string& name);
    ~UIPanelWidget() override;

    // The process-wide animation source; null (the start) means no animations.
    static void SetAnimSource(PanelAnimSource* source);

    bool Load(const script::LuaRef& table) override;
    bool SaveCustom(script::WriteLua& writer) override;
    void Show() override;
    void Hide() override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    void RenderOverlay() override {}
    bool HasMovers() const override;
    UIWidget* Clone() override;

    // Ignored while an animation runs.
    void PlayAnim(const std::string& name, int32_t mode);
    void DrawAnim();

    const std::string& GetIntroAnim() const { return m_introAnim; }
    const std::string& GetExitAnim() const { return m_exitAnim; }
    const std::string& GetAnimBackgroundWidget() const { return m_animBackground; }
    int32_t GetAnimMode() const { return m_animMode; }
    bool IsAnimating() const { return m_anim != nullptr; }

private:
    // The kind's own panel-file keys, read by Load, SaveCustom and Clone.
    static const std::vector<KindField<UIPanelWidget>>& KindFields();
    // 0 to 1 through an intro, 1 to 0 through an exit.
    float AnimFade() const;

    PanelAnim* m_anim = nullptr;
    int32_t m_animMode = kAnimNone;
    std::string m_introAnim;
    std::string m_exitAnim;
    std::string m_animBackground;
};

}  // namespace ui
