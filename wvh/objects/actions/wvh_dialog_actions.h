#pragma once
// The actor's speech bubbles as actions. Each shows its bubble through the owner's ShowDialog
// and stays current while the bubble is up:
//   "dialog", "dialogl", "dialoglt", "dialogrt", "dialogr"
//        [text key, style, timeout, placement]: a speech bubble placed at the top, left, top
//        left, top right or right unless the fourth item names a placement;
//   "dialog_img" [image, text key, style, timeout, placement]: the same with an image;
//   "branch_dialog" [text key, style]: a bubble with answer options (the playing cutscene
//        chooses the branch);
//   "end_dialog": closes the owner's speech bubble at once.
// The text is the string table's text for the key, or the key itself when the table has
// none. A timeout below 1 means the bubble waits for the player (a click on the cutscene's
// continue control, or a "continue" action); the style defaults to "dialog".

#include <string>

#include "engine/core/containers/meta_factory.h"
#include "engine/core/math/counter.h"
#include "wvh/objects/actions/wvh_action.h"

namespace wvh {

class WVHDialog : public WVHAction {
public:
    // The placement text the keyword fixes ("T", "L", "TL", "TR", "R").
    WVHDialog(WVHActor* owner, const char* placement) : WVHAction(owner), m_Placement(placement) {}

    void DescribeParams() override;
    bool WaitsInPlace() override { return true; }
    bool OnStart() override;
    // Lets the bubble close.
    void OnEnd() override;
    void Tick(float dt) override;

    const std::string& GetPlacement() const { return m_Placement; }
    bool IsTimed() const { return m_Timed; }

private:
    std::string m_Placement;
    bool m_Timed = false;
    math::Counter m_Countdown;
};

class WVHDialogImg : public WVHAction {
public:
    using WVHAction::WVHAction;

    void DescribeParams() override;
    bool WaitsInPlace() override { return true; }
    bool OnStart() override;
    void OnEnd() override;
    void Tick(float dt) override;

private:
    bool m_Timed = false;
    math::Counter m_Countdown;
};

class WVHDialogBranch : public WVHAction {
public:
    using WVHAction::WVHAction;

    void DescribeParams() override;
    bool WaitsInPlace() override { return true; }
    bool OnStart() override;
    void OnEnd() override;
};

class WVHStopDialog : public WVHAction {
public:
    using WVHAction::WVHAction;
    bool OnStart() override;
};

// The text shown for a string-table key: the table's text, else the key itself.
std::u16string DialogText(const std::string& key);

// Registers the keywords of dialogs, bubbles, tips and the HUD (keep semantics: existing
// entries stay). The bubble, tip and HUD classes are in wvh_bubble_actions.h.
void RegisterDialogActions(num::MetaFactory1<WVHAction, WVHActor*>& factory);

}  // namespace wvh
