/*
 * Turns script tables into movers on a popup's panel. An entry name leads through CacheEntry to a
 * list of animation names, GetAnimation draws one of them, and PlaySteps reads that animation's
 * table and attaches its steps in order. The cached lists are shared by every user of the same
 * object, and clearing or appending changes the cache, not the script.
 */
#include "engine/gameflow/popup/ui_popup_animations.h"

#include <cstdlib>

#include "engine/audio/manager/audio_manager.h"
#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"
#include "engine/ui/widget/widget.h"

namespace gameflow {

namespace {

namespace SH = script::ScriptHelper;

// Its x fails the "greater than -1" test in PlaySteps, so a step without XFade gets no fade.
const math::Vec2 kNoFade{-2.0f, -2.0f};

std::string PickRandom(const names::HashedNameList& names) {
    // An empty list has to leave here, as the modulo would divide by zero. With 3 names, a random
    // 7 gives 7 % 3 = 1, the second name.
    if (names.empty()) return std::string();
    return names[static_cast<size_t>(std::rand()) % names.size()].name;
}

}  // namespace

UIPopupAnimations& UIPopupAnimations::Instance() {
    // The object is allocated once and never deleted, so it can still be used while other statics
    // are destroyed at exit.
    static UIPopupAnimations& animations = *new UIPopupAnimations();
    return animations;
}

UIPopupAnimations::UIPopupAnimations(const std::string& fileName) { m_script.Load(fileName); }

names::HashedNameList* UIPopupAnimations::CacheEntry(const std::string& entry) {
    // Lists are found by the hash of the name alone. A failed lookup is not cached, so a missing
    // entry is searched, and logged, again on each call.
    const int32_t key = names::HashedNameKey(entry);
    auto cached = m_cache.find(key);
    if (cached != m_cache.end()) return &cached->second;
    if (!IsLoaded()) return nullptr;

    const script::LuaRef table = m_script.GetTable(entry);
    if (table.IsNil()) LOG_WARNING << "Unable to find Object " << entry << " : Invalid script file";
    if (!table.IsTable() || SH::CountEntries(table) == 0) return nullptr;

    const script::LuaRef first = SH::GetTableElement(table, 1);
    names::HashedNameList names;
    if (first.IsTable()) {
        // The entry is a list of steps: an animation of its own.
        names.push_back(names::HashedName(entry));
    } else if (first.IsString()) {
        std::string joined;
        // Lua arrays count from 1, and the first nil ends the list. Elements that are not strings
        // are passed over: {"a", true, "b"} is joined to "a, b, ".
        for (int32_t i = 1;; ++i) {
            const script::LuaRef element = SH::GetTableElement(table, i);
            if (element.IsNil()) break;
            if (element.IsString()) joined += SH::ToString(element, "") + ", ";
        }
        names.Parse(joined);
    } else {
        return nullptr;
    }
    // References into an unordered_map survive later insertions, so the returned pointer stays
    // valid when other entries are cached.
    return &m_cache.emplace(key, std::move(names)).first->second;
}

std::string UIPopupAnimations::GetAnimation(const std::string& entry) {
    const names::HashedNameList* names = CacheEntry(entry);
    return names ? PickRandom(*names) : std::string();
}

void UIPopupAnimations::ClearAnimations(const std::string& entry) {
    if (names::HashedNameList* names = CacheEntry(entry)) names->clear();
}

void UIPopupAnimations::AppendAnimations(const std::string& entry, const std::string& names) {
    names::HashedNameList* list = CacheEntry(entry);
    if (!list) return;
    const std::string current = list->Join();
    // The old names and the new ones are parsed as one text: "fade" and "zoom" give "fade,zoom".
    list->Parse(current.empty() ? names : current + "," + names);
}

void UIPopupAnimations::Play(ui::UIWidget* panel, const std::string& entry, float delay, bool hideAtEnd,
                             void* moveUserData, ui::MoverFinishCallback moveCallback) {
    if (!panel || !IsLoaded()) return;
    const std::string animation = GetAnimation(entry);
    PlaySteps(*panel, animation, delay, moveUserData, moveCallback);
    // The hide is queued even when no animation was found, so the panel does not stay on screen.
    // When the script is not loaded, the method returns before this point.
    if (hideAtEnd) panel->AddHide();
}

void UIPopupAnimations::PlaySteps(ui::UIWidget& panel, const std::string& animation, float delay,
                                  void* moveUserData, ui::MoverFinishCallback moveCallback) {
    if (animation.empty()) return;
    const script::LuaRef steps = m_script.GetTable(animation);
    if (!steps.IsTable()) return;

    // Movers still attached are finished first, so the position read next is where the panel came
    // to rest.
    panel.FinishMovers();
    math::Vec2 running = panel.GetOffsetFromParent();
    for (int32_t i = 1;; ++i) {
        const script::LuaRef step = SH::GetTableElement(steps, i);
        if (!step.IsTable()) break;
        const float duration = SH::GetTableFloat(step, "Duration", 1.0f);
        const std::string audio = SH::GetTableString(step, "Audio", "");
        // Each default builds on the one before: Pos falls back to the end of the previous step,
        // From to Pos, To to From. After a step that ends at {0, 100}, a step with only To {50,
        // 100} moves from {0, 100} to {50, 100}, and one with no position stays put.
        const math::Vec2 pos = SH::GetTableVec2(step, "Pos", running);
        math::Vec2 from = SH::GetTableVec2(step, "From", pos);
        math::Vec2 to = SH::GetTableVec2(step, "To", from);
        // A panel at {10, 20} with To {0, 5} ends at {10, 25}.
        if (SH::GetTableBool(step, "RelativePos", false)) {
            const math::Vec2 here = panel.GetOffsetFromParent();
            from = from + here;
            to = to + here;
        }
        const std::string particles = SH::GetTableString(step, "PartSys", "");
        const std::string image = SH::GetTableString(step, "Anim", "");
        const math::Vec2 fade = SH::GetTableVec2(step, "XFade", kNoFade);

        running = to;
        // The first start position is set at once, so the panel already waits there while the
        // delay runs.
        if (i == 1) panel.SetPos(from);
        if (!particles.empty()) panel.AddPart(0.0f, duration, particles);
        if (!image.empty()) panel.AddSetImage(delay, image);
        if (fade.x > -1.0f) panel.AddXFade(delay, duration, fade.x, fade.y);
        // A step that goes nowhere adds no move and so never reports to the finish callback. With
        // several moving steps the callback is set on each move.
        if (from.x != to.x || from.y != to.y) {
            ui::UIMover* move = panel.AddMove(delay, duration, from, to);
            if (moveCallback || moveUserData) move->SetFinishCallback(moveCallback, moveUserData);
        }
        // The sound starts while the step is being attached; neither the delay nor the earlier
        // steps hold it back.
        if (!audio.empty() && audio::AudioManager::Exists()) audio::AudioManager::Instance().PlaySound(audio, false);
    }
}

}  // namespace gameflow
