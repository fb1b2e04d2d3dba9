#include "demos/wv1/wv1_level.h"

#include <cstdlib>

#include "engine/core/math/random.h"

namespace wv1 {

bool WV1Level::SetStage(const std::string& stage) {
    if (IsDeveloperMode()) {
        std::srand(kDeveloperSeed);
        math::Random::Instance().Seed(kDeveloperSeed);
    }
    return wvh::WVHLevel::SetStage(stage);
}

}  // namespace wv1
