// The auto-form bubble: which merge objects show which item pictures in each state, the
// pictures kept across states, items the Items table lacks, a missing animation, and the
// state road that Tick follows to the end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_instance.h"
#include "engine/core/log/logger.h"
#include "engine/core/names/name_hash.h"
#include "tests/engine/anim/bones/vanim_test_support.h"
#include "tests/support/log_capture.h"
#include "wvh/data/service_tables.h"
#include "wvh/ui/hud/wvh_autoform_bubble.h"

namespace autoform_bubble_test {

using wvh::WVHAutoFormBubble;

// Frame counts (a pack built from sources plays 29 frames a second).
constexpr int kOpeningFrames = 6;
constexpr int kActiveFrames = 4;
constexpr int kMergingFrames = 5;
constexpr int kClosingFrames = 3;
constexpr float kStep = 0.05f;

const char* const kItems =
    "Items = {\n"
    "  { Name = 'bread', Sprite = 'bread.png' },\n"
    "  { Name = 'butter', Sprite = 'butter.png' },\n"
    "  { Name = 'jam', Sprite = 'jam.png' },\n"
    "  { Name = 'egg', Sprite = 'egg.png' },\n"
    "  { Name = 'sandwich', Sprite = 'sandwich.png', AutoForm = 'bread, butter, jam' },\n"
    "}\n";

// Three parts and their result, the result last, as the controller hands them over.
const std::vector<std::string> kMerge = {"bread", "butter", "jam", "sandwich"};

class AutoFormBubbleTest : public vanimtest::FigureTest {
protected:
    void SetUp() override {
        FigureTest::SetUp();
        WriteFile(wvh::WVHItemData::kFileName, kItems);
        wvh::WVHItemData::Instance().Load();
        m_Bubble = std::make_unique<WVHAutoFormBubble>();
    }
    void TearDown() override {
        m_Bubble.reset();  // gives its animation back before the cache is emptied
        FigureTest::TearDown();
    }

    static std::vector<vanimtest::Object> Objects(int frames) {
        std::vector<vanimtest::Object> objects = {
            vanimtest::MovingSquare("bubble", "bubble.png", 0.0f, 0.0f, -40.0f, 30.0f, frames, 0.0f, 0.0f),
            vanimtest::MovingSquare("fail", "fail.png", 2.0f, 0.0f, -40.0f, 10.0f, frames, 0.0f, 0.0f)};
        for (int i = 1; i <= 4; ++i) {
            objects.push_back(vanimtest::MovingSquare("mergeitem" + std::to_string(i), "blank.png", 1.0f,
                                                      -30.0f + 15.0f * static_cast<float>(i - 1), -40.0f, 6.0f, frames,
                                                      0.0f, 0.0f));
        }
        return objects;
    }
    // Writes the four animations, leaving out the one named, and builds the cache.
    void WriteAnimations(const std::string& leftOut = "") {
        const std::pair<const char*, int> animations[] = {{"bubbleform_opening", kOpeningFrames},
                                                          {"bubbleform_active", kActiveFrames},
                                                          {"bubbleform_merging", kMergingFrames},
                                                          {"bubbleform_closing", kClosingFrames}};
        for (const auto& [name, frames] : animations) {
            if (leftOut != name) WriteSource(name, Objects(frames));
        }
        LoadCache();
    }

    bones::VAnimInstance::ObjectData* Object(const std::string& name) {
        return m_Bubble->GetAnimation()->FindObject(names::HashedNameKey(name));
    }
    // What an object shows: "-" hidden, "=" the animation's own picture, else the picture
    // put on it.
    std::string Shown(const std::string& name) {
        bones::VAnimInstance::ObjectData* object = Object(name);
        if (!object) return "missing";
        if (!object->IsVisible()) return "-";
        return object->GetOverrideImage().empty() ? "=" : object->GetOverrideImage();
    }
    std::vector<std::string> ShownMergeObjects() {
        return {Shown("mergeitem1"), Shown("mergeitem2"), Shown("mergeitem3"), Shown("mergeitem4")};
    }
    // Ticks until the state changes or the bubble finishes (at most 100 steps).
    void TickUntilChange() {
        const int32_t state = m_Bubble->GetState();
        for (int i = 0; i < 100 && m_Bubble->GetState() == state && !m_Bubble->IsFinished(); ++i) m_Bubble->Tick(kStep);
    }

    std::unique_ptr<WVHAutoFormBubble> m_Bubble;
};

TEST_F(AutoFormBubbleTest, EachStateDressesTheMergeObjects) {
    WriteAnimations();
    using List = std::vector<std::string>;
    struct Case {
        const char* what;
        int32_t state;
        List items;
        List merge;  // mergeitem1..4
        const char* fail;
        const char* animation;
    };
    const Case cases[] = {
        {"opening hides the parts",
         WVHAutoFormBubble::kOpening,
         {"bread", "butter"},
         {"-", "-", "-", "-"},
         "-",
         "bubbleform_opening"},
        {"active shows N parts",
         WVHAutoFormBubble::kActive,
         {"bread", "butter"},
         {"bread.png", "butter.png", "-", "-"},
         "-",
         "bubbleform_active"},
        {"active shows at most four",
         WVHAutoFormBubble::kActive,
         {"bread", "butter", "jam", "egg", "sandwich"},
         {"bread.png", "butter.png", "jam.png", "egg.png"},
         "-",
         "bubbleform_active"},
        {"merging three parts into the result",
         WVHAutoFormBubble::kMerging,
         kMerge,
         {"bread.png", "butter.png", "jam.png", "sandwich.png"},
         "-",
         "bubbleform_merging"},
        {"merging a list of one",
         WVHAutoFormBubble::kMerging,
         {"bread"},
         {"-", "-", "-", "bread.png"},
         "-",
         "bubbleform_merging"},
        {"merge and close keeps only the result",
         WVHAutoFormBubble::kMergeAndClose,
         kMerge,
         {"-", "-", "-", "sandwich.png"},
         "-",
         "bubbleform_merging"},
        {"failed shows the merge and the cross",
         WVHAutoFormBubble::kFailed,
         {"bread", "butter", "egg"},
         {"bread.png", "butter.png", "-", "egg.png"},
         "=",
         "bubbleform_active"},
        {"closing hides the parts",
         WVHAutoFormBubble::kClosing,
         kMerge,
         {"-", "-", "-", "-"},
         "-",
         "bubbleform_closing"},
        {"closing with the result leaves the others as drawn",
         WVHAutoFormBubble::kClosingWithResult,
         kMerge,
         {"=", "=", "=", "sandwich.png"},
         "-",
         "bubbleform_closing"},
        // Entries the Items table lacks give no picture: the rest move down.
        {"unknown items shift the pictures",
         WVHAutoFormBubble::kActive,
         {"bread", "toast", "butter"},
         {"bread.png", "butter.png", "-", "-"},
         "-",
         "bubbleform_active"},
        // No entry names an item: there is no result picture to show.
        {"no known item leaves the result hidden",
         WVHAutoFormBubble::kMerging,
         {"toast"},
         {"-", "-", "-", "-"},
         "-",
         "bubbleform_merging"},
        {"no known item leaves the result hidden on failure",
         WVHAutoFormBubble::kFailed,
         {"toast", "crumb"},
         {"-", "-", "-", "-"},
         "=",
         "bubbleform_active"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Bubble = std::make_unique<WVHAutoFormBubble>();
        m_Bubble->SetState(c.state, c.items);
        EXPECT_EQ(m_Bubble->GetState(), c.state);
        EXPECT_EQ(m_Bubble->GetAnimation()->GetAnimationName(), c.animation);
        EXPECT_FALSE(m_Bubble->IsFinished());
        EXPECT_EQ(ShownMergeObjects(), c.merge);
        EXPECT_EQ(Shown("fail"), c.fail);
    }
}

TEST_F(AutoFormBubbleTest, AnEmptyListKeepsThePictures) {
    WriteAnimations();
    m_Bubble->Open({"bread", "butter"});
    EXPECT_EQ(m_Bubble->GetState(), WVHAutoFormBubble::kOpening);
    EXPECT_EQ(m_Bubble->GetSprites(), (std::vector<std::string>{"bread.png", "butter.png"}));

    // The opening's end brings the active state with the opening's pictures.
    TickUntilChange();
    EXPECT_EQ(m_Bubble->GetState(), WVHAutoFormBubble::kActive);
    EXPECT_EQ(ShownMergeObjects(), (std::vector<std::string>{"bread.png", "butter.png", "-", "-"}));

    // A merge with the new list, then back to active with the merged pictures kept.
    m_Bubble->SetState(WVHAutoFormBubble::kMerging, {"bread", "butter", "jam"});
    TickUntilChange();
    EXPECT_EQ(m_Bubble->GetState(), WVHAutoFormBubble::kActive);
    EXPECT_EQ(ShownMergeObjects(), (std::vector<std::string>{"bread.png", "butter.png", "jam.png", "-"}));

    // A list with no known item replaces the pictures with none.
    m_Bubble->SetState(WVHAutoFormBubble::kActive, {"toast"});
    EXPECT_TRUE(m_Bubble->GetSprites().empty());
}

TEST_F(AutoFormBubbleTest, TickFollowsEachStateToItsEnd) {
    WriteAnimations();
    struct Case {
        const char* what;
        int32_t start;
        std::vector<int32_t> road;  // the states passed after the start; -1 for finished
    };
    const Case cases[] = {
        {"opening to active, which stays", WVHAutoFormBubble::kOpening, {WVHAutoFormBubble::kActive}},
        {"merging back to active", WVHAutoFormBubble::kMerging, {WVHAutoFormBubble::kActive}},
        {"merge and close, closing with the result, finished",
         WVHAutoFormBubble::kMergeAndClose,
         {WVHAutoFormBubble::kClosingWithResult, -1}},
        {"failed, closing, finished", WVHAutoFormBubble::kFailed, {WVHAutoFormBubble::kClosing, -1}},
        {"closing, finished", WVHAutoFormBubble::kClosing, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Bubble = std::make_unique<WVHAutoFormBubble>();
        m_Bubble->SetState(c.start, kMerge);
        const float duration = m_Bubble->GetAnimation()->GetDuration();
        // Nothing happens within the animation's length.
        m_Bubble->Tick(duration - kStep);
        EXPECT_EQ(m_Bubble->GetState(), c.start);
        for (int32_t next : c.road) {
            TickUntilChange();
            if (next < 0) {
                EXPECT_TRUE(m_Bubble->IsFinished());
            } else {
                EXPECT_FALSE(m_Bubble->IsFinished());
                EXPECT_EQ(m_Bubble->GetState(), next);
            }
        }
        // The pictures come along every step of the way.
        EXPECT_EQ(m_Bubble->GetSprites().size(), kMerge.size());
    }
    // Closing with the result keeps the result on show until the end.
    m_Bubble = std::make_unique<WVHAutoFormBubble>();
    m_Bubble->SetState(WVHAutoFormBubble::kMergeAndClose, kMerge);
    TickUntilChange();
    ASSERT_EQ(m_Bubble->GetState(), WVHAutoFormBubble::kClosingWithResult);
    EXPECT_EQ(Shown("mergeitem4"), "sandwich.png");

    // The active state runs round until the owner moves it on.
    m_Bubble->SetState(WVHAutoFormBubble::kActive, {});
    for (int i = 0; i < 100; ++i) m_Bubble->Tick(kStep);
    EXPECT_EQ(m_Bubble->GetState(), WVHAutoFormBubble::kActive);
    EXPECT_FALSE(m_Bubble->IsFinished());
}

TEST_F(AutoFormBubbleTest, AMissingAnimationIsLoggedAndFinishesTheBubble) {
    WriteAnimations("bubbleform_merging");
    testsupport::LogCapture log;
    m_Bubble->Open(kMerge);
    EXPECT_FALSE(m_Bubble->IsFinished());
    m_Bubble->SetState(WVHAutoFormBubble::kMerging, {});
    EXPECT_TRUE(m_Bubble->IsFinished());
    ASSERT_EQ(log.Count("Can't set bubbleform animation bubbleform_merging"), 1);
    for (const auto& entry : log.Entries()) {
        if (entry.text.find("Can't set bubbleform animation") != std::string::npos) {
            EXPECT_EQ(entry.level, util::MSG_BADDATA);
        }
    }
    // Ticking and drawing carry on quietly without an animation.
    for (int i = 0; i < 10; ++i) m_Bubble->Tick(kStep);
    m_Bubble->Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(log.Count("Can't set bubbleform animation"), 1);

    // A state past the last names no animation at all.
    auto other = std::make_unique<WVHAutoFormBubble>();
    other->Open(kMerge);
    log.Clear();
    other->SetState(7, {});
    EXPECT_TRUE(other->IsFinished());
    EXPECT_EQ(log.Count("Can't set bubbleform animation "), 1);
}

TEST_F(AutoFormBubbleTest, RenderPlacesTheAnimationAtThePosition) {
    for (const char* picture : {"bubble.png", "fail.png", "blank.png", "sandwich.png"})
        Gfx().AddPicture(picture, 16, 16);
    WriteAnimations();
    m_Bubble->SetState(WVHAutoFormBubble::kMergeAndClose, kMerge);
    m_Bubble->SetPosition({0.6f, 0.5f});
    m_Bubble->Render({0.1f, 0.0f}, 2.0f);

    bones::VAnimInstance::ObjectData* result = Object("mergeitem4");
    ASSERT_TRUE(result->IsDrawn());
    EXPECT_EQ(result->GetLoadedImage(), "sandwich.png");
    EXPECT_FALSE(Object("mergeitem1")->IsDrawn());
    // Authored 15 px right of the anchor and 40 px up; the figure is mirrored by default.
    const math::Vec2 middle = (result->GetRenderedMin() + result->GetRenderedMax()) * 0.5f;
    EXPECT_NEAR(middle.x, (0.6f - 0.1f) * 2.0f - Px(15.0f) * 2.0f, 1e-3f);
    EXPECT_NEAR(middle.y, 0.5f * 2.0f - Py(40.0f) * 2.0f, 1e-3f);
}

}  // namespace autoform_bubble_test
