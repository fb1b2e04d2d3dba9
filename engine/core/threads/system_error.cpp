/*
 * Looks up errors by id in a fixed table and reports them through one callback. TriggerError logs
 * first, then either calls the callback or stores the id, and Update feeds the stored id back into
 * TriggerError. SetCallback therefore belongs before the first trigger if the answer is to come
 * from the application.
 */
#include "engine/core/threads/system_error.h"

#include "engine/core/log/logger.h"

namespace util {

namespace {

struct SystemErrorInfo {
    const char* name;
    int32_t severity;
};

// The id is the index, so the order of the rows must match the ids callers use.
constexpr SystemErrorInfo kErrors[SystemErrorManager::kErrorCount] = {
    {"DISC_NO_DISC", 2},
    {"DISC_WRONG_DISC", 2},
    {"DISC_RETRY_ERROR", 2},
    {"DISC_FATAL_ERROR", 3},
    {"WIIMOTE_ERROR", 0},
    {"WIIMOTE_BATTERY_LOW", 0},
    {"WIIMOTE_CONNECTION_LOST", 0},
    {"WIIMOTE_SIMPLE_PAIRING", 0},
    {"WIISAVE_INSUFFICIENT_SPACE", 1},
    {"WIISAVE_INSUFFICIENT_INODE", 1},
    {"WIISAVE_DATA_CORRUPT", 1},
    {"WIISAVE_BANNER_CORRUPT", 1},
    {"WIISAVE_MEMORY_CORRUPT", 4},
    {"WIISAVE_ERROR_UNKNOWN", 3},
    {"WIISAVE_UPDATE", 0},
    {"WIISAVE_NO_ACCESS", 0},
    {"WIISAVE_INVALID_ACCESS", 0},
    {"ONLINE_NO_SERVER", 0},
};

bool IsKnown(int32_t id) { return id >= 0 && id < SystemErrorManager::kErrorCount; }

}  // namespace

SystemErrorManager& SystemErrorManager::Instance() {
    static SystemErrorManager& manager = *new SystemErrorManager();
    return manager;
}

const char* SystemErrorManager::GetErrorName(int32_t id) { return IsKnown(id) ? kErrors[id].name : "unknown"; }

int32_t SystemErrorManager::GetErrorSeverity(int32_t id) { return IsKnown(id) ? kErrors[id].severity : 0; }

void SystemErrorManager::SetCallback(Callback callback, uint32_t userData) {
    m_callback = callback;
    m_userData = userData;
}

bool SystemErrorManager::TriggerError(int32_t id) {
    // A callback that triggers another error lands here; that second error is neither logged nor
    // stored.
    if (m_busy) return true;
    m_busy = true;
    const char* name = GetErrorName(id);
    LOG_FATAL << "Error encountered : (" << id << ") " << name;
    bool result = true;
    if (m_callback) {
        result = m_callback(id, name, GetErrorSeverity(id), m_userData);
    } else {
        // One id is held, so a later error replaces an earlier one.
        m_pending = id;
    }
    m_busy = false;
    return result;
}

void SystemErrorManager::Update() {
    if (m_pending != kNoError) TriggerError(m_pending);
}

}  // namespace util
