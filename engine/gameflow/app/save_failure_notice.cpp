/*
 * Turns each failed save into a log line and, until a prompt has opened, a debt to the player:
 * Report sets the debt, and Tell clears it by trying the prompt once.
 */
#include "engine/gameflow/app/save_failure_notice.h"

#include "engine/core/log/logger.h"
#include "engine/gameflow/app/app_services.h"

namespace gameflow {

void SaveFailureNotice::Report(int32_t code) {
    LOG_ERROR << "The game could not be saved (error " << code << "); the previous save is kept";
    if (!m_told) m_owed = true;
}

bool SaveFailureNotice::Tell(AppServices& services) {
    if (!m_owed) return false;
    m_owed = false;
    m_told = services.StartPrompt(u"", kMessageKey, kButtonKey);
    if (!m_told) LOG_WARNING << "The player could not be told that the game was not saved";
    return m_told;
}

}  // namespace gameflow
