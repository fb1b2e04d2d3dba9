#pragma once
// wv1::WV1Analytics: the game's full-height advertisements over the world map. Ads wait in a
// process-wide queue (nothing in the game fills it yet: QueueAd is the way in). Each entry
// into the world map (WV1MapState) calls DoShowAds, which looks at the first ad only:
//
// - an empty queue, or a disabled first ad, changes nothing (the disabled ad stays first);
// - while less than the first ad's interval has passed since the last ad was shown (frame
//   clock seconds; the last time is 0 at start), nothing changes either;
// - otherwise the ad is taken off the queue and shown when it can be: the popup manager
//   must know the popup "addisplay" (LoadAdPanel registers it; without it the ad is logged
//   as not shown) and the panel "addisplay" must be loaded. The panel's "ad_image" shows the
//   ad's picture scaled to the screen's height and centred across, "btn_closex" closes the
//   panel. A picture that does not load is logged and its ad dropped.
//
// Main thread only.

#include <cstdint>
#include <deque>
#include <string>

namespace ui {
class UIWidget;
}

namespace wv1 {

struct WV1AdRecord {
    std::string id;
    std::string image;  // an image file ("ads/spring.png")
    std::string text;
    float interval = 0.0f;  // seconds since the last ad was shown before this one may show
    bool enabled = true;
};

class WV1Analytics {
public:
    static constexpr const char* kAdPanel = "addisplay";
    static constexpr const char* kAdPanelFile = "ui/addisplay.ui";
    static constexpr const char* kCloseButton = "btn_closex";
    static constexpr const char* kAdImage = "ad_image";
    // The close button's pictures for its states 0 (off), 1 (over) and 2 (pressed).
    static constexpr const char* kCloseImages[3] = {"btn_x_off", "btn_x_on", "btn_x_click"};
    static constexpr const char* kNoUIMessage = "Couldn't show ad - no UI!";

    // The start-up's part: the popup manager loads the panel as the popup "addisplay",
    // hidden. Null when the panel cannot be loaded.
    static ui::UIWidget* LoadAdPanel();

    // The queue rules above; run on each entry into the world map.
    static void DoShowAds();

    // Adds an ad at the end of the queue.
    static void QueueAd(const WV1AdRecord& ad);
    static const std::deque<WV1AdRecord>& GetQueue();
    // Frame clock seconds at which the last ad was shown; 0 before the first.
    static float GetLastAdTime();
    // Empty queue, last time 0, as at start.
    static void Reset();

    // The close button's handler: hides the panel "addisplay" when it is loaded. True.
    static bool OnCloseReleased(void* userData, int32_t eventId, ui::UIWidget* widget);

private:
    // Fills the loaded panel with the ad and shows it. False (logged) when the panel has no
    // "ad_image" or the ad's picture does not load; the panel is then not shown.
    static bool ShowAd(ui::UIWidget& panel, const WV1AdRecord& ad);
    static void SetUpCloseButton(ui::UIWidget& panel);
};

}  // namespace wv1
