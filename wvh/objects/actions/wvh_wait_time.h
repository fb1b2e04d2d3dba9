#pragma once
// How long a plain "wait[seconds]" runs, for actors' and props' waits alike.

#include <string>

namespace wvh {

// Whole seconds from the text (as atoi reads it) when it is given and not negative; otherwise
// a random 0.01 to 1 s drawn from math::Random.
float WaitSeconds(const std::string& text);

}  // namespace wvh
