#pragma once
// ui::UIMover: a timed transition attached to one widget. After an optional delay it
// changes the widget over a duration (fade, move, particles along its outline) or once at
// its end (set an image, hide). A widget runs its movers one after another; a finished mover
// can run a script line through the UI host and call a finish callback.
//
// Times are seconds. The progress of a running mover is its duration counter's progress,
// 0 to 1.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "engine/ui/edges/ui_object_edge.h"

namespace ui {

class UIWidget;
class UIMover;

using MoverFinishCallback = void (*)(void* userData, UIMover* mover);

class UIMover {
public:
    UIMover(UIWidget* widget, float delay, float duration, bool marksDone);
    virtual ~UIMover() = default;
    UIMover(const UIMover&) = delete;
    UIMover& operator=(const UIMover&) = delete;

    virtual void Tick(float dt);
    virtual void PreRender() {}
    virtual void PostRender() {}
    virtual bool BlocksInput() const { return true; }
    // Applies the end state and ends the mover.
    virtual void Finish();
    // Applies the state for the current progress.
    virtual void Update(float dt) {}

    // Done at once with remaining time -1 and no script or callback (the widget's
    // FinishMovers); the delay still runs.
    void Stop();

    void SetScript(const std::string& line) { m_script = line; }
    void SetFinishCallback(MoverFinishCallback callback, void* userData) {
        m_callback = callback;
        m_callbackData = userData;
    }
    bool HasFinishCallback() const { return m_callback != nullptr || m_callbackData != nullptr; }
    float GetProgress() const { return m_duration.GetProgress(); }
    bool IsDone() const { return m_done; }
    void SetDone(bool done) { m_done = done; }
    bool IsStopped() const { return m_stopped; }
    bool IsInstant() const { return m_instant; }
    bool IsRunningScript() const { return m_runningScript; }
    bool MarksDone() const { return m_marksDone; }
    UIWidget* GetWidget() const { return m_widget; }
    const math::Counter& GetDuration() const { return m_duration; }
    const math::Counter& GetDelay() const { return m_delay; }

protected:
    UIWidget* m_widget;
    std::string m_script;
    math::Counter m_duration;
    math::Counter m_delay;
    bool m_marksDone;
    bool m_stopped = false;
    bool m_instant;
    bool m_done = false;
    bool m_runningScript = false;
    MoverFinishCallback m_callback = nullptr;
    void* m_callbackData = nullptr;
};

// What the particle mover needs of a particle system. The effects side installs a maker;
// without one a particle mover runs its time and ends.
class MoverParticles {
public:
    virtual ~MoverParticles() = default;
    virtual int32_t GetGroupCount() const = 0;
    virtual int32_t GetEmissionCount(int32_t group) const = 0;
    virtual int32_t GetLiveCount(int32_t group) const = 0;
    virtual void Emit(int32_t group, const math::Vec2& position) = 0;
    virtual void Advance(float dt) = 0;
    virtual void Draw(const math::Vec2& offset, float scale) = 0;
};
// Takes a system for a particle file from the cache; the deleter of the returned pointer
// gives it back. Null when the file has none.
using MoverParticlesMaker = std::unique_ptr<MoverParticles> (*)(const std::string& file);
void SetMoverParticlesMaker(MoverParticlesMaker maker);

// Sets state image 0 once the delay is over.
class UISetImage : public ui::UIMover {
public:
    UISetImage(ui::UIWidget* widget, float delay, const std::string& imageName);
    void Finish() override;

private:
    std::string m_imageName;
};

// Fades the widget's colour between two alphas, keeping its colour at attach time.
class UIXFade : public ui::UIMover {
public:
    UIXFade(ui::UIWidget* widget, float delay, float duration, float alphaFrom, float alphaTo);
    void Update(float dt) override;
    void Finish() override;

private:
    float m_start[4];
    float m_end[4];
};

// Moves the widget from one position to another, relative to its parent.
class UIMove : public ui::UIMover {
public:
    UIMove(ui::UIWidget* widget, float delay, float duration, const math::Vec2& from, const math::Vec2& to);
    void Update(float dt) override;
    void Finish() override;

private:
    math::Vec2 m_from;
    math::Vec2 m_to;
};

// Hides the widget at once; no script and no callback follow.
class UIHide : public ui::UIMover {
public:
    explicit UIHide(ui::UIWidget* widget);
    void Finish() override;
};

// Particles along the outline of the widget (or its first child with a visual); it stays
// until its particles have died.
class UIPart : public ui::UIMover {
public:
    UIPart(ui::UIWidget* widget, float delay, float duration, const std::string& particleFile);
    ~UIPart() override;
    void Update(float dt) override;
    void Finish() override;
    void PostRender() override;
    bool BlocksInput() const override { return false; }
    void Start();

    ui::UIWidget* GetTarget() const { return m_target; }
    const ui::UIObjectEdge& GetEdge() const { return m_edge; }
    bool IsStarted() const { return m_started; }

private:
    std::unique_ptr<ui::MoverParticles> m_particles;
    int32_t m_emission = 0;
    bool m_started = false;
    ui::UIWidget* m_target;
    ui::UIObjectEdge m_edge;
    bool m_edgeBuilt = false;
};

}  // namespace ui
