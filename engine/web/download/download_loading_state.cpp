#include "engine/web/download/download_loading_state.h"

#include "engine/core/log/logger.h"
#include "engine/core/strings/string_util.h"
#include "engine/ui/controls/ui_progress.h"
#include "engine/ui/widget/widget.h"
#include "engine/web/download/download_curl.h"

namespace web {

namespace {

// Statuses in which the package may still arrive: the stage waits for it.
bool MayStillArrive(int32_t status) {
    return status == kDownloadDefault || status == kDownloadDownloading || status == kDownloadRetry ||
           status == kDownloadWait;
}

}  // namespace

DownloadLoadingState::DownloadLoadingState(camera::AbstractCamera* camera) : LoadingState(camera) {}

DownloadLoadingState::~DownloadLoadingState() {
    // The manager lives for the whole process; a state that goes must not stay behind in
    // its notification.
    if (m_subscribedTo) m_subscribedTo->OnDownloadDone.Unsubscribe(this);
}

DownloadBase& DownloadLoadingState::GetDownloadManager() { return DownloadCURL::Instance(); }

void DownloadLoadingState::SetupStage3() {
    if (!UseDownloads()) {
        ShowTextWidget(false);
        return;
    }
    DownloadBase& manager = GetDownloadManager();
    manager.Tick(0.0f);
    if (!m_hasWaited && !MayStillArrive(manager.GetStatus(m_archiveName))) {
        m_downloadFinished = true;
        return;
    }
    manager.OnDownloadDone.Subscribe(this, &DownloadLoadingState::OnArchiveDone, 0);
    m_subscribedTo = &manager;
    ShowTextWidget(true);
}

bool DownloadLoadingState::TickStage3(float dt) {
    if (!UseDownloads()) return true;
    DownloadBase& manager = GetDownloadManager();
    manager.Tick(dt);
    // Not at once: with a fill speed the bar runs toward the package's share.
    if (ui::UIProgress* bar = GetProgressBar()) bar->SetProgress(manager.GetProgress(m_archiveName), false);
    if (!m_downloadFinished && PackageKeepsFailing(manager)) {
        m_gaveUp = true;
        m_downloadFinished = true;
    }
    if (!m_downloadFinished) {
        m_hasWaited = true;
        return false;
    }
    ShowTextWidget(false);
    return true;
}

void DownloadLoadingState::OnArchiveDone(DownloadData* record, void* state, uint32_t /*user*/) {
    if (!record || !state) return;
    auto* self = static_cast<DownloadLoadingState*>(state);
    if (util::ToLower(record->Filename) == util::ToLower(self->m_archiveName)) self->m_downloadFinished = true;
}

bool DownloadLoadingState::PackageKeepsFailing(const DownloadBase& manager) const {
    // The package's name as the done notification matches it, and the companion that
    // proves it: the package is not fetched while its companion keeps failing.
    const std::string package = util::ToLower(m_archiveName);
    const std::string companion = package + ".crc";
    for (const auto& record : manager.GetDownloads()) {
        const std::string name = util::ToLower(record->Filename);
        if (name != package && name != companion) continue;
        if (record->FailedAttempts >= kMaxFailedAttempts) {
            LOG_WARNING << "DOWNLOAD: " << record->Filename << " failed " << record->FailedAttempts
                        << " times in a row; loading goes on without " << m_archiveName;
            return true;
        }
        if (record->Status == kDownloadError && record->Held) {
            LOG_WARNING << "DOWNLOAD: " << record->Filename << " failed and is not tried again; loading goes on without "
                        << m_archiveName;
            return true;
        }
    }
    return false;
}

void DownloadLoadingState::ShowTextWidget(bool show) {
    if (GetPanels().empty() || !GetLoadingPanel()) return;
    ui::UIWidget* root = GetLoadingPanel()->GetRoot();
    ui::UIWidget* widget = root ? root->FindChild(m_textWidgetName) : nullptr;
    // SetVisible refreshes the hover state of a widget shown, drops the render cache of one
    // hidden and tells the widget and its parent.
    if (widget) widget->SetVisible(show);
}

}  // namespace web
