/*
 * Gathers the pieces of a log entry in a fixed buffer and hands the text to the sinks its level
 * selects. BeginMessage sets the level and writes the prefix, Append adds text, and EndMessage
 * closes the line and normally flushes it. While there is no file, Flush by default queues text,
 * and once Init has run it replays that queue ahead of newer text. LogEntry ties this sequence to
 * its constructor and destructor. Buffer, current level and lock belong to the whole entry, so
 * each BeginMessage needs its EndMessage.
 */
#include "engine/core/log/logger.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/files/file_io.h"
#include "platform/base/report.h"

namespace util {
namespace {

// Indexed by LogLevel, so the order must follow that enum; the newline in each tag ends a
// decorated entry.
const char* const kLevelTags[Logger::kLevelCount] = {
    "  [MSG_BADDATA]\n", "  [MSG_FATAL]\n",  "  [MSG_ERROR]\n",  "  [MSG_WARNING]\n", "  [MSG_INIT]\n",
    "  [MSG_LOAD]\n",    "  [MSG_COMMENT]\n", "  [MSG_SCRIPT]\n", "  [MSG_SECURE]\n",
};
const char* const kUnknownTag = "  [MSG_UNKNOWN]\n";

// Default sink masks: file and debugger output everywhere, fatal errors also to callback B,
// bad data also to callback C. Secure text goes to in-process listeners only.
const uint8_t kDefaultMasks[Logger::kLevelCount] = {74, 42, 10, 10, 10, 10, 10, 10, 0};

// How many times this thread holds the logger's lock (entries may nest through sinks).
thread_local int t_lockDepth = 0;

// LogPlatformReport casts the number straight across, so both enums must agree on each level; a
// mismatch stops the build.
static_assert(int32_t(base::Level::BadData) == MSG_BADDATA && int32_t(base::Level::Fatal) == MSG_FATAL &&
              int32_t(base::Level::Error) == MSG_ERROR && int32_t(base::Level::Warning) == MSG_WARNING &&
              int32_t(base::Level::Init) == MSG_INIT && int32_t(base::Level::Load) == MSG_LOAD &&
              int32_t(base::Level::Comment) == MSG_COMMENT && int32_t(base::Level::Script) == MSG_SCRIPT &&
              int32_t(base::Level::Secure) == MSG_SECURE);

// A platform layer's report becomes the entry a LOG_* macro at the place of the report
// would make: the same label, level and pieces.
void LogPlatformReport(base::Level level, const base::ReportPlace& place, const std::vector<std::string>& pieces) {
    const int32_t logLevel = static_cast<int32_t>(level);
    if (!Logger::IsEnabled(logLevel)) return;
    LogEntry entry(logLevel, place.file, place.function, place.line);
    for (const std::string& piece : pieces) entry << piece;
}

// The log takes the platform layers' reports from the start of the process, before any
// layer can report.
[[maybe_unused]] const base::ReportSink g_replacedSink = base::SetReportSink(&LogPlatformReport);

}  // namespace

Logger& Logger::Instance() {
    // Never destroyed: objects that log in their own destructors at exit stay safe.
    // The file is closed by an exit handler instead.
    static Logger* logger = [] {
        Logger* l = new Logger();
        std::atexit([] { Logger::Instance().Close(); });
        return l;
    }();
    return *logger;
}

Logger::Logger() {
    std::copy(std::begin(kDefaultMasks), std::end(kDefaultMasks), m_masks);
    ClearBuffer();
}

Logger::~Logger() { Close(); }

// A level is off when its mask equals LOG_OFF exactly. A mask of 0, the default for MSG_SECURE,
// selects no sink yet counts as enabled, so its text still reaches listeners.
bool Logger::IsEnabled(int32_t level) { return Instance().GetLevelMask(level) != LOG_OFF; }

void Logger::SetLevelMask(int32_t level, int32_t mask) {
    if (level < 0 || level >= kLevelCount || mask < 0 || mask > 255) return;
    m_masks[level] = static_cast<uint8_t>(mask);
}

int32_t Logger::GetLevelMask(int32_t level) const {
    if (level < 0 || level >= kLevelCount) return LOG_OFF;
    return m_masks[level];
}

void Logger::ClearBuffer() {
    std::memset(m_buffer, 0, sizeof(m_buffer));
    m_used = 0;
}

bool Logger::Init(const std::string& path) {
    if (m_file) {
        BeginMessage(MSG_WARNING, "logger", __LINE__);
        Append("Log already open.. why are you trying to open again?");
        EndMessage();
        return false;
    }
    // m_file stays set even when Open fails. That ends the queueing in Flush, so waiting entries
    // still reach the other sinks, and a later Init is refused until Close.
    m_file = std::make_unique<FileIO>();
    bool opened = m_file->Open(path, FILE_WRITE | FILE_TEXT);
    m_fileOpened = opened;
    m_path = path;

    // Undecorated, the banner carries no prefix or tag. Its first flush replays the queue, so
    // entries logged before Init come out ahead of it.
    bool decorate = m_decorate;
    m_decorate = false;
    BeginMessage(MSG_INIT, "logger", __LINE__);
    Append("--------------------------- SESSION STARTING -------------------------");
    EndMessage();
    BeginMessage(MSG_INIT, "logger", __LINE__);
    Append("Built on " __DATE__ ", " __TIME__ "\n");
    EndMessage();
    m_decorate = decorate;
    return opened;
}

void Logger::BeginMessage(int32_t level, const char* label, int32_t line) {
    if (m_lock) {
        m_lock->lock();
        ++t_lockDepth;
    }
    // Set before the first Append, because a full buffer is flushed there and the sinks are chosen
    // by this level.
    m_currentLevel = level;
    if (m_timeStamp) {
        std::string stamp = GetTimeStamp();
        if (!stamp.empty()) Append((stamp + " ").c_str());
    }
    // Script text gets no prefix, though EndMessage still adds its tag.
    if (m_decorate && level != MSG_SCRIPT) {
        char prefix[512];
        std::snprintf(prefix, sizeof(prefix), "%s(%i)> ", label ? label : "", line);
        Append(prefix);
    }
}

void Logger::Append(const char* text) {
    if (!text) return;
    size_t length = std::strlen(text);
    if (length + 1 > kBufferSize) return;  // a piece that can never fit is dropped
    // A long entry is split here: the text gathered so far goes out under the current level and
    // the new piece starts an empty buffer.
    if (m_used + length + 1 >= kBufferSize) Flush();
    // m_used counts that zero: after "abc" it is 4, so "de" is copied to offset 3 and m_used
    // becomes 6.
    size_t at = m_used ? m_used - 1 : 0;  // overwrite the terminating zero
    std::memcpy(m_buffer + at, text, length + 1);
    m_used = at + length + 1;
}

void Logger::EndMessage() {
    if (m_decorate) {
        bool known = m_currentLevel >= 0 && m_currentLevel < kLevelCount;
        Append(known ? kLevelTags[m_currentLevel] : kUnknownTag);
    } else {
        Append("\n");
    }
    if (m_flushEachEntry) Flush();
    m_currentLevel = kNoLevel;
    // The depth test skips the unlock when EnableLock came in the middle of an entry whose
    // BeginMessage took no lock.
    if (m_lock && t_lockDepth > 0) {
        --t_lockDepth;
        m_lock->unlock();
    }
}

void Logger::Flush() {
    if (m_used == 0) return;
    if (!m_file && m_queueUntilOpen) {
        // Kept with its level, so the replay reaches the sinks this level asks for.
        m_queue.emplace_back(1, static_cast<char>(m_currentLevel));
        m_queue.back().append(m_buffer, std::strlen(m_buffer));
        ClearBuffer();
        return;
    }
    // Older text goes first, which keeps the order of logging. This also happens without a file
    // once m_queueUntilOpen is turned off.
    if (!m_queue.empty() && !m_replaying) ReplayQueue();
    SendToSinks();
    ClearBuffer();
}

// Waiting blocks go out through the same buffer and level the current entry uses, so both are
// saved first and restored at the end. The swap and m_replaying keep a sink that logs during the
// replay from starting it again.
void Logger::ReplayQueue() {
    m_replaying = true;
    std::string pending(m_buffer, std::strlen(m_buffer));
    int32_t level = m_currentLevel;
    std::vector<std::string> queue;
    queue.swap(m_queue);
    for (const std::string& block : queue) {
        m_currentLevel = static_cast<signed char>(block[0]);
        // A block holds its text without a terminating zero, so the cleared buffer supplies it.
        // Append lets in at most 1023 characters, which leaves room for it.
        ClearBuffer();
        std::memcpy(m_buffer, block.data() + 1, block.size() - 1);
        SendToSinks();
    }
    ClearBuffer();
    std::memcpy(m_buffer, pending.c_str(), pending.size() + 1);
    m_used = pending.size() + 1;
    m_currentLevel = level;
    m_replaying = false;
}

void Logger::SendToSinks() {
    const char* text = m_buffer;
    int32_t mask = GetLevelMask(m_currentLevel);
    // GetLevelMask gives LOG_OFF for kNoLevel, so text flushed outside an entry borrows the
    // comment level's mask.
    if (m_currentLevel == kNoLevel) mask = m_masks[MSG_COMMENT];
    bool callbacks = !m_suppressCallbacks;
    if ((mask & LOG_FILE) && m_file) m_file->WriteText(text);
    if ((mask & LOG_CALLBACK_A) && callbacks && m_callbackA) m_callbackA(text);
    if (mask & LOG_DEBUGGER) {
        // Without a log file the terminal is the only record: it then takes everything.
        const bool severe = m_currentLevel != kNoLevel && m_currentLevel <= m_debuggerLevel;
        if (m_debuggerOutput && (severe || !m_fileOpened)) std::fputs(text, stderr);
        if (m_consoleEcho) std::fputs(text, stdout);
    }
    if ((mask & LOG_CALLBACK_D) && callbacks && m_callbackD) m_callbackD(text);
    if ((mask & LOG_CALLBACK_B) && callbacks && m_callbackB) m_callbackB(text);
    if ((mask & LOG_CALLBACK_C) && callbacks && m_callbackC) m_callbackC(text);
    // Listeners are called whatever the mask says; only m_suppressCallbacks holds them back.
    if (callbacks) {
        // A copy: a listener may remove itself while being called.
        std::vector<ListenerEntry> listeners = m_listeners;
        for (const ListenerEntry& l : listeners) l.fn(m_currentLevel, text, l.user);
    }
    if (m_flushFileEachWrite && m_file) m_file->Flush();
}

Logger& Logger::operator<<(const char* text) {
    Append(text);
    return *this;
}

Logger& Logger::operator<<(const std::string& text) {
    Append(text.c_str());
    return *this;
}

Logger& Logger::operator<<(uint32_t value) {
    char text[52];
    std::snprintf(text, sizeof(text), "%u", value);
    Append(text);
    return *this;
}

Logger& Logger::operator<<(int32_t value) {
    char text[52];
    std::snprintf(text, sizeof(text), "%i", value);
    Append(text);
    return *this;
}

Logger& Logger::operator<<(float value) {
    char text[64];
    std::snprintf(text, sizeof(text), "%f", double(value));
    Append(text);
    return *this;
}

// Turning the lock off destroys the mutex, so no thread may be inside an entry at that moment.
// Turning it on twice keeps the existing one.
void Logger::EnableLock(bool on) {
    if (on && !m_lock) m_lock = std::make_unique<std::recursive_mutex>();
    if (!on) m_lock.reset();
}

std::string Logger::GetTimeStamp() {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    time_t now = std::time(nullptr);
    struct tm t;
    if (!localtime_r(&now, &t)) return std::string();
    char text[64];
    std::snprintf(text, sizeof(text), "%s %s %02d %02d:%02d:%02d %d ", kDays[t.tm_wday % 7], kMonths[t.tm_mon % 12],
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
    return text;
}

void Logger::AddListener(Listener fn, void* user) {
    if (fn) m_listeners.push_back({fn, user});
}

// Function and user pointer must both match. AddListener accepts duplicates, and one call here
// removes them all.
void Logger::RemoveListener(Listener fn, void* user) {
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [&](const ListenerEntry& l) { return l.fn == fn && l.user == user; }),
                      m_listeners.end());
}

void Logger::Close() {
    {
        // Moved to a local so that the mutex is unlocked before it is destroyed; afterwards
        // locking stays off until EnableLock.
        std::unique_ptr<std::recursive_mutex> lock = std::move(m_lock);
        if (lock) lock->lock();
        Flush();
        if (m_file) m_file->Close();
        m_file.reset();
        m_fileOpened = false;
        m_listeners.clear();
        if (lock) lock->unlock();
    }
    if (m_keepDatedCopy) WriteDatedCopy();
}

// Copies "logs/game.txt" to "logs/game (Tue Aug 02 14-05-09 2016 ).txt". In "my.logs/game" the dot
// lies before the separator, so the name counts as having no extension. A failed copy sets `ec`,
// which is dropped, and nothing is thrown.
void Logger::WriteDatedCopy() {
    if (m_path.empty()) return;
    size_t dot = m_path.find_last_of('.');
    size_t sep = m_path.find_last_of("/\\");
    if (dot != std::string::npos && sep != std::string::npos && dot < sep) dot = std::string::npos;
    std::string base = dot == std::string::npos ? m_path : m_path.substr(0, dot);
    std::string ext = dot == std::string::npos ? std::string() : m_path.substr(dot);
    std::string stamp = GetTimeStamp();
    std::replace(stamp.begin(), stamp.end(), ':', '-');
    std::error_code ec;
    std::filesystem::copy_file(m_path, base + " (" + stamp + ")" + ext,
                               std::filesystem::copy_options::skip_existing, ec);
}

void SetDefaultLogMasks() {
    Logger& log = Logger::Instance();
    for (int level = 0; level < Logger::kLevelCount; ++level) log.SetLevelMask(level, kDefaultMasks[level]);
}

// The dot is looked for only after the last separator, so dots in folder names do not count.
// "a/b.tar.gz" loses its last extension and gives "b.tar"; null gives an empty label.
std::string LogLabelFromFile(const char* file) {
    if (!file) return std::string();
    const char* name = file;
    for (const char* p = file; *p; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    const char* dot = std::strrchr(name, '.');
    return dot ? std::string(name, dot) : std::string(name);
}

// "std::map<int, int> ns::Get(int)" is first cut to "std::map<int, int> ns::Get". The blank after
// the comma is at depth 1 and is skipped, the one after ">" sets the start, and "ns::Get" remains.
// A constructor has no return type, so its name is kept from the first character.
std::string LogLabelFromFunction(const char* prettyFunction) {
    if (!prettyFunction) return std::string();
    std::string text = prettyFunction;
    // Cut the parameter list at the first "(" outside template brackets, then the return
    // type before the last blank outside template brackets.
    int depth = 0;
    size_t open = text.size();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (c == '(' && depth == 0) {
            open = i;
            break;
        }
    }
    text.resize(open);
    depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (c == ' ' && depth == 0) start = i + 1;
    }
    return text.substr(start);
}

// Label mode 1, the default, names the source file; any other value uses the function. With
// locking on, the lock taken by BeginMessage is held until the destructor, so pieces from two
// threads do not mix.
LogEntry::LogEntry(int32_t level, const char* file, const char* function, int32_t line)
    : m_logger(Logger::Instance()) {
    std::string label = m_logger.GetLabelMode() == 1 ? LogLabelFromFile(file) : LogLabelFromFunction(function);
    m_logger.BeginMessage(level, label.c_str(), line);
}

LogEntry::~LogEntry() { m_logger.EndMessage(); }

LogEntry& LogEntry::operator<<(int64_t value) {
    char text[52];
    std::snprintf(text, sizeof(text), "%" PRId64, value);
    m_logger.Append(text);
    return *this;
}

LogEntry& LogEntry::operator<<(uint64_t value) {
    char text[52];
    std::snprintf(text, sizeof(text), "%" PRIu64, value);
    m_logger.Append(text);
    return *this;
}

LogEntry& LogEntry::operator<<(char c) {
    char text[2] = {c, 0};
    m_logger.Append(text);
    return *this;
}

// The entry is begun by hand because LOG_ERROR would record this function's own place instead of
// the failed assertion's. The label comes from the file whatever the label mode is.
void LogAssertFailure(const char* expression, const char* file, int32_t line) {
    if (!Logger::IsEnabled(MSG_ERROR)) return;
    Logger& log = Logger::Instance();
    log.BeginMessage(MSG_ERROR, LogLabelFromFile(file).c_str(), line);
    log << "--- PROGRAMMER ASSERT!!! --- " << (expression ? expression : "") << " in " << (file ? file : "");
    log.EndMessage();
}

}  // namespace util
