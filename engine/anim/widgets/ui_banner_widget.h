#pragma once
// ui::UIBannerWidget: a list of pictures shown one after the other over the widget's
// rectangle. Every kShowSeconds the next picture comes in over the one shown through a fade
// (vfx::Fade, its entry's keyword, "Random" by default), taking FadeTime; after the last
// picture the first comes again. A banner of one picture shows it and never changes.
//
// Each change adds a layer (its sprite, fade and fade timer) on top; the layers are drawn
// oldest first, each through its fade at its timer's progress, and once more than two are
// left the oldest goes as soon as its own fade has ended. The layers are drawn by the on-top
// rule (ui_on_top_effect.h: only while the UI manager holds a camera, in the overlay pass with
// "ForceOnTop"). The banner ticks whether or not it is shown. Its layers' pictures are let go
// and loaded again with the widget's own (UnloadImages, ReloadImages), as a screen that is
// left and entered again asks.
//
// Panel-file keys after the common ones: "ForceOnTop" and "Images" (picture names in showing
// order). The banner writes none of them back, and a clone copies the common keys only.
// Main thread only.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/widgets/ui_on_top_effect.h"
#include "engine/core/math/counter.h"

namespace vfx {
class Fade;
}

namespace ui {

class UISprite;

class UIBannerWidget : public UIOnTopEffect {
public:
    static constexpr float kShowSeconds = 5.0f;
    static constexpr float kFadeSeconds = 1.0f;
    // The piece counts every fade is made with (across, down).
    static constexpr int32_t kFadeAcross = 8;
    static constexpr int32_t kFadeDown = 6;
    static constexpr const char* kRandomFade = "Random";

    struct Entry {
        std::string image;
        std::string fade = kRandomFade;
    };

    // One picture coming in (or in): drawn by its fade at the timer's progress.
    struct Layer {
        Layer();
        ~Layer();
        Layer(Layer&&) noexcept;
        Layer& operator=(Layer&&) noexcept;

        std::unique_ptr<UISprite> sprite;
        math::Counter fadeTimer;
        std::unique_ptr<vfx::Fade> fade;
    };

    UIBannerWidget(UIWidget* parent, const std::string& name);
    ~UIBannerWidget() override;

    // Replaces the entries and starts over: the first is shown at once, the second (when
    // there is one) fades in over it.
    void SetImages(const std::vector<Entry>& entries);
    // Shows entry n (taken modulo the entry count) through a fade: the keyword's when it is
    // not empty, else the entry's; at once skips the fade. The entry shown already changes
    // nothing. The index shown, or -1 without entries. Restarts the show time.
    int32_t ShowImage(int32_t n, bool atOnce, const std::string& keyword);
    // A fade of the keyword; "Random", an unknown keyword or a creator that makes nothing
    // give a fade of a random kind.
    static std::unique_ptr<vfx::Fade> CreateFade(const std::string& keyword);
    // Draws every layer, oldest first, through its fade over the widget's rectangle.
    void DrawLayers();

    const std::vector<Entry>& GetEntries() const { return m_entries; }
    // The entry shown last; -1 before the first.
    int32_t GetCurrent() const { return m_current; }
    const std::deque<Layer>& GetLayers() const { return m_layers; }
    const math::Counter& GetShowTime() const { return m_showTime; }
    float GetFadeTime() const { return m_fadeTime; }

    // UIWidget.
    bool Load(const script::LuaRef& table) override;
    bool Tick(float dt) override;
    UIWidget* Clone() override;
    void UnloadImages() override;
    void ReloadImages() override;

protected:
    void DrawEffect() override { DrawLayers(); }

private:
    std::vector<Entry> m_entries;
    int32_t m_current = -1;
    std::deque<Layer> m_layers;  // oldest first
    float m_fadeTime = kFadeSeconds;
    math::Counter m_showTime;
};

}  // namespace ui
