/*
 * Names a device result code by asking the device layer.
 */
#include "engine/graphics/dx9/device/dx9_error_text.h"

namespace graphics {

std::string DxErrorText(gpu::Result code) { return gpu::ResultName(code); }

}  // namespace graphics
