// maskpack: packs the alpha masks of a folder of pictures into a mask archive.
//
//   maskpack [--store | --zlib] <picture folder> <archive.bin>
//
// Every picture with an alpha channel directly inside the folder becomes one entry, named by
// its file title; the game looks a mask up by the picture's folder (the archive's folder
// id) and title. Archives go to "precache/mask_<folder id>.bin" of the data folder, where
// AlphaMaskCache::LoadAllCaches finds them. By default an entry is compressed unless that
// does not make it smaller; --store keeps every entry as it is, --zlib compresses every one.

#include <cstdio>
#include <string>

#include "tools/arcpack/pack_arguments.h"
#include "tools/maskpack/mask_packer.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: maskpack [--store | --zlib] <picture folder> <archive.bin>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    arcpack::PackArguments arguments;
    if (!arcpack::ParsePackArguments(argc, argv, &arguments)) return Usage();

    maskpack::MaskPacker packer(arguments.storage);
    const bool ok = packer.AddFolder(arguments.folder) && packer.Write(arguments.output);
    for (const std::string& note : packer.GetNotes()) std::printf("maskpack: %s\n", note.c_str());
    if (!ok) {
        std::fprintf(stderr, "maskpack: %s\n", packer.GetError().c_str());
        return 1;
    }
    std::printf("maskpack: %zu masks written to %s\n", packer.GetMaskCount(), arguments.output.c_str());
    return 0;
}
