/*
 * Pins the byte hash to fixed values, compares it with the name hash, and shows that data can be
 * hashed in pieces. The hash starts at 17 and, for each byte, multiplies by 65599 and XORs the
 * byte in, wrapping at 32 bits. A caller continues a hash by passing the previous result as the
 * third argument.
 */
#include "engine/core/math/byte_hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/names/name_hash.h"

namespace {

TEST(ByteHash, GivesWorkedValues) {
    const struct {
        std::string bytes;
        uint32_t hash;
    } cases[] = {
        {"", 17u},
        {"abc", 0x2655C4D3u},
        {"\xE9", 0x001104C6u},  // unsigned byte; the name hash would sign-extend it
        {std::string("a\0b", 3), (((17u * 65599u) ^ 'a') * 65599u * 65599u) ^ 'b'},
    };
    for (const auto& c : cases) EXPECT_EQ(ByteHash(c.bytes.data(), c.bytes.size()), c.hash) << c.bytes.size();
}

TEST(ByteHash, MatchesTheCaseSensitiveNameHashBelow0x80Only) {
    const std::string ascii = "Save Game 01";
    EXPECT_EQ(ByteHash(ascii.data(), ascii.size()), names::NameHash(ascii, false));
    const std::string high = "caf\xE9";
    EXPECT_NE(ByteHash(high.data(), high.size()), names::NameHash(high, false));
}

TEST(ByteHash, PiecewiseHashingEqualsOnePass) {
    std::vector<uint8_t> data(1000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
    const uint32_t whole = ByteHash(data.data(), data.size());
    // Splits at 0 and 1000 leave one piece empty, which must hand its starting value back
    // unchanged.
    for (size_t split : {size_t{0}, size_t{1}, size_t{255}, size_t{999}, size_t{1000}}) {
        const uint32_t first = ByteHash(data.data(), split);
        EXPECT_EQ(ByteHash(data.data() + split, data.size() - split, first), whole) << split;
    }
    // Block by block, as a download check reads a file.
    uint32_t h = 17;
    // 1000 is not a multiple of 64, so the last block has 40 bytes.
    for (size_t at = 0; at < data.size(); at += 64)
        h = ByteHash(data.data() + at, std::min<size_t>(64, data.size() - at), h);
    EXPECT_EQ(h, whole);
}

}  // namespace
