// Keyword values and scopes on a real save store: the current profile, clamping, negation,
// the clear operations and the scopes following a deleted profile.
#include <climits>

#include "engine/core/log/logger.h"

#include "tests/engine/gameflow/keywords/keywords_fixture.h"

namespace {

using KeywordScopes = kwtest::StoreFixture<savetest::LegacyStore>;

// In these calls the flag after the name picks the current profile's scope (true) or the global
// one (false). The last flag of Get allows falling back to the global scope, and the last flag of
// Set adds to the stored value instead of replacing it.
TEST_F(KeywordScopes, ProfileScopeIsTheStoresCurrentProfile) {
    AddProfiles(3);
    m_store.SetProfile(1);
    EXPECT_EQ(m_keywords.Set("gold", true, 5, false), 5);
    EXPECT_EQ(m_keywords.Set("gold", false, 2, false), 2);
    // Both scopes hold gold, so the profile's 5 wins over the global 2 even though the fallback is
    // allowed.
    EXPECT_EQ(m_keywords.Get("gold", true, true), 5);
    EXPECT_EQ(m_keywords.Get("GOLD", false, true), 2);  // names ignore case
    EXPECT_EQ(m_keywords.GetLocalCount(), 1);
    ASSERT_NE(m_keywords.FindLocal(0), nullptr);
    EXPECT_EQ(m_keywords.FindLocal(0)->name, "gold");
    // With one entry, index 1 is just past the end. It and -1 give null instead of reading outside
    // the list.
    EXPECT_EQ(m_keywords.FindLocal(1), nullptr);
    EXPECT_EQ(m_keywords.FindLocal(-1), nullptr);

    m_store.SetProfile(2);
    EXPECT_EQ(m_keywords.Get("gold", true, false), 0);
    EXPECT_EQ(m_keywords.Get("gold", true, true), 2);  // falls back to the global value
    EXPECT_EQ(m_keywords.GetLocalCount(), 0);
    // Scope 1 is read by index and still holds 5: changing the profile selects another scope and
    // leaves the old one as it was.
    EXPECT_EQ(kwtest::EntryIn(*m_keywords.GetProfileScope(1), "gold").value, 5);
}

TEST_F(KeywordScopes, WithoutACurrentProfileTheProfileOperationsActOnNothing) {
    // The global 4 is there to expose leaks. If a profile Set of 9 fell through to the global
    // scope, the Get calls in the check would read 9.
    m_keywords.Set("gold", false, 4, false);
    // Each run must leave the global gold at 4, because the next way of having no profile starts
    // from the same keywords.
    auto check = [&](const char* label) {
        SCOPED_TRACE(label);
        EXPECT_EQ(m_keywords.Set("gold", true, 9, false), 0);
        EXPECT_EQ(m_keywords.Find("gold", true), nullptr);
        EXPECT_EQ(m_keywords.GetLocalCount(), 0);
        EXPECT_EQ(m_keywords.FindLocal(0), nullptr);
        EXPECT_EQ(m_keywords.Get("gold", true, true), 4);
        // The two flags of Remove stand for the profile and the global scope, so this call asks
        // for the profile only and must not touch the global value.
        m_keywords.Remove("gold", true, false);
        EXPECT_EQ(m_keywords.Get("gold", false, true), 4);
        // Looks at every scope, since a bad profile index could also have written into another
        // profile's slot.
        for (int32_t i = 0; i < gameflow::Keywords::kProfileScopes; ++i) EXPECT_TRUE(m_keywords.GetProfileScope(i)->IsEmpty());
    };
    // The index is written straight into the header, so the keywords have to check it themselves
    // when they read it.
    m_store.GetHeader().currentProfile = -1;
    check("no profile selected");
    m_store.GetHeader().currentProfile = 7;
    check("index beyond the seven slots");
    // This removes only the registered instance. The m_store object itself still exists.
    save::GameRMS::SetInstance(nullptr);
    check("no save store");
}

TEST_F(KeywordScopes, ValuesClampAtZeroAndNegationReadsThem) {
    EXPECT_EQ(m_keywords.Set("door", false, 3, false), 3);
    // 3 - 5 is -2, which is stored and returned as 0.
    EXPECT_EQ(m_keywords.Set("door", false, -5, true), 0);
    EXPECT_TRUE(m_keywords.IsSet("!door", false, true));
    EXPECT_FALSE(m_keywords.IsSet("door", false, true));
    // Replacing clamps just as adding does.
    EXPECT_EQ(m_keywords.Set("door", false, -1, false), 0);
    // Gives 2 only if the step before really stored 0. A kept -1 would make this sum 1.
    EXPECT_EQ(m_keywords.Set("door", false, 2, true), 2);
    EXPECT_TRUE(m_keywords.IsSet("door", false, true));
    EXPECT_FALSE(m_keywords.IsSet("!door", false, true));
    // A name that was never set reads as 0, so its negation holds.
    EXPECT_TRUE(m_keywords.IsSet("!never_set", false, true));
    EXPECT_FALSE(m_keywords.IsSet("", true, true));
    // Sums stay inside 32 bits.
    m_keywords.Set("coins", false, INT_MAX, false);
    // INT_MAX + INT_MAX does not fit into 32 bits, so the sum stops at INT_MAX instead of wrapping
    // to a negative value.
    EXPECT_EQ(m_keywords.Set("coins", false, INT_MAX, true), INT_MAX);

    // Passing false turns the clamp at zero off: 0 - 5 stays -5.
    gameflow::Keywords signedStore(false);
    EXPECT_EQ(signedStore.Set("debt", false, -5, true), -5);
    // At -5 the negation holds, so a keyword counts as set only when its value is above zero, not
    // merely different from it.
    EXPECT_TRUE(signedStore.IsSet("!debt", false, true));
    // -5 + INT_MIN lies below the 32-bit range and stops at INT_MIN, the lower counterpart of the
    // coins sum.
    EXPECT_EQ(signedStore.Set("debt", false, INT_MIN, true), INT_MIN);
}

TEST_F(KeywordScopes, RemoveAndClearChooseTheirScopes) {
    AddProfiles(2);
    m_keywords.Set("k", true, 1, false);
    m_keywords.Set("k", false, 2, false);
    m_keywords.Remove("k", true, false);
    EXPECT_EQ(m_keywords.Find("k", true), nullptr);
    EXPECT_EQ(m_keywords.Get("k", false, true), 2);
    // Puts the profile value back, so that the global-only Remove also starts with both scopes
    // filled.
    m_keywords.Set("k", true, 1, false);
    m_keywords.Remove("k", false, true);
    // The fallback is off, so the 1 can only come from the profile scope.
    EXPECT_EQ(m_keywords.Get("k", true, false), 1);
    EXPECT_EQ(m_keywords.Find("k", false), nullptr);

    // The valid scopes are 0 to 6. Both 7 and -1 are ignored, and the one local entry survives.
    m_keywords.ClearScope(7);
    m_keywords.ClearScope(-1);
    EXPECT_EQ(m_keywords.GetLocalCount(), 1);
    m_keywords.ClearScope(m_store.GetCurrentProfileIndex());
    EXPECT_EQ(m_keywords.GetLocalCount(), 0);

    m_keywords.Set("g", false, 1, false);
    m_keywords.Set("p", true, 1, false);
    m_keywords.ClearAll();
    EXPECT_TRUE(m_keywords.GetGlobalScope().IsEmpty());
    EXPECT_EQ(m_keywords.GetLocalCount(), 0);
}

TEST_F(KeywordScopes, DeletingAProfileMovesTheLaterScopesDown) {
    AddProfiles(7);
    for (int32_t i = 0; i < gameflow::Keywords::kProfileScopes; ++i) {
        m_store.SetProfile(i);
        // Slot i gets its own name and the value i + 1, so an entry can still be traced to its
        // first slot after the scopes move.
        m_keywords.Set("slot" + std::to_string(i), true, i + 1, false);
    }
    // Indexes just outside 0 to 6 must shift nothing, so each scope still counts one entry.
    m_keywords.RemoveProfile(-1);
    m_keywords.RemoveProfile(7);
    for (int32_t i = 0; i < gameflow::Keywords::kProfileScopes; ++i) EXPECT_EQ(m_keywords.GetProfileScope(i)->Count(), 1u);

    m_store.DeleteProfile(2);
    // The store's profiles and the keyword scopes are removed by separate calls with the same
    // index, which keeps a profile and its scope at the same position.
    m_keywords.RemoveProfile(2);
    const char* expected[] = {"slot0", "slot1", "slot3", "slot4", "slot5", "slot6"};
    for (int32_t i = 0; i < 6; ++i) {
        const gameflow::Keywords::Scope* scope = m_keywords.GetProfileScope(i);
        // Stops the test here when a scope is empty, because the next line reads through its first
        // entry.
        ASSERT_EQ(scope->Count(), 1u) << i;
        EXPECT_EQ(scope->At(0)->name, expected[i]) << i;
    }
    // After the move the last slot has no successor to take over and must end up empty, not as a
    // second copy of slot6.
    EXPECT_TRUE(m_keywords.GetProfileScope(6)->IsEmpty());
    m_store.SetProfile(2);
    // slot3 was set to 3 + 1 = 4 in scope 3 and is now read as profile 2.
    EXPECT_EQ(m_keywords.Get("slot3", true, false), 4);
}

TEST_F(KeywordScopes, OutputLogListsGlobalAndCurrentEntriesByName) {
    AddProfiles(1);
    // Added before Alpha, so the order checked below cannot come from the order of insertion.
    m_keywords.Set("beta", false, 2, false);
    m_keywords.Set("Alpha", false, 1, false);
    m_keywords.Set("mine", true, 7, false);
    // Labels by function, as the label mode other than 1 writes them.
    util::Logger& logger = util::Logger::Instance();
    const int32_t labelMode = logger.GetLabelMode();
    logger.SetLabelMode(0);
    testsupport::LogCapture log;
    m_keywords.OutputLog();
    // The logger is shared by the whole process. The mode is put back before the first ASSERT,
    // which could leave the test early.
    logger.SetLabelMode(labelMode);
    const std::string text = log.Text();
    const size_t global = text.find("GLOBAL KEYWORDS:");
    const size_t alpha = text.find("   -> Alpha   :: 1");
    const size_t beta = text.find("   -> beta   :: 2");
    const size_t local = text.find("LOCAL KEYWORDS:");
    const size_t mine = text.find("   -> mine   :: 7");
    const size_t end = text.find("= END LOGGING KEYWORDS");
    // npos is the largest size_t, so once the end marker is known to be found, any missing text
    // breaks one of the comparisons that follow.
    ASSERT_NE(end, std::string::npos);
    EXPECT_LT(global, alpha);
    EXPECT_LT(alpha, beta);
    EXPECT_LT(beta, local);
    EXPECT_LT(local, mine);
    EXPECT_LT(mine, end);
    // The heading has 24 characters, so 75 - 24 = 51 blanks fill it up to the width of the rule
    // lines.
    EXPECT_TRUE(log.Contains("= START LOGGING KEYWORDS" + std::string(75 - 24, ' ')));
    EXPECT_TRUE(log.Contains(std::string(75, '=')));
    EXPECT_TRUE(log.Contains(std::string(75, '-')));
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.level, util::MSG_COMMENT) << entry.text;
        EXPECT_NE(entry.text.find("Keywords::OutputLog"), std::string::npos) << entry.text;
    }

    // Without this the LOCAL heading of the first output would still be in the capture and the
    // last check would fail.
    log.Clear();
    m_store.GetHeader().currentProfile = -1;
    m_keywords.OutputLog();
    EXPECT_FALSE(log.Contains("LOCAL KEYWORDS:"));
}

}  // namespace
