/*
 * Turns the hand-written source into checked entries. ParseSource cuts it into lines, skips blank
 * and comment lines and hands the rest to ParseEntry, which splits key from text and has Unescape
 * resolve the text. Once the lines are parsed, a second pass looks for repeated keys. The first
 * fault found ends the run with its line number, and the caller's list is filled only when nothing
 * failed.
 */
#include "tools/bcolpack/source_text.h"

#include <unordered_map>

#include "engine/core/names/name_hash.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/strings/unicode.h"
#include "engine/text/localization/bcol_format.h"

namespace bcolpack {

// Keep this in step with Unescape and ParseEntry: 4095 is written out here and in ParseEntry's
// messages, while the checks use lang::kBcolMaxLength.
const char* const kSourceFormatHelp =
    "The source is UTF-8 text with one entry per line:\n"
    "\n"
    "    KEY = text\n"
    "\n"
    "Blank lines and lines whose first non-blank character is '#' are skipped.\n"
    "The key is everything before the first '=', trimmed of blanks and tabs. The game\n"
    "finds keys without regard to case, so a key may appear only once in any case.\n"
    "The text is everything after that '=', trimmed of blanks and tabs at both ends,\n"
    "with these escapes:\n"
    "    \\n       line feed              \\t      tab\n"
    "    \\s       blank (keeps a blank at the start or end of the text)\n"
    "    \\\\       backslash\n"
    "    \\h       highlight on and off (U+00A3)\n"
    "    \\c       colour mark (U+00A5), followed by the colour's three digits\n"
    "    \\m       fixed blank (middle dot, U+00B7)\n"
    "    \\uXXXX   the UTF-16 unit of four hexadecimal digits (not 0000)\n"
    "Other markup ('|', \"!:name(argument)!\", \"%PARAM%\") is written as it is.\n"
    "A key or text holds at most 4095 UTF-16 units; a text may not be empty.\n";

namespace {

// A line's text with its escapes resolved; false with the reason on a bad escape.
bool Unescape(const std::string& text, std::u16string& out, std::string& error) {
    // A character of several bytes must be converted whole, so bytes are gathered up to the next
    // escape. A backslash byte never occurs inside such a character, so cutting there cannot
    // divide one.
    std::string plain;  // UTF-8 collected between escapes
    auto flush = [&] {
        out += util::Utf8ToWide(plain);
        plain.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            plain += text[i];
            continue;
        }
        if (i + 1 == text.size()) {
            error = "a '\\' ends the line";
            return false;
        }
        const char code = text[++i];
        char16_t unit = 0;
        switch (code) {
            case 'n': unit = u'\n'; break;
            case 't': unit = u'\t'; break;
            case 's': unit = u' '; break;
            case '\\': unit = u'\\'; break;
            case 'h': unit = 0x00A3; break;
            case 'c': unit = 0x00A5; break;
            case 'm': unit = 0x00B7; break;
            case 'u': {
                // Near the end of the text substr returns fewer than four characters, and an empty
                // string passes the hex test, so the size is tested as well. After both tests
                // stoul cannot throw and the value fits 16 bits.
                const std::string digits = text.substr(i + 1, 4);
                const bool hex = digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
                if (digits.size() != 4 || !hex) {
                    error = "\\u needs four hexadecimal digits";
                    return false;
                }
                unit = static_cast<char16_t>(std::stoul(digits, nullptr, 16));
                if (unit == 0) {
                    error = "\\u0000 would end the text";
                    return false;
                }
                // i stands on the 'u'; adding 4 puts it on the last digit, and the loop's ++i then
                // moves past it.
                i += 4;
                break;
            }
            default:
                error = std::string("unknown escape \\") + code;
                return false;
        }
        // The plain text before an escape has to go out first to keep the order: "a\nb" gives 'a',
        // a line feed, then 'b' from the flush after the loop.
        flush();
        out += unit;
    }
    flush();
    return true;
}

// Valid UTF-8 without zero bytes survives the round trip unchanged.
bool IsCleanUtf8(const std::string& text) { return util::WideToUtf8(util::Utf8ToWide(text)) == text; }

// One "KEY = text" line; false with the reason.
bool ParseEntry(const std::string& line, SourceEntry& entry, std::string& error) {
    // The first '=' splits the line, so "A = b=c" gives the key "A" and the text "b=c", and a key
    // cannot contain '='.
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
        error = "no '=' between key and text";
        return false;
    }
    entry.key = util::Trim(line.substr(0, equals));
    if (entry.key.empty()) {
        error = "the key is empty";
        return false;
    }
    // The limit counts UTF-16 units while the key is held as UTF-8, so it is widened just to be
    // measured.
    if (util::Utf8ToWide(entry.key).size() > lang::kBcolMaxLength) {
        error = "the key is longer than 4095 UTF-16 units";
        return false;
    }
    // Trimming comes before the escapes are resolved; the other way round, a blank written as \s
    // at either end would be lost.
    if (!Unescape(util::Trim(line.substr(equals + 1)), entry.text, error)) return false;
    if (entry.text.empty()) {
        error = "the text of " + entry.key + " is empty (the game would skip it)";
        return false;
    }
    if (entry.text.size() > lang::kBcolMaxLength) {
        error = "the text of " + entry.key + " is longer than 4095 UTF-16 units";
        return false;
    }
    return true;
}

}  // namespace

bool ParseSource(const std::string& source, std::vector<SourceEntry>& entries, std::string& error) {
    entries.clear();
    // The pointers refer to elements of parsed, so the map is filled only after parsed has stopped
    // growing; a reallocation would leave them dangling.
    std::unordered_map<uint32_t, const SourceEntry*> seen;  // by the game's key hash
    std::vector<SourceEntry> parsed;
    size_t start = source.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a byte-order mark
    // Skipped lines are counted too, so the number matches what an editor shows. A final line feed
    // leaves start at source.size() and adds no extra line.
    for (int32_t number = 1; start < source.size(); ++number) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos) end = source.size();
        std::string line = source.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();

        const std::string trimmed = util::Trim(line);
        // Comment lines are skipped before the UTF-8 check, so their bytes are not examined.
        if (trimmed.empty() || trimmed[0] == '#') continue;
        std::string reason;
        SourceEntry entry;
        entry.line = number;
        if (!IsCleanUtf8(line)) {
            reason = "not UTF-8 text";
        } else if (ParseEntry(line, entry, reason)) {
            parsed.push_back(std::move(entry));
            continue;
        }
        error = "line " + std::to_string(number) + ": " + reason;
        return false;
    }
    for (const SourceEntry& entry : parsed) {
        // Keys are compared by hash alone, so two different keys with the same hash are also
        // refused as a repeat.
        auto [it, added] = seen.emplace(names::NameHash(entry.key, true), &entry);
        if (added) continue;
        error = "line " + std::to_string(entry.line) + ": the key " + entry.key + " repeats " +
                it->second->key + " of line " + std::to_string(it->second->line);
        return false;
    }
    entries = std::move(parsed);
    return true;
}

}  // namespace bcolpack
