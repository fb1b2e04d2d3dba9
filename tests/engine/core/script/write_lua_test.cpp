/*
 * Checks the Lua writer by its exact text and by reading that text back. Most tests open the
 * writer on memory, call its table and Write methods in order and compare what MemoryText copies
 * out. The round trip goes through a real file instead: it writes, closes, then loads the values
 * with ReadLua. Escape and FormatFloat are called directly, without a writer, to pin the text form
 * of a single value. A writer must be opened before its writes have any effect, and the file is
 * read only after Close has succeeded.
 */
#include "engine/core/script/write_lua.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/files/memory_file.h"
#include "engine/core/script/read_lua.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using script::WriteLua;

// Builds the string from the reported size, not up to a NUL, and gives an empty string when there
// is no memory file or no data.
std::string MemoryText(const WriteLua& writer) {
    util::MemoryFile* memory = writer.GetMemoryFile();
    if (!memory || !memory->GetData()) return {};
    return std::string(reinterpret_cast<const char*>(memory->GetData()), memory->GetSize());
}

TEST(WriteLua, WritesNestedTablesOneFieldPerLine) {
    WriteLua writer;
    ASSERT_TRUE(writer.OpenMemory());
    writer.BeginTable("Panel");
    writer.WriteString("Name", "main");
    writer.WriteInt("Count", -3);
    // The value is above INT32_MAX, so printing it as a signed number would show up as a negative
    // one.
    writer.WriteUInt("Id", 4000000000u);
    writer.WriteFloat("Alpha", 0.5f);
    writer.WriteVec2("Pos", {0.25f, 1.0f});
    writer.BeginTable("Child");
    writer.WriteVec4("Color", {1.0f, 0.0f, 0.5f, 1.0f});
    // A null name and the empty name used further down both open a table without a "Name =" line;
    // only the brace is written.
    writer.BeginTable(nullptr);
    // WriteLine adds the indent and the newline itself, but the comma has to be in the format.
    // Printf below gets its newline from the caller.
    writer.WriteLine("Flag = %d,", 1);
    writer.EndTable(true);
    writer.EndTable(true);
    writer.BeginTable("");
    writer.WriteText(u"Caf\u00e9");
    writer.EndTable(true);
    // The argument decides the comma after the brace: nested tables need "}," as fields of their
    // parent, while the outermost one is a statement and ends in a plain "}".
    writer.EndTable(false);
    writer.Printf("-- %s\n", "end");

    EXPECT_EQ(MemoryText(writer),
              "Panel =\n"
              "{\n"
              "\tName = \"main\",\n"
              "\tCount = -3,\n"
              "\tId = 4000000000,\n"
              "\tAlpha = 0.500000,\n"
              "\tPos = { 0.250000, 1.000000 },\n"
              "\tChild =\n"
              "\t{\n"
              "\t\tColor = { 1.000000, 0.000000, 0.500000, 1.000000 },\n"
              "\t\t{\n"
              "\t\t\tFlag = 1,\n"
              "\t\t},\n"
              "\t},\n"
              "\t{\n"
              "\t\tText = \"Caf\xc3\xa9\",\n"
              "\t},\n"
              "}\n"
              "-- end\n");
}

TEST(WriteLua, DepthNeverGoesBelowZeroAndIndentStopsAt255) {
    WriteLua writer;
    ASSERT_TRUE(writer.OpenMemory());
    writer.EndTable(false);
    EXPECT_EQ(writer.GetDepth(), 0);
    for (int i = 0; i < 300; ++i) writer.BeginTable(nullptr);
    EXPECT_EQ(writer.GetDepth(), 300);
    // Remembers the length so far, so that only the line written next is compared and not the 300
    // opened tables. That line has 255 tabs although the depth is 300: the depth goes on counting
    // after the indent stops growing.
    const size_t before = MemoryText(writer).size();
    writer.WriteInt("x", 1);
    EXPECT_EQ(MemoryText(writer).substr(before), std::string(255, '\t') + "x = 1,\n");
}

// Backslashes turn into forward slashes instead of being escaped. Control bytes become three
// decimal digits, as 0x1f gives \031. The padding matters because Lua reads up to three digits:
// byte 1 followed by "23" would, as \123, be read as the single character "{".
TEST(WriteLua, EscapeKeepsStringsReadable) {
    struct Case {
        // A std::string with an explicit length keeps the character after the embedded NUL, which
        // a plain C string would lose.
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "plain"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\dir\\file.png", "C:/dir/file.png"},
        {"one\ntwo", "one\\ntwo"},
        {"one\r\ntwo", "one\\r\\ntwo"},
        {"tab\tkept", "tab\tkept"},
        {std::string("nul\0x", 5), "nul\\000x"},
        {"\x01" "23", "\\00123"},
        {"\x1f\x7f", "\\031\x7f"},
        {"\xc3\xa9", "\xc3\xa9"},
    };
    for (const Case& c : cases) EXPECT_EQ(WriteLua::Escape(c.in), c.out) << c.in;
}

TEST(WriteLua, FloatsUseSixDecimalsAndNonFiniteValuesStayLua) {
    EXPECT_EQ(WriteLua::FormatFloat(0.5f), "0.500000");
    EXPECT_EQ(WriteLua::FormatFloat(-1234.25f), "-1234.250000");
    // The largest float has 39 digits before the point; with the point and six decimals that makes
    // 46 characters.
    EXPECT_EQ(WriteLua::FormatFloat(std::numeric_limits<float>::max()).size(), 46u);
    // Lua has no literals for these values, and a bare nan would be read as a variable name. The
    // divisions give the same values when the file is loaded.
    EXPECT_EQ(WriteLua::FormatFloat(std::numeric_limits<float>::quiet_NaN()), "0/0");
    EXPECT_EQ(WriteLua::FormatFloat(-std::numeric_limits<float>::infinity()), "-1/0");
}

TEST(WriteLua, OpenFailuresAreLoggedAndWritesWithoutFileIgnored) {
    testsupport::TempDir dir;
    testsupport::LogCapture log;
    WriteLua nothing;
    nothing.WriteInt("x", 1);  // no file: ignored

    WriteLua bad;
    EXPECT_FALSE(bad.Open(dir.File("no/such/folder/x.lua")));
    EXPECT_TRUE(log.Contains("Unable to open WriteLua file at " + dir.File("no/such/folder/x.lua")));
    bad.WriteInt("x", 1);
    // A failed Open still uses up the writer: the next call is refused as already open, whatever
    // its path.
    EXPECT_FALSE(bad.Open(dir.File("x.lua")));
    EXPECT_TRUE(log.Contains("WriteLua file already open: unable to open at " + dir.File("x.lua")));

    WriteLua twice;
    EXPECT_TRUE(twice.OpenMemory());
    EXPECT_FALSE(twice.OpenMemory());
}

// Writes a table to disk and reads it back the way the savers' loaders do.
TEST(WriteLua, RoundTripsThroughTheReader) {
    testsupport::TempDir dir;
    const std::string longText(10000, 'L');
    const std::string texts[] = {
        "line one\nline two\r\nline three",
        "quote \" and \"\" twice",
        "ends with a quote\"",
        "control \x01" "23 \x1b bytes",
        "tab\there",
        longText + "\n" + longText,
    };
    const float floats[] = {0.5f, -2.125f, 1234567.0f, 0.0000004f};

    const std::string path = dir.File("saved.lua");
    {
        WriteLua writer;
        ASSERT_TRUE(writer.Open(path));
        writer.BeginTable("Saved");
        for (size_t i = 0; i < std::size(texts); ++i) writer.WriteString("S" + std::to_string(i), texts[i]);
        // Kept apart from the texts above because it does not come back unchanged: the slashes are
        // turned.
        writer.WriteString("Path", "C:\\games\\shop\\a.png");
        writer.WriteInt("Min", INT32_MIN);
        writer.WriteInt("Max", INT32_MAX);
        for (size_t i = 0; i < std::size(floats); ++i) writer.WriteFloat("F" + std::to_string(i), floats[i]);
        writer.WriteFloat("Nan", std::numeric_limits<float>::quiet_NaN());
        writer.WriteFloat("NegInf", -std::numeric_limits<float>::infinity());
        writer.BeginTable("Inner");
        writer.WriteText(u"\u041f\u0440\u0438\u0432\u0435\u0442\n!");
        writer.EndTable(true);
        writer.EndTable(false);
        // The block ends the writer's life before the reader opens the same path, and a failed
        // Close stops the test here.
        ASSERT_TRUE(writer.Close());
    }

    script::ReadLua reader;
    ASSERT_TRUE(reader.Open(path));
    ASSERT_TRUE(reader.BeginTable("Saved"));
    std::string s;
    for (size_t i = 0; i < std::size(texts); ++i) {
        reader.ReadString("S" + std::to_string(i), s, "missing");
        EXPECT_EQ(s, texts[i]) << i;
    }
    reader.ReadString("Path", s, "");
    EXPECT_EQ(s, "C:/games/shop/a.png");
    int32_t n = 0;
    reader.ReadInt("Min", n, 0);
    EXPECT_EQ(n, INT32_MIN);
    reader.ReadInt("Max", n, 0);
    EXPECT_EQ(n, INT32_MAX);
    float f = 0;
    for (size_t i = 0; i < std::size(floats); ++i) {
        reader.ReadFloat("F" + std::to_string(i), f, -99.0f);
        // Six decimals can be off by 0.0000005, so 0.0000004 is written as 0.000000 and still
        // passes. The relative part covers float precision for large values, about 0.12 for
        // 1234567.
        EXPECT_NEAR(f, floats[i], 0.0000005f + std::fabs(floats[i]) * 1e-7f) << i;
    }
    reader.ReadFloat("Nan", f, 0.0f);
    EXPECT_TRUE(std::isnan(f));
    reader.ReadFloat("NegInf", f, 0.0f);
    EXPECT_TRUE(std::isinf(f) && f < 0);
    ASSERT_TRUE(reader.BeginTable("Inner"));
    reader.ReadString("Text", s, "");
    EXPECT_EQ(s, "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\n!");
}

}  // namespace
