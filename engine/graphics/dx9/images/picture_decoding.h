#pragma once
// PictureDecoding: picture files decoded on a worker thread while the device, its shaders and
// the game's fonts and panels are being made, so that the first textures made from them (the first boot page's picture)
// only have to be uploaded. The decoding of a picture of a few megapixels takes tens of
// milliseconds, which the start would otherwise spend before its first frame.
//
// Start reads the files on the calling thread; the worker only decodes (img::DecodeImage
// runs on any thread). A result is handed out once, to the texture made from exactly the
// same bytes; a file changed since, or one never asked for, is decoded as before. Discard
// gives back the memory of the results nobody took.
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/image_codec.h"

namespace graphics {

class PictureDecoding {
public:
    // Reads the files (missing ones are left out) and starts the worker; nothing when a
    // decoding is still pending or no file could be read.
    static void Start(const std::vector<std::string>& files);
    // True with `out` set when the worker decoded exactly these bytes without a fault and
    // nobody took that result yet (waits for the worker then); false at once otherwise.
    static bool Take(const uint8_t* bytes, size_t size, img::DecodedImage& out);
    // Waits for the worker and drops the results nobody took.
    static void Discard();
};

}  // namespace graphics
