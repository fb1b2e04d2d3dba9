// The numbers callers pass, read as the device layer's values.
#include <gtest/gtest.h>

#include "engine/graphics/dx9/device/dx9_state_tables.h"

namespace dx9test {
namespace {

TEST(Dx9StateTables, StageValuesStandForTheirDirect3DNumbers) {
    const struct {
        int32_t value;
        uint32_t number;
    } cases[] = {{0, 4}, {1, 7}, {2, 4}, {3, 2}, {4, 3}, {5, 24}, {6, 1}, {7, 0},
                 {8, 1}, {9, 2}, {10, 3}, {11, 2}, {12, 0}, {13, 4}, {-1, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(Dx9StageValueNumber(static_cast<TexStageValue>(c.value)), c.number) << c.value;
    }
}

TEST(Dx9StateTables, NumbersReadAsOperationsArgumentsAndMipFilters) {
    EXPECT_EQ(StageOpFor(Dx9StageValueNumber(kTexValueModulate)), gpu::StageOp::Modulate);
    EXPECT_EQ(StageOpFor(Dx9StageValueNumber(kTexValueAdd)), gpu::StageOp::Add);
    EXPECT_EQ(StageOpFor(Dx9StageValueNumber(kTexValueSelectArg1)), gpu::StageOp::SelectArg1);
    EXPECT_EQ(StageOpFor(Dx9StageValueNumber(kTexValueSelectArg2)), gpu::StageOp::SelectArg2);
    EXPECT_EQ(StageOpFor(Dx9StageValueNumber(kTexValueDotProduct)), gpu::StageOp::DotProduct3);
    EXPECT_EQ(StageOpFor(Dx9StageValueNumber(kTexValueDisable)), gpu::StageOp::Disable);
    EXPECT_EQ(StageOpFor(16), gpu::StageOp::BlendCurrentAlpha);
    EXPECT_EQ(StageOpFor(Dx9StageValueNumber(kTexValueDiffuse)), std::nullopt);

    EXPECT_EQ(StageArgFor(Dx9StageValueNumber(kTexValueDiffuse)), gpu::StageArg::Diffuse);
    EXPECT_EQ(StageArgFor(Dx9StageValueNumber(kTexValueCurrent)), gpu::StageArg::Current);
    EXPECT_EQ(StageArgFor(Dx9StageValueNumber(kTexValueTexture)), gpu::StageArg::Texture);
    EXPECT_EQ(StageArgFor(Dx9StageValueNumber(kTexValueTextureFactor)), gpu::StageArg::TextureFactor);
    EXPECT_EQ(StageArgFor(Dx9StageValueNumber(kTexValueModulate)), std::nullopt);

    EXPECT_EQ(MipFilterFor(Dx9StageValueNumber(kTexValueLinearFilter)), gpu::Filter::Linear);
    EXPECT_EQ(MipFilterFor(Dx9StageValueNumber(kTexValueNoFilter)), gpu::Filter::None);
    EXPECT_EQ(MipFilterFor(Dx9StageValueNumber(kTexValueDisable)), gpu::Filter::Point);
    EXPECT_EQ(MipFilterFor(Dx9StageValueNumber(kTexValueModulate)), std::nullopt);
}

TEST(Dx9StateTables, BlendCullCompareStencilPrimitiveAndTransformNumbers) {
    const struct {
        uint32_t mode;
        gpu::BlendFactor factor;
    } blends[] = {{3, gpu::BlendFactor::One},           {4, gpu::BlendFactor::Zero},
                  {5, gpu::BlendFactor::SourceColour},  {6, gpu::BlendFactor::InvSourceColour},
                  {7, gpu::BlendFactor::SourceAlpha},   {8, gpu::BlendFactor::InvSourceAlpha},
                  {9, gpu::BlendFactor::DestColour},    {10, gpu::BlendFactor::InvDestColour},
                  {11, gpu::BlendFactor::DestAlpha},    {12, gpu::BlendFactor::InvDestAlpha},
                  {0, gpu::BlendFactor::SourceAlpha},   {13, gpu::BlendFactor::SourceAlpha}};
    for (const auto& b : blends) EXPECT_EQ(BlendFactorFor(b.mode), b.factor) << b.mode;

    EXPECT_EQ(CullModeFor(0), gpu::CullMode::Clockwise);
    EXPECT_EQ(CullModeFor(2), gpu::CullMode::None);
    EXPECT_EQ(CullModeFor(1), gpu::CullMode::CounterClockwise);
    EXPECT_EQ(CullModeFor(3), gpu::CullMode::CounterClockwise);

    EXPECT_EQ(CompareFor(5), gpu::Compare::Greater);
    EXPECT_EQ(CompareFor(8), gpu::Compare::Always);
    EXPECT_EQ(CompareFor(0), std::nullopt);
    EXPECT_EQ(CompareFor(9), std::nullopt);

    EXPECT_EQ(StencilCompareFor(kStencilAlways), gpu::Compare::Always);
    EXPECT_EQ(StencilCompareFor(kStencilGreaterEqual), gpu::Compare::GreaterEqual);
    EXPECT_EQ(StencilCompareFor(static_cast<StencilFunc>(9)), gpu::Compare::Never);
    EXPECT_EQ(StencilOperationFor(kStencilReplace), gpu::StencilOperation::Replace);
    EXPECT_EQ(StencilOperationFor(kStencilDecrement), gpu::StencilOperation::DecrementSaturate);
    EXPECT_EQ(StencilOperationFor(static_cast<StencilOp>(7)), gpu::StencilOperation::Keep);

    EXPECT_EQ(PrimitiveFor(kPrimitiveTriangleFan), gpu::Primitive::TriangleFan);
    EXPECT_EQ(PrimitiveFor(static_cast<PrimitiveKind>(9)), gpu::Primitive::TriangleList);

    EXPECT_EQ(TransformSlotFor(kTransformWorld), gpu::TransformSlot::World);
    EXPECT_EQ(TransformSlotFor(kTransformProjection), gpu::TransformSlot::Projection);
    EXPECT_EQ(TransformSlotFor(static_cast<TransformKind>(42)), gpu::TransformSlot::View);
    EXPECT_EQ(TransformSlotFor(kTransformTexture0), std::nullopt);
}

}  // namespace
}  // namespace dx9test
