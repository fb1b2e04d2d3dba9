#pragma once
// What the animation widgets' tests share: the kinds registered with the panel-file factory,
// figures written as sources and packed into the vertex-animation cache, and the biped set
// built from the fixture folder's waving figure.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/bones/biped_animation_set.h"
#include "engine/anim/bones/vanim_cache.h"
#include "engine/anim/widgets/anim_widget_kinds.h"
#include "tests/engine/anim/bones/vanim_test_support.h"
#include "tests/support/fixture_files.h"

namespace animwidgettest {

// A figure of one square (half size `half` pixels at (x, y)) that lasts `frames` frames of
// the pack's frame time.
struct Figure {
    std::string name;
    int frames = 1;
    std::string texture = "vanim/red.png";
    float half = 4.0f;
    float x = 0.0f;
    float y = 0.0f;
};

// The frame time of a pack built from sources.
constexpr float kFigureFrameTime = 1.0f / 29.0f;

// Writes the figures' sources into the working folder and loads the cache from them.
// `write` puts a text file at a path of the working folder (a fixture's WriteFile).
using WriteText = std::function<void(const std::string& path, const std::string& text)>;
inline bool LoadFigures(const std::vector<Figure>& figures, const WriteText& write) {
    for (const Figure& figure : figures) {
        write("vanim/" + figure.name + ".va1",
              vanimtest::ToVa1({vanimtest::MovingSquare(figure.name, figure.texture, 0.0f, figure.x, figure.y,
                                                        figure.half, figure.frames, 0.0f, 0.0f)}));
    }
    bones::VAnimCache::Instance().Clear();
    return bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true);
}

// Copies the fixture folder's biped data and builds the set ("waver").
inline bool LoadBipeds(const std::filesystem::path& folder) {
    if (!testsupport::CopyFixtures("anim", folder, {"anim"})) return false;
    bones::BipedAnimationSet::Instance().Clear();
    bones::BipedAnimationSet::Instance().LoadOrBuild("anim/mega.pak");
    return bones::BipedAnimationSet::Instance().FindAnimation("waver") != nullptr;
}

inline void DropAnimations() {
    bones::VAnimCache::Instance().Clear();
    bones::BipedAnimationSet::Instance().Clear();
}

}  // namespace animwidgettest
