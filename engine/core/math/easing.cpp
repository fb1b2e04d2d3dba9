/*
 * Evaluates easing curves and converts their codes to and from text. Each kind is written only as
 * its "in" curve; Ease splits the code, limits t and derives the other modes by flipping and
 * halving that curve. The name tables serve both directions of the text conversion, and the
 * stepping functions replace one field of a code and leave its other bits alone.
 */
#include "engine/core/math/easing.h"

#include <cmath>

#include "engine/core/strings/string_util.h"

namespace math {

namespace {

// Indexed by kind number, so the order must follow the kind constants. Names must be lower case,
// since EqualsIgnoringCase lowers only its first argument.
const char* const kKindNames[kEasingKindCount] = {
    "linear", "back", "bounce", "circ", "cubic", "elastic",
    "expo",   "quad", "quart",  "quint", "sine",
};

struct ModeName {
    uint32_t mode;
    const char* name;
};
const ModeName kModeNames[] = {
    {kEaseIn, "in"}, {kEaseOut, "out"}, {kEaseInOut, "inout"}, {kEaseOutIn, "outin"}};

// Four bounces that grow towards t = 1, with breaks at 1/11, 3/11 and 7/11: each is a
// parabola with its top at the centre.
struct Bounce {
    float after;
    float centre;
    float top;
};
// Ordered by falling break, so the first match is the right one: t = 0.5 passes over 0.636, takes
// the 0.273 row and gives 0.25 - 7.5625 x 0.04545 squared, about 0.234.
const Bounce kBounces[] = {
    {0.6363636f, 1.0f, 1.0f},
    {0.27272728f, 0.45454547f, 0.25f},
    {0.09090909f, 0.18181819f, 0.0625f},
    {0.0f, 0.045454547f, 0.015625f},
};

float BounceIn(float t) {
    for (const Bounce& b : kBounces) {
        if (t > b.after) {
            const float u = t - b.centre;
            return b.top - 7.5625f * u * u;
        }
    }
    return 0.0f;
}

float ElasticIn(float t, float period) {
    // The formula alone would start slightly off 0 for most periods, because 2^-10 is small but
    // not zero.
    if (t == 0.0f) return 0.0f;
    if (period == 0.0f) period = 0.3f;
    const float e = t - 1.0f;
    // The quarter-turn phase makes the sine 1 at t = 1, so the curve ends at 1 for whatever period
    // is given.
    return std::exp2(10.0f * e) * std::sin(e * 6.2831855f / period + 1.5707964f);
}

// The "in" curve of each kind.
float EaseIn(uint32_t kind, float t, float p1) {
    switch (kind) {
        // Dips below 0 early on when p1 is positive: with p1 = 1, t = 0.25 gives 0.0625 x -0.5 =
        // -0.03125. At t = 1 the p1 terms cancel and leave 1.
        case kEaseBack: return t * t * ((p1 + 1.0f) * t - p1);
        case kEaseBounce: return BounceIn(t);
        case kEaseCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case kEaseCubic: return t * t * t;
        case kEaseElastic: return ElasticIn(t, p1);
        case kEaseExpo: return t > 0.0f ? std::exp2(10.0f * (t - 1.0f)) : 0.0f;
        case kEaseQuad: return t * t;
        case kEaseQuart: return (t * t) * (t * t);
        case kEaseQuint: return t * ((t * t) * (t * t));
        case kEaseSine: return 1.0f - std::cos(t * 1.5707964f);
        default: return t;
    }
}

bool EqualsIgnoringCase(const std::string& a, const char* b) { return util::ToLower(a) == b; }

}  // namespace

float Ease(uint32_t code, float t, float p1, float p2) {
    uint32_t mode = code & kEasingModeMask;
    if (mode > kEaseOutIn) mode = kEaseIn;
    uint32_t kind = code & kEasingKindMask;
    if (kind >= kEasingKindCount) kind = kEaseLinear;
    if (!(t > 0.0f)) t = 0.0f;  // also NaN
    if (t > 1.0f) t = 1.0f;

    switch (mode) {
        // The "in" curve turned half a circle: quad at t = 0.25 gives 1 - 0.75 x 0.75 = 0.4375.
        case kEaseOut: return 1.0f - EaseIn(kind, 1.0f - t, p1);
        case kEaseInOut:
            // Each half runs the curve at double speed and half height, and the two meet at 0.5:
            // quad gives 0.125 at t = 0.25 and 0.875 at t = 0.75.
            if (t <= 0.5f) return 0.5f * EaseIn(kind, 2.0f * t, p1);
            return 1.0f - 0.5f * EaseIn(kind, 2.0f - 2.0f * t, p1);
        case kEaseOutIn:
            // The halves change places, so the pace is slowest around the middle for curves that
            // start slowly: quad gives 0.375 at t = 0.25.
            if (t <= 0.5f) return 0.5f - 0.5f * EaseIn(kind, 1.0f - 2.0f * t, p1);
            return 0.5f + 0.5f * EaseIn(kind, 2.0f * t - 1.0f, p1);
        default: return EaseIn(kind, t, p1);
    }
}

std::string EasingKindName(uint32_t kind) {
    return kKindNames[kind < kEasingKindCount ? kind : kEaseLinear];
}

std::string EasingModeName(uint32_t mode) {
    for (const ModeName& m : kModeNames)
        if (m.mode == mode) return m.name;
    return "in";
}

std::string EasingToString(uint32_t code, const std::string& open, const std::string& close) {
    return EasingKindName(code & kEasingKindMask) + open +
           EasingModeName(code & kEasingModeMask) + close;
}

uint32_t EasingFromString(const std::string& text) {
    std::string kind;
    std::string mode;
    util::SplitEnclosed(text, kind, mode, '[', ']');
    return EasingModeFromName(mode) | EasingKindFromName(kind);
}

uint32_t EasingKindFromName(const std::string& name) {
    for (uint32_t kind = 0; kind < kEasingKindCount; ++kind)
        if (EqualsIgnoringCase(name, kKindNames[kind])) return kind;
    return 0;
}

uint32_t EasingModeFromName(const std::string& name) {
    for (const ModeName& m : kModeNames)
        if (EqualsIgnoringCase(name, m.name)) return m.mode;
    return 0;
}

uint32_t EasingNextKind(uint32_t code, int32_t step) {
    const int64_t count = kEasingKindCount;
    // Widened to 64 bits so that adding or negating an extreme step cannot overflow.
    int64_t kind = static_cast<int64_t>(code & kEasingKindMask) + step;
    if (kind < 0)
        kind = (count - 1) - ((-kind - 1) % count);
    else if (kind > count - 1)
        kind %= count;
    return (code & ~kEasingKindMask) | static_cast<uint32_t>(kind);
}

uint32_t EasingNextMode(uint32_t code) {
    uint32_t next;
    switch (code & kEasingModeMask) {
        case kEaseIn: next = kEaseOut; break;
        case kEaseOut: next = kEaseInOut; break;
        case kEaseInOut: next = kEaseOutIn; break;
        default: next = kEaseIn; break;
    }
    return (code & ~kEasingModeMask) | next;
}

}  // namespace math
