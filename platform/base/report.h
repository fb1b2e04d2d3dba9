#pragma once
// The diagnostics sink under the platform layers. A layer reports a failure, or what it found
// while starting, as one message of a level:
//
//     base::Report(base::Level::Error) << "Unable to create a buffer of " << bytes << " bytes";
//
// The message is delivered to the installed sink when the statement ends. The program that
// runs the layers installs the sink (the engine's log does at start); without one, messages
// go to standard error. Numbers are written as the engine's log writes them: integers in
// decimal, floats with "%f".

#include <cstdint>
#include <string>
#include <vector>
#if __has_include(<source_location>)
#include <source_location>
#endif

namespace base {

// The place of a call. Compilers whose library lacks std::source_location (clang 14 with
// this libstdc++, used for the fuzz builds) get the same interface from the builtins every
// supported compiler has; their function name is the plain name, not the signature.
#if defined(__cpp_lib_source_location)
using SourcePlace = std::source_location;
#else
class SourcePlace {
public:
    static constexpr SourcePlace current(const char* file = __builtin_FILE(),
                                         const char* function = __builtin_FUNCTION(),
                                         unsigned line = __builtin_LINE()) {
        return SourcePlace(file, function, line);
    }
    constexpr const char* file_name() const { return m_file; }
    constexpr const char* function_name() const { return m_function; }
    constexpr unsigned line() const { return m_line; }

private:
    constexpr SourcePlace(const char* file, const char* function, unsigned line)
        : m_file(file), m_function(function), m_line(line) {}
    const char* m_file;
    const char* m_function;
    unsigned m_line;
};
#endif

// The levels of the engine's log, in its order.
enum class Level : int32_t { BadData, Fatal, Error, Warning, Init, Load, Comment, Script, Secure };

// Where a report was made, for the sink's label.
struct ReportPlace {
    const char* file;
    const char* function;  // the compiler's full signature, as __PRETTY_FUNCTION__ gives it
    int32_t line;
};

// The pieces arrive as they were streamed, so a sink that writes through a fixed buffer can
// split a long message where its pieces meet. Called on the reporting thread.
using ReportSink = void (*)(Level level, const ReportPlace& place, const std::vector<std::string>& pieces);

// Installs the sink for every thread; nullptr goes back to standard error. Returns the sink
// it replaces.
ReportSink SetReportSink(ReportSink sink);

// One message; its destructor delivers it.
class Report {
public:
    explicit Report(Level level, SourcePlace where = SourcePlace::current());
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    Report& operator<<(const char* text);
    Report& operator<<(const std::string& text);
    Report& operator<<(int32_t value);
    Report& operator<<(uint32_t value);
    Report& operator<<(int64_t value);
    Report& operator<<(uint64_t value);
    Report& operator<<(float value);
    Report& operator<<(double value) { return *this << static_cast<float>(value); }
    Report& operator<<(bool value) { return *this << (value ? "true" : "false"); }
    Report& operator<<(char c) { return *this << std::string(1, c); }

private:
    Level m_level;
    SourcePlace m_where;
    std::vector<std::string> m_pieces;
};

}  // namespace base
