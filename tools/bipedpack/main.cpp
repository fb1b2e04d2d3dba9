// bipedpack: builds a biped animation pack from a data folder.
//
//   bipedpack <data folder> <out.pak>
//
// Reads every "anim/*.sbp" and "bganim/*.sbp" file of the data folder (in listing order)
// and writes them as one pack. Fails, writing nothing, when a file cannot be read.

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/anim/bones/biped_animation_set.h"

namespace {

// The path made absolute against the current folder, so that it survives the change into
// the data folder.
std::string Absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof(folder))) return path;
    return std::string(folder) + "/" + path;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: bipedpack <data folder> <out.pak>\n");
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: bipedpack <data folder> <out.pak>\n");
        return 2;
    }
    const std::string out = Absolute(argv[2]);
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "bipedpack: cannot enter %s\n", argv[1]);
        return 1;
    }
    bones::BipedAnimationSet set;
    if (!set.AddAll()) {
        std::fprintf(stderr, "bipedpack: a biped animation of %s could not be read\n", argv[1]);
        return 1;
    }
    if (!set.SavePAK(out)) {
        std::fprintf(stderr, "bipedpack: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("bipedpack: %zu animations written to %s\n", set.GetCount(), out.c_str());
    return 0;
}
