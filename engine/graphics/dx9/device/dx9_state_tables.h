#pragma once
// How the numbers callers pass to the renderer's state and draw operations become the
// device layer's values. Texture-stage values first become the Direct3D 9 number they
// stand for (one number serves operations, arguments and filters); that number is then
// read as an operation, an argument or a mip filter. Numbers the device layer has no
// counterpart for answer nullopt, and the state is left as it was.

#include <cstdint>
#include <optional>

#include "engine/graphics/graphics_types.h"
#include "platform/gpu/gpu_device.h"

namespace graphics {

// Modulate 4, add 7, select argument 1 2, select argument 2 3, dot product 24, disable or
// point filter 1, diffuse or no filter 0, current 1, texture 2, texture factor 3, linear
// filter 2, no filter 0; any other value 4.
uint32_t Dx9StageValueNumber(TexStageValue value);

// Direct3D 9 numbers read as a stage operation (1 disable, 2 and 3 select, 4 modulate,
// 7 add, 16 blend by the current alpha, 24 dot product), an argument (0 diffuse, 1 current,
// 2 texture, 3 texture factor) or a mip filter (0 none, 1 point, 2 linear, 3 anisotropic
// taken as linear).
std::optional<gpu::StageOp> StageOpFor(uint32_t number);
std::optional<gpu::StageArg> StageArgFor(uint32_t number);
std::optional<gpu::Filter> MipFilterFor(uint32_t number);

// BlendMode; any other value is source alpha.
gpu::BlendFactor BlendFactorFor(uint32_t value);
// 0 clockwise, 2 none, anything else counter-clockwise.
gpu::CullMode CullModeFor(uint32_t value);
// Comparisons 1 to 8; nullopt outside.
std::optional<gpu::Compare> CompareFor(uint32_t value);
gpu::Compare StencilCompareFor(StencilFunc func);
gpu::StencilOperation StencilOperationFor(StencilOp op);
// Unlisted kinds draw triangle lists.
gpu::Primitive PrimitiveFor(PrimitiveKind kind);
// World, view and projection; the texture transforms have no counterpart.
std::optional<gpu::TransformSlot> TransformSlotFor(TransformKind kind);

}  // namespace graphics
