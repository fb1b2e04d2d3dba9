// WrapText: the line breaking of floating texts. Short words gather on a line until it holds
// four letters; a long word (five letters or more) never shares a line with the words before
// it.

#include <cstddef>

#include "wvh/level/floater/wvh_floater.h"

namespace wvh {

namespace {

constexpr size_t kLineLetters = 4;  // a space after this many letters ends the line
constexpr size_t kLongWord = 5;     // a word this long starts a line of its own

void Trim(std::u16string& line) {
    const size_t first = line.find_first_not_of(u' ');
    if (first == std::u16string::npos) {
        line.clear();
        return;
    }
    line = line.substr(first, line.find_last_not_of(u' ') - first + 1);
}

void Output(std::u16string line, std::vector<std::u16string>& lines) {
    Trim(line);
    lines.push_back(std::move(line));
}

}  // namespace

void WVHFloater::WrapText(const std::u16string& text, std::vector<std::u16string>& lines) {
    lines.clear();
    std::u16string line;
    size_t word = 0;       // letters of the current word
    size_t letters = 0;    // letters (non-spaces) of the current line
    size_t wordStart = 0;  // where the current word began in the text
    for (size_t k = 0; k < text.size(); ++k) {
        const char16_t c = text[k];
        // A space before "!" never breaks, so the mark stays with its word.
        if (c == u' ' && letters >= kLineLetters && (k + 1 >= text.size() || text[k + 1] != u'!')) {
            Output(line, lines);
            line.clear();
            word = letters = 0;
            continue;
        }
        if (c == u'\r' || c == u'\n') continue;
        if (c == u' ') {
            word = 0;
        } else {
            if (word == 0) wordStart = k;
            ++word;
            ++letters;
        }
        line += c;
        if (word >= kLongWord && letters >= kLineLetters && word != letters) {
            // The long word moves to the next line: what came before it is a line of its own
            // and the scan starts again at the word's first letter.
            line.resize(line.size() - word);
            Output(line, lines);
            line.clear();
            k = wordStart - 1;
            word = letters = 0;
        }
    }
    Trim(line);
    if (!line.empty()) lines.push_back(line);
}

}  // namespace wvh
