/*
 * Builds display texts by asking the shared StrMan for a key with an empty default, so that an
 * empty answer means "no text" and the fallback can be chosen here. The variants with parameters
 * then fill the markers from left to right.
 */
#include "engine/text/localization/localize.h"

#include "engine/core/strings/unicode.h"
#include "engine/text/localization/strman.h"

namespace {

const std::u16string kParamMarker = u"%PARAM%";

// False when the text has no marker left.
bool ReplaceFirstMarker(std::u16string& text, const std::u16string& value) {
    const size_t at = text.find(kParamMarker);
    if (at == std::u16string::npos) return false;
    text.replace(at, kParamMarker.size(), value);
    return true;
}

}  // namespace

std::u16string LocalizeW(const std::string& key, const std::string& fallback) {
    if (key.empty()) return std::u16string();
    std::u16string text = lang::StrMan::Instance().Get(key, std::u16string());
    if (!text.empty()) return text;
    return util::Utf8ToWide(fallback.empty() ? key : fallback);
}

std::u16string LocalizeWithParam(const std::string& key, const std::string& parameter) {
    std::u16string text = lang::StrMan::Instance().Get(key, std::u16string());
    if (text.empty()) text = util::Utf8ToWide(key);
    ReplaceFirstMarker(text, util::Utf8ToWide(parameter));
    return text;
}

std::u16string LocalizeWithParams(const std::string& key, const std::vector<std::string>& parameters) {
    std::u16string text = lang::StrMan::Instance().Get(key, std::u16string());
    if (text.empty()) return util::Utf8ToWide(key);
    for (const std::string& parameter : parameters) {
        const std::u16string value = LocalizeW(parameter, std::string());
        // Empty only for an empty parameter, since an unknown key comes back as itself. With
        // neither parameter a key, "%PARAM% of %PARAM%" and {"3", "7"} give "3 of %PARAM%", then
        // "3 of 7".
        if (value.empty()) break;
        if (!ReplaceFirstMarker(text, value)) break;
    }
    return text;
}
