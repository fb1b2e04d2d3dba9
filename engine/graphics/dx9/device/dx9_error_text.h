#pragma once
// The text of a device result code that the renderer's error lines carry after "DX Error: "
// or inside "[" and "]".

#include <string>

#include "platform/gpu/gpu_device.h"

namespace graphics {

// The code's symbolic name ("D3DERR_DEVICELOST", "D3DERR_INVALIDCALL", "E_OUTOFMEMORY",
// "S_OK", ...), or "no error" for a code without one. The names are the device layer's
// (gpu::ResultName); this is the renderer's way to ask for them.
std::string DxErrorText(gpu::Result code);

}  // namespace graphics
