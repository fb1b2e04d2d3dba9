// The flex-effect widget in a real UI manager on the recording renderer: the owner's tick
// and drawing functions with their user values and answers, when the drawing function is
// asked at all, and the widget without functions.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/widgets/ui_flex_effect.h"
#include "tests/support/ui/field_round_trip.h"
#include "tests/support/ui/manager_test_support.h"

namespace flexeffecttest {

using ui::UIFlexEffect;

// What the owner's functions saw, and what they answer.
struct Owner {
    static bool OnTick(float dt, uint32_t user) {
        s_calls.push_back("tick " + std::to_string(static_cast<int>(dt * 100.0f + 0.5f)) + " " + std::to_string(user));
        return s_answer;
    }
    static bool OnRender(bool forced, uint32_t user) {
        s_calls.push_back(std::string(forced ? "forced" : "render") + " " + std::to_string(user));
        return s_answer;
    }
    static std::vector<std::string> s_calls;
    static bool s_answer;
};
std::vector<std::string> Owner::s_calls;
bool Owner::s_answer = false;

class FlexEffectTest : public managertest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        Gfx().AddPicture("pics/frame.png", 8, 8);
        Owner::s_calls.clear();
        Owner::s_answer = false;
        ui::UIWidget* panel = LoadPanel("ui/flex.ui", R"lua({ Name = "P", Size = { 1, 1 }, Children = {
            { Type = "FlexEffect", Name = "Fx", Pos = { 0.1, 0.1 }, Size = { 0.5, 0.5 },
              MouseOff = "pics/frame.png" } } })lua");
        ASSERT_NE(panel, nullptr);
        m_fx = dynamic_cast<UIFlexEffect*>(panel->FindChild("Fx"));
        ASSERT_NE(m_fx, nullptr);
    }
    // How many draws bound the frame picture in one call of the widget's Render.
    int FramesDrawn(bool force, bool* answer) {
        Gfx().ClearRecord();
        *answer = m_fx->Render(force);
        int count = 0;
        for (const auto& draw : Gfx().Draws())
            count += draw.texture0 && draw.texture0->GetName() == "pics/frame.png" ? 1 : 0;
        return count;
    }

    UIFlexEffect* m_fx = nullptr;
};

TEST_F(FlexEffectTest, WithoutFunctionsItTicksAndDrawsAsAPlainWidget) {
    EXPECT_EQ(m_fx->GetKind(), ui::kKindFlexEffect);
    EXPECT_TRUE(m_fx->Tick(0.1f));
    bool answer = false;
    EXPECT_EQ(FramesDrawn(false, &answer), 1);
    EXPECT_TRUE(answer);
    m_fx->Hide();
    EXPECT_EQ(FramesDrawn(false, &answer), 0);
    EXPECT_FALSE(answer);
    EXPECT_TRUE(m_fx->Tick(0.1f)) << "the answer is true without a function, shown or not";
    EXPECT_EQ(fieldtest::SavedCustom(*m_fx), "") << "no keys of its own";
}

// The functions' answers become the widget's; the drawing function is asked after the base
// drawing, unless the widget is hidden or dragged and the draw is not forced.
TEST_F(FlexEffectTest, TheOwnersFunctionsAnswerForTheWidget) {
    m_fx->SetTickFunction(&Owner::OnTick, 7);
    m_fx->SetRenderFunction(&Owner::OnRender, 9);
    for (bool ownerAnswer : {false, true}) {
        Owner::s_answer = ownerAnswer;
        EXPECT_EQ(m_fx->Tick(0.25f), ownerAnswer);
        bool answer = !ownerAnswer;
        EXPECT_EQ(FramesDrawn(false, &answer), 1);
        EXPECT_EQ(answer, ownerAnswer);
    }
    EXPECT_EQ(Owner::s_calls, (std::vector<std::string>{"tick 25 7", "render 9", "tick 25 7", "render 9"}));

    struct Case {
        const char* what;
        bool hidden;
        bool dragged;
        bool force;
        const char* call;  // null: the function is not asked and the answer is false
    };
    const Case cases[] = {
        {"hidden", true, false, false, nullptr},
        {"dragged", false, true, false, nullptr},
        {"hidden but forced", true, false, true, "forced 9"},
        {"dragged but forced", false, true, true, "forced 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Owner::s_calls.clear();
        if (c.hidden) m_fx->Hide();
        if (c.dragged) Manager().SetDragWidget(m_fx, {0.2f, 0.2f});
        bool answer = false;
        FramesDrawn(c.force, &answer);
        EXPECT_EQ(answer, c.call != nullptr);
        EXPECT_EQ(Owner::s_calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
        m_fx->Show();
        Manager().SetDragWidget(nullptr, {0.0f, 0.0f});
    }

    // Taken away again, and never copied into a clone.
    std::unique_ptr<ui::UIWidget> clone(m_fx->Clone());
    auto* copy = dynamic_cast<UIFlexEffect*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTickFunction(), nullptr);
    EXPECT_EQ(copy->GetRenderFunction(), nullptr);
    EXPECT_EQ(copy->GetSize().x, m_fx->GetSize().x);
    m_fx->SetTickFunction(nullptr, 0);
    m_fx->SetRenderFunction(nullptr, 0);
    Owner::s_calls.clear();
    EXPECT_TRUE(m_fx->Tick(0.1f));
    bool answer = false;
    FramesDrawn(false, &answer);
    EXPECT_TRUE(answer);
    EXPECT_TRUE(Owner::s_calls.empty());
}

}  // namespace flexeffecttest
