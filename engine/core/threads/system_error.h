#pragma once
// SystemErrorManager: the table of platform error conditions (disc, controller, save
// storage, online) with a trigger that never nests and a per-frame update. An error
// triggered while no callback is set stays pending and is raised again at every Update.

#include <cstdint>

namespace util {

class SystemErrorManager {
public:
    // Ids 0 to 17 are the table's errors (0 "DISC_NO_DISC" .. 17 "ONLINE_NO_SERVER").
    static constexpr int32_t kErrorCount = 18;
    static constexpr int32_t kNoError = 19;

    // Answers whether the error was handled.
    using Callback = bool (*)(int32_t id, const char* name, int32_t severity, uint32_t userData);

    // The process's manager; the application updates it at start-up and every frame.
    static SystemErrorManager& Instance();

    // The process uses Instance(); tests build managers of their own.
    SystemErrorManager() = default;
    SystemErrorManager(const SystemErrorManager&) = delete;
    SystemErrorManager& operator=(const SystemErrorManager&) = delete;

    // The table's name ("DISC_NO_DISC", ...); "unknown" outside 0 to 17.
    static const char* GetErrorName(int32_t id);
    // The severity handed to the callback; 0 outside 0 to 17.
    static int32_t GetErrorSeverity(int32_t id);

    void SetCallback(Callback callback, uint32_t userData);
    // Logs "Error encountered : (<id>) <name>" and hands the error to the callback, whose
    // answer it returns. Without a callback the error becomes pending and true is returned.
    // A trigger while another one runs returns true at once.
    bool TriggerError(int32_t id);
    // Raises the pending error again, if any.
    void Update();

    int32_t GetPending() const { return m_pending; }

private:
    Callback m_callback = nullptr;
    uint32_t m_userData = 0;
    bool m_busy = false;
    int32_t m_pending = kNoError;
};

}  // namespace util
