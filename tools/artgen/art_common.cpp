#include "tools/artgen/art_common.h"

#include <fstream>

#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>

namespace artgen {

uint32_t Argb(float a, const Rgb& c) {
    const auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

Rgb Mix(const Rgb& a, const Rgb& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

bool Write(const std::filesystem::path& path, const img::Picture& picture) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const img::Status status = img::SaveImageFile(path.string(), {picture}, img::FileFormat::PNG);
    if (status != img::Status::Ok) {
        std::fprintf(stderr, "artgen: cannot write %s (%s)\n", path.string().c_str(), img::StatusText(status));
        return false;
    }
    std::printf("artgen: %s\n", path.string().c_str());
    return true;
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("artgen: %s\n", path.string().c_str());
    return true;
}

}  // namespace artgen
