#include "engine/text/localization/localized_numbers.h"

#include "engine/core/strings/format.h"
#include "engine/text/localization/language_list.h"

namespace util {

namespace {

// By position in lang::kLanguageNames.
char GroupSeparator(int32_t languageIndex) {
    switch (languageIndex) {
        case 2:   // dutch
        case 4:   // german
        case 5:   // italian
        case 8:   // portuguese
        case 10:  // spanish
            return '.';
        case 3:   // french
        case 9:   // polish
        case 11:  // swedish
        case 12:  // russian
            return ' ';
        default:
            return ',';
    }
}

}  // namespace

std::string FormatNumberLocalized(int32_t value) {
    return FormatIntGrouped(value, GroupSeparator(lang::GetCurrentLanguageIndex()), 3);
}

}  // namespace util
