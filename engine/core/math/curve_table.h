#pragma once
// math::CurveTable: keys with easing codes baked into 256 samples, so that an animated
// value (a keyframe track, a particle colour ramp) is looked up by a time between 0 and 1
// without evaluating the curves again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace math {

// The easing of the segment that starts at a key.
struct CurveShape {
    int32_t easing = 0;  // an easing code; 0 is a straight line
    float p1 = 0.0f;
    float p2 = 0.0f;
};

struct CurveKey {
    float value = 0.0f;
    float time = 0.0f;
    int32_t easing = 0;
    float p1 = 0.0f;
    float p2 = 0.0f;
};

class CurveTable {
public:
    static constexpr int kEntryCount = 256;

    CurveTable();

    // Appends a key; without a shape the key starts a straight line.
    void AddKey(float value, float time, const CurveShape* shape = nullptr);

    // Sorts the keys by time (stably) and fills the table. With normalise the times are
    // divided by the last key's time (when above 0), else clamped to [0, 1]; the stored
    // keys keep the changed times.
    void Bake(bool normalise);

    // The entry at the integer part of t x 256, held within the table. Inline: particle
    // drawing reads four tables per particle and frame.
    float Evaluate(float t) const {
        const float position = t * static_cast<float>(kEntryCount);
        if (!(position > 0.0f)) return m_table[0];
        if (position >= static_cast<float>(kEntryCount)) return m_table[kEntryCount - 1];
        return m_table[static_cast<size_t>(position)];
    }

    // Exactly three keys (a, 0), (b, 0.5), (c, 1) joined by straight lines: entries 0-128
    // run from a to b and 128-255 from b to c. Keys kept from before keep their easing;
    // new ones get none.
    void SetThreePoints(float a, float b, float c);

    // No keys, every entry 0.
    void Clear();

    const std::vector<CurveKey>& GetKeys() const { return m_keys; }
    float GetEntry(int index) const { return m_table[index]; }

private:
    // Fills the table from the sorted keys; without easing every pair is a straight line.
    void Fill(bool useEasing);

    std::vector<CurveKey> m_keys;
    std::array<float, kEntryCount> m_table;
};

}  // namespace math
