#pragma once
// ui::UIMovieWidget: one video clip ("Clip") played as a picture fitted into the widget
// (video_fit.h), looping unless "Looping" is off. At the clip's end it raises "clip_ended";
// a clip that does not loop is then closed and the widget shows nothing but its children.
// The widget's own state images and text are not drawn. A clip that cannot be opened leaves
// an empty widget that still loads. The clip ticks whether or not the widget shows; its time
// comes from the video kit's frame step (TheoraStream::TickAll). Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/video/video_fit.h"
#include "engine/ui/widget/widget.h"

namespace graphics {
class TheoraStream;
}

namespace ui {

class UIMovieWidget : public UIWidget {
public:
    // The first-frame wait when the clip opens: up to kFirstFrameTries polls this far apart.
    static constexpr uint32_t kFirstFrameMilliseconds = 10;
    static constexpr uint32_t kFirstFrameTries = 25;

    UIMovieWidget(UIWidget* parent, const std::string& name);
    ~UIMovieWidget() override;

    // Places the picture inside the widget's rectangle.
    void FitClip();

    const std::string& GetClipName() const { return m_clipName; }
    bool IsLooping() const { return m_looping; }
    // The open clip, or null.
    graphics::TheoraStream* GetClip() const { return m_clip.get(); }
    const VideoFit& GetFit() const { return m_fit; }

    // UIWidget. SaveCustom writes the clip only while one is open; a clone has no clip.
    bool Load(const script::LuaRef& table) override;
    bool SaveCustom(script::WriteLua& writer) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    UIWidget* Clone() override;

private:
    static const std::vector<KindField<UIMovieWidget>>& KindFields();

    std::unique_ptr<graphics::TheoraStream> m_clip;
    std::string m_clipName;
    bool m_looping = true;
    VideoFit m_fit;
    math::Vec2 m_laidOutSize{0.0f, 0.0f};
};

}  // namespace ui
