#pragma once
// The one process-wide log. An entry is begun with a level, a source label and a line,
// pieces of text and numbers are appended, and the finished text goes to the sinks that
// the level's mask selects. Use the LOG_* macros below: they skip a disabled level before
// anything is formatted.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace util {

class FileIO;

enum LogLevel : int32_t {
    MSG_BADDATA = 0,
    MSG_FATAL = 1,
    MSG_ERROR = 2,
    MSG_WARNING = 3,
    MSG_INIT = 4,
    MSG_LOAD = 5,
    MSG_COMMENT = 6,
    MSG_SCRIPT = 7,
    MSG_SECURE = 8,
};

// Sink bits of a level mask. A mask equal to LOG_OFF switches the level off.
enum LogSink : uint8_t {
    LOG_OFF = 0x01,
    LOG_FILE = 0x02,
    LOG_CALLBACK_A = 0x04,
    LOG_DEBUGGER = 0x08,
    LOG_CALLBACK_D = 0x10,
    LOG_CALLBACK_B = 0x20,
    LOG_CALLBACK_C = 0x40,
};

class Logger {
public:
    static constexpr int kLevelCount = 9;
    static constexpr int kNoLevel = 10;      // the current level outside an entry
    static constexpr size_t kBufferSize = 1024;

    using TextCallback = std::function<int32_t(const char* text)>;
    using Listener = void (*)(int32_t level, const char* text, void* user);

    static Logger& Instance();

    // True when entries of the level are formatted at all (mask not LOG_OFF).
    static bool IsEnabled(int32_t level);

    bool Init(const std::string& path);
    void Close();

    void SetLevelMask(int32_t level, int32_t mask);
    int32_t GetLevelMask(int32_t level) const;
    int32_t GetLabelMode() const { return m_labelMode; }
    void SetLabelMode(int32_t mode) { m_labelMode = mode; }

    void BeginMessage(int32_t level, const char* label, int32_t line);
    void Append(const char* text);
    void EndMessage();
    void Flush();

    Logger& operator<<(const char* text);
    Logger& operator<<(const std::string& text);
    Logger& operator<<(uint32_t value);
    Logger& operator<<(int32_t value);
    Logger& operator<<(float value);

    void EnableLock(bool on);
    bool IsLockEnabled() const { return m_lock != nullptr; }
    // asctime-style local time ("Tue Aug 02 14:05:09 2016 "), line ends turned to blanks.
    static std::string GetTimeStamp();

    // Sinks.
    void SetCallbackA(TextCallback cb) { m_callbackA = std::move(cb); }
    void SetCallbackB(TextCallback cb) { m_callbackB = std::move(cb); }
    void SetCallbackC(TextCallback cb) { m_callbackC = std::move(cb); }
    void SetCallbackD(TextCallback cb) { m_callbackD = std::move(cb); }
    void AddListener(Listener fn, void* user);
    void RemoveListener(Listener fn, void* user);

    // Flags.
    void SetDecorate(bool on) { m_decorate = on; }
    void SetFlushEachEntry(bool on) { m_flushEachEntry = on; }
    void SetFlushFileEachWrite(bool on) { m_flushFileEachWrite = on; }
    void SetConsoleEcho(bool on) { m_consoleEcho = on; }
    void SetDebuggerOutput(bool on) { m_debuggerOutput = on; }
    // The debugger sink is the process's standard error, which a player sees in a terminal:
    // it takes only entries at this level or worse (warnings by default); the file keeps all.
    // Without an open file (none could be made) it takes every entry.
    void SetDebuggerLevel(int32_t worst) { m_debuggerLevel = worst; }
    void SetKeepDatedCopy(bool on) { m_keepDatedCopy = on; }
    void SetSuppressCallbacks(bool on) { m_suppressCallbacks = on; }
    void SetTimeStamp(bool on) { m_timeStamp = on; }
    void SetQueueUntilOpen(bool on) { m_queueUntilOpen = on; }

    bool IsOpen() const { return m_file != nullptr; }
    const std::string& GetPath() const { return m_path; }
    int32_t GetCurrentLevel() const { return m_currentLevel; }

    // The process uses Instance(); tests may build loggers of their own.
    Logger();
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

private:

    void SendToSinks();
    void ReplayQueue();
    void WriteDatedCopy();
    void ClearBuffer();

    struct ListenerEntry {
        Listener fn;
        void* user;
    };

    std::unique_ptr<FileIO> m_file;
    uint8_t m_masks[kLevelCount];
    bool m_decorate = true;
    bool m_flushEachEntry = true;
    bool m_flushFileEachWrite = false;
    bool m_consoleEcho = false;
    bool m_debuggerOutput = true;
    int32_t m_debuggerLevel = MSG_WARNING;
    // Init opened the file (a failed open leaves m_file without one).
    bool m_fileOpened = false;
    bool m_keepDatedCopy = false;
    bool m_suppressCallbacks = false;
    bool m_timeStamp = false;
    bool m_queueUntilOpen = true;
    bool m_replaying = false;
    int32_t m_currentLevel = kNoLevel;
    char m_buffer[kBufferSize];
    size_t m_used = 0;   // bytes in use including the terminating zero; 0 when empty
    std::string m_path;
    int32_t m_labelMode = 1;
    TextCallback m_callbackA, m_callbackB, m_callbackC, m_callbackD;
    std::vector<ListenerEntry> m_listeners;
    std::vector<std::string> m_queue;
    // Held from BeginMessage to EndMessage while worker threads log; re-entrant so a sink
    // that logs again cannot deadlock.
    std::unique_ptr<std::recursive_mutex> m_lock;
};

// Every level to the file and the debugger output; fatal errors also to callback B and
// bad data also to callback C. Secure entries never reach the file or the debugger output
// by default: only in-process listeners see them.
void SetDefaultLogMasks();

// Strips folders and the extension from a source path: "src/named_set.cpp" -> "named_set".
std::string LogLabelFromFile(const char* file);
// "bool util::Logger::Init(const std::string&)" -> "util::Logger::Init".
std::string LogLabelFromFunction(const char* prettyFunction);

// One entry; its destructor ends it. Built only by the LOG_* macros.
class LogEntry {
public:
    LogEntry(int32_t level, const char* file, const char* function, int32_t line);
    ~LogEntry();
    LogEntry(const LogEntry&) = delete;
    LogEntry& operator=(const LogEntry&) = delete;

    template <typename T>
    LogEntry& operator<<(const T& value) {
        m_logger << value;
        return *this;
    }
    LogEntry& operator<<(int64_t value);
    LogEntry& operator<<(uint64_t value);
    LogEntry& operator<<(double value) { return *this << static_cast<float>(value); }
    LogEntry& operator<<(bool value) { return *this << (value ? "true" : "false"); }
    LogEntry& operator<<(char c);
    LogEntry& operator<<(char* text) { return *this << static_cast<const char*>(text); }

private:
    Logger& m_logger;
};

// Turns a finished entry into void for the conditional of the LOG_* macros.
struct LogVoidify {
    void operator&(const LogEntry&) {}
};

void LogAssertFailure(const char* expression, const char* file, int32_t line);

}  // namespace util

// `&` binds looser than `<<`, so the whole chain of pieces is the right operand; the
// conditional keeps a disabled level from evaluating any piece and is safe inside an
// unbraced if.
#define WV_LOG_AT(level)                                 \
    !::util::Logger::IsEnabled(level)                    \
        ? (void)0                                        \
        : ::util::LogVoidify() & ::util::LogEntry((level), __FILE__, __PRETTY_FUNCTION__, __LINE__)

#define LOG_BADDATA WV_LOG_AT(::util::MSG_BADDATA)
#define LOG_FATAL WV_LOG_AT(::util::MSG_FATAL)
#define LOG_ERROR WV_LOG_AT(::util::MSG_ERROR)
#define LOG_WARNING WV_LOG_AT(::util::MSG_WARNING)
#define LOG_INIT WV_LOG_AT(::util::MSG_INIT)
#define LOG_LOAD WV_LOG_AT(::util::MSG_LOAD)
#define LOG_COMMENT WV_LOG_AT(::util::MSG_COMMENT)
#define LOG_SCRIPT WV_LOG_AT(::util::MSG_SCRIPT)
#define LOG_SECURE WV_LOG_AT(::util::MSG_SECURE)

// Logs "--- PROGRAMMER ASSERT!!! ---" with the expression and its source file; the
// program continues.
#define WV_ASSERT(expr)                                               \
    do {                                                              \
        if (!(expr)) ::util::LogAssertFailure(#expr, __FILE__, __LINE__); \
    } while (0)
