/*
 * Holds two process-wide sizes that are set independently, so a caller wanting them equal must set
 * both; the getters return references to the live values, which show later changes.
 */
#include "engine/gameflow/screen/logical_screen_size.h"

#include "engine/core/math/screen_metrics.h"

namespace gameflow {

namespace {

math::Vec2 g_logicalSize(static_cast<float>(math::kDefaultScreenWidth), static_cast<float>(math::kDefaultScreenHeight));
math::Vec2 g_layoutReference(1024.0f, 768.0f);

}  // namespace

const math::Vec2& GetLogicalScreenSize() { return g_logicalSize; }

void SetLogicalScreenSize(const math::Vec2& size) { g_logicalSize = size; }

const math::Vec2& GetLayoutReferenceSize() { return g_layoutReference; }

void SetLayoutReferenceSize(const math::Vec2& size) { g_layoutReference = size; }

}  // namespace gameflow
