// luac [-p] [-o output] input...
//
// Compiles each input into its compiled twin, the input's path with "c" appended
// ("shop.lua" gives "shop.luac"), which the script loader prefers to the text file.
// -o names the output instead (one input only); -p only checks the syntax.

#include "tools/luac/chunk_compiler.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Options {
    bool parseOnly = false;
    std::string output;
    std::vector<std::string> inputs;
};

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: luac [-p] [-o output] input...\n"
                 "  -o output  write the chunk there instead of next to the input (one input only)\n"
                 "  -p         check the syntax only, write nothing\n");
}

bool ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-p") {
            options.parseOnly = true;
        } else if (argument == "-o" && i + 1 < argc) {
            options.output = argv[++i];
        } else if (argument == "--") {
            for (++i; i < argc; ++i)
                options.inputs.emplace_back(argv[i]);
        } else if (!argument.empty() && argument[0] == '-') {
            return false;
        } else {
            options.inputs.push_back(argument);
        }
    }
    if (options.inputs.empty())
        return false;
    return options.output.empty() || options.inputs.size() == 1;
}

bool CompileOne(const std::string& input, const Options& options) {
    const luac::CompileResult result = luac::CompileFile(input);
    if (!result.ok) {
        std::fprintf(stderr, "luac: %s\n", result.error.c_str());
        return false;
    }
    if (options.parseOnly)
        return true;
    const std::string output = options.output.empty() ? input + "c" : options.output;
    std::string error;
    if (!luac::WriteFileReplacing(output, result.chunk, error)) {
        std::fprintf(stderr, "luac: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    bool allCompiled = true;
    for (const std::string& input : options.inputs)
        allCompiled = CompileOne(input, options) && allCompiled;
    return allCompiled ? 0 : 1;
}
