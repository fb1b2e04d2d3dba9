#include "tools/artgen/art_common.h"

#include <cstdio>
#include <string>
#include <system_error>

namespace artgen {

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

}  // namespace artgen
