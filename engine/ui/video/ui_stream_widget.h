#pragma once
// ui::UIStreamWidget: plays a list of video clips one after another inside its rectangle,
// in list order or at random (a shuffle bag: no clip repeats until all have played), with a
// clip queued by hand jumping the line. One clip is open at a time; it keeps its aspect
// inside the widget (video_fit.h), loops when the list holds a single entry, raises
// "clip_started" when it opens and "clip_ended" once when it ends or is switched away from.
// A clip that fails to open is dropped from the list. The clip is closed whenever the widget
// or an ancestor is hidden; the next tick after it shows again opens the current entry anew.
// The clip's time comes from the video kit's frame step (TheoraStream::TickAll); a tick with
// dt <= 0 holds the clip paused. Main thread only.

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

class UIStreamWidget : public UIWidget {
public:
    // The first-frame wait when a clip opens: up to kFirstFrameTries polls this far apart.
    static constexpr uint32_t kFirstFrameMilliseconds = 25;
    static constexpr uint32_t kFirstFrameTries = 10;

    UIStreamWidget(UIWidget* parent, const std::string& name);
    ~UIStreamWidget() override;

    // Appends a non-empty name, with the caller's data for that entry (not owned). An open
    // clip loops exactly when the list holds one entry.
    void AddStream(const std::string& name, void* userData = nullptr);
    // Removes every entry of that name (case ignored); closes the clip when it showed the
    // current entry. The current index stays within the list (-1 when it is empty).
    void RemoveStream(const std::string& name);
    // Closes the clip and empties the list, the queue and the shuffle bag.
    void ClearStreams();
    // The entry to play next, ending the current clip at the next tick; ignored for the
    // current entry or an index outside the list.
    void QueueStream(int32_t index);
    // Opens the clip of that name in place of the open one: waits for its first frame, fits
    // it and raises "clip_started". False when the clip cannot be had.
    bool OpenStream(const std::string& name);

    const std::vector<std::string>& GetStreams() const { return m_streams; }
    // The data given with the entry; null for an index outside the list.
    void* GetStreamData(int32_t index) const;
    int32_t GetCurrentIndex() const { return m_current; }
    int32_t GetQueuedIndex() const { return m_queued; }
    bool IsRandom() const { return m_random; }
    void SetRandom(bool on) { m_random = on; }
    // The open clip, or null.
    graphics::TheoraStream* GetClip() const { return m_clip.get(); }
    const VideoFit& GetFit() const { return m_fit; }

    // UIWidget.
    bool Load(const script::LuaRef& table) override;
    bool SaveCustom(script::WriteLua& writer) override;
    bool Tick(float dt) override;
    UIWidget* Clone() override;
    void OnVisibilityChanged(UIWidget* widget) override;
    void PostRender() override;

private:
    static const std::vector<KindField<UIStreamWidget>>& KindFields();
    void CloseClip();
    // Ends the open clip when it finished or another entry is queued.
    void AdvanceClip();
    // Opens the next entry, dropping the ones that fail, while the widget shows.
    void OpenNext();
    // The next entry of random mode from the shuffle bag; -1 for an empty list.
    int32_t PickRandom();
    void UpdateLooping();
    void Fit();

    std::unique_ptr<graphics::TheoraStream> m_clip;
    VideoFit m_fit;
    math::Vec2 m_laidOutSize{0.0f, 0.0f};
    std::vector<std::string> m_streams;
    std::vector<void*> m_streamData;  // one per entry of m_streams
    std::vector<int32_t> m_bag;
    int32_t m_current = -1;
    int32_t m_queued = -1;
    bool m_random = false;
    bool m_clipEndPending = true;
};

}  // namespace ui
