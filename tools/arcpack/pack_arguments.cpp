/*
 * Reads the packer's command line: at most one storage option, accepted only in first place, then
 * exactly two paths.
 */
#include "tools/arcpack/pack_arguments.h"

#include <cstring>

namespace arcpack {

bool ParsePackArguments(int argc, char** argv, PackArguments* arguments) {
    arguments->storage = Storage::Smaller;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--store") == 0) {
        arguments->storage = Storage::Stored;
        ++first;
    } else if (argc > 1 && std::strcmp(argv[1], "--zlib") == 0) {
        arguments->storage = Storage::Zlib;
        ++first;
    }
    // For "arcpack --zlib a b" argc is 4 and first is 2, which leaves the two paths.
    if (argc - first != 2) return false;
    arguments->folder = argv[first];
    arguments->output = argv[first + 1];
    return true;
}

}  // namespace arcpack
