/*
 * Orders and filters a picker's entries and works out which one is shown first.
 */
#include "engine/editor/picker_entries.h"

#include <algorithm>

#include "engine/core/strings/string_util.h"

namespace editor {

void SortEntries(std::vector<std::string>& entries) {
    // Stable, so entries differing only in case keep their order: "B", "a", "b" becomes "a", "B",
    // "b".
    std::stable_sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
        return util::ToLower(a) < util::ToLower(b);
    });
}

// With 3 entries and room for 10 the upper bound is 0, not -7.
int32_t ClampFirstVisible(int32_t first, int32_t count, int32_t visible) {
    return std::clamp(first, 0, std::max(0, count - visible));
}

int32_t ScrollFirstVisible(int32_t first, int32_t direction, int32_t step, int32_t count, int32_t visible) {
    // Only the sign counts: direction 120 moves one step.
    const int32_t sign = (direction > 0) - (direction < 0);
    return ClampFirstVisible(first + sign * step, count, visible);
}

int32_t SliderFirstVisible(float value, int32_t count, int32_t visible) {
    // Truncates: 0.5 with 25 entries, 10 visible, gives 7.
    return static_cast<int32_t>(value * static_cast<float>(std::max(0, count - visible)));
}

std::vector<std::string> FilterEntries(const std::vector<std::string>& entries, const std::string& filter) {
    if (filter.empty()) return entries;
    std::vector<std::string> shown;
    for (const std::string& entry : entries) {
        // Case-sensitive, unlike the sort.
        if (entry.find(filter) != std::string::npos) shown.push_back(entry);
    }
    return shown;
}

}  // namespace editor
