/*
 * Strips the extension and lowercases the file name, leaving the folder as it is:
 * "Shots/My.Pic.PNG" becomes "Shots/my.pic".
 */
#include "engine/graphics/screenshot/screenshot_request.h"

#include "engine/core/strings/string_util.h"

namespace graphics {

std::string ScreenshotBaseName(const std::string& name) {
    const size_t slash = name.find_last_of("/\\");
    const size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = name.rfind('.');
    // A dot in the folder is no extension: "Shots.v2/Pic" returns unchanged, capitals included.
    if (dot == std::string::npos || dot < fileStart) return name;
    return name.substr(0, fileStart) + util::ToLower(name.substr(fileStart, dot - fileStart));
}

}  // namespace graphics
