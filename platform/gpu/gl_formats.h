#pragma once
// How each pixel format is stored in GL and moved between locked memory and GL.
// A8 is kept as RGBA with its colour swizzled to 0, so that it can be drawn into like any
// other target; its bytes are widened on upload and narrowed on read-back. X8R8G8B8,
// R5G6B5 and R8G8B8 are stored as RGB8, so their alpha reads as 1.

#include "platform/gpu/gl_api.h"

namespace gpu {

struct FormatGL {
    GLenum internalFormat = 0;
    GLenum transferFormat = 0;  // as laid out in locked memory
    GLenum transferType = 0;
    bool alphaOnly = false;  // A8: stored widened to RGBA
};

// False for Format::Unknown.
bool GetFormatGL(Format format, FormatGL& out);

// Sets the sampling swizzle of the texture bound to `target` for the format.
void ApplyFormatSwizzle(GLenum target, Format format);

// Writes a w x h area at (x, y) of level `level` of the texture bound to `target` (a 2D
// target or a cube face) from rows `pitch` bytes apart in the format's layout.
void UploadArea(GLenum target, int32_t level, Format format, int32_t x, int32_t y, int32_t width, int32_t height,
                const uint8_t* pixels, int32_t pitch);

// Reads a whole level of the 2D texture bound to GL_TEXTURE_2D into rows
// RowPitch(format, width) bytes apart, top row first.
void ReadLevel(int32_t level, Format format, int32_t width, int32_t height, uint8_t* pixels);

}  // namespace gpu
