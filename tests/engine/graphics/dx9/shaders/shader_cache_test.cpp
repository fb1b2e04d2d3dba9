// The shader cache: translations kept on disk and served without the compiler, the file's
// checks, and the start's translation taking what the cache holds. Real files, the real
// compiler.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/dx9/shaders/dx9_shader.h"
#include "engine/graphics/dx9/shaders/shader_cache.h"
#include "engine/graphics/dx9/shaders/shader_cache_format.h"
#include "engine/graphics/dx9/shaders/shader_translation.h"
#include "platform/shader/shader_compiler.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace shadercachetest {
namespace {

using testsupport::TempDir;

// Compiles shaders, keeps the translations as cache files and checks that reading them back gives
// the same result, or a miss when the key or the bytes are wrong. ShaderCacheTest drives the cache
// and its file encoding directly; ShaderTranslationCacheTest goes through ShaderTranslation, as a
// program start does. The proof of a hit is shc::CompileCount: read before and after a step, it
// must not move. The cache folder of ShaderTranslation is static state and the start tests also
// change the working directory, so both are set up before each such test and restored after it.
constexpr const char* kEntry = graphics::DX9Shader::kEntry;
constexpr const char* kProfile = graphics::DX9Shader::kProfile;
// Part of the cache key and of the entry's file path. The start tests write their first source
// under the same relative name.
constexpr const char* kName = "shaders/every_kind.hlsl";

// Every kind of constant the table holds, defaults of each shape, two samplers and a
// warning in the messages.
constexpr const char* kEveryKindShader = R"(sampler2D Image : register(s1);
sampler2D Mask;
bool flag = true;
int mode = 3;
float2 pair[2] = { {1, 2}, {3, 4} };
row_major float4x3 turn = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
float2x2 square = {1, 2, 3, 4};
float4 odd = sin(1.0);
float4 main(float2 uv : TEXCOORD0) : COLOR
{
    float4 c = tex2D(Image, uv) * tex2D(Mask, uv);
    if (flag) c += float4(turn[1], 1);
    return c * mode + pair[1].xyxy + square[1].xyxy + odd;
}
)";

// A second, smaller shader with one constant whose default is red. Tests swap the colour or append
// another entry point to get a source that differs in a known way.
constexpr const char* kSolidShader = "float4 colour = float4(1, 0, 0, 1);\nfloat4 main() : COLOR { return colour; }\n";

// Compares two results field by field, so a failure names the constant and the property that was
// lost in storage.
void ExpectSameTranslation(const shc::CompileResult& got, const shc::CompileResult& want) {
    EXPECT_EQ(got.ok, want.ok);
    EXPECT_EQ(got.glsl, want.glsl);
    EXPECT_EQ(got.messages, want.messages);
    const shc::ConstantTable& a = got.constants;
    const shc::ConstantTable& b = want.constants;
    EXPECT_EQ(a.GetFloatRegisterCount(), b.GetFloatRegisterCount());
    // This has to be an ASSERT: the loop below uses one count to index both tables. It returns
    // from this helper only, and the calling test carries on.
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (int32_t i = 0; i < a.GetCount(); ++i) {
        // Constants are paired by index and not by name, so their order has to survive storage as
        // well.
        const shc::Constant& x = *a.GetConstant(i);
        const shc::Constant& y = *b.GetConstant(i);
        SCOPED_TRACE(y.name);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(a.GetGlslName(i), b.GetGlslName(i));
        EXPECT_EQ(x.type, y.type);
        EXPECT_EQ(x.registerSet, y.registerSet);
        EXPECT_EQ(x.rows, y.rows);
        EXPECT_EQ(x.columns, y.columns);
        EXPECT_EQ(x.elements, y.elements);
        EXPECT_EQ(x.rowMajor, y.rowMajor);
        EXPECT_EQ(x.registerIndex, y.registerIndex);
        EXPECT_EQ(x.registerCount, y.registerCount);
        // Floats are compared without tolerance: defaults must come back exactly as the compiler
        // produced them, not rounded on the way through the file.
        EXPECT_EQ(x.defaults, y.defaults);
    }
}

// The folder's entries, temporary files included.
std::vector<std::string> FolderEntries(const std::string& folder) {
    // Holds bare file names in whatever order the system lists them, so callers look at the number
    // of entries and not at positions. Subfolders are listed too.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

// Every test gets its own empty folder and a fresh compile of the large shader, which serves as
// the reference for whatever the cache returns.
class ShaderCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_compiled = shc::Compile(kEveryKindShader, kEntry, kProfile, kName);
        ASSERT_TRUE(m_compiled.ok) << m_compiled.messages;
        // What the source is meant to show: each shape is there, and the warning.
        ASSERT_NE(m_compiled.constants.Find("turn"), nullptr);
        ASSERT_TRUE(m_compiled.constants.Find("turn")->rowMajor);
        // Two elements of float2 make four default values; the tests on damaged constants rely on
        // this shape.
        ASSERT_EQ(m_compiled.constants.Find("pair")->defaults.size(), 4u);
        ASSERT_NE(m_compiled.constants.Find("Mask"), nullptr);
        ASSERT_NE(m_compiled.messages.find("warning"), std::string::npos);
    }

    std::string Folder() const { return m_dir.Path() + "/"; }
    // Builds a new cache object for each call, so a hit has to come from the file and not from
    // something the storing object remembered.
    graphics::ShaderCache Cache() const { return graphics::ShaderCache(Folder()); }
    // The path depends on name, entry and profile but not on the source text. An edited shader
    // therefore lands on the same file and replaces the old translation instead of adding another.
    std::string EntryPath() const { return Cache().GetFilePath(kName, kEntry, kProfile); }
    bool Load(shc::CompileResult& out) const { return Cache().Load(kEveryKindShader, kName, kEntry, kProfile, out); }

    TempDir m_dir;
    shc::CompileResult m_compiled;
};

TEST_F(ShaderCacheTest, ServesTheStoredTranslationWithoutTheCompiler) {
    ASSERT_TRUE(Cache().Store(kEveryKindShader, kName, kEntry, kProfile, m_compiled));
    struct stat info {};
    ASSERT_EQ(stat(EntryPath().c_str(), &info), 0);
    // Masking with 0777 leaves the permission bits alone: the owner may read and write, nobody
    // else has access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(FolderEntries(m_dir.Path()).size(), 1u) << "no temporary file is left";

    // Taken after the compile in SetUp and right before the load, so any run of the compiler
    // during the load would show.
    const uint64_t compiles = shc::CompileCount();
    shc::CompileResult loaded;
    ASSERT_TRUE(Load(loaded));
    EXPECT_EQ(shc::CompileCount(), compiles);
    ExpectSameTranslation(loaded, m_compiled);
}

TEST_F(ShaderCacheTest, OnlyTheKeyItWasMadeForHits) {
    ASSERT_TRUE(Cache().Store(kEveryKindShader, kName, kEntry, kProfile, m_compiled));
    std::string sameLength = kEveryKindShader;
    // The digit stands 7 characters after the start of "mode = 3". Replacing it keeps the length,
    // so comparing source sizes is not enough to notice the change.
    sameLength[sameLength.find("mode = 3") + 7] = '4';
    const std::string other = "shaders/other.hlsl";
    // Another source name's file holding this translation: its stored key names the first.
    std::filesystem::copy_file(EntryPath(), Cache().GetFilePath(other, kEntry, kProfile));
    // The first two cases find the stored file, because the source is not part of its path, and
    // must be turned away by the key inside it. The copied file in the last case tests the name in
    // that key the same way.
    const struct {
        const char* what;
        std::string source;
        std::string name;
        std::string entry;
        std::string profile;
    } cases[] = {
        {"a changed source of the same length", sameLength, kName, kEntry, kProfile},
        {"a longer source", std::string(kEveryKindShader) + "\n", kName, kEntry, kProfile},
        {"another entry", kEveryKindShader, kName, "other", kProfile},
        {"another profile", kEveryKindShader, kName, kEntry, "ps_2_0"},
        {"a file whose stored key names another source", kEveryKindShader, other, kEntry, kProfile},
    };
    for (const auto& c : cases) {
        shc::CompileResult out;
        EXPECT_FALSE(Cache().Load(c.source, c.name, c.entry, c.profile, out)) << c.what;
        EXPECT_FALSE(out.ok) << c.what;
    }
    // The misses must leave the entry alone: looking up with a wrong key may not delete or rewrite
    // it.
    shc::CompileResult out;
    EXPECT_TRUE(Load(out)) << "the original still hits";
}

TEST_F(ShaderCacheTest, ADamagedFileIsAMissAndTheNextStoreReplacesIt) {
    ASSERT_TRUE(Cache().Store(kEveryKindShader, kName, kEntry, kProfile, m_compiled));
    const std::string good = TempDir::Read(EntryPath());
    ASSERT_GT(good.size(), 64u);
    // Works on a copy, so the good bytes remain the reference for all cases. XOR with 0x20 always
    // changes the byte; on a letter it swaps the case.
    const auto flip = [&good](size_t at) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
        return bytes;
    };
    // The GLSL text is stored readable, so its first directive can be searched for. Flipping the
    // byte after the # turns the v of version into V, damage that leaves every length in the file
    // correct.
    const size_t glslAt = good.find("#version");
    ASSERT_NE(glslAt, std::string::npos);
    // Another source's entry, whole and sound, under this one's name.
    const std::string otherEntry =
        graphics::EncodeShaderCacheEntry(graphics::MakeShaderCacheKey(kSolidShader, kName, kEntry, kProfile),
                                         shc::Compile(kSolidShader, kEntry, kProfile));
    // Cases aim at different checks: total length, the leading fields, the digest at the end and
    // the key. The entry made from the other source has a correct digest, so only its key gives it
    // away. The last case is a single byte over the size limit.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"one byte more", good + "x"},
        {"another magic", flip(0)},
        {"another format version", flip(4)},
        {"a changed GLSL byte", flip(glslAt + 1)},
        {"a changed digest byte", flip(good.size() - 1)},
        {"another source's translation", otherEntry},
        {"larger than any entry", std::string(graphics::kShaderCacheMaxFileSize + 1, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Write takes a path relative to the temporary folder, so only the file name is passed. It
        // overwrites the entry where the cache will look for it.
        m_dir.Write(std::filesystem::path(EntryPath()).filename(), c.bytes);
        shc::CompileResult out;
        EXPECT_FALSE(Load(out));
        EXPECT_FALSE(out.ok);
        ASSERT_TRUE(Cache().Store(kEveryKindShader, kName, kEntry, kProfile, m_compiled));
        // Storing again must give the same bytes as the first time. This shows both that nothing
        // of the damaged file remains and that encoding has no varying part, such as a time.
        EXPECT_EQ(TempDir::Read(EntryPath()), good);
        ASSERT_TRUE(Load(out));
    }
    // A folder where the file should be: a miss, and nothing to replace.
    std::filesystem::remove(EntryPath());
    // The path exists but cannot be read as a file. Load has to treat that as an ordinary miss, so
    // the caller falls back to compiling.
    std::filesystem::create_directory(EntryPath());
    shc::CompileResult out;
    EXPECT_FALSE(Load(out));
}

TEST_F(ShaderCacheTest, WithoutAUsableFolderNothingIsKeptAndNothingBreaks) {
    // A default-made cache has no folder and counts as disabled. Its calls return false, so
    // callers need no separate check before using it.
    const graphics::ShaderCache none;
    EXPECT_FALSE(none.IsEnabled());
    EXPECT_FALSE(none.Store(kEveryKindShader, kName, kEntry, kProfile, m_compiled));
    shc::CompileResult out;
    EXPECT_FALSE(none.Load(kEveryKindShader, kName, kEntry, kProfile, out));

    // This folder is never created. Storing must fail without creating it, which the empty listing
    // at the end of the test confirms.
    const graphics::ShaderCache missing(m_dir.File("missing/"));
    EXPECT_FALSE(missing.Store(kEveryKindShader, kName, kEntry, kProfile, m_compiled));
    EXPECT_FALSE(missing.Load(kEveryKindShader, kName, kEntry, kProfile, out));

    shc::CompileResult failed = shc::Compile("float4 main() : COLOR { return undefined; }", kEntry, kProfile);
    ASSERT_FALSE(failed.ok);
    // The cache used here has a working folder, so the refusal comes from the failed result
    // itself. Keeping it would serve the same error again at the next start.
    EXPECT_FALSE(Cache().Store("x", kName, kEntry, kProfile, failed)) << "failures are not kept";
    EXPECT_TRUE(FolderEntries(m_dir.Path()).empty());
}

// ---------------------------------------------------------------------------------------
// The file's own checks, on bytes whose digest is right.

TEST_F(ShaderCacheTest, EveryCutAndEveryChangedByteIsRefused) {
    const graphics::ShaderCacheKey key = graphics::MakeShaderCacheKey(kEveryKindShader, kName, kEntry, kProfile);
    const std::string good = graphics::EncodeShaderCacheEntry(key, m_compiled);
    graphics::ShaderCacheKey read;
    shc::CompileResult out;
    ASSERT_TRUE(graphics::DecodeShaderCacheEntry(good, read, out));
    // The decoder hands back the key it read and leaves the comparison with the wanted key to its
    // caller.
    EXPECT_EQ(read, key);
    // Stops one short of the full length, since the complete entry is the valid one. Size 0 covers
    // an empty file.
    for (size_t size = 0; size < good.size(); ++size)
        EXPECT_FALSE(graphics::DecodeShaderCacheEntry(std::string_view(good).substr(0, size), read, out)) << size;
    // Changing one bit at each position in turn also hits the length fields and the digest, so a
    // corrupted length must not lead the decoder past the end of the buffer.
    for (size_t at = 0; at < good.size(); ++at) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
        EXPECT_FALSE(graphics::DecodeShaderCacheEntry(bytes, read, out)) << at;
        // The successful decode above filled this same object, so a refusal has to reset ok and
        // not just return false.
        EXPECT_FALSE(out.ok);
    }
}

TEST_F(ShaderCacheTest, ConstantsThatDoNotFitTheirRegistersAreRefused) {
    using Change = std::function<void(shc::Constant&)>;
    // One property is broken per case. pair needs two registers, so starting at 223 would take 223
    // and 224, one more than c223, the last float register of ps_3_0. turn is row-major with four
    // rows, one register each; read by columns it would need three. Samplers have stages 0 to 15,
    // so 16 is the first bad one.
    const struct {
        const char* constant;
        const char* what;
        Change change;
    } cases[] = {
        {"pair", "defaults of another size", [](shc::Constant& c) { c.defaults.pop_back(); }},
        {"pair", "fewer registers than its elements", [](shc::Constant& c) { c.registerCount = 1; }},
        {"pair", "five columns", [](shc::Constant& c) { c.columns = 5; }},
        {"pair", "no elements", [](shc::Constant& c) { c.elements = 0; }},
        {"pair", "a register below c0", [](shc::Constant& c) { c.registerIndex = -1; }},
        {"pair", "registers past the profiles", [](shc::Constant& c) { c.registerIndex = 223; }},
        {"turn", "a row-major matrix of one row", [](shc::Constant& c) { c.rows = 1; }},
        {"turn", "column registers for a row-major one", [](shc::Constant& c) { c.rowMajor = false; }},
        {"mode", "an unknown type", [](shc::Constant& c) { c.type = static_cast<shc::BaseType>(7); }},
        {"mode", "a number in the sampler registers",
         [](shc::Constant& c) { c.registerSet = shc::RegisterSet::Sampler; }},
        {"Mask", "a sampler past stage 15", [](shc::Constant& c) { c.registerIndex = 16; }},
        {"Mask", "a sampler with defaults", [](shc::Constant& c) { c.defaults = {1}; }},
        {"Mask", "no name", [](shc::Constant& c) { c.name.clear(); }},
    };
    const graphics::ShaderCacheKey key = graphics::MakeShaderCacheKey(kEveryKindShader, kName, kEntry, kProfile);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shc::CompileResult changed = m_compiled;
        // The table is emptied and built again, because the changed constant has to go in through
        // Add. Register count, order and GLSL names are carried over, so the one altered property
        // is the only difference.
        changed.constants = shc::ConstantTable();
        changed.constants.SetFloatRegisterCount(m_compiled.constants.GetFloatRegisterCount());
        for (int32_t i = 0; i < m_compiled.constants.GetCount(); ++i) {
            shc::Constant constant = *m_compiled.constants.GetConstant(i);
            // If no constant had this name, the table would stay valid, the decode would succeed
            // and the case would fail, so a misspelt name cannot go unnoticed.
            if (constant.name == c.constant) c.change(constant);
            changed.constants.Add(constant, std::string(m_compiled.constants.GetGlslName(i)));
        }
        graphics::ShaderCacheKey read;
        shc::CompileResult out;
        // The altered table is encoded anew and so gets a matching digest. The refusal must
        // therefore come from checking the constants, not from the digest.
        EXPECT_FALSE(graphics::DecodeShaderCacheEntry(graphics::EncodeShaderCacheEntry(key, changed), read, out));
    }
}

// ---------------------------------------------------------------------------------------
// The start's translation and the device's own compiles through the cache.

class ShaderTranslationCacheTest : public ::testing::Test {
protected:
    // Shader files are found by relative path, so the working directory moves to the data folder.
    // The cache gets a folder of its own, which lets a test count its entries without the sources
    // among them.
    void SetUp() override {
        ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
        ASSERT_EQ(chdir(m_data.Path().c_str()), 0);
        m_data.Write("shaders/every_kind.hlsl", kEveryKindShader);
        m_data.Write("shaders/solid.hlsl", kSolidShader);
        graphics::ShaderTranslation::SetCacheFolder(m_cache.Path() + "/");
    }
    // Both settings outlive the test object, so they are undone here, also after a failed test.
    // The working directory has to be left before the temporary folders are destroyed along with
    // the fixture.
    void TearDown() override {
        graphics::ShaderTranslation::Discard();
        graphics::ShaderTranslation::SetCacheFolder(std::string());
        EXPECT_EQ(chdir(m_previous), 0);
    }

    // One start: every source taken, in this order.
    std::vector<shc::CompileResult> StartAndTake(const std::vector<std::string>& sources) {
        // Start reads the files on disk, while Take is given the source text. The two must match,
        // so a test that passes a changed source has to rewrite the file first. Sources are
        // expected in the order of the names below, and there must be two.
        graphics::ShaderTranslation::Start();
        std::vector<shc::CompileResult> results(2);
        const char* names[] = {"shaders/every_kind.hlsl", "shaders/solid.hlsl"};
        for (size_t i = 0; i < 2; ++i)
            EXPECT_TRUE(graphics::ShaderTranslation::Take(names[i], sources[i], results[i])) << names[i];
        // Ends this start completely, so each call of the helper stands for one separate run of
        // the program.
        graphics::ShaderTranslation::Discard();
        return results;
    }

    TempDir m_data;
    TempDir m_cache;

private:
    char m_previous[4096] = {};
};

TEST_F(ShaderTranslationCacheTest, ASecondStartTakesEverythingFromTheCacheWithoutTheCompiler) {
    testsupport::LogCapture log;
    const std::vector<shc::CompileResult> first = StartAndTake({kEveryKindShader, kSolidShader});
    EXPECT_TRUE(log.Contains("Shaders from the cache: 0 of 2"));
    // Failed translations are not stored, so without this check a broken shader would show up
    // later as a puzzling extra compile.
    ASSERT_TRUE(first[0].ok && first[1].ok);

    // Drops the first start's lines, so the next match can only come from the second start.
    log.Clear();
    const uint64_t compiles = shc::CompileCount();
    const std::vector<shc::CompileResult> second = StartAndTake({kEveryKindShader, kSolidShader});
    EXPECT_EQ(shc::CompileCount(), compiles) << "no compiler ran";
    EXPECT_TRUE(log.Contains("Shaders from the cache: 2 of 2"));
    for (size_t i = 0; i < 2; ++i) ExpectSameTranslation(second[i], first[i]);

    // A changed file is translated again; the other still comes from the cache.
    const std::string blue = "float4 colour = float4(0, 0, 1, 1);\nfloat4 main() : COLOR { return colour; }\n";
    // The file name stays the same and only the text changes, so the existing entry is found and
    // must be refused because of its source.
    m_data.Write("shaders/solid.hlsl", blue);
    log.Clear();
    const std::vector<shc::CompileResult> third = StartAndTake({kEveryKindShader, blue});
    EXPECT_EQ(shc::CompileCount(), compiles + 1);
    EXPECT_TRUE(log.Contains("Shaders from the cache: 1 of 2"));
    // Blue instead of the former red shows that the new source was translated and the old entry
    // was not served.
    EXPECT_EQ(third[1].constants.Find("colour")->defaults, (std::vector<float>{0, 0, 1, 1}));
}

TEST_F(ShaderTranslationCacheTest, TheDevicesOwnCompilesUseTheCacheToo) {
    // No start: a reload's compile, another entry included.
    const struct { const char* entry; } cases[] = {{kEntry}, {"main2"}};
    // Both entry points live in one source under one name, so the two cases have keys that differ
    // only in the entry.
    const std::string twoEntries = std::string(kSolidShader) + "float4 main2() : COLOR { return colour * 0.5; }\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const shc::CompileResult compiled =
            graphics::ShaderTranslation::Translate("shaders/two.hlsl", twoEntries, c.entry);
        ASSERT_TRUE(compiled.ok) << compiled.messages;
        // Read after the first translation, which may compile and fills the cache. The second call
        // with the same arguments must leave the count alone.
        const uint64_t compiles = shc::CompileCount();
        ExpectSameTranslation(graphics::ShaderTranslation::Translate("shaders/two.hlsl", twoEntries, c.entry),
                              compiled);
        EXPECT_EQ(shc::CompileCount(), compiles);
    }
}

TEST_F(ShaderTranslationCacheTest, WithoutACacheFolderEveryStartCompiles) {
    // Takes away the folder that SetUp has just set; an empty name means no cache.
    graphics::ShaderTranslation::SetCacheFolder(std::string());
    testsupport::LogCapture log;
    const uint64_t compiles = shc::CompileCount();
    const std::vector<shc::CompileResult> first = StartAndTake({kEveryKindShader, kSolidShader});
    const std::vector<shc::CompileResult> second = StartAndTake({kEveryKindShader, kSolidShader});
    // Two shaders in each of two starts make four compiles: without a folder nothing is carried
    // from one start to the next.
    EXPECT_EQ(shc::CompileCount(), compiles + 4);
    EXPECT_EQ(log.Count("Shaders from the cache: 0 of 2 (no cache folder)"), 2);
    for (size_t i = 0; i < 2; ++i) ExpectSameTranslation(second[i], first[i]);
    // The folder from SetUp still exists but is no longer in use, so an entry in it would mean
    // that the old setting was still being followed.
    EXPECT_TRUE(FolderEntries(m_cache.Path()).empty());
}

}  // namespace
}  // namespace shadercachetest
