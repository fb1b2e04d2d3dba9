/*
 * Builds the redirect address for outside links. The shorter BuildLinkUrl gathers the saved
 * language and the current settings and calls the longer one, which puts the query together. The
 * locale and the default brand come from the same FindLocale row, so they cannot disagree. With
 * default settings, "german", game "mabel1", kind 1 and no partner give the query
 * ac=like&game=mabel1&lang=de-DE&pf=pc&partner=partner_west.
 */
#include "engine/web/links/link_url.h"

#include <string_view>

#include "engine/core/save/game_rms.h"
#include "engine/text/localization/lang_manager.h"
#include "engine/text/localization/language_list.h"

namespace web {

namespace {

enum class DefaultPartner { kNone, kFirstBrand, kSecondBrand };

struct LinkLocale {
    std::string_view language;  // a name of the language manager's fixed list
    const char* locale;
    DefaultPartner partner;
};

// A language without a row here gets the English fallback and no brand. The names must match the
// language manager's list exactly, since FindLocale compares them with case.
constexpr LinkLocale kLocales[] = {
    {"dutch", "nl-NL", DefaultPartner::kFirstBrand},   {"french", "fr-FR", DefaultPartner::kFirstBrand},
    {"german", "de-DE", DefaultPartner::kFirstBrand},  {"italian", "it-IT", DefaultPartner::kFirstBrand},
    {"portuguese", "pt-BR", DefaultPartner::kFirstBrand}, {"spanish", "es-ES", DefaultPartner::kFirstBrand},
    {"swedish", "sv-SE", DefaultPartner::kFirstBrand}, {"polish", "pl-PL", DefaultPartner::kSecondBrand},
    {"russian", "ru-RU", DefaultPartner::kSecondBrand},
};

constexpr LinkLocale kFallbackLocale = {"english", "en-US", DefaultPartner::kNone};

// The row of the listed language the name begins with (ignoring case); English otherwise.
const LinkLocale& FindLocale(const std::string& language) {
    const int32_t index = lang::LangManager::GetLanguageIndex(language);
    // Guards the array access below; an index outside the list means the fallback.
    if (index < 0 || index >= lang::kLanguageCount) return kFallbackLocale;
    const std::string_view listed = lang::kLanguageNames[index];
    for (const LinkLocale& row : kLocales)
        if (row.language == listed) return row;
    return kFallbackLocale;
}

// Each action brings its own trailing "&" because "game=" follows directly; an unknown kind then
// leaves no stray separator.
const char* ActionOf(uint32_t kind) {
    switch (kind) {
        case 0: return "ac=fbpost&";
        case 1: return "ac=like&";
        case 2: return "ac=support&";
        case 3: return "ac=up&";
        case 4: return "ac=video&";
        default: return "";
    }
}

}  // namespace

std::string EscapeQueryValue(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        // Plain char may be signed; without the cast a byte above 0x7F could become negative and
        // index kHex out of range.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            // The high half comes first: "&" is 0x26 and becomes "%26".
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string GetLinkLocale(const std::string& language) { return FindLocale(language).locale; }

std::string BuildLinkUrl(const LinkSettings& settings, const std::string& language, const std::string& gameId,
                         uint32_t kind, const std::string& id, const std::string& partner) {
    const LinkLocale& locale = FindLocale(language);
    std::string url = settings.redirectAddress + "?";
    url += ActionOf(kind);
    url += "game=" + EscapeQueryValue(gameId);
    if (kind == 3 && !id.empty()) url += "&id=" + EscapeQueryValue(id);
    url += "&lang=";
    // The locale comes from the fixed table above and needs no escaping, unlike the values passed
    // in.
    url += locale.locale;

    std::string chosenPartner = partner;
    // A partner passed in wins over the language's brand; with neither, the partner parameter is
    // left out.
    if (chosenPartner.empty()) {
        if (locale.partner == DefaultPartner::kFirstBrand) chosenPartner = settings.firstBrand;
        if (locale.partner == DefaultPartner::kSecondBrand) chosenPartner = settings.secondBrand;
    }
    url += "&pf=pc";
    if (!chosenPartner.empty()) url += "&partner=" + EscapeQueryValue(chosenPartner);
    return url;
}

std::string BuildLinkUrl(const std::string& gameId, uint32_t kind, const std::string& id,
                         const std::string& partner) {
    const save::GameRMS* store = save::GameRMS::Instance();
    const std::string language = store ? store->GetLanguage() : std::string("english");
    return BuildLinkUrl(LinkSettings::Current(), language, gameId, kind, id, partner);
}

}  // namespace web
