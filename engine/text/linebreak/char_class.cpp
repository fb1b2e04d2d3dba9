#include "engine/text/linebreak/char_class.h"

#include <algorithm>
#include <iterator>

namespace lang {

namespace {

struct Range {
    char16_t first;
    char16_t last;
};

// Sorted and disjoint. Inside the blocks the signs and marks that are not letters are
// left out; unassigned units inside a letter run are counted as letters.
constexpr Range kLetters[] = {
    {0x0041, 0x005A}, {0x0061, 0x007A}, {0x00AA, 0x00AA}, {0x00B5, 0x00B5}, {0x00BA, 0x00BA},
    {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x02AF},  // Latin-1, Latin Extended-A/B, IPA
    {0x0370, 0x0373}, {0x0376, 0x0377}, {0x037B, 0x037D}, {0x037F, 0x037F}, {0x0386, 0x0386},
    {0x0388, 0x038A}, {0x038C, 0x038C}, {0x038E, 0x03A1}, {0x03A3, 0x03F5}, {0x03F7, 0x0481},
    {0x048A, 0x052F},  // Greek and Cyrillic
    {0x1C80, 0x1C88},  // Cyrillic Extended-C
    {0x1E00, 0x1EFF},  // Latin Extended Additional
    {0x1F00, 0x1FBC}, {0x1FBE, 0x1FBE}, {0x1FC2, 0x1FCC}, {0x1FD0, 0x1FDB}, {0x1FE0, 0x1FEC},
    {0x1FF2, 0x1FFC},  // Greek Extended
    {0xA640, 0xA66E}, {0xA680, 0xA69D},  // Cyrillic Extended-B
    {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A},  // fullwidth Latin
};

constexpr Range kDigits[] = {
    {0x0030, 0x0039}, {0x0660, 0x0669}, {0x06F0, 0x06F9}, {0xFF10, 0xFF19},
};

template <size_t N>
bool InRanges(const Range (&ranges)[N], char16_t c) {
    // The first range whose last unit is not below c.
    const Range* range = std::lower_bound(std::begin(ranges), std::end(ranges), c,
                                          [](const Range& r, char16_t unit) { return r.last < unit; });
    return range != std::end(ranges) && range->first <= c;
}

}  // namespace

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsLetter(char16_t c) { return InRanges(kLetters, c); }

bool IsDigit(char16_t c) { return InRanges(kDigits, c); }

}  // namespace lang
