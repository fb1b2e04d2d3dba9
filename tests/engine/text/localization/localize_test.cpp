#include "engine/text/localization/localize.h"

#include <gtest/gtest.h>

#include "engine/text/localization/strman.h"
#include "tests/support/temp_dir.h"
#include "tools/bcolpack/table_writer.h"

namespace {

// The process-wide string manager holds a small table for each test.
class Localize : public ::testing::Test {
protected:
    void SetUp() override {
        bcolpack::TableWriter table;
        table.AddRecord(u"GREETING", u"Hello");
        table.AddRecord(u"DEFAULT_NAME", u"Player");
        table.AddRecord(u"COINS_TXT", u"Earn %PARAM% coins, %PARAM% left");
        table.AddRecord(u"BUYS_TXT", u"%PARAM% buys %PARAM% for %PARAM%");
        table.AddRecord(u"PLAIN_TXT", u"No marker");
        ASSERT_TRUE(lang::StrMan::Instance().SetLanguage(m_dir.Write("english.bin", table.GetBytes()), true));
    }
    void TearDown() override { lang::StrMan::Instance().Clear(); }

    testsupport::TempDir m_dir;
};

TEST_F(Localize, LocalizeWShowsTheFallbackOrTheKeyForAMissingText) {
    EXPECT_EQ(LocalizeW("GREETING", "unused"), u"Hello");
    EXPECT_EQ(LocalizeW("greeting", ""), u"Hello");
    EXPECT_EQ(LocalizeW("MISSING", "Fallback"), u"Fallback");
    EXPECT_EQ(LocalizeW("MISSING", ""), u"MISSING");
    EXPECT_EQ(LocalizeW("", "Fallback"), u"");
}

TEST_F(Localize, LocalizeWithParamReplacesOnlyTheFirstMarker) {
    EXPECT_EQ(LocalizeWithParam("COINS_TXT", "1,200"), u"Earn 1,200 coins, %PARAM% left");
    // The parameter is put in as it stands, even when it is a key.
    EXPECT_EQ(LocalizeWithParam("COINS_TXT", "GREETING"), u"Earn GREETING coins, %PARAM% left");
    EXPECT_EQ(LocalizeWithParam("PLAIN_TXT", "x"), u"No marker");
    // A missing key is shown itself, with its own marker replaced.
    EXPECT_EQ(LocalizeWithParam("Got %PARAM%!", "5"), u"Got 5!");
    EXPECT_EQ(LocalizeWithParam("MISSING", "5"), u"MISSING");
}

TEST_F(Localize, LocalizeWithParamsTranslatesParametersInOrder) {
    EXPECT_EQ(LocalizeWithParams("BUYS_TXT", {"DEFAULT_NAME", "a hat", "$5"}), u"Player buys a hat for $5");
    // Fewer parameters than markers, or an empty one, leave the rest of the markers.
    EXPECT_EQ(LocalizeWithParams("BUYS_TXT", {"Ann"}), u"Ann buys %PARAM% for %PARAM%");
    EXPECT_EQ(LocalizeWithParams("BUYS_TXT", {"Ann", "", "Bob"}), u"Ann buys %PARAM% for %PARAM%");
    // More parameters than markers: the extra ones are not used.
    EXPECT_EQ(LocalizeWithParams("COINS_TXT", {"1", "2", "3"}), u"Earn 1 coins, 2 left");
    // A missing key comes back as it is, nothing replaced.
    EXPECT_EQ(LocalizeWithParams("Got %PARAM%", {"5"}), u"Got %PARAM%");
}

}  // namespace
