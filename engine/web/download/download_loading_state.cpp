#include "engine/web/download/download_loading_state.h"

#include "engine/core/strings/string_util.h"
#include "engine/ui/widget/widget.h"

namespace web {

DownloadLoadingState::DownloadLoadingState(camera::AbstractCamera* camera) : LoadingState(camera) {}

DownloadLoadingState::~DownloadLoadingState() = default;

void DownloadLoadingState::SetupStage3() {
    if (!UseDownloads()) {
        ShowTextWidget(false);
        return;
    }
    // The download manager's status check at the entry, its done notification and its
    // progress on the bar come with the manager; until then the wait ends by OnArchiveDone.
    if (m_downloadFinished) return;
    ShowTextWidget(true);
}

bool DownloadLoadingState::TickStage3(float /*dt*/) {
    if (!UseDownloads()) return true;
    if (!m_downloadFinished) {
        m_hasWaited = true;
        return false;
    }
    ShowTextWidget(false);
    return true;
}

void DownloadLoadingState::OnArchiveDone(const char* fileName, void* state) {
    if (!fileName || !state) return;
    auto* self = static_cast<DownloadLoadingState*>(state);
    if (util::ToLower(fileName) == util::ToLower(self->m_archiveName)) self->m_downloadFinished = true;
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
