/*
 * Checks the life of resources in the process-wide manager: a creator is chosen by file extension,
 * the file is read and built, and the object is registered under its lower-case name. A later load
 * of that name returns the same object. Unloading drops the built content but keeps the object
 * registered, so pointers to it stay valid and Reload can restore it; DeleteAll destroys the
 * objects. The tests also cover failed loads, the texture memory totals, last-used stamps and
 * resources built from bytes in memory.
 */
#include "engine/core/res/res_man.h"

#include <gtest/gtest.h>

#include "engine/core/log/logger.h"
#include "engine/core/names/name_hash.h"
#include "engine/core/res/frame_stamp.h"
#include "engine/core/vfs/vfs.h"
#include "tests/engine/core/res/res_test_support.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using res::ResMan;
using res::ResourceState;
using restest::TextResource;
using testsupport::LogCapture;
using testsupport::TempDir;

// The process-wide manager, emptied before and after each test, with "png" and "txt"
// registered as texture kinds and files read relative to a temporary folder.
class ResManTest : public testing::Test {
protected:
    void SetUp() override {
        m_man.DeleteAll();
        vfs::VFS::Instance().UnmountAll();
        m_man.AddResourceConstructor(&TextResource::CreateTexture, "png");
        m_man.AddResourceConstructor(&TextResource::CreateTexture, "txt");
        ASSERT_TRUE(m_folder.Ok());
    }
    void TearDown() override {
        m_man.DeleteAll();
        // The manager owns what it loads, and a test's local resources are gone by now, so a count
        // other than zero means an object leaked or was destroyed twice.
        EXPECT_EQ(TextResource::s_alive, 0);
    }

    // The cast relies on the tests registering only creators that make a TextResource; a null from
    // a failed load stays null.
    TextResource* LoadText(const std::string& name) { return static_cast<TextResource*>(m_man.LoadResource(name)); }

    ResMan& m_man = ResMan::Instance();
    TempDir m_dir;
    // Must stay declared after m_dir: members are initialized in declaration order, and this one
    // reads the path of m_dir.
    scripttest::WorkingFolder m_folder{m_dir.Path()};
};

// True when an entry of that level has exactly this message.
bool Logged(const LogCapture& log, const std::string& message, const char* level) {
    // The "> " before the message and the "  [" after it pin both ends, so a longer message that
    // merely contains this one does not match.
    return log.Contains("> " + message + "  [" + level + "]");
}

TEST_F(ResManTest, RegistersAnExtensionAndReplacesItWithAWarning) {
    LogCapture log;
    // Only the text after the last dot is registered, here "kind1".
    m_man.AddResourceConstructor(&TextResource::Create, "sprites/anim.kind1");
    EXPECT_TRUE(Logged(log, "Register extension kind1 in resource manager", "MSG_INIT"));
    m_dir.Write("a.kind1", "x");
    EXPECT_EQ(m_man.LoadResource("a.kind1")->GetKind(), res::ResourceKind::Other);

    // Extensions match without case, so this replaces the creator of "kind1", while the warning
    // quotes the spelling given here.
    m_man.AddResourceConstructor(&TextResource::CreateTexture, "KIND1");
    EXPECT_TRUE(Logged(log, "Double register extension KIND1 in resource manager", "MSG_WARNING"));
    // A second file is needed because a.kind1 is already registered and would come back as the
    // object made by the first creator.
    m_dir.Write("b.kind1", "x");
    EXPECT_EQ(m_man.LoadResource("b.kind1")->GetKind(), res::ResourceKind::Texture);
}

TEST_F(ResManTest, LoadPicksTheCreatorByExtensionAndLowerCasesTheName) {
    m_dir.Write("ui/button.png", "hello");
    LogCapture log;
    // Capitals are reported as an error, yet the load succeeds: the name is lower-cased and the
    // path keeps the caller's spelling. The hash ignores case, so it is the same for both.
    TextResource* button = LoadText("ui/Button.PNG");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetName(), "ui/button.png");
    EXPECT_EQ(button->GetPath(), "ui/Button.PNG");
    EXPECT_EQ(button->GetExtension(), "png");
    EXPECT_EQ(button->GetNameHash(), names::NameHash("ui/Button.PNG", true));
    EXPECT_EQ(button->GetState(), ResourceState::Ready);
    EXPECT_EQ(button->Text(), "hello");
    EXPECT_TRUE(log.Contains("Case sensitivity error! The filename you're using is case sensitive. Use lowercase only! : "));
    EXPECT_EQ(m_man.FindResource("UI/BUTTON.png"), button);
    EXPECT_EQ(m_man.GetResourceCount(), 1u);
}

TEST_F(ResManTest, ANameWithoutADotUsesTheWholeNameAsItsExtension) {
    m_man.AddResourceConstructor(&TextResource::Create, "readme");
    m_dir.Write("readme", "text");
    TextResource* readme = LoadText("readme");
    ASSERT_NE(readme, nullptr);
    EXPECT_EQ(readme->GetExtension(), "readme");
}

TEST_F(ResManTest, FailuresAreLoggedAndGiveNull) {
    // A null creator counts as no creator at all, whereas one that returns null is found and fails
    // a step later, with a different message.
    m_man.AddResourceConstructor(nullptr, "nothing");
    m_man.AddResourceConstructor([]() -> std::unique_ptr<res::KRLResourceFile> { return nullptr; }, "empty");
    m_dir.Write("broken.txt", "bad");
    const struct {
        const char* name;
        std::vector<std::string> errors;
    } cases[] = {
        {"a.unknownext", {"Unable to find loader function for resource a.unknownext"}},
        {"a.nothing", {"Unable to find loader function for resource a.nothing"}},
        {"a.empty", {"Unable to find create resource a.empty"}},
        {"Missing.png", {"Unable to load surface missing.png", "Error loading resource Missing.png"}},
        {"broken.txt", {"Error loading resource broken.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case keeps an earlier case's messages from satisfying this one.
        LogCapture log;
        EXPECT_EQ(m_man.LoadResource(c.name), nullptr);
        for (const std::string& error : c.errors) EXPECT_TRUE(Logged(log, error, "MSG_ERROR")) << log.Text();
        // A resource that fails is destroyed at once and is not registered, so the caller gets
        // null and nothing is left behind.
        EXPECT_EQ(TextResource::s_alive, 0);
        EXPECT_EQ(m_man.GetResourceCount(), 0u);
    }
}

TEST_F(ResManTest, AMissingFileLeavesTheResourceFailed) {
    TextResource resource;
    EXPECT_FALSE(resource.Load("gone.png"));
    EXPECT_EQ(resource.GetState(), ResourceState::Failed);

    LogCapture log;
    TextResource unnamed;
    // An empty name is refused with a warning and the state stays None, unlike a missing file,
    // which ends as Failed.
    EXPECT_FALSE(unnamed.Load(""));
    EXPECT_TRUE(Logged(log, "Unable to find resource ", "MSG_WARNING"));
    EXPECT_EQ(unnamed.GetState(), ResourceState::None);
}

TEST_F(ResManTest, LoadingANameTwiceKeepsOneObject) {
    m_dir.Write("a.png", "first");
    TextResource* first = LoadText("a.png");
    ASSERT_NE(first, nullptr);
    // The file changes between the loads, so still finding "first" proves that the second load did
    // not read it again.
    m_dir.Write("a.png", "second");
    EXPECT_EQ(LoadText("A.png"), first);
    EXPECT_EQ(first->Text(), "first");
    EXPECT_EQ(TextResource::s_alive, 1);
    EXPECT_EQ(m_man.GetResourceCount(), 1u);
}

TEST_F(ResManTest, FreeUnusedUnloadsUnreferencedTexturesOnly) {
    m_man.AddResourceConstructor(&TextResource::Create, "other");
    for (const char* name : {"used.png", "unused.png", "data.other"}) m_dir.Write(name, name);
    TextResource* used = LoadText("used.png");
    TextResource* unused = LoadText("unused.png");
    TextResource* other = LoadText("data.other");
    used->AddReference();

    // Without force, only textures with a reference count of zero are unloaded; "data.other" has
    // no references either but is not a texture.
    m_man.FreeUnused(false);
    EXPECT_EQ(used->GetState(), ResourceState::Ready);
    EXPECT_EQ(unused->GetState(), ResourceState::Unloaded);
    EXPECT_EQ(other->GetState(), ResourceState::Ready);

    // With true, referenced textures are unloaded as well, so their holders must reload them
    // before use. Other kinds are still left alone.
    m_man.FreeUnused(true);
    EXPECT_EQ(used->GetState(), ResourceState::Unloaded);
    EXPECT_EQ(other->GetState(), ResourceState::Ready);
    EXPECT_EQ(m_man.GetResourceCount(), 3u);

    // Unloaded resources stay registered and come back through Reload.
    used->Reload(0);
    EXPECT_EQ(used->GetState(), ResourceState::Ready);
    EXPECT_EQ(used->Text(), "used.png");
    // One build came from the load and one from Reload.
    EXPECT_EQ(used->InitCount(), 2);
}

TEST_F(ResManTest, UnloadByNameUnloadAllAndDeleteAll) {
    for (const char* name : {"a.png", "b.png"}) m_dir.Write(name, name);
    TextResource* a = LoadText("a.png");
    TextResource* b = LoadText("b.png");
    m_man.Unload("A.PNG");
    // A name that is not registered is ignored.
    m_man.Unload("absent.png");
    EXPECT_EQ(a->GetState(), ResourceState::Unloaded);
    EXPECT_EQ(b->GetState(), ResourceState::Ready);
    m_man.UnloadAll();
    EXPECT_EQ(b->GetState(), ResourceState::Unloaded);
    EXPECT_EQ(m_man.GetResourceCount(), 2u);
    // This destroys the objects, so a and b must not be used from here on.
    m_man.DeleteAll();
    EXPECT_EQ(m_man.GetResourceCount(), 0u);
    EXPECT_EQ(TextResource::s_alive, 0);
    EXPECT_TRUE(ResMan::IsAlive());
}

TEST_F(ResManTest, TextureMemoryCountsReadyTexturesAndDumpsThemSmallestFirst) {
    m_man.AddResourceConstructor(&TextResource::Create, "other");
    m_dir.Write("three.png", "abc");
    m_dir.Write("one.png", "a");
    m_dir.Write("gone.png", "abcdef");
    m_dir.Write("notes.other", "abcdefgh");
    for (const char* name : {"three.png", "one.png", "gone.png", "notes.other"}) ASSERT_NE(LoadText(name), nullptr);
    // Unloaded textures drop out of the totals, and notes.other is not a texture. That leaves
    // "abc" and "a": 3 + 1 = 4 kilobytes.
    m_man.Unload("gone.png");

    LogCapture log;
    // Starting at 9 shows that each figure is written, even where the result is 0. The total comes
    // back in bytes (4096) and the full-colour figure in kilobytes (4).
    uint32_t count = 9, total = 9, compressed = 9, fullColour = 9, palettized = 9;
    m_man.GetTexMemory(count, total, compressed, fullColour, palettized, false);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(total, 4096u);
    EXPECT_EQ(compressed, 0u);
    EXPECT_EQ(fullColour, 4u);
    EXPECT_EQ(palettized, 0u);
    EXPECT_TRUE(log.Entries().empty());

    m_man.GetTexMemory(count, total, compressed, fullColour, palettized, true);
    // "Total surfaces" counts all four registered resources, including the unloaded and the
    // non-texture one, while the bracketed counts cover ready textures only. The list is sorted by
    // size: one.png comes first although it was loaded second.
    const char* const lines[] = {
        "==================== TEX MEM DUMP ===================================",
        " Total surfaces 4",
        " Total memory 4 kb (0 MB",
        " Compressed textures [0]:0 kb (0 MB",
        " Uncompressed textures [2]:4 kb (0 MB",
        " Pallettized textures [0]:0 kb (0 MB",
        "IMG one.png[1x2], 1kb",
        "IMG three.png[3x2], 3kb",
    };
    // Must stop the test on a mismatch, since the loop below indexes the entries by the expected
    // count.
    ASSERT_EQ(log.Entries().size(), std::size(lines));
    for (size_t i = 0; i < std::size(lines); ++i) {
        EXPECT_EQ(log.Entries()[i].level, util::MSG_WARNING);
        EXPECT_NE(log.Entries()[i].text.find(std::string("> ") + lines[i] + "  ["), std::string::npos)
            << log.Entries()[i].text;
    }
}

TEST_F(ResManTest, CachingStampsTheFinishedSceneCount) {
    m_dir.Write("a.png", "a");
    // The scene counter is process-wide and is not reset here, so the stamps are compared with its
    // current value rather than a fixed number.
    res::CountFinishedScene();
    res::CountFinishedScene();
    TextResource* a = LoadText("a.png");
    EXPECT_EQ(a->GetLastUsedFrame(), res::GetFinishedSceneCount());
    res::CountFinishedScene();
    a->StampLastUsed();
    EXPECT_EQ(a->GetLastUsedFrame(), res::GetFinishedSceneCount());
}

TEST_F(ResManTest, AResourceFromMemoryHoldsACopyOfTheBytes) {
    std::string bytes = "pixels";
    TextResource resource;
    resource.CacheFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
    // Changing the source afterwards shows that the resource does not read from the caller's
    // buffer.
    bytes[0] = 'X';
    EXPECT_EQ(resource.GetName(), "FROM_MEMORY");
    EXPECT_EQ(resource.GetPath(), "MEMORY");
    EXPECT_EQ(resource.GetExtension(), "");
    EXPECT_EQ(resource.GetNameHash(), 0u);
    // Caching only stores the bytes, with the read position at the start; building the content is
    // the separate InitializeResource call below.
    EXPECT_EQ(resource.GetState(), ResourceState::Cached);
    EXPECT_EQ(resource.GetFile().GetName(), "FROM_MEMORY");
    EXPECT_EQ(resource.GetFile().GetPosition(), 0u);
    ASSERT_TRUE(resource.InitializeResource());
    EXPECT_EQ(resource.Text(), "pixels");
}

TEST_F(ResManTest, ReferenceCountsAreKeptByTheHandles) {
    m_dir.Write("a.png", "a");
    TextResource* a = LoadText("a.png");
    // Loading adds no reference, so a texture nobody has claimed can be unloaded by FreeUnused.
    EXPECT_EQ(a->GetRefCount(), 0);
    a->AddReference();
    a->AddReference();
    a->RemoveReference();
    EXPECT_EQ(a->GetRefCount(), 1);
}

TEST(ResourceExtension, TextAfterTheLastDotOrTheWholeName) {
    EXPECT_EQ(res::ResourceExtension("ui/a.b/Button.PNG"), "PNG");
    EXPECT_EQ(res::ResourceExtension("readme"), "readme");
    // A trailing dot gives an empty extension, unlike a name with no dot, which is returned whole.
    EXPECT_EQ(res::ResourceExtension("name."), "");
}

}  // namespace
