// The file frame every cutscene kind shares: Load through a fresh Lua state, Save through
// the Lua text writer, the error line of a file that does not run, and the kind factory.

#include <gtest/gtest.h>

#include "engine/core/script/scripthelper.h"
#include "engine/cutscene/entries/entry_factory.h"
#include "tests/engine/cutscene/probe_entry.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using cutscenetest::ProbeEntry;

// Every test gets a new fixture object, so m_dir is a separate folder each time and files of one
// test cannot be found by another. The probe kind is registered again before every test, so
// Register has to tolerate repeated calls in one process.
class VFXEntryFileTest : public ::testing::Test {
protected:
    void SetUp() override { ProbeEntry::Register(); }
    testsupport::TempDir m_dir;
};

TEST_F(VFXEntryFileTest, LoadReadsTheKindTablesAndKeepsThePath) {
    // Flag is given as the number 1 and must arrive as a true bool.
    const std::string path = m_dir.Write("scene.lua", "Probe = { Value = 2.5, Name = \"door\", Flag = 1 }");
    ProbeEntry entry;
    ASSERT_TRUE(entry.Load(path));
    EXPECT_EQ(entry.GetFileName(), path);
    EXPECT_FLOAT_EQ(entry.m_value, 2.5f);
    EXPECT_EQ(entry.m_name, "door");
    EXPECT_TRUE(entry.m_flag);
}

TEST_F(VFXEntryFileTest, EachLoadRunsInAFreshState) {
    // The second file leaves Probe undefined: nothing of the first file may be seen.
    const std::string first = m_dir.Write("first.lua", "Probe = { Value = 7, Name = \"a\" }");
    const std::string second = m_dir.Write("second.lua", "Other = 1");
    ProbeEntry entry;
    ASSERT_TRUE(entry.Load(first));
    ASSERT_TRUE(entry.Load(second));
    // Both values are the probe's fallbacks for a missing table. A 7 or an "a" here would mean
    // that globals of the first file, or fields of the earlier load, survived.
    EXPECT_FLOAT_EQ(entry.m_value, -1.0f);
    EXPECT_EQ(entry.m_name, "none");
}

TEST_F(VFXEntryFileTest, AFileThatDoesNotRunIsLoggedAndLeavesTheNameAlone) {
    const std::string good = m_dir.Write("good.lua", "Probe = { Value = 1 }");
    const struct {
        const char* label;
        std::string path;
    } cases[] = {
        {"missing", m_dir.File("absent.lua")},
        {"syntax", m_dir.Write("broken.lua", "Probe = { Value = ")},
        {"runtime", m_dir.Write("raises.lua", "error(\"no\")")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ProbeEntry entry;
        // A good load comes first so that the entry holds a known name, which the failing load
        // must not replace.
        ASSERT_TRUE(entry.Load(good));
        testsupport::LogCapture log;
        EXPECT_FALSE(entry.Load(c.path));
        EXPECT_TRUE(log.Contains("\t Error loading VFX system probe file from " + c.path)) << log.Text();
        EXPECT_EQ(entry.GetFileName(), good);
    }
}

TEST_F(VFXEntryFileTest, LoadPrefersTheCompiledTwin) {
    // The preference is static and outlives this test, so it is put back at the end. The checks in
    // between are EXPECT, not ASSERT, because a failed ASSERT would return before the restore.
    const bool before = script::ScriptHelper::GetPreferCompiled();
    script::ScriptHelper::SetPreferCompiled(true);
    const std::string path = m_dir.Write("twin.lua", "Probe = { Value = 1 }");
    // The twin holds 2 where the text file holds 1, so the value read tells which of them ran.
    m_dir.Write("twin.luac", scripttest::CompileChunk("Probe = { Value = 2 }"));
    ProbeEntry entry;
    EXPECT_TRUE(entry.Load(path));
    EXPECT_FLOAT_EQ(entry.m_value, 2.0f);
    script::ScriptHelper::SetPreferCompiled(before);
}

TEST_F(VFXEntryFileTest, SaveWritesTextThatLoadsBack) {
    ProbeEntry saved;
    saved.m_value = 0.25f;
    // The quote and the tab break the Lua string or change its content unless the writer escapes
    // them.
    saved.m_name = "quote \" and tab\t";
    saved.m_flag = true;
    const std::string path = m_dir.File("saved.lua");
    ASSERT_TRUE(saved.Save(path));
    EXPECT_NE(testsupport::TempDir::Read(path).find("Flag = 1"), std::string::npos);

    ProbeEntry loaded;
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_FLOAT_EQ(loaded.m_value, 0.25f);
    EXPECT_EQ(loaded.m_name, saved.m_name);
    EXPECT_TRUE(loaded.m_flag);

    // Save does not create folders; it reports the failure through its result.
    EXPECT_FALSE(saved.Save(m_dir.File("no/such/folder/x.lua")));
}

TEST_F(VFXEntryFileTest, FactoryCreatesRegisteredKindsByKeywordIgnoringCase) {
    const auto probe = cutscene::VFXEntry::CreateFromType("PROBE");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GetEntryType(), "probe");
    EXPECT_EQ(probe->GetTypeName(), "gamebase");
    EXPECT_EQ(cutscene::VFXEntry::CreateFromType("nosuchkind"), nullptr);
}

TEST_F(VFXEntryFileTest, ClockReadsInFramesOfAThirtiethOfASecond) {
    ProbeEntry entry;
    const struct {
        float time;
        int32_t frame;
    } cases[] = {{0.0f, 0}, {0.01f, 1}, {1.0f, 30}, {1.02f, 31}};
    for (const auto& c : cases) {
        entry.SetTime(c.time);
        EXPECT_EQ(entry.GetCurrentFrame(), c.frame) << c.time;
    }
    EXPECT_NEAR(entry.GetLength(), 100.0f / 30.0f, 1e-5f);
}

}  // namespace
