/*
 * Computes one channel's ramp by scaling the identity with a curve that peaks in the middle.
 */
#include "engine/graphics/gamma/gamma_ramp.h"

namespace graphics {

void BuildGammaChannel(float gamma, uint16_t* entries) {
    const float c = (gamma - 0.5f) * 2.0f;
    for (int32_t i = 0; i < kGammaRampEntries; ++i) {
        float v = static_cast<float>(i) / 255.0f;
        // For gamma 1, i = 128 folds to 127/255 and ends near 65280.
        if (v > 0.5f) v = 1.0f - v;
        const float d = 4.0f * v * v;
        const float factor = 1.0f + c * d;
        float entry = 256.0f * static_cast<float>(i) * factor;
        if (entry > 65535.0f) entry = 65535.0f;
        if (entry < 0.0f) entry = 0.0f;
        entries[i] = static_cast<uint16_t>(entry);
    }
}

}  // namespace graphics
