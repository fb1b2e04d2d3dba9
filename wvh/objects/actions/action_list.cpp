/*
 * Cuts an action-set string into items and a single item into keyword and parameter text. The
 * splitter collects characters in a buffer and flushes it at each separator outside brackets and
 * quotes, so a nested list stays whole inside its item and can be split again by the action that
 * receives it.
 */
#include "wvh/objects/actions/action_list.h"

namespace wvh {
namespace {

std::string TrimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

void AppendItem(std::string& current, std::vector<std::string>& items) {
    std::string item = TrimBlanks(current);
    if (!item.empty()) items.push_back(std::move(item));
    current.clear();
}

// The text between open + 1 and close, empty when close does not lie after open.
std::string Between(const std::string& item, size_t open, size_t close) {
    if (close <= open) return {};
    return item.substr(open + 1, close - open - 1);
}

}  // namespace

void SplitActionList(const std::string& text, std::vector<std::string>& items) {
    items.clear();
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '[')) ++at;
    bool quoted = false;
    int depth = 0;
    std::string current;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            quoted = !quoted;
            current += c;
        } else if (c == ' ' && current.empty()) {
            continue;
        } else if ((c == ',' || c == '|') && depth == 0 && !quoted) {
            AppendItem(current, items);
        } else {
            if (!quoted && c == '[') ++depth;
            if (!quoted && c == ']') --depth;
            // In "[a, b[c]]" the opening bracket was skipped uncounted, so the final "]" takes
            // depth to -1 and the items are "a" and "b[c]".
            if (depth < 0) break;  // the close of a wrapping bracket ends the list
            current += c;
        }
    }
    AppendItem(current, items);
}

ActionItem ParseActionItem(const std::string& item) {
    const size_t first = item.find('[');
    if (first == std::string::npos) return {item, {}};
    const size_t lastClose = item.rfind(']');
    // With no "]" the end of the text stands in for it: "wait[3" gives "wait" and "3".
    const size_t last = lastClose == std::string::npos ? item.size() : lastClose;
    if (first > 0) return {item.substr(0, first), Between(item, first, last)};
    // "[a[b]" gives the keyword "[a" and the parameter "b".
    const size_t next = item.find('[', 1);
    if (next == std::string::npos) return {item, {}};
    return {item.substr(0, next), Between(item, next, last)};
}

}  // namespace wvh
