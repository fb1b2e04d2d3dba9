// vanimpack: builds a vertex-animation pack from the ".va1" Lua sources of a folder.
//
//   vanimpack <folder> <out.p2k>
//
// Every "<folder>/*.va1" becomes one animation named after its file, in listing order.

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/anim/bones/vanim_file.h"

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: vanimpack <folder> <out.p2k>\n");
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: vanimpack <folder> <out.p2k>\n");
        return 2;
    }
    bones::VAnimFile pack;
    pack.AddFolder(argv[1]);
    const size_t count = pack.GetAwaiting().size();
    if (!pack.Save(argv[2])) {
        std::fprintf(stderr, "vanimpack: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("vanimpack: %zu animations written to %s\n", count, argv[2]);
    return 0;
}
