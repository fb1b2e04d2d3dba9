// The entry caches: name resolution, reuse of given-back entries, counts, the kinds that
// need render targets, and clearing. Entry files live in a temporary data folder that the
// test makes the working folder.

#include <cstdio>

#include <gtest/gtest.h>

#include "engine/cutscene/entries/entry_cache.h"
#include "tests/engine/cutscene/probe_entry.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/temp_dir.h"

namespace {

using cutscene::VFXEntry;
using cutscene::VFXEntryCache;
using cutscenetest::ProbeEntry;

// Every test starts with the probe kind registered, its counters at zero and one file on disk. The
// cache is static and outlives a test, so TearDown empties it and entry pointers must not be kept
// beyond that.
class EntryCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProbeEntry::Register();
        // The counters are shared by all probes, so without this the exact totals checked below
        // would include calls from earlier tests.
        ProbeEntry::Calls() = {};
        m_dir.Write("cutscenes/intro.lua", "Probe = { Value = 1, Name = \"intro\" }");
    }
    void TearDown() override { VFXEntryCache::ClearAll(); }

    // The cast is unchecked and holds only because this keyword creates ProbeEntry objects. A
    // failed request stays null through the cast, so callers can still test for it.
    static ProbeEntry* Get(const std::string& name) {
        return static_cast<ProbeEntry*>(VFXEntryCache::GetEntry(ProbeEntry::kKeyword, name));
    }

    // Must stay declared before m_cwd, whose initialiser reads its path. Destruction runs in
    // reverse, so the working folder object goes first and the directory after it.
    testsupport::TempDir m_dir;
    scripttest::WorkingFolder m_cwd{m_dir.Path()};
};

TEST(EntryCachePathTest, NamesResolveToFilesOfTheCutsceneFolder) {
    // A bare name gets the cutscenes folder, while a name with a slash keeps its own. The .lua
    // extension is added only when the name has none, and letter case is kept.
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"intro", "cutscenes/intro.lua"},
        {"intro.luac", "cutscenes/intro.luac"},
        {"effects/intro", "effects/intro.lua"},
        {"a/b", "a/b.lua"},
        {"b.txt", "cutscenes/b.txt"},
        {"Intro", "cutscenes/Intro.lua"},
    };
    for (const auto& c : cases) EXPECT_EQ(VFXEntryCache::ResolvePath(c.name), c.path) << c.name;
}

TEST_F(EntryCacheTest, AGivenBackEntryIsReusedWithoutReadingTheFile) {
    ProbeEntry* first = Get("intro");
    ProbeEntry* second = Get("intro");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The first entry is still handed out, so the same name needs a second object and a second
    // load.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetFileName(), "cutscenes/intro.lua");
    EXPECT_EQ(ProbeEntry::Calls().loads, 2);

    VFXEntryCache::ReleaseEntry(first);
    EXPECT_EQ(ProbeEntry::Calls().releases, 1);
    // With the file gone, a request that went back to disk would fail, so the next success must
    // come from the cached entry.
    ASSERT_EQ(std::remove(m_dir.File("cutscenes/intro.lua").c_str()), 0);

    ProbeEntry* again = Get("intro");
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->m_name, "intro");  // the content loaded before
    EXPECT_EQ(ProbeEntry::Calls().loads, 2);
    // Three hand-outs end with one restart and one reset, so the two fresh loads caused neither.
    EXPECT_EQ(ProbeEntry::Calls().restarts, 1);
    EXPECT_EQ(ProbeEntry::Calls().resets, 1);
}

TEST_F(EntryCacheTest, ReuseComparesFileNamesWithCase) {
    ProbeEntry* lower = Get("intro");
    VFXEntryCache::ReleaseEntry(lower);
    // The file system finds the same file, but the cached entry's name differs in case.
    ProbeEntry* upper = Get("Intro");
    ASSERT_NE(upper, nullptr);
    EXPECT_NE(upper, lower);
    EXPECT_EQ(upper->GetFileName(), "cutscenes/Intro.lua");
    // The name comes from the file's content and the path from the request, which is why the two
    // differ in case here.
    EXPECT_EQ(upper->m_name, "intro");
    EXPECT_EQ(ProbeEntry::Calls().loads, 2);
}

// The counts go from one released and one in use, to none and two when the upper-case request
// takes a back, and to one and one again after the last release.
TEST_F(EntryCacheTest, CountsAddUpOverKindsAndKeywordCaseReachesOneCache) {
    ProbeEntry* a = Get("intro");
    Get("intro");
    VFXEntryCache::ReleaseEntry(a);
    cutscene::VFXEntry* other = VFXEntryCache::GetEntry("PROBE", "intro");  // the same cache: reuses a
    EXPECT_EQ(other, a);
    VFXEntryCache::ReleaseEntry(other);

    // Starting at -1 makes a call that leaves its output arguments unwritten fail the checks.
    int32_t released = -1, inUse = -1;
    VFXEntryCache::GetCounts(released, inUse);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(inUse, 1);
    EXPECT_EQ(VFXEntryCache::GetCacheSet().Count(), 1u);
    EXPECT_EQ(VFXEntryCache::GetCacheSet().Find("probe")->GetTypeName(), "probe");
}

TEST_F(EntryCacheTest, FailedRequestsGiveNullAndAddNoEntry) {
    const struct {
        const char* label;
        const char* type;
        const char* name;
        const char* logged;  // null: nothing is logged
    } cases[] = {
        {"empty name", "probe", "", nullptr},
        {"unknown kind", "nosuchkind", "intro", "Unable to create a VFX Entry of type nosuchkind"},
        {"missing file", "probe", "absent", "\t Error loading VFX system probe file from cutscenes/absent.lua"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new capture for each case keeps one case's message from satisfying or breaking the
        // next one's check.
        testsupport::LogCapture log;
        EXPECT_EQ(VFXEntryCache::GetEntry(c.type, c.name), nullptr);
        if (c.logged) EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        else EXPECT_TRUE(log.Entries().empty()) << log.Text();
    }
    int32_t released = -1, inUse = -1;
    VFXEntryCache::GetCounts(released, inUse);
    // The sum covers both lists, so a failed load may not linger as released or as in use.
    EXPECT_EQ(released + inUse, 0);

    // A file that failed is tried again on the next request.
    m_dir.Write("cutscenes/absent.lua", "Probe = {}");
    EXPECT_NE(Get("absent"), nullptr);
}

TEST_F(EntryCacheTest, UIAnimationsNeedRenderTargets) {
    testsupport::ScopedRecordingGraphics renderer;
    renderer->SetRenderTargetsDisabled(true);
    EXPECT_EQ(VFXEntryCache::GetEntry("UIAnim", "intro"), nullptr);
    // The refusal comes before a cache for the kind is made, so the set holds nothing under that
    // keyword. The probe kind still works with targets off.
    EXPECT_EQ(VFXEntryCache::GetCacheSet().Find("uianim"), nullptr);
    EXPECT_NE(Get("intro"), nullptr);

    // With targets on, the request reaches the kind, which reads the file (a probe's file,
    // without the UI cutscene's table).
    renderer->SetRenderTargetsDisabled(false);
    testsupport::LogCapture log;
    VFXEntry* entry = VFXEntryCache::GetEntry("uianim", "intro");
    // A file without the expected table is logged, yet the entry is still handed out, unlike a
    // missing file, which gives null.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetEntryType(), "UIAnim");
    EXPECT_TRUE(log.Contains("No UICutscene table found")) << log.Text();
    VFXEntryCache::ReleaseEntry(entry);
}

// If the second release put the entry on the free list again, the next two requests would both
// receive the same object.
TEST_F(EntryCacheTest, ASecondReleaseIsIgnoredSoTheEntryIsHandedOutOnce) {
    ProbeEntry* entry = Get("intro");
    VFXEntryCache::ReleaseEntry(entry);
    testsupport::LogCapture log;
    VFXEntryCache::ReleaseEntry(entry);
    EXPECT_TRUE(log.Contains("given back while not handed out")) << log.Text();
    EXPECT_EQ(ProbeEntry::Calls().releases, 1);

    ProbeEntry* first = Get("intro");
    ProbeEntry* second = Get("intro");
    EXPECT_EQ(first, entry);
    EXPECT_NE(second, entry);
    VFXEntryCache::ReleaseEntry(nullptr);  // ignored
}

TEST_F(EntryCacheTest, ClearAllFreesAndDeletesEveryEntry) {
    // One entry stays in use and one is given back, so the clearing has to reach both lists. After
    // ClearAll this pointer dangles and must not be followed.
    ProbeEntry* held = Get("intro");
    VFXEntryCache::ReleaseEntry(Get("intro"));
    (void)held;
    VFXEntryCache::ClearAll();
    EXPECT_EQ(ProbeEntry::Calls().releasedResources, 2);
    EXPECT_TRUE(VFXEntryCache::GetCacheSet().IsEmpty());
    int32_t released = -1, inUse = -1;
    VFXEntryCache::GetCounts(released, inUse);
    EXPECT_EQ(released, 0);
    EXPECT_EQ(inUse, 0);

    // Afterwards the file is read again.
    EXPECT_NE(Get("intro"), nullptr);
    // Two loads came before the clearing and one after it, which makes three.
    EXPECT_EQ(ProbeEntry::Calls().loads, 3);
}

}  // namespace
