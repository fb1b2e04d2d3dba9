// The game's end-of-level popup on a running framework level: the row of the groups the shop
// cat influenced is shown, with charmed plus annoyed as a plain number, only when the stage's
// Actors list names "cat" and the level's "cat" actor carries the cat logic; any other
// stage or shop hides it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "demos/wv1/actors/wv1_cat_logic.h"
#include "demos/wv1/ui/wv1_end_level_ui.h"
#include "engine/core/names/name_hash.h"
#include "engine/ui/widget/widget.h"
#include "tests/demos/wv1/ui/prop_popups_fixture.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace {

// The end panel with the influence row, shown with a count that Show must replace.
constexpr const char* kEndPanel =
    "Panel = { Name = \"endlevel\", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
    "  { Name = \"score_txt\", Pos = { 0.4, 0.2 }, Size = { 0.2, 0.05 } },\n"
    "  { Name = \"influence_bg\", Pos = { 0.3, 0.4 }, Size = { 0.2, 0.05 }, Children = {\n"
    "    { Name = \"influence_count\", Pos = { 0.15, 0 }, Size = { 0.05, 0.05 }, Text = \"-1\" } } },\n"
    "} }\n";

// "Cat" is the shop cat; "Kitten" is in the cat's group without its logic.
constexpr const char* kActors =
    "Actors = {\n"
    "  { Name = 'Cat', Groups = 'cat', Logic = 'wv1_cat' },\n"
    "  { Name = 'Kitten', Groups = 'cat' },\n"
    "}\n";

class EndLevelUiTest : public propuitest::PropPopupsTest {
protected:
    void SetUp() override {
        PropPopupsTest::SetUp();
        WriteFile("ui/endlevel.ui", kEndPanel);
        WriteFile(wvh::WVHActorData::kFileName, kActors);
        wvh::WVHActorData::Instance().Load();
        wv1::WV1CatLogic::Register();
    }
    void TearDown() override {
        m_popup.reset();
        WriteFile(wvh::WVHActorData::kFileName, "Actors = {\n}\n");
        wvh::WVHActorData::Instance().Load();
        PropPopupsTest::TearDown();
    }

    wvh::WVHActor* AddActor(const std::string& kind) {
        auto* actor = new wvh::WVHActor(m_Level.get());
        actor->SetTypeName("ACTOR");
        actor->SetTilePosition(4, 4);
        EXPECT_TRUE(actor->Init(kind)) << kind;
        m_Level->AddObject(actor);
        return actor;
    }
    static wv1::WV1CatLogic* CatLogicOf(const wvh::WVHActor* actor) {
        return dynamic_cast<wv1::WV1CatLogic*>(actor->FindLogic(names::HashedName(wv1::WV1CatLogic::kKeyword)));
    }

    // Shows a new popup; the row's visibility and its count's text.
    void ShowPopup(bool& rowVisible, std::string& count) {
        m_popup = std::make_unique<wv1::WV1EndLevelUI>(m_Level.get());
        m_popup->Show();
        Frame();
        ui::UIWidget* row = Widget(*m_popup, wv1::WV1EndLevelUI::kInfluenceRow);
        ASSERT_NE(row, nullptr);
        rowVisible = row->IsVisible();
        ui::UIWidget* number = row->FindChild(wv1::WV1EndLevelUI::kInfluenceCount);
        ASSERT_NE(number, nullptr);
        count = number->GetText();
    }

    std::unique_ptr<wv1::WV1EndLevelUI> m_popup;
};

TEST_F(EndLevelUiTest, TheCatsInfluenceIsCharmedPlusAnnoyedWithoutDigitGrouping) {
    m_Stage.actors.Parse("Chef[0], cat[0]");
    wv1::WV1CatLogic* cat = CatLogicOf(AddActor("Cat"));
    ASSERT_NE(cat, nullptr);
    for (int32_t i = 0; i < 1200; ++i) cat->AddCharmed();
    for (int32_t i = 0; i < 34; ++i) cat->AddAnnoyed();

    bool visible = false;
    std::string count;
    ShowPopup(visible, count);
    EXPECT_TRUE(visible);
    EXPECT_EQ(count, "1234");
    EXPECT_EQ(m_popup->FindStageCat(), cat);

    // A second showing counts afresh.
    cat->AddAnnoyed();
    ShowPopup(visible, count);
    EXPECT_EQ(count, "1235");
}

TEST_F(EndLevelUiTest, TheRowIsHiddenUnlessTheStageNamesTheCatAndTheCatHasItsLogic) {
    const struct {
        const char* name;
        const char* stageActors;
        const char* actor;  // null: no actor in the shop
    } cases[] = {
        {"the stage does not name the cat", "Chef[0]", "Cat"},
        {"no actor list at all", "", "Cat"},
        {"no cat in the shop", "cat[0]", nullptr},
        {"the cat's group without the cat logic", "cat[0]", "Kitten"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Level->Clear();
        m_Stage.actors.clear();
        m_Stage.actors.Parse(c.stageActors);
        if (c.actor) AddActor(c.actor);
        bool visible = true;
        std::string count;
        ShowPopup(visible, count);
        EXPECT_FALSE(visible);
        EXPECT_EQ(count, "-1") << "the count is left alone";
        EXPECT_EQ(m_popup->FindStageCat(), nullptr);
    }
}

}  // namespace
