#pragma once
// The values callers pass to the renderer's state and draw operations, and the two vertex
// layouts beside Vertex2D. The enumerators carry the numbers that data and callers use; a
// number outside a list is still accepted by the operations, which read it as the fallback
// given beside the enumeration.

#include <cstdint>

namespace graphics {

// First argument of Graphics::SetRenderState.
enum RenderStateKind : int32_t {
    kRenderStateAlphaBlend = 0,       // bool
    kRenderStateAlphaTest = 1,        // bool
    kRenderStateAlphaRef = 2,         // 0-255
    kRenderStateLighting = 3,         // bool
    kRenderStateDepthWrite = 4,       // bool
    kRenderStateDepthTest = 5,        // bool
    kRenderStateSrcBlend = 6,         // BlendMode
    kRenderStateDestBlend = 7,        // BlendMode
    kRenderStateCulling = 8,          // 0 clockwise, 2 none, any other counter-clockwise
    kRenderStateAlphaFunc = 9,        // comparison: 1 never, 2 less, 3 equal, 4 less-equal,
                                      // 5 greater, 6 not-equal, 7 greater-equal, 8 always
    kRenderStateColourWriteMask = 10, // bits 1 red, 2 green, 4 blue, 8 alpha
    kRenderStateTextureFactor = 11,   // ARGB colour
};

// Blend factors for kRenderStateSrcBlend and kRenderStateDestBlend; any other value means
// source alpha.
enum BlendMode : int32_t {
    kBlendOne = 3,
    kBlendZero = 4,
    kBlendSrcColour = 5,
    kBlendInvSrcColour = 6,
    kBlendSrcAlpha = 7,
    kBlendInvSrcAlpha = 8,
    kBlendDestColour = 9,
    kBlendInvDestColour = 10,
    kBlendDestAlpha = 11,
    kBlendInvDestAlpha = 12,
};

// Last argument of the draw operations. 3 and any unlisted value draw a triangle list.
enum PrimitiveKind : int32_t {
    kPrimitivePointList = 0,
    kPrimitiveLineList = 1,
    kPrimitiveLineStrip = 2,
    kPrimitiveTriangleList = 3,
    kPrimitiveTriangleStrip = 4,
    kPrimitiveTriangleFan = 5,
};

// The number of primitives that n vertices (or indices, for indexed draws) make; divisions
// truncate and a strip or fan of fewer than three vertices makes none.
uint32_t GetPrimitiveCount(PrimitiveKind kind, uint32_t n);

// Second argument of Graphics::SetTexStage; any value above 6 means colour operation.
enum TexStageKind : int32_t {
    kTexStageColourArg1 = 0,
    kTexStageColourArg2 = 1,
    kTexStageAlphaArg1 = 2,
    kTexStageAlphaArg2 = 3,
    kTexStageColourOp = 4,
    kTexStageAlphaOp = 5,
    kTexStageMipFilter = 6,  // the mip filter of the stage's sampler
};

// Third argument of Graphics::SetTexStage. One number serves operations, arguments and
// filters, so several enumerators share a meaning; any unlisted value means modulate.
enum TexStageValue : int32_t {
    kTexValueModulate = 0,
    kTexValueAdd = 1,
    kTexValueModulate2 = 2,
    kTexValueSelectArg1 = 3,
    kTexValueSelectArg2 = 4,
    kTexValueDotProduct = 5,
    kTexValueDisable = 6,        // also the point mip filter
    kTexValueDiffuse = 7,        // also no mip filter
    kTexValueCurrent = 8,
    kTexValueTexture = 9,
    kTexValueTextureFactor = 10,
    kTexValueLinearFilter = 11,
    kTexValueNoFilter = 12,
};

// First argument of Graphics::SetStencil; 0 and any unlisted value mean never.
enum StencilFunc : int32_t {
    kStencilNever = 0,
    kStencilAlways = 1,
    kStencilLess = 2,
    kStencilEqual = 3,
    kStencilGreater = 4,
    kStencilGreaterEqual = 5,
};

// The three operation arguments of Graphics::SetStencil; 0 and any unlisted value keep.
// Increment and decrement saturate.
enum StencilOp : int32_t {
    kStencilKeep = 0,
    kStencilZero = 1,
    kStencilReplace = 2,
    kStencilIncrement = 3,
    kStencilDecrement = 4,
};

// First argument of Graphics::SetTransform; 1 and any unlisted value mean view.
enum TransformKind : int32_t {
    kTransformWorld = 0,
    kTransformView = 1,
    kTransformProjection = 2,
    kTransformTexture0 = 3,  // texture transforms 0 to 7 are 3 to 10
    kTransformTexture7 = 10,
};

// How the draw scale relates to 1.
enum ScaleMode : int32_t {
    kScaleModeNone = 0,    // exactly 1
    kScaleModeShrink = 1,  // below 1
    kScaleModeGrow = 2,    // above 1
};

// A 4x4 matrix for SetTransform, rows first; positions are row vectors multiplied on the
// left, so the translation sits in the last row.
struct Matrix4 {
    float m[4][4] = {};
};

// A viewport in back-buffer pixels with its depth range.
struct Viewport {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

// A pre-transformed vertex with two sets of texture coordinates, for draws that combine
// two textures. Positions in pixels like Vertex2D.
struct Vertex2DFat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    uint32_t colour = 0;  // ARGB
    float u0 = 0.0f;      // stage 0
    float v0 = 0.0f;
    float u1 = 0.0f;      // stage 1
    float v1 = 0.0f;
};
static_assert(sizeof(Vertex2DFat) == 36, "Vertex2DFat is a packed 36-byte record");

// A vertex in world space, transformed by the world, view and projection matrices.
struct Vertex3D {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t colour = 0;  // ARGB
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(Vertex3D) == 24, "Vertex3D is a packed 24-byte record");

}  // namespace graphics
