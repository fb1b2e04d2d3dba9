#pragma once
// The recursive-descent reader behind web::SocialJSON.
//
// Reads one value after leading whitespace (every byte from 1 to 32) and ignores whatever
// follows it. The words null, false and true match as prefixes ("nullx" reads as null); a
// string that lacks its closing quote ends with the text. Escapes \b \f \n \r \t give their
// control characters, \u takes up to four hex digits from the four characters after it (a
// surrogate pair joins into one code point, written as UTF-8; a code 0 or an unpaired
// surrogate writes nothing), any other escaped byte stands for itself. A number keeps its
// integer digits exactly modulo 2^64 in Int, unless it has a fraction or a non-zero exponent:
// then Int is the double truncated toward zero and clamped to the int64 range (NaN gives 0).
//
// Containers nest at most kMaxJsonDepth deep; deeper input fails, as does any byte where
// the grammar expects another.

#include <memory>
#include <string_view>

#include "engine/web/json/json_node.h"

namespace web {

constexpr int kMaxJsonDepth = 512;

// The tree of the text's first value, or null when the text does not parse.
std::unique_ptr<JsonTree> ParseJson(std::string_view text);

}  // namespace web
