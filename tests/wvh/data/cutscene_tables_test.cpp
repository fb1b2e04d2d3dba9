/*
 * Feeds short Lua texts to the two cutscene tables and checks the records that come out: fields
 * that are given, fields left to their defaults, and text that is split into names and keys. Each
 * test puts a full entry beside a sparse one, so a value that was read can be told from a default.
 * Records are looked up by name and checked for null before their fields are used.
 */
#include "wvh/data/cutscene_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/wvh/data/table_fixture.h"

namespace {

using namespace wvh;
using wvhtest::Items;
using wvhtest::NameAndKey;
using wvhtest::Names;

class CutsceneTablesTest : public wvhtest::TableFolderTest {};

TEST_F(CutsceneTablesTest, TriggersReadEveryFieldAndTheirDefaults) {
    const auto table = LoadTable<WVHCutsceneTriggerData>(
        "CutsceneTriggers = {\n"
        "  { Name = 'open', Level = 'Stage1', Logic = 'LevelStart, scene[x]', Qualifiers = 'a, b',\n"
        "    TriggerCutscene = 'intro_1', TriggerVideo = 'intro.ogv', DisableTriggers = 'late',\n"
        "    ShouldResetActors = false, ShouldHideProps = 0 },\n"
        "  { Name = 'plain' }, { Name = '' },\n"
        "}\n");
    // The entry with the empty name is not filed, so three entries give two records.
    EXPECT_EQ(table->GetCount(), 2);
    const WVHCutsceneTriggerInfo* open = table->FindByName("OPEN");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->level, names::HashedName("stage1"));
    // Text in brackets becomes the key of its item; an item without brackets has an empty key.
    EXPECT_EQ(Items(open->logic), (std::vector<NameAndKey>{{"LevelStart", ""}, {"scene", "x"}}));
    EXPECT_EQ(Names(open->qualifiers), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(open->triggerCutscene, "intro_1");
    EXPECT_EQ(open->triggerVideo, "intro.ogv");
    EXPECT_EQ(Names(open->disableTriggers), (std::vector<std::string>{"late"}));
    EXPECT_FALSE(open->shouldResetActors);
    // Written as the number 0, which reads as false. Both flags default to true, so only an
    // explicit value can turn them off.
    EXPECT_FALSE(open->shouldHideProps);
    const WVHCutsceneTriggerInfo* plain = table->FindByName("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->level.IsEmpty() && plain->logic.empty() && plain->triggerCutscene.empty());
    EXPECT_TRUE(plain->shouldResetActors);
    EXPECT_TRUE(plain->shouldHideProps);
}

// Lines stop at the first missing or empty actor; the action set is kept as written.
TEST_F(CutsceneTablesTest, SectionsReadTheirFieldsAndLines) {
    const auto table = LoadTable<WVHCutsceneData>(
        "Cutscenes = {\n"
        "  { Name = 'intro_1', Next = 'intro_2', OnSkip = 'intro_end', Music = 'calm', Text = 'Morning',\n"
        "    TriggerLogic = 'scene_color[255,128,0]', Prop = 'Counter', PropActions = 'glow',\n"
        "    Actor1 = 'Chef', Actions1 = 'go_pos[3,4], ~~endcsline', Actor2 = 'Guest',\n"
        "    Actor4 = 'Boy', Actions4 = 'wave' },\n"
        "  { Name = 'intro_2', Actor1 = '', Actions1 = 'x' },\n"
        "}\n");
    const WVHCutsceneInfo* first = table->FindByName("intro_1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->next, names::HashedName("intro_2"));
    EXPECT_EQ(first->onSkip, names::HashedName("intro_end"));
    EXPECT_EQ(first->music, "calm");
    EXPECT_EQ(first->text, "Morning");
    EXPECT_EQ(first->triggerLogic.name.name, "scene_color");
    EXPECT_EQ(first->triggerLogic.key, "255,128,0");
    EXPECT_EQ(first->prop, names::HashedName("Counter"));
    EXPECT_EQ(first->propActions, "glow");
    std::vector<std::pair<std::string, std::string>> lines;
    for (const WVHCutsceneLine& line : first->lines) lines.emplace_back(line.actor.name, line.actions);
    // Actor3 is missing, so Actor4 is never reached. Guest has no actions and still counts as a
    // line with empty text. The commas in Chef's actions do not split them.
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, std::string>>{{"Chef", "go_pos[3,4], ~~endcsline"},
                                                                       {"Guest", ""}}));
    const WVHCutsceneInfo* second = table->FindByName("intro_2");
    ASSERT_NE(second, nullptr);
    // The empty Actor1 ends the list at once, although actions are given for it.
    EXPECT_TRUE(second->lines.empty());
    EXPECT_TRUE(second->next.IsEmpty() && second->onSkip.IsEmpty() && second->triggerLogic.name.IsEmpty());
}

}  // namespace
