/*
 * Cuts texts into tokens and joins them again, with helpers for trimming and case. The Tokenize
 * overloads and TokenizeEx end in Split, which finds the next separator and, when pairs were
 * given, lets SkipEnclosed move that position past a quoted or bracketed part before the token is
 * cut. ReadPairs prepares the character sets that SkipEnclosed searches for. No state is kept
 * between calls.
 */
#include "engine/core/strings/string_util.h"

namespace util {

namespace {

constexpr const char* kBlanks = " \t";
constexpr size_t npos = std::string::npos;

struct PairSets {
    std::string quotes;
    std::string openers;
    std::string closers;

    bool Empty() const { return quotes.empty() && openers.empty(); }
};

PairSets ReadPairs(const std::string& pairs) {
    PairSets sets;
    // The pairs ''[]() give the quote ', the openers [( and the closers ]); a single character
    // left over at the end is ignored.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        if (pairs[i] == pairs[i + 1]) {
            sets.quotes += pairs[i];
        } else {
            sets.openers += pairs[i];
            sets.closers += pairs[i + 1];
        }
    }
    return sets;
}

// Where the token starting at `start` ends, given that a separator was found at `sep`:
// past the quoted part or the nested brackets when one opens before the separator.
size_t SkipEnclosed(const std::string& text, const std::string& separators,
                    const PairSets& sets, size_t start, size_t sep) {
    size_t opener = sets.openers.empty() ? npos : text.find_first_of(sets.openers, start);
    const size_t quote = sets.quotes.empty() ? npos : text.find_first_of(sets.quotes, start);
    // npos is the largest size_t, so an opener or quote that was not found counts as lying after
    // the separator.
    if (opener >= sep && quote >= sep) return sep;

    size_t end;
    if (opener != npos && (quote == npos || opener < quote)) {
        // Every opener met before the current closer moves the end one closer further.
        end = text.find_first_of(sets.closers, opener + 1);
        // In "a(b(c,d),e),f" the first closer is at 7 and the inner opener at 3, so the end moves
        // to the closer at 10; no opener follows, and the separator returned is the one at 11.
        while (end != npos && opener != npos) {
            opener = text.find_first_of(sets.openers, opener + 1);
            if (opener == npos || end <= opener || end == text.size() - 1) break;
            end = text.find_first_of(sets.closers, end + 1);
        }
    } else {
        end = text.find_first_of(sets.quotes, quote + 1);
    }
    // A part that is never closed gives npos, and Split then takes the rest of the text as one
    // token.
    return end == npos ? npos : text.find_first_of(separators, end);
}

std::vector<std::string> Split(const std::string& text, const std::string& separators,
                               const PairSets& sets, bool trim) {
    std::vector<std::string> tokens;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(separators, start);
        if (end != npos && !sets.Empty()) end = SkipEnclosed(text, separators, sets, start, end);

        std::string token = text.substr(start, end == npos ? npos : end - start);
        if (trim) token = Trim(token);
        // Tested after trimming, so "a, ,b" split at commas gives only "a" and "b" when trim is
        // on.
        if (!token.empty()) tokens.push_back(std::move(token));

        if (end == npos) break;
        start = end + 1;
    }
    return tokens;
}

}  // namespace

std::vector<std::string> Tokenize(const std::string& text, const std::string& separators,
                                  const std::string& pairs) {
    return Split(text, separators, ReadPairs(pairs), true);
}

std::vector<std::string> Tokenize(const std::string& text, const std::string& separators,
                                  const char* pairs) {
    return Split(text, separators, ReadPairs(pairs ? pairs : ""), true);
}

std::vector<std::string> Tokenize(const std::string& text, const std::string& separators,
                                  bool trim) {
    return Split(text, separators, PairSets{}, trim);
}

std::vector<std::string> TokenizeEx(const std::string& text, const std::string& separators,
                                    const std::string& pairs) {
    return Tokenize(text, separators, pairs);
}

std::string Join(const std::vector<std::string>& items, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += separator;
        out += items[i];
    }
    return out;
}

void SplitEnclosed(const std::string& text, std::string& outer, std::string& inner, char open,
                   char close) {
    const std::string whole = text;  // outer or inner may be the string passed as text
    const size_t o = whole.find(open);
    const size_t c = whole.rfind(close);
    if (o == npos || o == 0 || c == npos || c <= o) {
        outer = whole;
        inner.clear();
        return;
    }
    outer = whole.substr(0, o);
    // For "a[b[0]]" o is 1 and c is 6, so inner is the 4 characters "b[0]".
    inner = whole.substr(o + 1, c - o - 1);
}

std::string TrimLeft(const std::string& text) {
    const size_t first = text.find_first_not_of(kBlanks);
    // substr throws for a start beyond the end, so a text of blanks only needs its own answer.
    return first == npos ? std::string() : text.substr(first);
}

std::string TrimRight(const std::string& text) {
    const size_t last = text.find_last_not_of(kBlanks);
    return last == npos ? std::string() : text.substr(0, last + 1);
}

std::string Trim(const std::string& text) { return TrimLeft(TrimRight(text)); }

std::string ToLower(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    return out;
}

std::u16string ToUpperWide(const std::u16string& text) {
    std::u16string out = text;
    for (char16_t& c : out) {
        // Both halves of a surrogate pair lie far above this range, so characters stored as two
        // units stay whole.
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - (u'a' - u'A'));
    }
    return out;
}

}  // namespace util

