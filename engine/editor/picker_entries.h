#pragma once
// The list arithmetic that every picker shares: the order of its entries, which entry heads
// the visible window as it scrolls and the entries that a filter lets through. Counts and
// positions are entry indices.

#include <cstdint>
#include <string>
#include <vector>

namespace editor {

// Sorts by name without regard to case; names that differ only in case keep their order.
void SortEntries(std::vector<std::string>& entries);

// The first visible entry kept within [0, max(0, count - visible)].
int32_t ClampFirstVisible(int32_t first, int32_t count, int32_t visible);
// One scroll: the first visible entry moves by step entries in the direction's sign (none
// for 0), then is clamped.
int32_t ScrollFirstVisible(int32_t first, int32_t direction, int32_t step, int32_t count, int32_t visible);
// The first visible entry for a slider value from 0 to 1: value * max(0, count - visible),
// truncated.
int32_t SliderFirstVisible(float value, int32_t count, int32_t visible);

// The entries that contain the filter (case-sensitive), in their order; all of them for an
// empty filter.
std::vector<std::string> FilterEntries(const std::vector<std::string>& entries, const std::string& filter);

}  // namespace editor
