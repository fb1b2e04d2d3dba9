#pragma once
// Loads one of the process's framework tables from a text: actors and props answer Init only
// for names their tables have, so tests that make them give them records first. The file is
// written into a temporary folder made the working folder for the length of the load.

#include <unistd.h>

#include <string>

#include "tests/support/temp_dir.h"
#include "wvh/data/object_tables.h"

namespace testsupport {

// The text defines the table's global; false when the working folder could not be switched.
template <typename Table>
bool LoadTableRecords(const std::string& lua) {
    TempDir folder;
    folder.Write(Table::kFileName, lua);
    char previous[4096] = {};
    if (!getcwd(previous, sizeof(previous)) || chdir(folder.Path().c_str()) != 0) return false;
    Table::Instance().Load();
    return chdir(previous) == 0;
}

inline bool LoadActorRecords(const std::string& lua) { return LoadTableRecords<wvh::WVHActorData>(lua); }

}  // namespace testsupport
