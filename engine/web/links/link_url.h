#pragma once
// The address the game opens in the web browser when the player follows an outside link
// (post, like, support, more games, video). The query names the action, the title, the
// player's locale, the platform and the distribution partner:
//
//   <redirect address>?ac=like&game=mabel1&lang=en-US&pf=pc&partner=...
//
// Every value is percent-encoded, so a partner from the configuration cannot add or change
// a parameter ("a&b#c" arrives as one value "a%26b%23c").

#include <cstdint>
#include <string>

#include "engine/web/links/link_settings.h"

namespace web {

// kind: 0 post ("ac=fbpost"), 1 like ("ac=like"), 2 support ("ac=support"), 3 "ac=up" (the
// only kind that carries the item id), 4 video ("ac=video"); any other adds no action.
//
// With the running application's link settings and the save store's language ("english"
// while there is no store). gameId is the title's link id, id an item id for kind 3
// (may be empty), partner the distribution partner (empty: the language's default brand,
// if it has one).
std::string BuildLinkUrl(const std::string& gameId, uint32_t kind, const std::string& id,
                         const std::string& partner);

// The same with the settings and the player's language name given.
std::string BuildLinkUrl(const LinkSettings& settings, const std::string& language, const std::string& gameId,
                         uint32_t kind, const std::string& id, const std::string& partner);

// The locale sent for a language name ("pt-BR" for "Portuguese_BR"); "en-US" for the
// languages without a locale of their own.
std::string GetLinkLocale(const std::string& language);

// Every byte outside RFC 3986's unreserved set (letters, digits, "-", ".", "_", "~") as
// "%XX" with upper-case hex digits.
std::string EscapeQueryValue(const std::string& value);

}  // namespace web
