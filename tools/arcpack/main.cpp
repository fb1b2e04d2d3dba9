// arcpack: packs a folder into an ".arc" archive.
//
//   arcpack [--store | --zlib] <folder> <archive.arc>
//
// Every regular file below the folder becomes one entry, keyed as the game looks it up: its
// last folder and file name, lower-cased ("ui/fonts/a.ttf" is found as "fonts/a.ttf").
// By default an entry is compressed unless that does not make it smaller; --store keeps
// every entry as it is, --zlib compresses every one.

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/arcpack/archive_writer.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: arcpack [--store | --zlib] <folder> <archive.arc>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    arcpack::Storage storage = arcpack::Storage::Smaller;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--store") == 0) {
        storage = arcpack::Storage::Stored;
        ++first;
    } else if (argc > 1 && std::strcmp(argv[1], "--zlib") == 0) {
        storage = arcpack::Storage::Zlib;
        ++first;
    }
    if (argc - first != 2) return Usage();
    std::string folder = argv[first];
    std::string output = argv[first + 1];

    arcpack::ArchiveWriter writer;
    if (!writer.AddFolder(folder, storage) || !writer.Write(output)) {
        std::fprintf(stderr, "arcpack: %s\n", writer.GetError().c_str());
        return 1;
    }
    std::printf("arcpack: %zu entries written to %s\n", writer.GetEntries().size(), output.c_str());
    return 0;
}
