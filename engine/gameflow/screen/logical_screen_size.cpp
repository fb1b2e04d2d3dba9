#include "engine/gameflow/screen/logical_screen_size.h"

#include "engine/core/math/screen_metrics.h"

namespace gameflow {

namespace {

math::Vec2 g_logicalSize(static_cast<float>(math::kDefaultScreenWidth), static_cast<float>(math::kDefaultScreenHeight));

}  // namespace

const math::Vec2& GetLogicalScreenSize() { return g_logicalSize; }

void SetLogicalScreenSize(const math::Vec2& size) { g_logicalSize = size; }

}  // namespace gameflow
