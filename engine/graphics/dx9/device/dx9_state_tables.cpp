/*
 * Translates the renderer's state numbers and enums into device-layer values with plain switches
 * that keep no state. A texture-stage value takes two steps: Dx9StageValueNumber gives a number,
 * then the reader for an operation, an argument or a mip filter interprets it. The other functions
 * translate in one step. Some answer nullopt for input they do not know and others fall back to a
 * fixed value, so a caller must check the optional ones.
 */
#include "engine/graphics/dx9/device/dx9_state_tables.h"

namespace graphics {

// The number alone does not say what it means. kTexValueTexture gives 2, which StageOpFor reads as
// SelectArg1, StageArgFor as Texture and MipFilterFor as Linear, so the caller must pick the
// reader that fits the state being set.
uint32_t Dx9StageValueNumber(TexStageValue value) {
    switch (value) {
        case kTexValueModulate: return 4;
        case kTexValueAdd: return 7;
        case kTexValueModulate2: return 4;
        case kTexValueSelectArg1: return 2;
        case kTexValueSelectArg2: return 3;
        case kTexValueDotProduct: return 24;
        case kTexValueDisable: return 1;
        case kTexValueDiffuse: return 0;
        case kTexValueCurrent: return 1;
        case kTexValueTexture: return 2;
        case kTexValueTextureFactor: return 3;
        case kTexValueLinearFilter: return 2;
        case kTexValueNoFilter: return 0;
    }
    // Reached by a number cast to the enum without matching an enumerator. StageOpFor reads 4 as
    // Modulate, but the argument and filter readers have no 4 and answer nullopt.
    return 4;
}

std::optional<gpu::StageOp> StageOpFor(uint32_t number) {
    switch (number) {
        case 1: return gpu::StageOp::Disable;
        case 2: return gpu::StageOp::SelectArg1;
        case 3: return gpu::StageOp::SelectArg2;
        case 4: return gpu::StageOp::Modulate;
        case 7: return gpu::StageOp::Add;
        // Dx9StageValueNumber never yields 16, so this case needs a caller that passes the number
        // directly.
        case 16: return gpu::StageOp::BlendCurrentAlpha;
        case 24: return gpu::StageOp::DotProduct3;
        default: return std::nullopt;
    }
}

std::optional<gpu::StageArg> StageArgFor(uint32_t number) {
    switch (number) {
        case 0: return gpu::StageArg::Diffuse;
        case 1: return gpu::StageArg::Current;
        case 2: return gpu::StageArg::Texture;
        case 3: return gpu::StageArg::TextureFactor;
        default: return std::nullopt;
    }
}

std::optional<gpu::Filter> MipFilterFor(uint32_t number) {
    switch (number) {
        case 0: return gpu::Filter::None;
        case 1: return gpu::Filter::Point;
        case 2:
        case 3: return gpu::Filter::Linear;
        default: return std::nullopt;
    }
}

gpu::BlendFactor BlendFactorFor(uint32_t value) {
    switch (value) {
        case kBlendOne: return gpu::BlendFactor::One;
        case kBlendZero: return gpu::BlendFactor::Zero;
        case kBlendSrcColour: return gpu::BlendFactor::SourceColour;
        case kBlendInvSrcColour: return gpu::BlendFactor::InvSourceColour;
        case kBlendInvSrcAlpha: return gpu::BlendFactor::InvSourceAlpha;
        case kBlendDestColour: return gpu::BlendFactor::DestColour;
        case kBlendInvDestColour: return gpu::BlendFactor::InvDestColour;
        case kBlendDestAlpha: return gpu::BlendFactor::DestAlpha;
        case kBlendInvDestAlpha: return gpu::BlendFactor::InvDestAlpha;
        default: return gpu::BlendFactor::SourceAlpha;
    }
}

gpu::CullMode CullModeFor(uint32_t value) {
    if (value == 0) return gpu::CullMode::Clockwise;
    if (value == 2) return gpu::CullMode::None;
    return gpu::CullMode::CounterClockwise;
}

std::optional<gpu::Compare> CompareFor(uint32_t value) {
    if (value < 1 || value > 8) return std::nullopt;
    // The cast keeps the number unchanged, so gpu::Compare must number its comparisons 1 to 8 in
    // the order callers use.
    return static_cast<gpu::Compare>(value);
}

gpu::Compare StencilCompareFor(StencilFunc func) {
    switch (func) {
        case kStencilAlways: return gpu::Compare::Always;
        case kStencilLess: return gpu::Compare::Less;
        case kStencilEqual: return gpu::Compare::Equal;
        case kStencilGreater: return gpu::Compare::Greater;
        case kStencilGreaterEqual: return gpu::Compare::GreaterEqual;
        // With an unlisted function the stencil test passes nowhere.
        default: return gpu::Compare::Never;
    }
}

gpu::StencilOperation StencilOperationFor(StencilOp op) {
    switch (op) {
        case kStencilZero: return gpu::StencilOperation::Zero;
        case kStencilReplace: return gpu::StencilOperation::Replace;
        // The saturating forms stop at the ends of the stencil range instead of wrapping round.
        case kStencilIncrement: return gpu::StencilOperation::IncrementSaturate;
        case kStencilDecrement: return gpu::StencilOperation::DecrementSaturate;
        default: return gpu::StencilOperation::Keep;
    }
}

gpu::Primitive PrimitiveFor(PrimitiveKind kind) {
    switch (kind) {
        case kPrimitivePointList: return gpu::Primitive::PointList;
        case kPrimitiveLineList: return gpu::Primitive::LineList;
        case kPrimitiveLineStrip: return gpu::Primitive::LineStrip;
        case kPrimitiveTriangleStrip: return gpu::Primitive::TriangleStrip;
        case kPrimitiveTriangleFan: return gpu::Primitive::TriangleFan;
        default: return gpu::Primitive::TriangleList;
    }
}

std::optional<gpu::TransformSlot> TransformSlotFor(TransformKind kind) {
    if (kind == kTransformWorld) return gpu::TransformSlot::World;
    if (kind == kTransformProjection) return gpu::TransformSlot::Projection;
    // Must come before the last return, which takes every remaining kind as the view transform.
    // The range test needs the eight texture kinds to be numbered consecutively.
    if (kind >= kTransformTexture0 && kind <= kTransformTexture7) return std::nullopt;
    return gpu::TransformSlot::View;
}

}  // namespace graphics
