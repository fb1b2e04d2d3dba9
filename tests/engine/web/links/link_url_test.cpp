// The outside-link addresses: the action per kind, the locale and default partner per
// language, and values that cannot break out of their parameter.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/save/game_rms.h"
#include "engine/gameflow/app/app_config.h"
#include "engine/web/links/link_settings.h"
#include "engine/web/links/link_url.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using web::BuildLinkUrl;
using web::LinkSettings;

// Compares whole addresses, so the order of the parameters counts as much as their values. One
// overload of BuildLinkUrl is handed its settings and language, which keeps the table and escaping
// tests free of process state; the other finds them itself, so its test swaps the GameRMS instance
// and puts the old one back. The settings made here use two different brand names, so an expected
// address shows which default partner was picked.
LinkSettings TestSettings() {
    LinkSettings settings;
    settings.redirectAddress = "https://go.test/redirect";
    settings.firstBrand = "brandone";
    settings.secondBrand = "brandtwo";
    return settings;
}

struct LinkCase {
    const char* name;
    const char* language;
    // Picks the `ac` value: 0 fbpost, 1 like, 2 support, 3 up, 4 video. The id is sent for 3
    // alone.
    uint32_t kind;
    const char* id;
    // Empty means the default for the language, which may be none at all.
    const char* partner;
    const char* query;  // after "https://go.test/redirect?"
};

TEST(BuildLinkUrl, ComposesTheQueryInItsOrder) {
    // Parameters keep the order ac, game, id, lang, pf, partner, and one without a value is left
    // out whole, never sent empty. Language names match in any case. Polish and Russian default to
    // the second brand, the other languages with a locale of their own to the first, and those
    // that end up as en-US get no partner.
    const LinkCase cases[] = {
        {"like, english, no partner", "english", 1, "", "", "ac=like&game=mabel1&lang=en-US&pf=pc"},
        {"post ignores the id", "english", 0, "item7", "", "ac=fbpost&game=mabel1&lang=en-US&pf=pc"},
        {"support", "english", 2, "", "", "ac=support&game=mabel1&lang=en-US&pf=pc"},
        {"up carries the id", "english", 3, "item7", "", "ac=up&game=mabel1&id=item7&lang=en-US&pf=pc"},
        {"up without an id", "english", 3, "", "", "ac=up&game=mabel1&lang=en-US&pf=pc"},
        {"video", "english", 4, "item7", "", "ac=video&game=mabel1&lang=en-US&pf=pc"},
        {"unknown kind adds no action", "english", 5, "item7", "", "game=mabel1&lang=en-US&pf=pc"},
        {"dutch", "dutch", 1, "", "", "ac=like&game=mabel1&lang=nl-NL&pf=pc&partner=brandone"},
        {"french", "french", 1, "", "", "ac=like&game=mabel1&lang=fr-FR&pf=pc&partner=brandone"},
        {"german", "German", 1, "", "", "ac=like&game=mabel1&lang=de-DE&pf=pc&partner=brandone"},
        {"italian", "italian", 1, "", "", "ac=like&game=mabel1&lang=it-IT&pf=pc&partner=brandone"},
        {"portuguese by prefix", "Portuguese_BR", 1, "", "", "ac=like&game=mabel1&lang=pt-BR&pf=pc&partner=brandone"},
        {"spanish", "spanish", 1, "", "", "ac=like&game=mabel1&lang=es-ES&pf=pc&partner=brandone"},
        {"swedish", "SWEDISH", 1, "", "", "ac=like&game=mabel1&lang=sv-SE&pf=pc&partner=brandone"},
        {"polish", "polish", 1, "", "", "ac=like&game=mabel1&lang=pl-PL&pf=pc&partner=brandtwo"},
        {"russian", "russian", 1, "", "", "ac=like&game=mabel1&lang=ru-RU&pf=pc&partner=brandtwo"},
        {"danish has no locale", "danish", 1, "", "", "ac=like&game=mabel1&lang=en-US&pf=pc"},
        {"japanese has no locale", "japanese", 1, "", "", "ac=like&game=mabel1&lang=en-US&pf=pc"},
        {"an unlisted name is english", "klingon", 1, "", "", "ac=like&game=mabel1&lang=en-US&pf=pc"},
        {"the given partner, english", "english", 1, "", "shop9", "ac=like&game=mabel1&lang=en-US&pf=pc&partner=shop9"},
        {"the given partner wins", "polish", 1, "", "shop9", "ac=like&game=mabel1&lang=pl-PL&pf=pc&partner=shop9"},
    };
    const LinkSettings settings = TestSettings();
    for (const LinkCase& c : cases) {
        EXPECT_EQ(BuildLinkUrl(settings, c.language, "mabel1", c.kind, c.id, c.partner),
                  std::string("https://go.test/redirect?") + c.query)
            << c.name;
    }
}

TEST(BuildLinkUrl, EscapesEveryValueSoNoneAddsAParameter) {
    const LinkSettings settings = TestSettings();
    // Unescaped, this partner would add a second `lang` and turn the rest into a fragment, which
    // is not sent to a server.
    EXPECT_EQ(BuildLinkUrl(settings, "english", "mabel1", 1, "", "a&lang=xx#frag"),
              "https://go.test/redirect?ac=like&game=mabel1&lang=en-US&pf=pc&partner=a%26lang%3Dxx%23frag");
    // Game and id are escaped just like the partner. A space becomes %20, not "+".
    EXPECT_EQ(BuildLinkUrl(settings, "english", "mabel 1?", 3, "x/y&z", ""),
              "https://go.test/redirect?ac=up&game=mabel%201%3F&id=x%2Fy%26z&lang=en-US&pf=pc");
    // The unreserved set stays; every other byte, UTF-8 included, is "%XX" in upper case.
    EXPECT_EQ(web::EscapeQueryValue("AZaz09-._~"), "AZaz09-._~");
    // A literal plus has to be escaped because form decoding reads a bare one as a space, and a
    // percent sign because it would start an escape. The two UTF-8 bytes of one letter are encoded
    // separately.
    EXPECT_EQ(web::EscapeQueryValue("+%\xC3\xA9"), "%2B%25%C3%A9");
}

TEST(LinkSettings, ComeFromTheConfigurationWithDefaultsForMissingKeys) {
    testsupport::TempDir dir;
    gameflow::AppConfig config;
    // Sets two of the three values, so a single load shows both sources: the address and second
    // brand come from the file, the first brand from its default.
    ASSERT_TRUE(config.Load(dir.Write("config.ini", "Config = { LinkRedirectAddress = \"https://r.test/redirect\", "
                                                    "DistributorBrand2 = \"east\" }\n")));
    const LinkSettings settings = LinkSettings::FromConfig(config);
    EXPECT_EQ(settings.redirectAddress, "https://r.test/redirect");
    EXPECT_EQ(settings.firstBrand, LinkSettings::kDefaultFirstBrand);
    EXPECT_EQ(settings.secondBrand, "east");
}

TEST(BuildLinkUrl, ReadsTheLanguageOfTheSaveStore) {
    // No application: the default settings; no store: English.
    save::GameRMS* previous = save::GameRMS::Instance();
    save::GameRMS::SetInstance(nullptr);
    const std::string base = std::string(LinkSettings::kDefaultRedirectAddress) + "?";
    EXPECT_EQ(BuildLinkUrl("mabel1", 1, "", ""), base + "ac=like&game=mabel1&lang=en-US&pf=pc");

    testsupport::TempDir dir;
    savetest::TestHost host(dir.Path());
    // Declared after the host and folder it is built on, so it is destroyed before them.
    savetest::LegacyStore store(host);
    store.SetLanguage("Portuguese_BR");
    save::GameRMS::SetInstance(&store);
    // The checks here are EXPECTs so that a mismatch still reaches the restore below; an ASSERT
    // would return early and skip it.
    EXPECT_EQ(BuildLinkUrl("mabel1", 1, "", ""),
              base + "ac=like&game=mabel1&lang=pt-BR&pf=pc&partner=" + LinkSettings::kDefaultFirstBrand);
    // Must run before the scope ends: `store` is a local, and the instance would otherwise point
    // to a destroyed object for whatever runs next.
    save::GameRMS::SetInstance(previous);
}

}  // namespace
