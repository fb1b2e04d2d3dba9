#pragma once
// WV1LoadingState: the game's loading screen, registered as "loading". Over the boot pages
// and the asset loading of the engine's loading state it shows a random loading tip in the
// panel's "loading_txt" (at once and every kTipSeconds), and, once the assets are in, loads
// the rest of what play needs on the main thread (PreloadAll): the animation caches, every
// framework data table, the cutscene tables and the in-level popups. The game downloads
// nothing: the download stage ends on its first tick. The end of loading checks the
// application's start-up warnings, and the application then moves on to the main menu.
//
// It reports "boot" (every frame that shows a boot page fully faded in), the boot clip's and
// the loading clip's steps and "loading" (everything is loaded) to the step listener.

#include <cstdint>
#include <string>

#include "demos/wv1/wv1_states.h"
#include "engine/web/download/download_loading_state.h"

namespace gameflow {
class BootLoaderState;
}

namespace wv1 {

class WV1LoadingState : public web::DownloadLoadingState {
public:
    static constexpr const char* kTipWidget = "loading_txt";
    // The text key of tip n (1..10): "%2i" pads 1..9 with a blank, "LOADING_TXT_ 7".
    static constexpr const char* kTipKeyFormat = "LOADING_TXT_%2i";
    static constexpr int32_t kTipCount = 10;
    static constexpr float kTipSeconds = 4.0f;
    static constexpr int32_t kLoadingUnits = 37;
    // The clip playing above the wheel.
    static constexpr const char* kMovieWidget = "LoadingMovie";

    // `text` is the application's version text, which the screen does not use. Shows the
    // first tip when the loading panel is there.
    WV1LoadingState(camera::AbstractCamera* camera, const std::string& text, StepListener onStep);

    // Counts the tip timer down and shows a new tip when it runs out, then the loading.
    bool Tick(float dt) override;
    bool UseDownloads() const override { return false; }
    int32_t GetDefaultUnits() const override { return kLoadingUnits; }
    // PreloadAll, then the engine's end of loading.
    void FinishLoading() override;
    // The engine's end of loading, then reports "loading".
    void SetupDone() override;
    // Reports the loading clip's steps, then draws: the redraws of a blocking stage come
    // here too.
    bool Render() override;

    // The key of tip `number`.
    static std::string TipKey(int32_t number);
    // A random tip (1..kTipCount) into "loading_txt" of the first loaded panel; false when
    // there is no panel or no such widget.
    bool ShowLoadingTip();
    // Seconds until the next tip.
    float GetTipTimer() const { return m_tipTimer; }

private:
    // The animation caches, the framework's tables (each entry a unit of the bar), the
    // cutscene tables read afresh and the in-level popups whose panels the data holds.
    void PreloadAll();
    void PreloadTables();
    // The steps of the boot clip, of the boot scene and of the loading screen's clip
    // (wv1_states.h).
    void ReportBootClip(const gameflow::BootLoaderState* page);
    void ReportBootScene(const gameflow::BootLoaderState* page);
    void ReportLoadingMovie();

    StepListener m_onStep;
    float m_tipTimer = kTipSeconds;
    bool m_tipShown = false;
    float m_movieShotAt = -1.0f;  // the loading clip's time at its first picture
};

}  // namespace wv1
