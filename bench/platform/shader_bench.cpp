// Time to compile one HLSL pixel shader to GLSL with its constant table, for the shaders
// the fonts and screen effects use. The first compilation of a process also builds the
// front end's built-in tables; the figures here are the ones after it.
#include <benchmark/benchmark.h>

#include "platform/shader/shader_compiler.h"
#include "tests/platform/shader/shader_sources.h"

namespace {

void CompileShader(benchmark::State& state, const char* source) {
    shc::Compile(source, "main", "ps_3_0");  // the one-off set-up stays out of the figure
    for (auto _ : state) {
        shc::CompileResult result = shc::Compile(source, "main", "ps_3_0");
        if (!result.ok) {
            state.SkipWithError(result.messages.c_str());
            break;
        }
        benchmark::DoNotOptimize(result.glsl.data());
    }
}

BENCHMARK_CAPTURE(CompileShader, Tint, shadertest::kTintShader)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CompileShader, Outline, shadertest::kOutlineShader)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CompileShader, Greyscale, shadertest::kGreyscaleShader)->Unit(benchmark::kMicrosecond);

}  // namespace
