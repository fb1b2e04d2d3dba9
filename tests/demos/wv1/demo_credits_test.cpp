// The demo game's credits screen data, read from the demo's data folder by the credits state
// over a real UI manager: the panel's ten rows and return button, and the credits file's
// lines (all string keys of both languages), styles and music.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <string>

#include "demos/wv1/wv1_sound.h"
#include "engine/gameflow/credits/credit_state.h"
#include "tests/demos/wv1/demo_string_keys.h"
#include "tests/demos/wv1/demo_screen_test.h"

namespace {

using gameflow::CreditState;

// Holds a credits state built over the fixture's real UI manager. The manager pointer is shared by
// UI states, so it is set before the state is made and cleared only after the state is gone.
class CreditsScreen : public demotest::DemoScreenTest {
protected:
    void SetUp() override {
        DemoScreenTest::SetUp();
        gameflow::UIState::SetUIManager(&Manager());
        m_State = std::make_unique<CreditState>(nullptr, "scripts/credits.lua");
    }
    void TearDown() override {
        m_State.reset();
        gameflow::UIState::SetUIManager(nullptr);
        MouseDrivenTest::TearDown();
    }

    std::unique_ptr<CreditState> m_State;
};

TEST_F(CreditsScreen, ThePanelHasTenRowsOnScreenAndAReturnButton) {
    // The panel is already expected here, before InitUI; the rows and the return button are
    // checked after it.
    ASSERT_EQ(m_State->GetPanels().size(), 1u);
    m_State->InitUI();
    ASSERT_EQ(m_State->GetRows().size(), 10u);
    for (const auto& row : m_State->GetRows()) {
        EXPECT_GE(row->widget->GetPos().x, 0.0f);
        // Positions are fractions of the screen width. The small tolerance lets a row at 0.1 with
        // width 0.9 pass if the float sum lands just above 1.
        EXPECT_LE(row->widget->GetPos().x + row->widget->GetSize().x, 1.0f + 1e-4f);
    }
    EXPECT_LT(m_State->GetEndPosition(), 0.0f);
    ASSERT_NE(m_State->GetReturnWidget(), nullptr);
    EXPECT_EQ(m_State->GetReturnWidget()->GetText(), "BACK_TXT");
}

TEST_F(CreditsScreen, EveryLineIsAStringKeyOfBothLanguagesWithStylesAndTheMenuMusic) {
    ASSERT_TRUE(m_State->LoadData());
    ASSERT_GE(m_State->GetLines().size(), 10u);
    EXPECT_EQ(m_State->GetLines().front().kind, CreditState::kKindBigHeader);
    std::set<std::string> shown;
    for (const auto& line : m_State->GetLines())
        if (!line.text.empty()) shown.insert(line.text);
    for (const char* language : {"english", "french"}) {
        SCOPED_TRACE(language);
        const std::set<std::string> keys = demotest::StringTableKeys(language);
        // A set counts a key as 0 or 1, so 1 means the language has it.
        for (const std::string& key : shown) EXPECT_EQ(keys.count(key), 1u) << key;
    }
    // Kinds serve as style indexes from 0 to kStyleCount - 1, and each needs a font even if no
    // line uses it.
    for (int32_t kind = 0; kind < CreditState::kStyleCount; ++kind)
        EXPECT_FALSE(m_State->GetStyle(kind).font.empty()) << kind;
    EXPECT_TRUE(m_State->GetStingName().empty());
    EXPECT_EQ(m_State->GetMusicName(), wv1::kMenuMusic);
}

}  // namespace
