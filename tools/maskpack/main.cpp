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
#include <cstring>
#include <string>

#include "tools/maskpack/mask_packer.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: maskpack [--store | --zlib] <picture folder> <archive.bin>\n");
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
    const std::string folder = argv[first];
    const std::string output = argv[first + 1];

    maskpack::MaskPacker packer(storage);
    const bool ok = packer.AddFolder(folder) && packer.Write(output);
    for (const std::string& note : packer.GetNotes()) std::printf("maskpack: %s\n", note.c_str());
    if (!ok) {
        std::fprintf(stderr, "maskpack: %s\n", packer.GetError().c_str());
        return 1;
    }
    std::printf("maskpack: %zu masks written to %s\n", packer.GetMaskCount(), output.c_str());
    return 0;
}
