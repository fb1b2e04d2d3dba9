// The game's entry point. Until the application shell exists it reports what is built.
#include <cstdio>

#include "engine/core/log/logger.h"

int main() {
    util::SetDefaultLogMasks();
    std::printf("wv1: engine core services are built (log, files and memory streams, strings,\n"
                "names, named containers, events, object lists, keyword factories).\n"
                "The game window opens once the application shell is in place.\n");
    return 0;
}
