// clipgen: writes a generated Ogg Theora clip (see clip_recipe.h).
//
//   clipgen out.ogv [--size 640x360] [--fps 30] [--seconds 2] [--colors ff0000,00ff00,...]
//                   [--every N] [--bar | --plasma] [--tone 440] [--mono] [--alpha [LEVEL]] [--quality Q]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/clipgen/clip_recipe.h"

namespace {

// Returns the status for wrong arguments, so main can end with it directly; a clip that fails to
// encode gives 1 instead.
int Usage() {
    std::fprintf(
        stderr,
        "usage: clipgen OUT.ogv [--size WxH] [--fps N] [--seconds S] [--colors RRGGBB,...]\n"
        "                [--every FRAMES] [--bar | --plasma] [--tone HZ] [--mono] [--alpha [LEVEL]] [--quality Q]\n");
    return 2;
}

bool ParseSize(const std::string& text, int32_t& width, int32_t& height) {
    return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2;
}

}  // namespace

// The first argument is the output path and the rest change a default recipe from left to right,
// so a later option overrides an earlier one, as with --bar and --plasma.
int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    std::string out = argv[1];
    clipgen::Recipe recipe;
    for (int i = 2; i < argc; ++i) {
        std::string option = argv[i];
        bool hasValue = i + 1 < argc;
        std::string value = hasValue ? argv[i + 1] : "";
        // A missing or unreadable value makes the condition false, and the option falls through to
        // the "bad option" branch at the end. The ++i steps over the value that was used.
        if (option == "--size" && hasValue && ParseSize(value, recipe.width, recipe.height)) {
            ++i;
        } else if (option == "--fps" && hasValue) {
            recipe.fps = std::atoi(value.c_str());
            ++i;
        } else if (option == "--seconds" && hasValue) {
            recipe.seconds = std::atof(value.c_str());
            ++i;
        } else if (option == "--colors" && hasValue && clipgen::ParseColours(value, recipe.colours)) {
            ++i;
        } else if (option == "--every" && hasValue) {
            // Zero keeps the default interval of half a second.
            recipe.changeEvery = std::atoi(value.c_str());
            ++i;
        } else if (option == "--bar") {
            recipe.pattern = clipgen::Pattern::MovingBar;
        } else if (option == "--plasma") {
            recipe.pattern = clipgen::Pattern::Plasma;
        } else if (option == "--tone" && hasValue) {
            recipe.toneHz = std::atof(value.c_str());
            ++i;
        } else if (option == "--mono") {
            // Has an effect only together with --tone, since WriteClip drops the sound track when
            // there is no tone.
            recipe.audioChannels = 1;
        } else if (option == "--quality" && hasValue) {
            recipe.quality = std::atoi(value.c_str());
            ++i;
        } else if (option == "--alpha") {
            recipe.alpha = true;
            // The level is optional: in "--alpha --bar" the next word starts with "--", so it is
            // left for the next round and the level stays 0x80, while "--alpha 200" sets 200. The
            // number is read as decimal.
            if (hasValue && value.rfind("--", 0) != 0) {
                recipe.alphaLevel = static_cast<uint8_t>(std::atoi(value.c_str()));
                ++i;
            }
        } else {
            std::fprintf(stderr, "clipgen: bad option %s\n", option.c_str());
            return Usage();
        }
    }
    std::string error;
    if (!clipgen::WriteClip(out, recipe, error)) {
        std::fprintf(stderr, "clipgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
