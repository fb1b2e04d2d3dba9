#pragma once
// The packers' shared command line: an optional "--store" or "--zlib", then the folder to
// pack and the archive to write.

#include <string>

#include "tools/arcpack/archive_writer.h"

namespace arcpack {

struct PackArguments {
    Storage storage = Storage::Smaller;
    std::string folder;
    std::string output;
};

// Reads the words after the program name; false when they are not in that form.
bool ParsePackArguments(int argc, char** argv, PackArguments* arguments);

}  // namespace arcpack
