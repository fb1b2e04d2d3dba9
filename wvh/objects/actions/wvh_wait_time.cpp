/*
 * Turns a wait's text into seconds: "2.9" gives 2, "0" gives 0, "-3" or no text a random time.
 */
#include "wvh/objects/actions/wvh_wait_time.h"

#include <cstdint>
#include <cstdlib>

#include "engine/core/math/random.h"

namespace wvh {

float WaitSeconds(const std::string& text) {
    const int32_t seconds = text.empty() ? -1 : std::atoi(text.c_str());
    if (seconds >= 0) return static_cast<float>(seconds);
    return math::Random::Instance().RangeFloat(0.01f, 1.0f);
}

}  // namespace wvh
