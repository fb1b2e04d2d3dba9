// arcpack: packs a folder into an ".arc" archive.
//
//   arcpack [--store | --zlib] <folder> <archive.arc>
//
// Every regular file below the folder becomes one entry, keyed as the game looks it up: its
// last folder and file name, lower-cased ("ui/fonts/a.ttf" is found as "fonts/a.ttf").
// By default an entry is compressed unless that does not make it smaller; --store keeps
// every entry as it is, --zlib compresses every one.

#include <cstdio>
#include <string>

#include "tools/arcpack/archive_writer.h"
#include "tools/arcpack/pack_arguments.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: arcpack [--store | --zlib] <folder> <archive.arc>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    arcpack::PackArguments arguments;
    if (!arcpack::ParsePackArguments(argc, argv, &arguments)) return Usage();

    arcpack::ArchiveWriter writer;
    if (!writer.AddFolder(arguments.folder, arguments.storage) || !writer.Write(arguments.output)) {
        std::fprintf(stderr, "arcpack: %s\n", writer.GetError().c_str());
        return 1;
    }
    std::printf("arcpack: %zu entries written to %s\n", writer.GetEntries().size(), arguments.output.c_str());
    return 0;
}
