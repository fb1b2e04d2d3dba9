// Turns the front end's log into the compiler's message lines.
#include "platform/shader/compile_messages.h"

#include <cctype>

namespace shc::detail {

namespace {

// Also removes the '\r' of a CRLF line. The result still points into the caller's text. The casts
// are needed because isspace is undefined for negative char values.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// substr clamps to the text's length, so a text shorter than the prefix compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Reads the decimal number at the start of `text`, removing it; -1 when there is none.
int TakeNumber(std::string_view& text) {
    // -1 also marks that no digit has been seen: "14," takes value from -1 to 1 to 14 and leaves
    // ",".
    int value = -1;
    while (!text.empty() && std::isdigit(static_cast<unsigned char>(text.front()))) {
        value = (value < 0 ? 0 : value * 10) + (text.front() - '0');
        text.remove_prefix(1);
        // Tested after each digit, so value is at most 100000000 before the next step, and ten
        // times that plus 9 still fits an int.
        if (value > 100000000) {
            return -1;
        }
    }
    return value;
}

std::string Located(const std::string& sourceName, int line, int column, std::string_view severity,
                    std::string_view text) {
    std::string out = sourceName;
    if (line >= 0) {
        out += "(" + std::to_string(line);
        if (column >= 0) {
            out += "," + std::to_string(column);
        }
        out += ")";
    }
    if (!out.empty()) {
        out += ": ";
    }
    out += severity;
    out += ": ";
    out += text;
    return out;
}

// "ERROR: source:4: text" and "WARNING: ...".
std::string FormatTagged(std::string_view body, std::string_view severity, const std::string& sourceName) {
    // The caller may cut the tag off right after its colon, which leaves a leading space that
    // would hide the source name.
    body = Trim(body);
    if (StartsWith(body, kFrontEndSourceName) && body.size() > kFrontEndSourceName.size() &&
        body[kFrontEndSourceName.size()] == ':') {
        // Works on a copy of the view, so that body is still whole for the fallback below when no
        // number and colon follow.
        std::string_view rest = body.substr(kFrontEndSourceName.size() + 1);
        const int line = TakeNumber(rest);
        if (line >= 0 && StartsWith(rest, ":")) {
            return Located(sourceName, line, -1, severity, Trim(rest.substr(1)));
        }
    }
    return Located(sourceName, -1, -1, severity, body);
}

// "source(4): error at column 14, HLSL parsing failed."
bool FormatParseFailure(std::string_view line, const std::string& sourceName, std::string& out) {
    // The first test shows that the line is at least as long as the name, so the second substr
    // cannot throw.
    if (!StartsWith(line, kFrontEndSourceName) || !StartsWith(line.substr(kFrontEndSourceName.size()), "(")) {
        return false;
    }
    std::string_view rest = line.substr(kFrontEndSourceName.size() + 1);
    const int number = TakeNumber(rest);
    constexpr std::string_view kColumn = "): error at column ";
    if (number < 0 || !StartsWith(rest, kColumn)) {
        return false;
    }
    rest.remove_prefix(kColumn.size());
    // Without a number here the column is -1 and the message carries the line alone. The form
    // above becomes "name(4,14): error: HLSL parsing failed."
    const int column = TakeNumber(rest);
    if (StartsWith(rest, ",")) {
        rest.remove_prefix(1);
    }
    out = Located(sourceName, number, column, "error", Trim(rest));
    return true;
}

}  // namespace

std::string FormatMessage(const std::string& sourceName, std::string_view severity, std::string_view text) {
    return Located(sourceName, -1, -1, severity, text);
}

std::string FormatFrontEndLog(std::string_view log, const std::string& sourceName) {
    std::string out;
    while (!log.empty()) {
        const size_t end = log.find('\n');
        const std::string_view line = Trim(log.substr(0, end));
        // Advances before the branches below, so that their continue statements move on to the
        // next line. A last line without '\n' leaves log empty and ends the loop.
        log = end == std::string_view::npos ? std::string_view() : log.substr(end + 1);

        std::string formatted;
        // The order of the tests matters: the count line also begins with "ERROR: " and must be
        // caught before the general case.
        if (line.empty()) {
            continue;
        } else if (StartsWith(line, "ERROR: ") && line.find("compilation errors.") != std::string_view::npos) {
            continue;  // the count of the lines above
        } else if (StartsWith(line, "ERROR: ")) {
            formatted = FormatTagged(line.substr(7), "error", sourceName);
        } else if (StartsWith(line, "WARNING: ")) {
            formatted = FormatTagged(line.substr(9), "warning", sourceName);
        } else if (StartsWith(line, "INTERNAL ERROR: ") || StartsWith(line, "UNIMPLEMENTED: ")) {
            // The two tags differ in length, so the cut is made at the first colon.
            formatted = FormatTagged(line.substr(line.find(':') + 1), "error", sourceName);
        } else if (StartsWith(line, "Linked ") && line.back() == ':') {
            continue;  // a heading of the linker's log
        } else if (!FormatParseFailure(line, sourceName, formatted)) {
            // A line in no known form is passed on as a note rather than lost.
            formatted = Located(sourceName, -1, -1, "note", line);
        }
        out += formatted;
        out += '\n';
    }
    return out;
}

}  // namespace shc::detail
