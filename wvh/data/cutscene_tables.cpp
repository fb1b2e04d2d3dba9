/*
 * Turns the entries of the two cutscene Lua tables into records filed by name. Each LoadObject
 * fills a new record through a FieldReader, which supplies defaults, and passes ownership to
 * FileRecord, which keeps or drops it. The preload merely forces both tables to load early.
 */
#include "wvh/data/cutscene_tables.h"

#include <memory>
#include <utility>

#include "engine/core/strings/format.h"

namespace wvh {

void WVHCutsceneTriggerData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHCutsceneTriggerInfo>();
    info->name = read.Name("Name");
    info->level = read.Name("Level");
    info->logic = read.KeyedList("Logic");
    info->qualifiers = read.NameList("Qualifiers");
    info->triggerCutscene = read.String("TriggerCutscene");
    info->triggerVideo = read.String("TriggerVideo");
    info->disableTriggers = read.NameList("DisableTriggers");
    info->shouldResetActors = read.Bool("ShouldResetActors", true);
    info->shouldHideProps = read.Bool("ShouldHideProps", true);
    FileRecord(std::move(info));
}

void WVHCutsceneData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHCutsceneInfo>();
    info->name = read.Name("Name");
    info->next = read.Name("Next");
    info->onSkip = read.Name("OnSkip");
    info->music = read.String("Music");
    info->text = read.String("Text");
    info->triggerLogic = read.Keyed("TriggerLogic");
    info->prop = read.Name("Prop");
    info->propActions = read.String("PropActions");
    // The numbered keys stop at the first empty actor, so an entry with Actor1 and Actor3 stores
    // one line. Missing actions do not end the list; that line keeps an empty string.
    for (int32_t i = 1;; ++i) {
        WVHCutsceneLine line;
        line.actor = read.Name(util::Format("Actor%i", i).c_str());
        if (line.actor.IsEmpty()) break;
        line.actions = read.String(util::Format("Actions%i", i).c_str());
        info->lines.push_back(std::move(line));
    }
    FileRecord(std::move(info));
}

// The first Instance call loads a table; repeating the preload reads nothing again.
void PreloadCutsceneTables() {
    WVHCutsceneTriggerData::Instance();
    WVHCutsceneData::Instance();
}

}  // namespace wvh
