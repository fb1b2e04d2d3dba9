// A widget drawn through a shader: the widget and its children between the shader's Begin
// and End, and a shader the widget owned deleted when it is replaced or the widget goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/shaders/shader.h"
#include "tests/engine/ui/widget/widget_test_support.h"

namespace {

using widgettest::WidgetTest;

// Writes "Begin", "End" and "deleted <name>" into the test's journal.
class JournalShader : public graphics::Shader {
public:
    // The journal is borrowed and must outlive the shader, whose destructor still writes to it.
    JournalShader(std::string name, std::vector<std::string>* journal) : m_name(std::move(name)), m_journal(journal) {}
    ~JournalShader() override { m_journal->push_back("deleted " + m_name); }
    bool IsValid() const override { return true; }
    bool SetParameter(const std::string&, int32_t) override { return true; }
    bool SetParameter(const std::string&, const math::Vec4&) override { return true; }
    bool SetParameter(const std::string&, const math::Vec2&) override { return true; }
    bool SetParameter(const std::string&, float) override { return true; }
    void Begin() override { m_journal->push_back("Begin"); }
    void End() override { m_journal->push_back("End"); }
    // A clone shares name and journal, so its deletion would add a second entry with the same
    // text.
    std::unique_ptr<graphics::Shader> Clone() const override { return std::make_unique<JournalShader>(m_name, m_journal); }

private:
    std::string m_name;
    std::vector<std::string>* m_journal;
};

class WidgetShader : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Gfx().AddPicture("pics/panel.png", 64, 64);
        Gfx().AddPicture("pics/button.png", 32, 32);
        m_panel = LoadWidget(
            "{ Name = \"panel\", Pos = { 0.1, 0.1 }, Size = { 0.5, 0.5 }, MouseOff = \"pics/panel.png\","
            " Children = { { Name = \"button\", Pos = { 0.1, 0.2 }, Size = { 0.2, 0.1 }, MouseOff = \"pics/button.png\" } } }");
    }
    // Declared before the panel and therefore destroyed after it: a shader the panel still owns
    // can write its "deleted" entry while the journal exists.
    std::vector<std::string> m_journal;
    std::unique_ptr<ui::UIWidget> m_panel;
};

TEST_F(WidgetShader, TheWidgetAndItsChildrenDrawBetweenBeginAndEnd) {
    // The shader lives on the stack, so it's passed with false; a widget that took ownership would
    // delete an object that was never allocated with new.
    JournalShader shader("lent", &m_journal);
    m_panel->SetShader(&shader, false);
    EXPECT_EQ(m_panel->GetShader(), &shader);
    Gfx().ClearRecord();
    ASSERT_TRUE(m_panel->Render(false));
    EXPECT_EQ(Gfx().Draws().size(), 2u);
    // Two draws but a single pair: the child is drawn under its parent's Begin and doesn't open
    // its own.
    EXPECT_EQ(m_journal, (std::vector<std::string>{"Begin", "End"}));

    m_journal.clear();
    // Also detaches the local shader, which is destroyed at the end of the test, before the
    // fixture's panel.
    m_panel->SetShader(nullptr, false);
    ASSERT_TRUE(m_panel->Render(false));
    EXPECT_TRUE(m_journal.empty());
}

// The flag given with each shader decides its fate. Replacing "lent" logs nothing, replacing
// "first" logs its deletion, and "second" goes with the widget. The local "lent" is destroyed only
// when the test returns, after the last comparison, so its own entry never shows up in the checks.
TEST_F(WidgetShader, OnlyAnOwnedShaderIsDeletedWhenReplacedOrWhenTheWidgetGoes) {
    JournalShader lent("lent", &m_journal);
    m_panel->SetShader(&lent, false);
    m_panel->SetShader(new JournalShader("first", &m_journal), true);
    EXPECT_TRUE(m_journal.empty()) << "a lent shader stays its owner's";
    auto* second = new JournalShader("second", &m_journal);
    m_panel->SetShader(second, true);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"deleted first"}));
    // Deleting the old shader without comparing pointers would leave the widget holding a freed
    // one here.
    m_panel->SetShader(second, true);  // the same one again: kept
    EXPECT_EQ(m_journal.size(), 1u);
    m_panel.reset();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"deleted first", "deleted second"}));
}

}  // namespace
