#pragma once
// The two tables of scripted cutscenes: which cutscene plays at which moment of which stage
// ("infos/cutscene_triggers.lua"), and the cutscene sections with their actors' lines
// ("infos/cutscenes.lua"). They follow the framework tables' pattern; the loading screen
// loads them after the framework tables and the developer reload re-reads them.

#include <string>
#include <vector>

#include "wvh/data/data_table.h"
#include "wvh/data/field_reader.h"

namespace wvh {

// "infos/cutscene_triggers.lua", global CutsceneTriggers.
struct WVHCutsceneTriggerInfo {
    names::HashedName name;
    names::HashedName level;         // the stage at whose start the trigger becomes pending
    names::KeyedNameList logic;      // the first item's name is the trigger name that plays it
    names::HashedNameList qualifiers;
    std::string triggerCutscene;  // the first section to play
    std::string triggerVideo;
    names::HashedNameList disableTriggers;
    bool shouldResetActors = true;
    bool shouldHideProps = true;

    const std::string& NameText() const { return name.name; }
};

class WVHCutsceneTriggerData : public WVHDataTable<WVHCutsceneTriggerData, WVHCutsceneTriggerInfo> {
public:
    static constexpr const char* kFileName = "infos/cutscene_triggers.lua";
    static constexpr const char* kGlobalName = "CutsceneTriggers";
    void LoadObject(const script::LuaRef& entry) override;
};

// One line of a section: the actor and the action set it runs.
struct WVHCutsceneLine {
    names::HashedName actor;
    std::string actions;
};

// "infos/cutscenes.lua", global Cutscenes: one section each.
struct WVHCutsceneInfo {
    names::HashedName name;
    names::HashedName next;    // none ends the cutscene
    names::HashedName onSkip;  // the section played when this one is skipped; none ends it
    std::string music;  // the first section's starts with the cutscene
    std::string text;
    names::KeyedName triggerLogic;  // the section's special rule and its key
    names::HashedName prop;
    std::string propActions;
    // "Actor1"/"Actions1", "Actor2"/"Actions2", ... up to the first missing or empty actor.
    std::vector<WVHCutsceneLine> lines;

    const std::string& NameText() const { return name.name; }
};

class WVHCutsceneData : public WVHDataTable<WVHCutsceneData, WVHCutsceneInfo> {
public:
    static constexpr const char* kFileName = "infos/cutscenes.lua";
    static constexpr const char* kGlobalName = "Cutscenes";
    void LoadObject(const script::LuaRef& entry) override;
};

// The loading screen's step after the framework preload: both tables built.
void PreloadCutsceneTables();

}  // namespace wvh
