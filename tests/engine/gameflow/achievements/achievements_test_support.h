#pragma once
// What the achievements' panel tests share: the popup tests' UI manager and popup manager
// in an empty working folder, a save store with one current profile, the two data tables
// written into that folder, and an Achievements object over them that records its hooks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gameflow/achievements/achievements.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/gameflow/popup_test_support.h"

namespace achtest {

class RecordingAchievements : public gameflow::Achievements {
public:
    using gameflow::Achievements::Achievements;
    bool PopupsPaused() const override { return paused; }
    bool LockedIconWhenUnawarded() const override { return lockedIcons; }
    bool LockedBodyWhenUnawarded() const override { return lockedBodies; }
    void OnTweetClick(const gameflow::AchievementInfo* record) override { tweets.push_back(record->name); }

    bool paused = false;
    bool lockedIcons = false;
    bool lockedBodies = false;
    std::vector<std::string> tweets;
};

class AchievementsTest : public popuptest::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        m_store.Load();
        save::GameRMS::SetInstance(&m_store);
        ASSERT_TRUE(m_store.AddProfile("P0", "", ""));
        m_store.SetProfile(0);
    }
    void TearDown() override {
        m_achievements.reset();
        save::GameRMS::SetInstance(nullptr);
        PopupTest::TearDown();
    }

    // Writes and loads both tables (the bodies of "Achievements = { ... }" and
    // "AchievementTriggers = { ... }") and makes the object over them.
    void UseData(const std::string& achievements, const std::string& triggers) {
        m_data = std::make_unique<gameflow::AchievementData>(
            WriteFile("infos/achievements.lua", "Achievements = {\n" + achievements + "\n}\n"));
        m_data->Load();
        m_triggers = std::make_unique<gameflow::AchievementTriggerData>(
            WriteFile("infos/achievementtriggers.lua", "AchievementTriggers = {\n" + triggers + "\n}\n"));
        m_triggers->Load();
        m_achievements = std::make_unique<RecordingAchievements>(m_popups.get(), m_data.get(), m_triggers.get());
        m_achievements->PopupEvent().Subscribe(this, &OnPopupShown);
    }

    // Icons are sprite-set entries: each name becomes one, over one small picture.
    void RegisterIcons(const std::vector<std::string>& names) {
        Gfx().AddPicture("pics/icon.png", 8, 8);
        std::string entries;
        for (const std::string& name : names)
            entries += "{ Name = \"" + name + "\", ImageFile = \"pics/icon.png\", SpriteC = 1 },\n";
        WriteFile("sprites.lua", "Sprites = {\n" + entries + "}\n");
        ui::SpriteSet::GetInstance().AddSet("sprites.lua", true);
    }
    // The sprite-set entry the widget's normal state shows; empty for none.
    static std::string Icon(ui::UIWidget* widget) { return widget ? widget->GetSprite(0).GetName() : "<no widget>"; }

    gameflow::AchievementInfo* Record(const std::string& name) const { return m_data->Find(name); }
    RecordingAchievements& Ach() { return *m_achievements; }
    // Stores the award level directly, without triggers or pop-ups.
    void SetLevel(const std::string& name, int32_t level) { Ach().AwardedStore().Set(name, true, level, false); }

    savetest::TestHost m_host{Folder().Path()};
    savetest::LegacyStore m_store{m_host};
    std::unique_ptr<gameflow::AchievementData> m_data;
    std::unique_ptr<gameflow::AchievementTriggerData> m_triggers;
    std::unique_ptr<RecordingAchievements> m_achievements;
    std::vector<std::string> m_shown;  // the pop-up event's records, in order

private:
    static void OnPopupShown(gameflow::AchievementInfo* record, void* self, uint32_t) {
        static_cast<AchievementsTest*>(self)->m_shown.push_back(record->name);
    }
};

}  // namespace achtest
