#pragma once
// web::DownloadLoadingState: a loading screen whose third stage waits for one package, by
// default "default_download.arc", through the process's download manager, while a text
// widget of the loading panel (by default "google_download_text") tells the player and the
// progress bar follows the package's download. Whether the stage waits at all is
// UseDownloads, false here: the stage then hides the text widget, ends on its first tick and
// never builds the download manager. A derived loading state answers true to turn the wait on.
//
// With downloads on, the stage ends at once when the package is already there (or failed
// for good) at its entry; otherwise it shows the text and waits until the manager's done
// notification reports the package (its file name compared without regard to case). A
// package that keeps failing does not hold the game: after kMaxFailedAttempts failed
// attempts in a row of the package or of its ".crc" companion, or once the manager will
// not try it again, the failure is logged and loading goes on without it.

#include <cstdint>
#include <string>

#include "engine/gameflow/loading/loading_state.h"

namespace web {

class DownloadBase;
struct DownloadData;

class DownloadLoadingState : public gameflow::LoadingState {
public:
    static constexpr const char* kDefaultArchiveName = "default_download.arc";
    static constexpr const char* kDefaultTextWidgetName = "google_download_text";
    static constexpr int32_t kMaxFailedAttempts = 3;

    explicit DownloadLoadingState(camera::AbstractCamera* camera);
    // Leaves the manager's done notification, when the stage subscribed to it.
    ~DownloadLoadingState() override;

    // Whether the third stage waits for the package; false unless a derived state says so.
    virtual bool UseDownloads() const { return false; }

    // Entry of the third stage: downloads off, the text widget is hidden; on, the manager is
    // ticked once and, unless the package is done or failed already, the stage subscribes to
    // its done notification and shows the text widget.
    void SetupStage3() override;
    // True ends the stage: at once with downloads off, else once the package is done or
    // given up. Each tick polls the manager and moves the bar to the package's progress.
    bool TickStage3(float dt) override;

    // The manager's done notification: when the record's file name is the state's package
    // name (case ignored), the wait is over. Nothing when either is missing.
    static void OnArchiveDone(DownloadData* record, void* state, uint32_t user);

    const std::string& GetArchiveName() const { return m_archiveName; }
    const std::string& GetTextWidgetName() const { return m_textWidgetName; }
    // A stage tick found the package still missing.
    bool HasWaited() const { return m_hasWaited; }
    bool IsDownloadFinished() const { return m_downloadFinished; }
    // The wait ended without the package, which kept failing.
    bool HasGivenUp() const { return m_gaveUp; }

protected:
    // The manager the stage waits on: the process's one download manager, built on first use.
    virtual DownloadBase& GetDownloadManager();

    // Shows or hides the widget named m_textWidgetName, searched under the loading panel;
    // nothing without a loaded panel or without the widget.
    void ShowTextWidget(bool show);

    std::string m_archiveName = kDefaultArchiveName;
    std::string m_textWidgetName = kDefaultTextWidgetName;
    bool m_hasWaited = false;
    bool m_downloadFinished = false;

private:
    // True, with the log line, when the package or its companion failed kMaxFailedAttempts
    // times in a row or sits in "error" where the manager will not start it again.
    bool PackageKeepsFailing(const DownloadBase& manager) const;

    DownloadBase* m_subscribedTo = nullptr;
    bool m_gaveUp = false;
};

}  // namespace web
