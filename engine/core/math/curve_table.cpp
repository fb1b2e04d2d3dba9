/*
 * Turns a list of timed keys into 256 precomputed samples. Added keys do not touch the table until
 * a bake sorts them, adjusts their times and fills the entries pair by pair. The three-point
 * setter skips the sort because its times already ascend. Filling needs at least one key, which
 * both callers ensure.
 */
#include "engine/core/math/curve_table.h"

#include <algorithm>

#include "engine/core/math/easing.h"

namespace math {

namespace {

// The table entry of a time: the integer part of 256 x the time's fraction of the span,
// held within the table.
int EntryOf(float time, float origin, float span) {
    const float fraction = (time - origin) / span;
    // With origin 0 and span 1, time 0.5 gives entry 128, while time 1 gives 256 and is held at
    // 255.
    const float position = static_cast<float>(CurveTable::kEntryCount) * fraction;
    constexpr int kLast = CurveTable::kEntryCount - 1;
    // The negated test sends NaN to entry 0 as well, before the conversion to int.
    if (!(position > 0.0f)) return 0;
    if (position >= static_cast<float>(kLast)) return kLast;
    return static_cast<int>(position);
}

}  // namespace

CurveTable::CurveTable() { m_table.fill(0.0f); }

void CurveTable::AddKey(float value, float time, const CurveShape* shape) {
    CurveKey key;
    key.value = value;
    key.time = time;
    if (shape) {
        key.easing = shape->easing;
        key.p1 = shape->p1;
        key.p2 = shape->p2;
    }
    m_keys.push_back(key);
}

void CurveTable::Bake(bool normalise) {
    if (m_keys.empty()) {
        m_table.fill(0.0f);
        return;
    }
    // Stability matters for keys at the same time: they stay in the order they were added, which
    // fixes the direction of a sudden jump in value.
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
    const float last = m_keys.back().time;
    for (CurveKey& key : m_keys) {
        // Times 0, 2 and 4 become 0, 0.5 and 1.
        if (normalise && last > 0.0f)
            key.time /= last;
        else
            key.time = std::clamp(key.time, 0.0f, 1.0f);
    }
    Fill(true);
}

void CurveTable::Fill(bool useEasing) {
    const float origin = m_keys.front().time;
    float span = m_keys.back().time - origin;
    // A single key, or keys at practically one time, would make EntryOf divide by zero or nearly
    // so; a span of 1 puts them all in entry 0.
    if (span < 0.0001f) span = 1.0f;
    // Entries that no pair writes, such as those after a single key, hold the last value.
    m_table.fill(m_keys.back().value);

    for (size_t j = 0; j + 1 < m_keys.size(); ++j) {
        const CurveKey& from = m_keys[j];
        const CurveKey& to = m_keys[j + 1];
        const int first = EntryOf(from.time, origin, span);
        const int end = EntryOf(to.time, origin, span);
        if (end < first) continue;
        if (end == first) {
            // Both keys fall into one entry: it takes the start value (a following pair
            // that starts there overwrites it).
            m_table[first] = from.value;
            continue;
        }
        const float rise = to.value - from.value;
        const float steps = static_cast<float>(end - first);
        const bool eased = useEasing && from.easing != 0;
        // The end entry is included, so neighbouring pairs share it and the later pair writes its
        // own start value there.
        for (int k = 0; k <= end - first; ++k) {
            m_table[first + k] =
                eased ? from.value + rise * Ease(static_cast<uint32_t>(from.easing), k / steps,
                                                 from.p1, from.p2)
                      : from.value + (k * rise) / steps;
        }
    }
}

void CurveTable::SetThreePoints(float a, float b, float c) {
    m_keys.resize(3);
    const float values[3] = {a, b, c};
    const float times[3] = {0.0f, 0.5f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        m_keys[i].value = values[i];
        m_keys[i].time = times[i];
    }
    Fill(false);
}

void CurveTable::Clear() {
    m_keys.clear();
    m_table.fill(0.0f);
}

}  // namespace math
