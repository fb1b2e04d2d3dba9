#pragma once
// The fixed texture-stage pipeline as GLSL 3.30. One generator writes the fragment
// program for any setup of stages 0 and 1 and the alpha test; the setup is packed into a
// key, and the device compiles each key's program once, on first use. Two vertex programs
// feed every fragment program with the same outputs: one for pre-transformed vertices,
// one for vertices through the world, view and projection matrices.
//
// Uniforms: u_screenToClip (pre-transformed), u_worldViewProj and u_pixelShift (world),
// u_textureFactor, u_alphaReference, samplers u_stage0 and u_stage1 on units 0 and 1.

#include <cstdint>
#include <string>

#include "platform/gpu/gpu_device.h"

namespace gpu {

enum class VertexProgram : uint8_t { Transformed, World };

VertexProgram VertexProgramFor(VertexLayout layout);

// Everything that changes the generated fragment program. Stages that end the chain and
// settings that cannot matter are left out, so setups that draw alike share a key.
uint64_t MakeFixedFunctionKey(const StageSetup stages[kFixedStages], const bool stageHasTexture[kFixedStages],
                              bool alphaTestEnabled, Compare alphaFunction);

std::string VertexProgramSource(VertexProgram program);
std::string FixedFunctionSource(uint64_t key);

}  // namespace gpu
