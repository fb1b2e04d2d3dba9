/*
 * Checks the character tests of the line breaker against hand-picked samples, with near misses
 * beside the accepted ones.
 */
#include "engine/text/linebreak/char_class.h"

#include <gtest/gtest.h>

namespace {

TEST(CharClass, LettersOfLatinGreekAndCyrillicScripts) {
    for (char16_t c : {u'a', u'Z', u'\u00E9', u'\u00DF', u'\u00C0', u'\u0153', u'\u0416', u'\u044F', u'\u0451',
                       u'\u0401', u'\u03A9', u'\u03AC', u'\u1F00', u'\u1EA0', u'\uFF21'})
        EXPECT_TRUE(lang::IsLetter(c)) << std::hex << static_cast<int>(c);
    // U+00D7 and U+00F7 sit among the accented Latin-1 letters, so a plain range check would let
    // them in. Kana and kanji must fail as well.
    for (char16_t c : {u'1', u' ', u'-', u'.', u'\u00D7', u'\u00F7', u'\u00B7', u'\u0482', u'\u0483', u'\u0387',
                       u'\u306E', u'\u6F22', u'\u2013', u'\0'})
        EXPECT_FALSE(lang::IsLetter(c)) << std::hex << static_cast<int>(c);
}

TEST(CharClass, DecimalDigits) {
    // Digits of other scripts count here, while IsAsciiDigit refuses the fullwidth five.
    for (char16_t c : {u'0', u'9', u'\u0663', u'\u06F5', u'\uFF15'})
        EXPECT_TRUE(lang::IsDigit(c)) << std::hex << static_cast<int>(c);
    for (char16_t c : {u'a', u'/', u':', u'\u00B2', u'\u4E00'})
        EXPECT_FALSE(lang::IsDigit(c)) << std::hex << static_cast<int>(c);
    EXPECT_TRUE(lang::IsAsciiDigit(u'5'));
    EXPECT_FALSE(lang::IsAsciiDigit(u'\uFF15'));
    EXPECT_TRUE(lang::IsAsciiLetter(u'q'));
    EXPECT_FALSE(lang::IsAsciiLetter(u'\u00E9'));
}

}  // namespace
