/*
 * Turns compact bone descriptions into the forms that biped code reads: Lua source text, an
 * in-memory animation, its binary bytes, packs and mounted archives. The forms build on each
 * other, as the binary writer takes the in-memory animation and a pack takes named byte strings.
 * Both the Lua text and the in-memory form must describe the same bones, so a constant or field
 * changed in one has to change in the other. The fixture resets process-wide state around each
 * test and unmounts the archives it recorded.
 */
#include "tests/engine/anim/bones/biped_test_support.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "engine/anim/bones/biped_animation_set.h"
#include "engine/anim/bones/biped_binary.h"
#include "engine/core/files/memory_file.h"
#include "engine/core/names/name_hash.h"
#include "engine/core/vfs/archive_format.h"
#include "engine/core/vfs/vfs.h"
#include "engine/graphics/window/screen_values.h"
#include "tools/arcpack/archive_writer.h"

namespace bipedtest {

namespace {

// Copies the value's bytes in the host's memory order, so the pack fields are little-endian only
// when the tests run on a little-endian machine.
void PutU32(std::string& out, uint32_t value) { out.append(reinterpret_cast<const char*>(&value), sizeof(value)); }

}  // namespace

// The count is cast to an unsigned size, so it must not be negative; zero gives a bone without
// frames.
Bone Still(const std::string& name, const std::string& image, int sortL, int sortR, Frame pose, int count) {
    Bone bone{name, image, sortL, sortR, {}};
    bone.frames.assign(static_cast<size_t>(count), pose);
    return bone;
}

std::string ToSbp(const std::vector<Bone>& bones) {
    std::ostringstream out;
    // Nine significant digits bring a float back unchanged from decimal text; the stream's default
    // of six would turn 1234.567 into 1234.57.
    out.precision(9);
    out << "AnimationData = {\n";
    for (const Bone& bone : bones) {
        // Names go between the quotes unescaped, so they must hold no quote or backslash. The
        // height matches the 12.5 that ToAnimation stores.
        out << "  { Name = \"" << bone.name << "\", Height = 12.5, DefaultImg = \"" << bone.image
            << "\", DefaultsortL = " << bone.sortL << ", DefaultsortR = " << bone.sortR << ",\n    Frames = {\n";
        for (const Frame& frame : bone.frames) {
            out << "      { Pos = { " << frame.x << ", " << frame.y << " }, Rot = " << frame.rotation
                << ", Visible = " << (frame.visible ? "true" : "false") << " },\n";
        }
        out << "    } },\n";
    }
    out << "}\n";
    return out.str();
}

bones::BipedAnimation ToAnimation(const std::string& name, const std::vector<Bone>& bones) {
    bones::BipedAnimation animation;
    animation.name = name;
    // The bounds start inside out so that the first frame within 10000 pixels replaces both ends;
    // without frames they stay inverted.
    animation.boundsMin = {10000.0f, 10000.0f};
    animation.boundsMax = {-10000.0f, -10000.0f};
    for (const Bone& spec : bones) {
        bones::BipedBone bone;
        bone.name = spec.name;
        bone.nameHash = static_cast<int32_t>(names::NameHash(spec.name, true));
        bone.defaultImage = spec.image;
        bone.height = 12.5f;
        // Narrowed to 16 bits here while ToSbp prints the full int, so only values from -32768 to
        // 32767 describe the same bone in both forms.
        bone.sortL = static_cast<int16_t>(spec.sortL);
        bone.sortR = static_cast<int16_t>(spec.sortR);
        for (const Frame& frame : spec.frames) {
            bones::BipedFrame stored;
            stored.x = frame.x;
            stored.y = frame.y;
            stored.rotation = frame.rotation;
            stored.flags = frame.visible ? 1u : 0u;
            bone.frames.push_back(stored);
            animation.boundsMin = {std::min(animation.boundsMin.x, frame.x), std::min(animation.boundsMin.y, frame.y)};
            animation.boundsMax = {std::max(animation.boundsMax.x, frame.x), std::max(animation.boundsMax.y, frame.y)};
        }
        // The longest bone decides: bones of 3 and 5 frames give 5 frames and five frame times.
        if (!bone.frames.empty()) {
            animation.frameCount = std::max(animation.frameCount, bone.GetFrameCount());
            animation.duration =
                std::max(animation.duration, static_cast<float>(bone.GetFrameCount()) * bones::kBipedFrameTime);
        }
        animation.bones.push_back(bone);
    }
    return animation;
}

std::string ToBpp(const bones::BipedAnimation& animation) {
    util::MemoryFile out;
    out.Open();
    bones::BipedBinary::Write(animation, out);
    return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetSize());
}

std::string ToPack(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string pack;
    PutU32(pack, bones::BipedAnimationSet::kPackMagic);
    PutU32(pack, bones::BipedAnimationSet::kPackVersion);
    PutU32(pack, static_cast<uint32_t>(entries.size()));
    for (const auto& [name, bytes] : entries) {
        // The name field has a fixed size and is filled with zeros; copying at most one byte less
        // than that keeps a terminator, so longer names are cut.
        std::string field(bones::BipedBinary::kNameSize, '\0');
        std::memcpy(field.data(), name.data(), std::min(name.size(), field.size() - 1));
        pack += field;
        PutU32(pack, static_cast<uint32_t>(bytes.size()));
        pack += bytes;
    }
    return pack;
}

void BipedTest::SetUp() {
    spritetest::SpriteTest::SetUp();
    graphics::SetContentScale(1.0f, 1.0f);
    bones::BipedAnimationSet::Instance().Clear();
}

void BipedTest::TearDown() {
    // The file system object is shared by the whole process, so an archive left mounted would go
    // on answering lookups in later tests.
    for (const std::string& archive : m_archives) vfs::VFS::Instance().RemoveArchive(archive);
    bones::BipedAnimationSet::Instance().Clear();
    graphics::SetContentScale(1.0f, 1.0f);
    spritetest::SpriteTest::TearDown();
}

void BipedTest::WriteSbp(const std::string& folder, const std::string& name, const std::vector<Bone>& bones) {
    WriteFile(folder + "/" + name + ".sbp", ToSbp(bones));
}

void BipedTest::MountArchive(const std::vector<std::pair<std::string, std::string>>& files) {
    arcpack::ArchiveWriter writer;
    for (const auto& [key, bytes] : files) EXPECT_TRUE(writer.AddFile(key, bytes, arcpack::Storage::Zlib));
    std::string archive;
    ASSERT_TRUE(writer.Build(archive));
    // Numbering by the archives mounted so far gives each its own file, so a second one does not
    // overwrite test0.arc while it is mounted.
    const std::string path = Folder().Write("test" + std::to_string(m_archives.size()) + ".arc", archive);
    ASSERT_NE(vfs::VFS::Instance().AddArchive(path, true), nullptr);
    m_archives.push_back(path);
}

void BipedTest::MountDamagedArchive(const std::string& key) {
    arcpack::ArchiveWriter writer;
    // The raw entry carries the zlib flag over bytes that are no zlib stream. Building and
    // mounting still have to succeed, which leaves the failure to the moment the entry is read.
    writer.AddRawEntry({key, "not zlib", 100, vfs::kArcFlagZlib});
    std::string archive;
    ASSERT_TRUE(writer.Build(archive));
    const std::string path = Folder().Write("damaged" + std::to_string(m_archives.size()) + ".arc", archive);
    ASSERT_NE(vfs::VFS::Instance().AddArchive(path, true), nullptr);
    m_archives.push_back(path);
}

}  // namespace bipedtest
