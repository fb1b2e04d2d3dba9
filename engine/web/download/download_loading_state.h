#pragma once
// web::DownloadLoadingState: a loading screen whose third stage waits for one package, by
// default "default_download.arc", while a text widget of the loading panel (by default
// "google_download_text") tells the player. Whether the stage waits at all is UseDownloads,
// false here: the stage then hides the text widget and ends on its first tick. A derived
// loading state answers true to turn the wait on.
//
// With downloads on, the stage shows the text widget and waits until OnArchiveDone reports
// the package (its file name compared without regard to case), then hides the widget.

#include <string>

#include "engine/gameflow/loading/loading_state.h"

namespace web {

class DownloadLoadingState : public gameflow::LoadingState {
public:
    static constexpr const char* kDefaultArchiveName = "default_download.arc";
    static constexpr const char* kDefaultTextWidgetName = "google_download_text";

    explicit DownloadLoadingState(camera::AbstractCamera* camera);
    ~DownloadLoadingState() override;

    // Whether the third stage waits for the package; false unless a derived state says so.
    virtual bool UseDownloads() const { return false; }

    // Entry of the third stage: downloads off, the text widget is hidden; on, it is shown
    // unless the package is already there.
    void SetupStage3() override;
    // True ends the stage: at once with downloads off, else once the package is done.
    bool TickStage3(float dt) override;

    // A finished download: when its file name is the state's package name (case ignored),
    // the wait is over. Nothing when either is missing. `state` is a DownloadLoadingState.
    static void OnArchiveDone(const char* fileName, void* state);

    const std::string& GetArchiveName() const { return m_archiveName; }
    const std::string& GetTextWidgetName() const { return m_textWidgetName; }
    // A stage tick found the package still missing.
    bool HasWaited() const { return m_hasWaited; }
    bool IsDownloadFinished() const { return m_downloadFinished; }

protected:
    // Shows or hides the widget named m_textWidgetName, searched under the loading panel;
    // nothing without a loaded panel or without the widget.
    void ShowTextWidget(bool show);

    std::string m_archiveName = kDefaultArchiveName;
    std::string m_textWidgetName = kDefaultTextWidgetName;
    bool m_hasWaited = false;
    bool m_downloadFinished = false;
};

}  // namespace web
