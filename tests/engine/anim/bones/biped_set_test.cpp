// The biped animation set: Lua and binary forms, the pack, the folder listing and the
// loading-screen progress, on real files in a temporary working folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/anim/bones/biped_animation_set.h"
#include "engine/anim/bones/biped_binary.h"
#include "engine/core/files/file_system.h"
#include "engine/core/names/name_hash.h"
#include "engine/core/script/load_progress.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/engine/anim/bones/biped_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using bipedtest::Bone;
using bipedtest::Frame;
using bones::BipedAnimation;
using bones::BipedAnimationSet;
using bones::BipedBinary;

using BipedSetTest = bipedtest::BipedTest;

// Two bones of different frame counts: the arm has three frames, the head one.
std::vector<Bone> Waving() {
    // The data covers what loading changes: a negative rotation, a hidden frame, differing sort
    // values and a bone shorter than the animation.
    return {Bone{"Arm", "arm.png", 2, 5, {{10, -20, 0}, {12, -22, -90}, {14, -24, 45, false}}},
            Bone{"Head", "head.png", 1, 1, {{0, -40, 0}}}};
}

// Rotation is left out because loading alters it: a written -90 is read back as 270. Tests that
// care check it themselves.
void ExpectSameFrames(const bones::BipedBone& bone, const std::vector<Frame>& frames) {
    ASSERT_EQ(bone.frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(bone.frames[i].x, frames[i].x);
        EXPECT_FLOAT_EQ(bone.frames[i].y, frames[i].y);
        EXPECT_EQ(bone.frames[i].IsVisible(), frames[i].visible);
    }
}

int g_progressCalls = 0;
void CountProgress(void*) { ++g_progressCalls; }

// The callback belongs to the whole process, so it is attached only for the life of this object.
// Each scope starts counting at zero, and the destructor detaches it even when an ASSERT leaves
// the test early.
class ProgressScope {
public:
    ProgressScope() {
        g_progressCalls = 0;
        script::LoadProgress::SetCallback(&CountProgress, nullptr);
    }
    ~ProgressScope() { script::LoadProgress::SetCallback(nullptr, nullptr); }
};

TEST_F(BipedSetTest, LuaFormReadsItsKeysDefaultsAndBounds) {
    WriteFile("anim/wave.sbp",
              "AnimationData = {\n"
              "  { Name = 'Arm', Height = 3.5, DefaultImg = 'arm.png', DefaultsortL = 4,\n"
              "    Frames = { { Pos = { -5, 7 }, Rot = -90 }, { Rot = -400, Visible = false }, { Rot = 30 } } },\n"
              "  { Name = 'Tail', Frames = {} },\n"
              "  { Name = 'Hat', DefaultsortL = 2, DefaultsortR = -3, Frames = { { Pos = { 20, -9 } } } },\n"
              "}\n");
    testsupport::LogCapture log;
    BipedAnimationSet set;
    ASSERT_TRUE(set.AddAnimationLua("anim/wave.sbp"));
    // A bone with an empty frame list is reported but kept, which is why three bones are counted
    // below.
    EXPECT_TRUE(log.Contains("Bone Tail in animation wave has no animations!"));

    // The name comes from the file name without folder and extension, and is looked up without
    // regard to case.
    const BipedAnimation* wave = set.FindAnimation("WAVE");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->path, "anim/wave.sbp");
    EXPECT_EQ(wave->frameCount, 3);
    // Each frame lasts a thirtieth of a second, and the longest bone sets the count: the arm's
    // three frames give 0.1 seconds.
    EXPECT_FLOAT_EQ(wave->duration, 3 * 0.033333335f);
    // The bounds span the positions of all bones: -5 and 7 come from the arm, 20 and -9 from the
    // hat. Frames without a position count as (0, 0), which lies inside.
    EXPECT_EQ(wave->boundsMin.x, -5.0f);
    EXPECT_EQ(wave->boundsMin.y, -9.0f);
    EXPECT_EQ(wave->boundsMax.x, 20.0f);
    EXPECT_EQ(wave->boundsMax.y, 7.0f);
    ASSERT_EQ(wave->GetBoneCount(), 3);

    const bones::BipedBone& arm = wave->bones[0];
    // The hash ignores case, so the one stored for "Arm" equals that of "ARM".
    EXPECT_EQ(arm.nameHash, static_cast<int32_t>(names::NameHash("ARM", true)));
    EXPECT_EQ(arm.defaultImage, "arm.png");
    EXPECT_FLOAT_EQ(arm.height, 3.5f);
    EXPECT_EQ(arm.sortL, 4);
    EXPECT_EQ(arm.sortR, 4);  // defaults to the other facing's value
    // A negative rotation has 360 added once.
    ASSERT_EQ(arm.GetFrameCount(), 3);
    EXPECT_FLOAT_EQ(arm.frames[0].rotation, 270.0f);
    EXPECT_FLOAT_EQ(arm.frames[1].rotation, -40.0f);
    EXPECT_FLOAT_EQ(arm.frames[2].rotation, 30.0f);
    EXPECT_TRUE(arm.frames[0].IsVisible());
    EXPECT_FALSE(arm.frames[1].IsVisible());
    EXPECT_EQ(arm.frames[1].x, 0.0f);

    EXPECT_EQ(wave->bones[1].GetFrameCount(), 0);
    EXPECT_EQ(wave->bones[2].sortR, -3);
    EXPECT_EQ(set.GetNameAt(0), std::string("wave"));
    // An index past the end answers null rather than an empty name, which lets a caller list the
    // set until it gets null.
    EXPECT_EQ(set.GetNameAt(1), nullptr);
}

TEST_F(BipedSetTest, BuildsThePackOnceAndReadsItAtTheNextStart) {
    WriteSbp("anim", "wave", Waving());
    WriteSbp("bganim", "sway", {bipedtest::Still("Trunk", "trunk.png", 0, 0, {3, 4, 10}, 2)});
    {
        testsupport::LogCapture log;
        BipedAnimationSet set;
        // False here does not mean failure: it says that the set was built from the sources. Only
        // a start that reads an existing pack answers true.
        EXPECT_FALSE(set.LoadOrBuild("anim/mega.pak"));
        EXPECT_EQ(set.GetCount(), 2u);
        EXPECT_TRUE(util::FileExists("anim/mega.pak"));
    }
    // With the pack present no source is read: a broken one is not even noticed.
    WriteFile("anim/wave.sbp", "this is not lua");
    testsupport::LogCapture log;
    BipedAnimationSet set;
    EXPECT_TRUE(set.LoadOrBuild("anim/mega.pak"));
    EXPECT_TRUE(log.Contains("Loaded animations from PAK file"));
    EXPECT_FALSE(log.Contains("Unable to load biped data"));
    EXPECT_EQ(set.GetNameAt(0), std::string("wave"));
    EXPECT_EQ(set.GetNameAt(1), std::string("sway"));

    // Bones with fewer frames than the animation were padded with their last frame.
    const BipedAnimation* wave = set.FindAnimation("wave");
    ASSERT_NE(wave, nullptr);
    // The pack keeps just the name, so the path is no longer "anim/wave.sbp" as it is after
    // reading the source.
    EXPECT_EQ(wave->path, "wave");
    EXPECT_EQ(wave->frameCount, 3);
    ASSERT_EQ(wave->GetBoneCount(), 2);
    ExpectSameFrames(wave->bones[0], Waving()[0].frames);
    // Padding gives every bone the animation's three frames, so the head's single frame appears
    // three times.
    ExpectSameFrames(wave->bones[1], {{0, -40, 0}, {0, -40, 0}, {0, -40, 0}});
    EXPECT_EQ(wave->bones[0].nameHash, static_cast<int32_t>(names::NameHash("arm", true)));
    EXPECT_EQ(wave->bones[0].defaultImage, "arm.png");
    EXPECT_EQ(wave->bones[0].sortL, 2);
    EXPECT_EQ(wave->bones[0].sortR, 5);
    EXPECT_FLOAT_EQ(wave->bones[0].height, 12.5f);
    // The written -90 was turned into 270 on the way in.
    EXPECT_FLOAT_EQ(wave->bones[0].frames[1].rotation, 270.0f);
}

// The header's values, the bone heights and the bounds are stored as truncated thousandths.
TEST_F(BipedSetTest, MillisecondFieldsAreTruncated) {
    struct Case {
        float stored;
        float read;
    };
    // Truncation goes towards zero on both sides: -12.3456 becomes -12345 thousandths and reads as
    // -12.345, where rounding would give -12.346. Likewise -0.0009 becomes 0, and 250.5 survives
    // whole.
    const Case cases[] = {{1.0009f, 1.0f}, {-12.3456f, -12.345f}, {0.0004f, 0.0f}, {-0.0009f, 0.0f}, {250.5f, 250.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        BipedAnimation animation = bipedtest::ToAnimation("t", {bipedtest::Still("b", "b.png", 0, 0, {}, 1)});
        animation.duration = c.stored;
        animation.boundsMin = {c.stored, c.stored};
        // The opposite sign in y sends each value through the other side of zero as well.
        animation.boundsMax = {c.stored, -c.stored};
        animation.bones[0].height = c.stored;
        const std::string bytes = bipedtest::ToBpp(animation);
        BipedAnimationSet set;
        ASSERT_TRUE(set.AddAnimationBin("t.bpp", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        const BipedAnimation* read = set.FindAnimation("t");
        ASSERT_NE(read, nullptr);
        EXPECT_FLOAT_EQ(read->duration, c.read);
        EXPECT_FLOAT_EQ(read->boundsMin.x, c.read);
        EXPECT_FLOAT_EQ(read->boundsMax.y, -c.read);
        EXPECT_FLOAT_EQ(read->bones[0].height, c.read);
    }
}

TEST_F(BipedSetTest, BinaryFileWinsOverTheLuaFileOfTheSameName) {
    const std::vector<Bone> binary = {bipedtest::Still("Arm", "binary.png", 0, 0, {1, 2, 0}, 4)};
    MountArchive({{"anim/wave.bpp", bipedtest::ToBpp(bipedtest::ToAnimation("wave", binary))}});
    WriteSbp("anim", "wave", Waving());
    // This one has no binary form, which shows that the Lua files are still read beside the
    // archive's binary ones.
    WriteSbp("anim", "nod", Waving());
    testsupport::LogCapture log;
    BipedAnimationSet set;
    EXPECT_TRUE(set.AddAll());
    const BipedAnimation* wave = set.FindAnimation("wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->bones[0].defaultImage, "binary.png");
    EXPECT_EQ(wave->path, "anim/wave.bpp");
    EXPECT_NE(set.FindAnimation("nod"), nullptr);
    // The Lua file of a name already taken is passed over silently; the message is for two binary
    // files with the same name.
    EXPECT_FALSE(log.Contains("already exists")) << log.Text();
}

TEST_F(BipedSetTest, DuplicateBinaryFileIsRefusedWithAMessage) {
    const std::string bytes = bipedtest::ToBpp(bipedtest::ToAnimation("wave", Waving()));
    MountArchive({{"anim/wave.bpp", bytes}, {"bganim/wave.bpp", bytes}});
    testsupport::LogCapture log;
    BipedAnimationSet set;
    // A refused duplicate does not make the whole run fail. The one from "anim" is taken and the
    // one from "bganim" is reported.
    EXPECT_TRUE(set.AddAll());
    EXPECT_EQ(set.GetCount(), 1u);
    EXPECT_TRUE(log.Contains("+Animation bganim/wave.bpp already exists as wave")) << log.Text();
}

// The Lua files of the archives hide those of the disk; the disk's are read only without any.
TEST_F(BipedSetTest, LuaFilesOfTheArchivesHideThoseOfTheDisk) {
    MountArchive({{"bganim/sway.sbp", bipedtest::ToSbp(Waving())}});
    WriteSbp("anim", "wave", Waving());
    BipedAnimationSet set;
    EXPECT_TRUE(set.AddAll());
    EXPECT_NE(set.FindAnimation("sway"), nullptr);
    // The names differ, so the hiding is not file by file: one Lua file in the archives is enough
    // to leave all those on the disk unread.
    EXPECT_EQ(set.FindAnimation("wave"), nullptr);
}

// An unreadable file is skipped, the others are read, and no pack is written: a pack
// without that animation would be read at every later start in place of the files.
TEST_F(BipedSetTest, UnreadableFileIsSkippedAndNoPackIsWritten) {
    MountArchive({{"anim/wave.bpp", bipedtest::ToBpp(bipedtest::ToAnimation("wave", Waving()))},
                  {"anim/zoom.bpp", bipedtest::ToBpp(bipedtest::ToAnimation("zoom", Waving()))}});
    MountDamagedArchive("anim/broken.bpp");
    WriteSbp("anim", "nod", Waving());
    testsupport::LogCapture log;
    BipedAnimationSet set;
    // A clean build answers false too, so the answer cannot tell the two apart. The log and the
    // absent pack do.
    EXPECT_FALSE(set.LoadOrBuild("anim/mega.pak"));
    EXPECT_TRUE(log.Contains("+Unable to load Animation anim/broken.bpp!")) << log.Text();
    EXPECT_NE(set.FindAnimation("wave"), nullptr);
    EXPECT_NE(set.FindAnimation("zoom"), nullptr);
    // The damaged entry does not cut the run short: the Lua files, which are read as well, still
    // arrive.
    EXPECT_NE(set.FindAnimation("nod"), nullptr);
    EXPECT_FALSE(util::FileExists("anim/mega.pak"));
}

TEST_F(BipedSetTest, LuaFileThatCannotRunKeepsThePackUnwritten) {
    WriteSbp("anim", "nod", Waving());
    // The table is never closed, so the script fails to parse and yields no animation.
    WriteFile("anim/bad.sbp", "AnimationData = {");
    testsupport::LogCapture log;
    BipedAnimationSet set;
    EXPECT_FALSE(set.LoadOrBuild("anim/mega.pak"));
    EXPECT_TRUE(log.Contains("Unable to load biped data anim/bad.sbp!"));
    EXPECT_NE(set.FindAnimation("nod"), nullptr);
    EXPECT_FALSE(util::FileExists("anim/mega.pak"));
}

// The pack cannot be written: a folder stands where it would go.
TEST_F(BipedSetTest, UnwritablePackKeepsTheBuiltSetInMemory) {
    WriteSbp("anim", "wave", Waving());
    // Opening a folder for writing fails whatever the user's rights, which makes this more
    // dependable than taking write permission away.
    ASSERT_EQ(mkdir("anim/mega.pak", 0755), 0);
    testsupport::LogCapture log;
    BipedAnimationSet set;
    EXPECT_FALSE(set.LoadOrBuild("anim/mega.pak"));
    EXPECT_TRUE(log.Contains("unable to save Pak file anim/mega.pak"));
    EXPECT_TRUE(log.Contains("keeping its 1 animations in memory")) << log.Text();
    EXPECT_NE(set.FindAnimation("wave"), nullptr);
}

TEST_F(BipedSetTest, EmptySetWritesNoPack) {
    BipedAnimationSet set;
    EXPECT_FALSE(set.LoadOrBuild("anim/mega.pak"));
    // Saving an empty set counts as success although no file appears, so true does not prove that
    // a pack exists.
    EXPECT_TRUE(set.SavePAK("mega.pak"));
    EXPECT_FALSE(util::FileExists("mega.pak"));
    EXPECT_FALSE(util::FileExists("anim/mega.pak"));
}

TEST_F(BipedSetTest, ProgressIsReportedOnEveryTenthBinaryAnimationAndEveryLuaFile) {
    const std::string bytes = bipedtest::ToBpp(bipedtest::ToAnimation("x", Waving()));
    std::vector<std::pair<std::string, std::string>> entries;
    // Each entry needs its own name, since a second animation of the same name would be refused;
    // the contents can be the same.
    for (int i = 0; i < 20; ++i) entries.push_back({"anim" + std::to_string(i), bytes});
    const std::string pack = bipedtest::ToPack(entries);
    {
        // The counter is the process's: any twenty in a row hold two multiples of ten.
        ProgressScope progress;
        BipedAnimationSet set;
        EXPECT_TRUE(set.LoadPAKFromMemory(reinterpret_cast<const uint8_t*>(pack.data()), pack.size(), "p"));
        EXPECT_EQ(set.GetCount(), 20u);
        EXPECT_EQ(g_progressCalls, 2);
    }
    {
        // Deferred image loading counts nothing at all.
        ProgressScope progress;
        ui::UISprite::s_DeferImageLoad = true;
        BipedAnimationSet set;
        EXPECT_TRUE(set.LoadPAKFromMemory(reinterpret_cast<const uint8_t*>(pack.data()), pack.size(), "p"));
        // The flag is static, so it is put back at once. The check before it is an EXPECT and
        // cannot leave the test with the flag still set.
        ui::UISprite::s_DeferImageLoad = false;
        EXPECT_EQ(g_progressCalls, 0);
    }
    {
        WriteSbp("anim", "a", Waving());
        WriteSbp("anim", "b", Waving());
        ProgressScope progress;
        BipedAnimationSet set;
        EXPECT_TRUE(set.AddAll());
        // Lua files report one by one, so two files give two calls wherever the shared counter
        // stands.
        EXPECT_EQ(g_progressCalls, 2);
    }
}

// An animation without frames cannot be played: it is kept (and listed) but never found.
TEST_F(BipedSetTest, AnimationWithoutFramesIsNotFound) {
    WriteFile("anim/empty.sbp", "AnimationData = { { Name = 'a' }, { Name = 'b', Frames = {} } }");
    BipedAnimationSet set;
    ASSERT_TRUE(set.AddAnimationLua("anim/empty.sbp"));
    // Adding succeeds and the entry counts, so callers must not take the count as the number of
    // playable animations.
    EXPECT_EQ(set.GetCount(), 1u);
    EXPECT_EQ(set.FindAnimation("empty"), nullptr);

    BipedAnimation binary = bipedtest::ToAnimation("still", {Bone{"a", "a.png", 0, 0, {}}});
    const std::string bytes = bipedtest::ToBpp(binary);
    ASSERT_TRUE(set.AddAnimationBin("still", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(set.FindAnimation("still"), nullptr);
    // The second entry is listed at index 1, in the order of adding, although a lookup by its name
    // answers null.
    EXPECT_NE(set.GetNameAt(1), nullptr);
}

// Overwrites four bytes in place, in the machine's byte order. The copy works at any offset,
// aligned or not, but does not check that at + 4 stays inside the string.
void SetI32(std::string& bytes, size_t at, int32_t value) { std::memcpy(bytes.data() + at, &value, sizeof(value)); }

TEST_F(BipedSetTest, DamagedBinaryFilesAreRefused) {
    const std::string good = bipedtest::ToBpp(bipedtest::ToAnimation("x", Waving()));  // 2 bones, 3 frames
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // The rows that start as whole files are damaged by index further down, so a row added or
    // moved here needs those indices changed too. The header cut at 30 bytes still has its magic
    // and versions but ends before the frame count at offset 32.
    std::vector<Case> cases = {
        {"empty", "", "invalid magic or version ID"},
        {"cut header", good.substr(0, 30), "header runs past the end"},
        {"wrong magic", good, "invalid magic or version ID"},
        {"wrong version", good, "invalid magic or version ID"},
        {"wrong second version", good, "invalid magic or version ID"},
        {"negative frames", good, "negative frame or bone count"},
        {"negative bones", good, "negative frame or bone count"},
        {"one bone too many", good, "bones run past the end"},
        {"huge frame count", good, "bones run past the end"},
        {"huge bone count", good, "bones run past the end"},
        {"last frame cut", good.substr(0, good.size() - 1), "bones run past the end"},
    };
    // The offsets used here are 0 for the magic, 4 and 8 for the two versions, 32 for the frame
    // count and 36 for the bone count.
    SetI32(cases[2].bytes, 0, 0x12345678);
    SetI32(cases[3].bytes, 4, 9);
    SetI32(cases[4].bytes, 8, 3);
    SetI32(cases[5].bytes, 32, -1);
    SetI32(cases[6].bytes, 36, -2);
    // The file holds two bones, so a count of three asks for one more than the bytes can supply.
    SetI32(cases[7].bytes, 36, 3);
    // With the largest 32-bit count, a total size worked out in 32 bits would overflow, so the
    // check against the end has to hold for such values too.
    SetI32(cases[8].bytes, 32, 0x7FFFFFFF);
    SetI32(cases[9].bytes, 36, 0x7FFFFFFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LogCapture log;
        BipedAnimationSet set;
        EXPECT_FALSE(set.AddAnimationBin("x.bpp", reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()));
        // A refused file leaves nothing behind, not even the bones read before the damage.
        EXPECT_EQ(set.GetCount(), 0u);
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
    }
}

TEST_F(BipedSetTest, DamagedPackKeepsTheEntriesBeforeTheDamage) {
    const std::string good = bipedtest::ToBpp(bipedtest::ToAnimation("x", Waving()));
    // The middle entry has a proper head but contents that are no animation, so its size still
    // leads on to the third.
    const std::string pack = bipedtest::ToPack({{"first", good}, {"bad", "junk"}, {"third", good}});
    struct Case {
        const char* what;
        std::string bytes;
        size_t count;  // animations taken
        bool loaded;
        const char* message;
    };
    std::string wrongMagic = pack;
    SetI32(wrongMagic, 0, 0x42494743);
    std::string wrongVersion = pack;
    SetI32(wrongVersion, 4, 3);
    std::string oversized = pack;
    // The pack starts with a 12-byte header, and each entry with a 64-byte name followed by its
    // size. Offset 12 + 64 is thus the size of the first entry, raised here by 1000 bytes to run
    // past the end.
    SetI32(oversized, 12 + 64, static_cast<int32_t>(good.size() + 1000));
    // In the whole pack the junk entry is skipped and the third is still taken, giving 2. Damage
    // that hides where the next entry starts ends the reading: the last row stops ten bytes into
    // the second head, after 12 + 68 bytes and the first animation, and keeps 1.
    const Case cases[] = {
        {"whole", pack, 2, true, "+Animation file has invalid magic or version ID"},
        {"short header", pack.substr(0, 8), 0, false, "Pak file p is shorter than its header"},
        {"no header", "", 0, false, "Error in PAK File Magic #"},
        {"wrong magic", wrongMagic, 0, false, "Error in PAK File Magic #"},
        {"wrong version", wrongVersion, 0, false, "Error in PAK Version #"},
        {"entry size past the end", oversized, 0, true, "+Animation first of pak file p runs past the end"},
        {"cut inside the last entry", pack.substr(0, pack.size() - 5), 1, true, "+Animation third of pak file p"},
        {"cut inside an entry head", pack.substr(0, 12 + 68 + good.size() + 10), 1, true, "ends inside the head"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LogCapture log;
        BipedAnimationSet set;
        // The answer speaks for the pack's header alone. Damaged entries are logged and still
        // answer true, even when none could be taken.
        EXPECT_EQ(set.LoadPAKFromMemory(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), "p"),
                  c.loaded);
        EXPECT_EQ(set.GetCount(), c.count);
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
    }
}

TEST_F(BipedSetTest, MissingPackIsLoggedByWhereItWasLookedFor) {
    testsupport::LogCapture log;
    BipedAnimationSet set;
    EXPECT_FALSE(set.LoadPAK("anim/mega.pak"));
    EXPECT_TRUE(log.Contains("Unable to load pak file anim/mega.pak from archive!"));
    // Names longer than the 64-byte field are cut to 63 characters.
    const std::string longName(80, 'n');
    BipedAnimation animation = bipedtest::ToAnimation(longName, Waving());
    const std::string bytes = bipedtest::ToBpp(animation);
    // The set itself accepts the full 80 characters; the name is cut only by going through the
    // pack.
    ASSERT_TRUE(set.AddAnimationBin(longName, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(set.SavePAK("long.pak"));
    BipedAnimationSet second;
    ASSERT_TRUE(second.LoadPAK("long.pak"));
    // The 64th byte of the field is left for the terminator. Two long names with the same first 63
    // characters would therefore read back alike.
    EXPECT_EQ(second.GetNameAt(0), longName.substr(0, 63));
}

}  // namespace
