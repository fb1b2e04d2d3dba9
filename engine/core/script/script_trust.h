#pragma once
// Where a Lua chunk comes from decides what it may be.
//
// Lua 5.1 checks precompiled chunks too little to keep a crafted one from corrupting
// memory, so precompiled chunks are run only from the game's own data. Anything from the
// user's writable folders (the save folder, downloads) is user data: it runs as Lua text
// only, in a state that has none of the standard libraries and lives on the budgets of
// state_rules.h, whatever state it lands in.
//
// A chunk counts as user data when the call says so, when its state was made for user data,
// when its file came from an archive mounted untrusted (vfs::VFSFile::IsTrusted), or when
// its file lies below one of the folders registered here (the application registers the
// save and download folders at start-up).

#include <string>

namespace script {

enum class Trust {
    GameData,  // shipped with the game: Lua text or precompiled chunks
    UserData,  // written by the user or downloaded: Lua text only
};

// Every file below the folder counts as user data from now on.
void AddUserDataFolder(const std::string& folder);
void ClearUserDataFolders();
// True when the path, made absolute, lies below a registered folder either as written or
// with its links resolved.
bool IsUserDataPath(const std::string& path);

}  // namespace script
