#pragma once
// ShaderTranslation: the shader folder's HLSL sources (ShaderLibrary::kShaderPattern)
// translated to GLSL on a worker thread while the window and the device are being made, so
// that the device's start only has to create the programs. The translation of the first
// source also builds the compiler's built-in tables, the larger part of the work.
//
// Start reads the files on the calling thread; the worker only runs the compiler
// (shc::Compile may run on any thread, one compilation at a time). Each result is handed out
// once, to the compile of the same path whose source is still the same text; everything
// else (a file changed since, a later reload, a file added) is compiled as before.
//
// Main thread only.

#include <string>
#include <string_view>

#include "platform/shader/shader_compiler.h"

namespace graphics {

class ShaderTranslation {
public:
    // Reads the sources and starts the worker; nothing when a translation is still pending.
    static void Start();
    // Waits for the worker; true with `out` set when it translated `path` from exactly
    // `source` and nobody took that result yet.
    static bool Take(const std::string& path, std::string_view source, shc::CompileResult& out);
    // Waits for the worker and drops the results nobody took.
    static void Discard();
};

}  // namespace graphics
