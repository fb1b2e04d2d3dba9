#pragma once
// Readers for the cursor files of the "cursors/" folder: static cursors (".cur", a
// directory of pictures each with a hotspot), animated cursors (".ani", a RIFF file whose
// frames are static cursors; only the first frame is used) and plain pictures (".png",
// hotspot at the top-left corner).
//
// Every size, count and offset is checked against the bytes given before it is used: a
// truncated or lying file is refused with one log line naming the file, never read past.
// Pictures are limited to 256 x 256 pixels.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/window/cursor.h"

namespace gameflow {

// A static cursor. Of several pictures the largest is taken. Pictures are Windows bitmaps
// of 1, 4, 8, 24 or 32 bits per pixel with their transparency mask, or PNG files.
bool ReadCurFile(const uint8_t* data, size_t size, const std::string& name, platform::CursorPixels& out);
// The first frame of an animated cursor.
bool ReadAniFile(const uint8_t* data, size_t size, const std::string& name, platform::CursorPixels& out);
// A picture file of any format the image layer reads; the hotspot is (0, 0).
bool ReadCursorPicture(const uint8_t* data, size_t size, const std::string& name, platform::CursorPixels& out);

// Reads the file from disk by its extension (".cur", ".ani", else a picture). False, with
// a log line, when it cannot be read or parsed.
bool LoadCursorFile(const std::string& path, platform::CursorPixels& out);

}  // namespace gameflow
