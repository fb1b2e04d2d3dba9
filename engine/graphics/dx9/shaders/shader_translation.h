#pragma once
// ShaderTranslation: the shader folder's HLSL sources (ShaderLibrary::kShaderPattern)
// translated to GLSL ahead, while the window and the device are being made, so that the
// device's start only has to create the programs.
//
// Translations are kept in a ShaderCache when the application gives it a folder: a source
// the cache holds is ready at once and never reaches the compiler. The others are
// translated on a worker thread (none is started when the cache held them all), and each
// success is stored in the cache. The translation of the first source also builds the
// compiler's built-in tables, the larger part of the work.
//
// Start reads the files and the cache on the calling thread; the worker only runs the
// compiler (shc::Compile may run on any thread, one compilation at a time) and writes the
// cache. Each result is handed out once, to the compile of the same path whose source is
// still the same text; everything else (a file changed since, a later reload, a file added)
// is translated by Translate.
//
// Main thread only.

#include <string>
#include <string_view>

#include "platform/shader/shader_compiler.h"

namespace graphics {

class ShaderTranslation {
public:
    // The cache folder (ending with "/") that Start and Translate use from now on; empty for
    // no cache, as at the start of the program.
    static void SetCacheFolder(const std::string& folder);
    // Reads the sources, takes what the cache holds, starts the worker for the rest and logs
    // how many came from the cache; nothing when a translation is still pending.
    static void Start();
    // Waits for the worker; true with `out` set when the start translated `path` from
    // exactly `source` and nobody took that result yet.
    static bool Take(const std::string& path, std::string_view source, shc::CompileResult& out);
    // `source` (the file at `path`) for `entry` in DX9Shader::kProfile: the start's result
    // when Take has it, else the cache's, else a compile whose success is stored in the cache.
    static shc::CompileResult Translate(const std::string& path, std::string_view source, const std::string& entry);
    // Waits for the worker and drops the results nobody took.
    static void Discard();
};

}  // namespace graphics
