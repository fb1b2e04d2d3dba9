#include "tools/artgen/art_common.h"

namespace artgen {

bool WritePopupArt(const std::filesystem::path& data) {
    (void)data;
    return true;
}

}  // namespace artgen
