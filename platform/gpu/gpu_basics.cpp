// Result names and the small tables of formats, vertex layouts and primitives.
#include "platform/gpu/gpu_device.h"

#include <cstdio>

#include "platform/gpu/gl_api.h"

#include "platform/base/report.h"

namespace gpu {

// Answers small lookup questions for the device code: a result code's name, the bytes in a vertex,
// the vertices a primitive count needs and a stage's starting setup. These keep no state.
// TakeGLError differs, as it empties GL's pending errors, logs each and folds them into one result
// code.
const char* ResultName(Result result) {
    switch (result) {
        case kOk:
            return "S_OK";
        case kDeviceLost:
            return "D3DERR_DEVICELOST";
        case kDeviceNotReset:
            return "D3DERR_DEVICENOTRESET";
        case kNotAvailable:
            return "D3DERR_NOTAVAILABLE";
        case kInvalidCall:
            return "D3DERR_INVALIDCALL";
        case kOutOfVideoMemory:
            return "D3DERR_OUTOFVIDEOMEMORY";
        case kDriverInternalError:
            return "D3DERR_DRIVERINTERNALERROR";
        case kOutOfMemory:
            return "E_OUTOFMEMORY";
        case kFail:
            return "E_FAIL";
        case kInvalidData:
            return "D3DXERR_INVALIDDATA";
        default:
            return "no error";
    }
}

// Coordinates are 4-byte floats and a colour is one 4-byte word, so Transformed is 16 + 4 + 8 = 28
// and a second coordinate pair adds 8.
int32_t VertexStride(VertexLayout layout) {
    switch (layout) {
        case VertexLayout::Transformed:
            return 28;
        case VertexLayout::TransformedTwo:
            return 36;
        case VertexLayout::World:
            return 24;
    }
    return 0;
}

int32_t VerticesForPrimitives(Primitive kind, int32_t primitiveCount) {
    // Without this, a strip of no primitives would still ask for 1 or 2 vertices.
    if (primitiveCount <= 0) {
        return 0;
    }
    switch (kind) {
        case Primitive::PointList:
            return primitiveCount;
        case Primitive::LineList:
            return primitiveCount * 2;
        case Primitive::LineStrip:
            return primitiveCount + 1;
        case Primitive::TriangleList:
            return primitiveCount * 3;
        // After the first triangle each further one adds a single vertex, so 5 triangles take 7
        // here and 15 as a list.
        case Primitive::TriangleStrip:
        case Primitive::TriangleFan:
            return primitiveCount + 2;
    }
    return 0;
}

StageSetup StageSetup::Default(int32_t stage) {
    StageSetup setup;
    // The arguments keep their initial values, texture first and current second, which is what
    // makes Modulate multiply the texture by the vertex colour at stage 0.
    if (stage == 0) {
        setup.colourOp = StageOp::Modulate;
        setup.alphaOp = StageOp::SelectArg1;
    }
    setup.texCoordIndex = stage;
    return setup;
}

Result TakeGLError(const char* what) {
    Result result = kOk;
    // GL can hold several errors and returns one per call, so the loop runs until none is left.
    // Errors raised by earlier calls that nobody collected are therefore counted against this step
    // too.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        if (error == GL_OUT_OF_MEMORY) {
            result = kOutOfVideoMemory;
            base::Report(base::Level::Error) << "Out of video memory: " << what;
        } else {
            // Running out of memory wins in either order: it overwrites the general code above,
            // and a later general error doesn't replace it.
            if (result == kOk) {
                result = kDriverInternalError;
            }
            char code[16];
            std::snprintf(code, sizeof(code), "0x%04X", error);
            base::Report(base::Level::Error) << "GL error " << code << " in " << what;
        }
    }
    return result;
}

}  // namespace gpu
