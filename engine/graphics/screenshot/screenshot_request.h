#pragma once
// A request for a screenshot of the finished frame, into a PNG or JPG file or into memory.
// The renderer keeps at most one (Graphics::RequestScreenshot; a newer one replaces it) and
// takes it at the end of the scene, after the letterbox bars are drawn and before the frame
// is shown.

#include <cstdint>
#include <string>
#include <vector>

namespace graphics {

// Flags of a request; other bits are ignored.
enum ScreenshotFlags : uint32_t {
    kScreenshotToMemory = 2,  // the pixels go to the request's data instead of a file
    kScreenshotHalfSize = 4,  // half the width and height (box filtered)
    kScreenshotJpg = 8,       // a JPG file; without it PNG
};

struct ScreenshotRequest {
    // Runs on the main thread inside EndScene when the screenshot was taken (never after a
    // failure). The request and its data go when it returns: copy what is needed.
    using Callback = void (*)(const ScreenshotRequest& request);

    std::string baseName;  // the requested name without its extension
    std::string fullName;  // baseName with ".png" or ".jpg", set when the file is written
    uint32_t flags = 0;
    Callback callback = nullptr;
    uintptr_t userData = 0;  // not interpreted
    int32_t width = 0;       // of the image taken
    int32_t height = 0;
    // The back buffer's format number (22 for X8R8G8B8, 21 A8R8G8B8, 23 R5G6B5); in memory
    // mode the bytes per pixel instead.
    int32_t formatOrBytesPerPixel = 0;
    // Memory mode: `height` rows of width x bytes-per-pixel bytes, top row first, in the
    // back buffer's format (an X8R8G8B8 pixel is the bytes B, G, R, 255). Empty otherwise.
    std::vector<uint8_t> data;
};

// The base name of a requested name: the name itself when its file name has no ".", else
// the name without its extension, the file name lower-cased ("shots/Frame.PNG" gives
// "shots/frame"). Folders are kept as given: dots and capitals in them belong to the path.
std::string ScreenshotBaseName(const std::string& name);

}  // namespace graphics
