// Format tables and the pixel transfers between locked memory and GL textures.
#include "platform/gpu/gl_formats.h"

#include <cstring>
#include <vector>

namespace gpu {

// Maps each pixel format to the GL enums that store and transfer it, and moves pixels between
// client memory and the currently bound texture. UploadArea and ReadLevel both ask GetFormatGL
// first and return without a transfer if it refuses the format. Its alphaOnly flag sends A8
// through a temporary buffer of four bytes per pixel, where the fourth byte carries the alpha.
// Uploads change the unpack state and put it back through ResetUnpack, so the next upload starts
// from known settings.
bool GetFormatGL(Format format, FormatGL& out) {
    switch (format) {
        case Format::A8R8G8B8:
            out = FormatGL{GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false};
            return true;
        case Format::X8R8G8B8:
            out = FormatGL{GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, false};
            return true;
        case Format::R5G6B5:
            out = FormatGL{GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false};
            return true;
        case Format::R8G8B8:
            out = FormatGL{GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, false};
            return true;
        case Format::A8:
            out = FormatGL{GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, true};
            return true;
        case Format::Unknown:
        case Format::DXT1:  // compressed formats are files' only, never textures'
        case Format::DXT3:
        case Format::DXT5:
            break;
    }
    return false;
}

void ApplyFormatSwizzle(GLenum target, Format format) {
    const GLint rgba[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    // The stored colour of an A8 texture may be anything after drawing into it; sampling still
    // yields zero there.
    const GLint alphaOnly[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_ALPHA};
    glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, format == Format::A8 ? alphaOnly : rgba);
}

namespace {

// Row length 0 means rows as long as the uploaded width; 4 is GL's initial alignment.
void ResetUnpack() {
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace

void UploadArea(GLenum target, int32_t level, Format format, int32_t x, int32_t y, int32_t width, int32_t height,
                const uint8_t* pixels, int32_t pitch) {
    FormatGL gl;
    if (!GetFormatGL(format, gl) || width <= 0 || height <= 0) {
        return;
    }
    const int32_t bpp = BytesPerPixel(format);
    if (gl.alphaOnly) {
        // Zero-filled, so the colour bytes go up as 0 and the loop need write just each fourth
        // byte.
        std::vector<uint8_t> wide(static_cast<size_t>(width) * height * 4, 0);
        for (int32_t row = 0; row < height; ++row) {
            const uint8_t* src = pixels + static_cast<size_t>(row) * pitch;
            uint8_t* dst = wide.data() + static_cast<size_t>(row) * width * 4;
            for (int32_t col = 0; col < width; ++col) {
                dst[col * 4 + 3] = src[col];
            }
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(target, level, x, y, width, height, gl.transferFormat, gl.transferType, wide.data());
        ResetUnpack();
        return;
    }
    // GL describes a source row by its length in pixels and an alignment of 1, 2, 4 or 8
    // bytes. A pitch that is a whole number of pixels, or the 4-byte rounding of one,
    // goes straight through; any other pitch is repacked.
    const int32_t rowPixels = pitch / bpp;
    // For R8G8B8, 5 pixels wide: pitch 15 is five whole pixels and passes here; pitch 16 leaves a
    // remainder, but 15 rounds up to 16, so the next branch takes it; pitch 17 fits neither and is
    // repacked.
    if (pitch % bpp == 0 && rowPixels >= width) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
        glTexSubImage2D(target, level, x, y, width, height, gl.transferFormat, gl.transferType, pixels);
    } else if (rowPixels >= width && ((rowPixels * bpp + 3) & ~3) == pitch) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
        glTexSubImage2D(target, level, x, y, width, height, gl.transferFormat, gl.transferType, pixels);
    } else {
        const size_t rowBytes = static_cast<size_t>(width) * bpp;
        std::vector<uint8_t> tight(rowBytes * height);
        for (int32_t row = 0; row < height; ++row) {
            std::memcpy(tight.data() + row * rowBytes, pixels + static_cast<size_t>(row) * pitch, rowBytes);
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexSubImage2D(target, level, x, y, width, height, gl.transferFormat, gl.transferType, tight.data());
    }
    ResetUnpack();
}

// GL writes the whole level, so width and height must be that level's real size, or the write runs
// past the buffer.
void ReadLevel(int32_t level, Format format, int32_t width, int32_t height, uint8_t* pixels) {
    FormatGL gl;
    if (!GetFormatGL(format, gl)) {
        return;
    }
    // Both pack settings are set here, so whatever earlier code left cannot shift the rows.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    if (!gl.alphaOnly) {
        // Rows of RowPitch bytes: exactly what an alignment of 4 gives.
        glGetTexImage(GL_TEXTURE_2D, level, gl.transferFormat, gl.transferType, pixels);
        return;
    }
    std::vector<uint8_t> wide(static_cast<size_t>(width) * height * 4);
    glGetTexImage(GL_TEXTURE_2D, level, gl.transferFormat, gl.transferType, wide.data());
    // The destination rows keep their padding: the loop writes width bytes and leaves the rest of
    // each pitch untouched.
    const int32_t pitch = RowPitch(format, width);
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* dst = pixels + static_cast<size_t>(row) * pitch;
        const uint8_t* src = wide.data() + static_cast<size_t>(row) * width * 4;
        for (int32_t col = 0; col < width; ++col) {
            dst[col] = src[col * 4 + 3];
        }
    }
}

}  // namespace gpu
