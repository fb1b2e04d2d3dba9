#pragma once
// Compiles one Lua source file into a precompiled chunk of our extended language. The chunk
// has 4-byte size fields and the host's byte order in its header, so every host loads it.

#include <string>

namespace luac {

struct CompileResult {
    bool ok = false;
    std::string chunk;  // the chunk's bytes when ok
    std::string error;  // Lua's message ("file:line: text near 'token'") otherwise
};

// Compiles the file at sourcePath; the chunk remembers "@" + sourcePath as its source.
CompileResult CompileFile(const std::string& sourcePath);

// Writes the bytes through a temporary file renamed into place, so a failed write never
// leaves a half-written chunk at outputPath. Returns false with a message on failure.
bool WriteFileReplacing(const std::string& outputPath, const std::string& bytes, std::string& error);

}  // namespace luac
