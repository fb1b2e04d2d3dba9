#pragma once
// Plain file-system functions on narrow (UTF-8) paths, and helpers that take file names
// apart. Game data is looked up through the virtual file system instead.

#include <string>

namespace util {

// True for an existing item that is not a folder.
bool FileExists(const std::string& path);
// True when the file opens for reading.
bool CanOpenFile(const std::string& path);
// Creates one folder; true also when it exists already.
bool MakeDirectory(const std::string& path);
// Renames (replacing an existing target); false when the rename failed.
bool RenameFile(const std::string& from, const std::string& to);
// Deletes a file; false when it could not be deleted.
bool RemoveFile(const std::string& path);

// The name part of a path (folders removed), with or without its extension (the
// extension includes the "."). Empty, with a log line, for a name over 255 bytes.
std::string GetFileNameFromPath(const std::string& path, bool withExtension);

// The text after the last "/" or "\".
std::string GetFileName(const std::string& path);
// The name between the last "/" or "\" and the last "." of the name.
std::string GetFileBaseName(const std::string& path);
// The lower-case text after the last "." of the name; empty when there is none.
std::string GetFileExtension(const std::string& path);
// The lower-case text before the last "."; empty when there is none.
std::string StripFileExtension(const std::string& path);
// The text before the last "/" or "\"; "./" when there is none.
std::string GetDirectoryName(const std::string& path);
// The last folder of the path and its file name: "a/b/c.png" gives "b/c.png", "b/c.png"
// stays, a bare "c.png" gives "/c.png".
std::string GetLastFolderAndFileName(const std::string& path);

}  // namespace util
