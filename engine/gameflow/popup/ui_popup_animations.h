#pragma once
// gameflow::UIPopupAnimations: the scripted open and close animations of popups, read from
// "infos/popup_anim.lua". The file defines the entries "StartAnimations" and
// "EndAnimations" (arrays of animation names; one is picked at random each time) and one
// global per animation: an array of steps, each a table with the keys
//   Duration (seconds, 1), Audio (sound-map entry), Pos, From, To ({x, y} screen units),
//   RelativePos (From and To are offsets from the panel's position), PartSys (particle
//   file), Anim (image name), XFade ({from, to} alpha; ignored unless from > -1).
// Playing an animation attaches UI movers to the panel; nothing runs here per frame.
//
// The entries' name lists are cached on first use and can be changed (ClearAnimations,
// AppendAnimations); the change holds for every popup from then on. Main thread only.

#include <string>
#include <unordered_map>

#include "engine/core/names/hashed_lists.h"
#include "engine/core/script/state_holder.h"
#include "engine/ui/movers/ui_mover.h"

namespace ui {
class UIWidget;
}

namespace gameflow {

class UIPopupAnimations {
public:
    static constexpr const char* kFileName = "infos/popup_anim.lua";
    static constexpr const char* kStartEntry = "StartAnimations";
    static constexpr const char* kEndEntry = "EndAnimations";

    // The process's animations over kFileName, loaded on the first call.
    static UIPopupAnimations& Instance();

    // Loads the file; a file that does not load leaves no animations (logged).
    explicit UIPopupAnimations(const std::string& fileName = kFileName);
    UIPopupAnimations(const UIPopupAnimations&) = delete;
    UIPopupAnimations& operator=(const UIPopupAnimations&) = delete;

    bool IsLoaded() const { return m_script.GetState() != nullptr; }

    // One animation name of the entry, picked at random; empty when the entry has none. An
    // entry whose first element is a step table is an animation itself and names itself.
    std::string GetAnimation(const std::string& entry);
    // Plays one animation of the entry on the panel. The delay holds back every step's
    // movers; `moveCallback` (or its user data) becomes the finish callback of the moves.
    // With hideAtEnd the panel is hidden after the last step.
    void Play(ui::UIWidget* panel, const std::string& entry, float delay, bool hideAtEnd,
              void* moveUserData = nullptr, ui::MoverFinishCallback moveCallback = nullptr);

    // Empties the entry's name list. An entry the file does not have cannot be changed.
    void ClearAnimations(const std::string& entry);
    // Appends the names ("a, b") to the entry's list.
    void AppendAnimations(const std::string& entry, const std::string& names);

private:
    // The entry's cached list after reading it from the file when needed; null when the
    // file has no such entry.
    names::HashedNameList* CacheEntry(const std::string& entry);
    // Attaches the movers of one animation's steps.
    void PlaySteps(ui::UIWidget& panel, const std::string& animation, float delay, void* moveUserData,
                   ui::MoverFinishCallback moveCallback);

    script::StateHolder m_script;
    std::unordered_map<int32_t, names::HashedNameList> m_cache;  // by the entry's name hash
};

}  // namespace gameflow
