#pragma once
// The hand-written source of a string table: UTF-8 text, one "KEY = text" entry per line.
// kSourceFormatHelp below is the full description, printed by the packer's usage text.

#include <cstdint>
#include <string>
#include <vector>

namespace bcolpack {

extern const char* const kSourceFormatHelp;

struct SourceEntry {
    std::string key;      // UTF-8, as written
    std::u16string text;  // escapes resolved
    int32_t line = 0;     // 1-based, for messages
};

// Reads every entry of the source in order. False at the first fault, with
// "line N: <reason>" in error: a line without "=", an empty key or text, a key or text
// longer than a table allows, an unknown or broken escape, bytes that are not UTF-8, or a
// key that repeats an earlier one (keys match without regard to case in the game).
bool ParseSource(const std::string& source, std::vector<SourceEntry>& entries, std::string& error);

}  // namespace bcolpack
