/*
 * Has MakeUserFolder build the save folder under the XDG data directory and logs the level that
 * could not be made.
 */
#include "engine/core/save/save_folder.h"

#include "engine/core/files/user_folder.h"
#include "engine/core/log/logger.h"

namespace util {

std::string GetSaveFolder(const std::string& company, const std::string& product) {
    UserFolderFailure failure;
    std::string folder = MakeUserFolder(XdgBase::Data, company, product, &failure);
    // An empty result without a named level returns here, with nothing logged.
    if (!folder.empty() || failure.level.empty()) return folder;
    if (failure.parentMissing)
        LOG_FATAL << "Unable to create path for savegame using CreateDirectory : " << failure.level;
    else
        LOG_FATAL << "Unable to create path for savegame: " << failure.level;
    return folder;
}

}  // namespace util
