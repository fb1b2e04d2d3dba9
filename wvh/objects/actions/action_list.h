#pragma once
// The item syntax of action-set strings: items separated by "," or "|" outside square
// brackets and double quotes; each item a keyword with an optional bracketed parameter text.

#include <string>
#include <vector>

namespace wvh {

// Fills items with the items of text (emptied first). Leading blanks and "[" are skipped, so
// a list wrapped in brackets splits like the bare list; an unmatched "]" ends the split.
// Blanks around items are trimmed and empty items dropped; quotes stay in the items.
void SplitActionList(const std::string& text, std::vector<std::string>& items);

// One item cut into its keyword and parameter text: the parameters are the text between the
// first "[" and the last "]" (to the end when there is no "]"). An item that begins with "["
// keeps that bracket in its keyword, up to the next "[" (the actor parser's reading).
struct ActionItem {
    std::string keyword;
    std::string params;
};
ActionItem ParseActionItem(const std::string& item);

}  // namespace wvh
