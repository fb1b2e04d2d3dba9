// DX9Shader::CompileShader: one HLSL source file to a pixel program and its constant table.
#include <string_view>

#include "engine/core/log/logger.h"
#include "engine/core/vfs/vfs.h"
#include "engine/graphics/dx9/shaders/dx9_shader.h"
#include "engine/graphics/dx9/shaders/shader_translation.h"
#include "platform/shader/shader_compiler.h"

namespace graphics {

namespace {

// The type numbers of the constant listing: 1 bool, 2 int, 3 float, 12 sampler.
int32_t TypeNumber(shc::BaseType type) {
    // Float has no case of its own: it and any type not named here are listed as 3.
    switch (type) {
        case shc::BaseType::Bool: return 1;
        case shc::BaseType::Int: return 2;
        case shc::BaseType::Sampler: return 12;
        default: return 3;
    }
}

void LogConstants(const shc::ConstantTable& table) {
    LOG_COMMENT << "Constants for shader: ";
    // The null that GetConstant returns past the last index ends the loop, so no separate count is
    // read.
    for (int32_t i = 0; const shc::Constant* constant = table.GetConstant(i); ++i)
        LOG_COMMENT << i << " : " << constant->name << " type " << TypeNumber(constant->type);
}

}  // namespace

bool DX9Shader::CompileShader(gpu::Device& device, const std::string& path, const std::string& entry,
                              std::unique_ptr<gpu::PixelProgram>& program,
                              std::unique_ptr<shc::ConstantTable>& constants) {
    // Both outputs are emptied before the first way out, so a caller that passes in an old pair
    // finds nulls after a failure, not a stale program.
    program.reset();
    constants.reset();
    vfs::VFSFile file;
    if (!vfs::VFS::Instance().GetFile(path, file)) {
        LOG_ERROR << "Shader file not found: " << path;
        return false;
    }
    LOG_COMMENT << "Compiling shader " << path;
    // This is a view into the file's buffer, not a copy, so `file` has to stay alive and unchanged
    // until Translate returns.
    const std::string_view source(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
    // The start's translation or the cache's, when they have this one.
    shc::CompileResult compiled = ShaderTranslation::Translate(path, source, entry);
    if (!compiled.ok) {
        LOG_ERROR << "Shader compilation failed: " << compiled.messages;
        return false;
    }
    std::string log;
    program = device.CreatePixelProgram(compiled.glsl, &log);
    // The table is moved out, so compiled.constants must not be read after this.
    constants = std::make_unique<shc::ConstantTable>(std::move(compiled.constants));
    if (program) {
        LogConstants(*constants);
        // The defaults are written into the program itself, so this can only run once the device
        // has made one.
        constants->SetDefaults(*program);
        LOG_COMMENT << "Successfully compiled and created shader " << path;
        return true;
    }
    // The table was made before the program was tested; dropping it leaves both outputs null
    // together.
    constants.reset();
    LOG_ERROR << "Failed to create shader for unknown reason?";
    if (!log.empty()) LOG_COMMENT << log;
    return false;
}

}  // namespace graphics
