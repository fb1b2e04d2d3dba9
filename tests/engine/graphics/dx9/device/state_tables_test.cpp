// The numbers callers pass, read as the device layer's values.
#include <gtest/gtest.h>

#include "engine/graphics/dx9/device/dx9_state_tables.h"

namespace dx9test {
namespace {

// Several values share a number because its meaning depends on the setting it is used for: 2 is
// select-argument-1 as an operation, texture as an argument and linear as a filter. Values outside
// the table, such as 13 and -1, become 4, which reads as modulate.
TEST(Dx9StateTables, StageValuesStandForTheirDirect3DNumbers) {
    const struct {
        // Signed, so that the table can also hold a value below the enum's range.
        int32_t value;
        uint32_t number;
    } cases[] = {{0, 4}, {1, 7}, {2, 4}, {3, 2}, {4, 3}, {5, 24}, {6, 1}, {7, 0},
                 {8, 1}, {9, 2}, {10, 3}, {11, 2}, {12, 0}, {13, 4}, {-1, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(graphics::Dx9StageValueNumber(static_cast<graphics::TexStageValue>(c.value)), c.number) << c.value;
    }
}

// Each line runs both steps, from the caller's value to the Direct3D number and from there to the
// device layer's enum. A number that has no meaning for the kind of setting gives an empty
// optional instead of a substitute.
TEST(Dx9StateTables, NumbersReadAsOperationsArgumentsAndMipFilters) {
    EXPECT_EQ(graphics::StageOpFor(graphics::Dx9StageValueNumber(graphics::kTexValueModulate)), gpu::StageOp::Modulate);
    EXPECT_EQ(graphics::StageOpFor(graphics::Dx9StageValueNumber(graphics::kTexValueAdd)), gpu::StageOp::Add);
    EXPECT_EQ(graphics::StageOpFor(graphics::Dx9StageValueNumber(graphics::kTexValueSelectArg1)), gpu::StageOp::SelectArg1);
    EXPECT_EQ(graphics::StageOpFor(graphics::Dx9StageValueNumber(graphics::kTexValueSelectArg2)), gpu::StageOp::SelectArg2);
    EXPECT_EQ(graphics::StageOpFor(graphics::Dx9StageValueNumber(graphics::kTexValueDotProduct)), gpu::StageOp::DotProduct3);
    EXPECT_EQ(graphics::StageOpFor(graphics::Dx9StageValueNumber(graphics::kTexValueDisable)), gpu::StageOp::Disable);
    // Passed as a bare number, because no value in the table above leads to 16.
    EXPECT_EQ(graphics::StageOpFor(16), gpu::StageOp::BlendCurrentAlpha);
    // Diffuse is number 0, valid as an argument but not as an operation.
    EXPECT_EQ(graphics::StageOpFor(graphics::Dx9StageValueNumber(graphics::kTexValueDiffuse)), std::nullopt);

    EXPECT_EQ(graphics::StageArgFor(graphics::Dx9StageValueNumber(graphics::kTexValueDiffuse)), gpu::StageArg::Diffuse);
    EXPECT_EQ(graphics::StageArgFor(graphics::Dx9StageValueNumber(graphics::kTexValueCurrent)), gpu::StageArg::Current);
    EXPECT_EQ(graphics::StageArgFor(graphics::Dx9StageValueNumber(graphics::kTexValueTexture)), gpu::StageArg::Texture);
    EXPECT_EQ(graphics::StageArgFor(graphics::Dx9StageValueNumber(graphics::kTexValueTextureFactor)), gpu::StageArg::TextureFactor);
    // Modulate is number 4, while the arguments read here are numbered 0 to 3.
    EXPECT_EQ(graphics::StageArgFor(graphics::Dx9StageValueNumber(graphics::kTexValueModulate)), std::nullopt);

    EXPECT_EQ(graphics::MipFilterFor(graphics::Dx9StageValueNumber(graphics::kTexValueLinearFilter)), gpu::Filter::Linear);
    EXPECT_EQ(graphics::MipFilterFor(graphics::Dx9StageValueNumber(graphics::kTexValueNoFilter)), gpu::Filter::None);
    // Disable is number 1, and 1 read as a filter is point. A caller who passes it for the mip
    // filter therefore gets point filtering, not none.
    EXPECT_EQ(graphics::MipFilterFor(graphics::Dx9StageValueNumber(graphics::kTexValueDisable)), gpu::Filter::Point);
    EXPECT_EQ(graphics::MipFilterFor(graphics::Dx9StageValueNumber(graphics::kTexValueModulate)), std::nullopt);
}

// Numbers that are not known end differently by kind: most fall back to a usable default, while
// depth comparisons and texture transforms give an empty optional that the caller has to check.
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
    // The known modes run from 3 to 12. They are the callers' own numbers, not Direct3D's, where
    // zero is 1 and one is 2. The neighbours on both sides of the real values, 0 and 13, read as
    // source alpha.
    for (const auto& b : blends) EXPECT_EQ(graphics::BlendFactorFor(b.mode), b.factor) << b.mode;

    EXPECT_EQ(graphics::CullModeFor(0), gpu::CullMode::Clockwise);
    EXPECT_EQ(graphics::CullModeFor(2), gpu::CullMode::None);
    EXPECT_EQ(graphics::CullModeFor(1), gpu::CullMode::CounterClockwise);
    // Only 0 and 2 have a meaning of their own; 1 and 3 share the counter-clockwise answer.
    EXPECT_EQ(graphics::CullModeFor(3), gpu::CullMode::CounterClockwise);

    EXPECT_EQ(graphics::CompareFor(5), gpu::Compare::Greater);
    EXPECT_EQ(graphics::CompareFor(8), gpu::Compare::Always);
    // Comparisons are numbered from 1 to 8, as in Direct3D, so 0 and 9 are the first numbers
    // outside at either end.
    EXPECT_EQ(graphics::CompareFor(0), std::nullopt);
    EXPECT_EQ(graphics::CompareFor(9), std::nullopt);

    EXPECT_EQ(graphics::StencilCompareFor(graphics::kStencilAlways), gpu::Compare::Always);
    EXPECT_EQ(graphics::StencilCompareFor(graphics::kStencilGreaterEqual), gpu::Compare::GreaterEqual);
    // Unlike the depth comparison above, an unknown stencil function does not come back empty: it
    // becomes Never, so the stencil test fails.
    EXPECT_EQ(graphics::StencilCompareFor(static_cast<graphics::StencilFunc>(9)), gpu::Compare::Never);
    EXPECT_EQ(graphics::StencilOperationFor(graphics::kStencilReplace), gpu::StencilOperation::Replace);
    EXPECT_EQ(graphics::StencilOperationFor(graphics::kStencilDecrement), gpu::StencilOperation::DecrementSaturate);
    // An unknown operation leaves the stencil value as it is.
    EXPECT_EQ(graphics::StencilOperationFor(static_cast<graphics::StencilOp>(7)), gpu::StencilOperation::Keep);

    EXPECT_EQ(graphics::PrimitiveFor(graphics::kPrimitiveTriangleFan), gpu::Primitive::TriangleFan);
    EXPECT_EQ(graphics::PrimitiveFor(static_cast<graphics::PrimitiveKind>(9)), gpu::Primitive::TriangleList);

    EXPECT_EQ(graphics::TransformSlotFor(graphics::kTransformWorld), gpu::TransformSlot::World);
    EXPECT_EQ(graphics::TransformSlotFor(graphics::kTransformProjection), gpu::TransformSlot::Projection);
    // An unknown kind is taken for the view matrix, so it replaces the view instead of being
    // ignored.
    EXPECT_EQ(graphics::TransformSlotFor(static_cast<graphics::TransformKind>(42)), gpu::TransformSlot::View);
    // A texture transform is recognised, but it has none of the device's slots; the empty answer
    // keeps it from overwriting the view.
    EXPECT_EQ(graphics::TransformSlotFor(graphics::kTransformTexture0), std::nullopt);
}

}  // namespace
}  // namespace dx9test
