#pragma once
// What the biped tests share: animations described compactly and written as Lua (".sbp")
// sources or in the binary form, archives mounted for the length of a test, and a fixture
// (the sprite tests' 1000 x 500 recording screen in an empty working folder) whose
// process-wide biped set starts empty in every test.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/bones/biped_animation.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace bipedtest {

struct Frame {
    float x = 0.0f;  // pixels
    float y = 0.0f;
    float rotation = 0.0f;  // degrees
    bool visible = true;
};

struct Bone {
    std::string name;
    std::string image;
    int sortL = 0;
    int sortR = 0;
    std::vector<Frame> frames;
};

// A bone that keeps one pose for `count` frames.
Bone Still(const std::string& name, const std::string& image, int sortL, int sortR, Frame pose, int count);

// The Lua source defining AnimationData (every key written, sortR included).
std::string ToSbp(const std::vector<Bone>& bones);
// The animation as the set keeps it: frame count, duration and bounds as the Lua reader
// computes them.
bones::BipedAnimation ToAnimation(const std::string& name, const std::vector<Bone>& bones);
// The binary form of the animation.
std::string ToBpp(const bones::BipedAnimation& animation);
// A pack of the entries (name, bytes) in order.
std::string ToPack(const std::vector<std::pair<std::string, std::string>>& entries);

class BipedTest : public spritetest::SpriteTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes <folder>/<name>.sbp into the working folder.
    void WriteSbp(const std::string& folder, const std::string& name, const std::vector<Bone>& bones);
    // Mounts an archive of the files (key, bytes) in front of the others until the test ends.
    void MountArchive(const std::vector<std::pair<std::string, std::string>>& files);
    // Mounts an archive holding an entry whose stored bytes cannot be inflated.
    void MountDamagedArchive(const std::string& key);

private:
    std::vector<std::string> m_archives;
};

}  // namespace bipedtest
