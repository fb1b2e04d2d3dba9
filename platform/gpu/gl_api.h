#pragma once
// The GL entry points, linked from the vendor-neutral libOpenGL: its functions dispatch to
// whichever context is current, whether SDL made it through EGL (headless) or GLX.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "platform/gpu/gpu_device.h"

namespace gpu {

// Drains GL's error flags. Out of memory becomes kOutOfVideoMemory, any other error
// kDriverInternalError (logged with `what`); kOk when there was none.
Result TakeGLError(const char* what);

}  // namespace gpu
