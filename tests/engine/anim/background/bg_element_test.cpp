// The element base and the element factory: keywords, the registry, the base keys and the
// start state, the view test, hit tests and cloning.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/background/bg_element_factory.h"
#include "engine/anim/background/bg_scene.h"
#include "engine/core/files/memory_file.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/state_holder.h"
#include "engine/core/script/write_lua.h"
#include "tests/engine/anim/background/bg_test_support.h"

namespace bg_element_test {

using background::BGElement;
using background::BGElementFactory;
using background::BGScene;
using bgtest::TestMark;

constexpr float kTol = 1e-5f;

// Elements come either from Lua text, through Entry and the factory, or directly from MakeMark.
// Only the first way runs the loading code, and with it the capture of the start state.
class BGElementTest : public bgtest::BGSceneTest {
protected:
    // The first entry of a Lua array written as text, kept alive by the holder.
    script::LuaRef Entry(const std::string& text) {
        // The text is wrapped in an array so that an entry can be something other than a table,
        // such as a bare string. Every call overwrites the same file and loads it again; the entry
        // sits at index 1, where Lua arrays begin.
        WriteFile("entry.lua", "Entries = { " + text + " }");
        EXPECT_TRUE(m_holder.Load("entry.lua"));
        return script::ScriptHelper::GetTableElement(m_holder.GetTable("Entries"), 1);
    }

    // Elements keep a pointer to their scene, so it has to outlive them. As a fixture member it
    // does, since the tests hold their elements in locals.
    BGScene m_scene;
    script::StateHolder m_holder;
};

TEST_F(BGElementTest, KeywordsMatchWithoutRegardToCase) {
    struct Case {
        const char* name;
        int32_t kind;
    };
    // The built-in keywords map to 0 to 9, and 12 is the answer for a name that is none of them.
    // "decals" shows that the whole word has to match, not just its beginning.
    const Case cases[] = {
        {"partsys", 0},   {"DECAL", 1},    {"UvDecal", 2}, {"bobdecal", 3}, {"rotdecal", 4},
        {"glowdecal", 5}, {"pandecal", 6}, {"biped", 7},   {"VANIM", 8},    {"softbody", 9},
        {"VFXDrop", 12},  {"", 12},        {"decals", 12},
    };
    for (const Case& c : cases) EXPECT_EQ(BGElementFactory::KindFromName(c.name), c.kind) << c.name;
    EXPECT_STREQ(BGElementFactory::KeywordOfKind(1), "decal");
    // A number without a keyword gives an empty string, not a null pointer; EXPECT_STREQ tells the
    // two apart.
    EXPECT_STREQ(BGElementFactory::KeywordOfKind(11), "");
}

TEST_F(BGElementTest, TheRegistryMakesFactoryKindsByKeyword) {
    BGElementFactory& factory = BGElementFactory::Instance();
    // The name differs from the registered "TestMark" in capitals only and still counts as a
    // duplicate. Had the null creator replaced the first one, the creation below would return
    // nothing.
    EXPECT_FALSE(factory.Register("TESTMARK", nullptr, 1, nullptr)) << "the first registration stays";
    std::unique_ptr<BGElement> made = BGElementFactory::CreateByType(&m_scene, "testmark");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetKind(), background::kKindFactoryMade);
    // The element carries the spelling used at registration, not the lower case it was asked for
    // with.
    EXPECT_EQ(made->GetTypeKeyword(), "TestMark");
    EXPECT_EQ(made->GetScene(), &m_scene);
    EXPECT_EQ(BGElementFactory::CreateByType(&m_scene, "nothing"), nullptr);

    // A keyword without a creator makes nothing.
    EXPECT_TRUE(factory.Register("TestNoCreator", nullptr, 0, nullptr));
    // Registration accepts a missing creator, so the gap only shows on creation, as a null result.
    EXPECT_EQ(factory.Create("TestNoCreator", &m_scene), nullptr);
}

TEST_F(BGElementTest, CreateFromTableSkipsWhatNoKindAnswersTo) {
    struct Case {
        const char* what;
        const char* entry;
        bool made;
    };
    // A bad entry yields null and no failure, so the rest of a list can still be loaded. The last
    // case is a plain string, so the entry's type has to be checked before its "Type" key is read.
    const Case cases[] = {
        {"registered", R"({ Type = "TestMark" })", true}, {"capitals", R"({ Type = "TESTMARK" })", true},
        {"unknown", R"({ Type = "Nothing" })", false},    {"empty", R"({ Type = "" })", false},
        {"no type", R"({ Pos = { 0, 0 } })", false},      {"not a table", R"("TestMark")", false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<BGElement> made = BGElementFactory::CreateFromTable(&m_scene, Entry(c.entry));
        EXPECT_EQ(made != nullptr, c.made) << c.what;
    }
}

TEST_F(BGElementTest, LoadReadsTheBaseKeysAndCapturesTheStartState) {
    std::unique_ptr<BGElement> made = BGElementFactory::CreateFromTable(
        &m_scene, Entry(R"({ Type = "TestMark", Pos = { 0.1, 0.2 }, Size = { 0.3, 0.4 }, Dir = { 0.5, -0.5 },
                             Sort = -2, Rotation = 30, ID = "gate", Tag = "t" })"));
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(made->GetPosition().x, 0.1f, kTol);
    EXPECT_NEAR(made->GetSize().y, 0.4f, kTol);
    EXPECT_NEAR(made->GetDirection().y, -0.5f, kTol);
    EXPECT_NEAR(made->GetSort(), -2.0f, kTol);
    EXPECT_NEAR(made->GetRotation(), 30.0f, kTol);
    EXPECT_EQ(made->GetID(), "gate");
    // The pan origin has no key in the entry; it is taken from Pos.
    EXPECT_NEAR(made->GetPanOrigin().y, 0.2f, kTol);
    EXPECT_TRUE(made->HasStartState());

    // Each value is moved away from the loaded one, so a field that the reset forgot would show up
    // below.
    made->SetPosition({0.9f, 0.9f});
    made->SetPanOrigin({0.8f, 0.8f});
    made->SetSize({1.0f, 1.0f});
    made->SetSort(5.0f);
    made->SetRotation(90.0f);
    made->ResetMotion();
    EXPECT_NEAR(made->GetPosition().x, 0.1f, kTol);
    // The origin has to come back together with the position, because panning decals return to it
    // on their cross axis when they re-enter.
    EXPECT_NEAR(made->GetPanOrigin().x, 0.1f, kTol);
    EXPECT_NEAR(made->GetSize().x, 0.3f, kTol);
    EXPECT_NEAR(made->GetSort(), -2.0f, kTol);
    EXPECT_NEAR(made->GetRotation(), 30.0f, kTol);
    // The mark counts its own resets: the derived part runs exactly once for each ResetMotion.
    EXPECT_EQ(static_cast<TestMark&>(*made).resets, 1);
}

TEST_F(BGElementTest, ResetMotionWithoutStartStateChangesNothing) {
    // Made in code and not loaded from an entry, so no start state was captured.
    std::unique_ptr<TestMark> mark = bgtest::MakeMark(&m_scene, 1.0f);
    mark->SetPosition({0.4f, 0.4f});
    mark->ResetMotion();
    EXPECT_NEAR(mark->GetPosition().x, 0.4f, kTol);
    // The derived part is skipped as well, so a kind may rely on having a start state when its
    // reset runs.
    EXPECT_EQ(mark->resets, 0);
}

TEST_F(BGElementTest, SaveWritesTheTypeFirst) {
    std::unique_ptr<TestMark> mark = bgtest::MakeMark(&m_scene, 1.5f, "flag");
    script::WriteLua writer;
    ASSERT_TRUE(writer.OpenMemory());
    // Save writes keys only, so the caller has to open and close the table around it.
    writer.BeginTable(nullptr);
    mark->Save(writer);
    writer.EndTable(false);
    util::MemoryFile* file = writer.GetMemoryFile();
    // The length is passed along, so the text does not depend on a terminator in the memory file.
    const std::string text(reinterpret_cast<const char*>(file->GetData()), file->GetSize());
    const size_t type = text.find("Type = \"TestMark\",");
    ASSERT_NE(type, std::string::npos) << text;
    EXPECT_LT(type, text.find("Pos ="));
    EXPECT_NE(text.find("Sort = 1.500000,"), std::string::npos);
    EXPECT_NE(text.find("Tag = \"flag\","), std::string::npos);
}

TEST_F(BGElementTest, InViewWithinAMarginAroundTheScreen) {
    struct Case {
        const char* what;
        math::Vec2 centre;
        bool inView;
    };
    // Radius 0.05 on both axes (a 0.1 square), camera at the origin, zoom 1.
    const Case cases[] = {
        {"centre of the screen", {0.5f, 0.5f}, true},
        {"centre 0.04 left, reaching onto the screen", {-0.04f, 0.5f}, true},
        {"right edge 0.01 short of the left margin", {-0.11f, 0.5f}, false},
        {"left edge just inside the right margin", {1.09f, 0.5f}, true},
        {"left edge beyond the right margin", {1.11f, 0.5f}, false},
        {"above the top margin", {0.5f, -0.11f}, false},
        {"below the bottom margin", {0.5f, 1.11f}, false},
    };
    std::unique_ptr<TestMark> mark = bgtest::MakeMark(&m_scene, 0.0f);
    mark->SetSize({0.1f, 0.1f});
    // The view test works with the radius, so it is brought up to date after the size is set and
    // before the checks: 0.1 / 2 = 0.05.
    mark->UpdateRadius();
    EXPECT_NEAR(mark->GetRadius().x, 0.05f, kTol);
    for (const Case& c : cases) {
        // The cases name centres, but a position is the top left corner, so half the size is taken
        // off: a centre of 0.5 needs a position of 0.45.
        mark->SetPosition(c.centre - math::Vec2(0.05f, 0.05f));
        EXPECT_EQ(mark->IsInView({0.0f, 0.0f}, 1.0f), c.inView) << c.what;
    }
    // The camera and the zoom move the element on the screen.
    mark->SetPosition({2.0f, 0.45f});
    // The centre is at x = 2.05, far to the right. With the camera at 1.6 it appears at 0.45, and
    // zoom 2 moves that to 0.9, still on the screen.
    EXPECT_FALSE(mark->IsInView({0.0f, 0.0f}, 1.0f));
    EXPECT_TRUE(mark->IsInView({1.6f, 0.0f}, 1.0f));
    EXPECT_TRUE(mark->IsInView({1.6f, 0.0f}, 2.0f));
}

TEST_F(BGElementTest, HitTestAndOverlapIncludeTheEdges) {
    std::unique_ptr<TestMark> mark = bgtest::MakeMark(&m_scene, 0.0f);
    mark->SetPosition({0.5f, 0.5f});
    mark->SetSize({-0.2f, 0.2f});  // spans x 0.3 .. 0.5
    // This point and the next are opposite corners of the box, so edges count on both axes and a
    // negative width is handled too.
    EXPECT_TRUE(mark->HitTest({0.3f, 0.5f}));
    EXPECT_TRUE(mark->HitTest({0.5f, 0.7f}));
    EXPECT_FALSE(mark->HitTest({0.51f, 0.6f}));
    EXPECT_FALSE(mark->HitTest({0.4f, 0.71f}));

    mark->SetSize({0.2f, 0.2f});
    // The box now spans 0.5 to 0.7 on both axes. This area and the next touch it at a single
    // corner point, and that is enough.
    EXPECT_TRUE(mark->Overlaps({0.7f, 0.7f}, {0.9f, 0.9f}));
    EXPECT_TRUE(mark->Overlaps({0.0f, 0.0f}, {0.5f, 0.5f}));
    // The areas here and below share the box's y range and miss by 0.01 on x alone, so a gap on
    // one axis rules out an overlap.
    EXPECT_FALSE(mark->Overlaps({0.71f, 0.0f}, {0.9f, 0.9f}));
    EXPECT_FALSE(mark->Overlaps({0.0f, 0.0f}, {0.49f, 1.0f}));
    // The screen position is that of the centre: (0.5 - 0.5 + 0.1) x 2 = 0.2.
    EXPECT_NEAR(mark->GetScreenPos({0.5f, 0.0f}, 2.0f).x, 0.2f, kTol);
}

TEST_F(BGElementTest, CloneCopiesTheSettingsButNotSizeOrIdentity) {
    std::unique_ptr<BGElement> made = BGElementFactory::CreateFromTable(
        &m_scene, Entry(R"({ Type = "TestMark", Pos = { 0.1, 0.2 }, Size = { 0.3, 0.3 },
                                                           Sort = 2, ID = "one", Tag = "flag" })"));
    ASSERT_NE(made, nullptr);
    // Moved after loading, so that the live position (0.6) and the start position (0.1) can be
    // told apart in the copy.
    made->SetPosition({0.6f, 0.7f});
    made->SetSelectable(false);
    std::unique_ptr<BGElement> copy = made->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTypeKeyword(), "TestMark");
    EXPECT_EQ(static_cast<TestMark&>(*copy).tag, "flag");
    EXPECT_NEAR(copy->GetPosition().x, 0.6f, kTol);
    EXPECT_NEAR(copy->GetSort(), 2.0f, kTol);
    // The copy starts without a size. Decals fill theirs in from the picture on the first tick.
    EXPECT_NEAR(copy->GetSize().x, 0.0f, kTol);
    // An empty ID keeps two elements from answering to the same one. The selectable flag below is
    // not carried over either and has its default.
    EXPECT_TRUE(copy->GetID().empty());
    EXPECT_TRUE(copy->IsSelectable());
    copy->ResetMotion();
    EXPECT_NEAR(copy->GetPosition().x, 0.1f, kTol) << "the start state comes along";

    // A keyword that makes nothing clones to nothing.
    std::unique_ptr<TestMark> orphan = bgtest::MakeMark(&m_scene, 0.0f);
    // Clone makes the new element through its type keyword, so a keyword the factory does not know
    // leaves it with nothing to copy into.
    orphan->SetTypeKeyword("Gone");
    EXPECT_EQ(orphan->Clone(), nullptr);
}

TEST_F(BGElementTest, BrushesAreRegisteredForKeywordsWithABrushMaker) {
    bgtest::RecordingEditor editor;
    // The recording editor only collects the brush names it is given, so the registry can be
    // checked without a real editor.
    BGElementFactory::Instance().RegisterBrushes(editor);
    EXPECT_NE(std::find(editor.brushes.begin(), editor.brushes.end(), "TestMark 109"), editor.brushes.end());
    // That keyword was registered above without a brush maker. The check holds whether or not the
    // registry test ran first in this process.
    for (const std::string& brush : editor.brushes) EXPECT_EQ(brush.find("TestNoCreator"), std::string::npos);
}

}  // namespace bg_element_test
