// The compiler's identity: our translation's own version and the versions of the two
// libraries, read from their headers only.
#include <glslang/build_info.h>
#include <spirv_cross_c.h>

#include "platform/shader/shader_compiler.h"

// Raised whenever Compile's output changes for the same source and the same libraries: the
// GLSL it writes, the constant table, the messages.
#define SHC_TRANSLATION_VERSION 1

#define SHC_TEXT(x) #x
#define SHC_NUMBER(x) SHC_TEXT(x)
#define SHC_VERSION(major, minor, patch) SHC_NUMBER(major) "." SHC_NUMBER(minor) "." SHC_NUMBER(patch)

namespace shc {

std::string_view CompilerIdentity() {
    // clang-format off
    constexpr const char* kIdentity =
        "shc " SHC_NUMBER(SHC_TRANSLATION_VERSION)
        "; glslang " SHC_VERSION(GLSLANG_VERSION_MAJOR, GLSLANG_VERSION_MINOR, GLSLANG_VERSION_PATCH)
            GLSLANG_VERSION_FLAVOR
        "; SPIRV-Cross " SHC_VERSION(SPVC_C_API_VERSION_MAJOR, SPVC_C_API_VERSION_MINOR, SPVC_C_API_VERSION_PATCH);
    // clang-format on
    return kIdentity;
}

}  // namespace shc
