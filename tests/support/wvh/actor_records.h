#pragma once
// Loads the process's Actors table from a text: actors answer Init only for names the
// table has, so tests that make actors give them records first. The file is written into a
// temporary folder made the working folder for the length of the load.

#include <unistd.h>

#include <string>

#include "tests/support/temp_dir.h"
#include "wvh/data/object_tables.h"

namespace testsupport {

// The text defines the global Actors; false when the working folder could not be switched.
inline bool LoadActorRecords(const std::string& lua) {
    TempDir folder;
    folder.Write(wvh::WVHActorData::kFileName, lua);
    char previous[4096] = {};
    if (!getcwd(previous, sizeof(previous)) || chdir(folder.Path().c_str()) != 0) return false;
    wvh::WVHActorData::Instance().Load();
    return chdir(previous) == 0;
}

}  // namespace testsupport
