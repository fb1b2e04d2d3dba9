/*
 * Shows a dialog line over the actor and, when a timeout is given, ends itself once that has run
 * out. OnStart splits the parameter text into key, style, timeout and position, fills the gaps
 * with defaults and starts the countdown; Tick then advances it. Without a timeout nothing in this
 * class marks the action done, so it has to be ended from outside.
 */
#include "demos/wv1/actions/wv1_dialog.h"

#include <cstdlib>
#include <vector>

#include "engine/core/names/hashed_lists.h"
#include "engine/core/names/name_hash.h"
#include "wvh/objects/actions/wvh_dialog_actions.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace wv1 {
namespace {

constexpr const char* kDefaultStyle = "dialog";

wvh::WVHActionParam TextParam(const char* label, const char* type, bool optional, const char* defaultText) {
    wvh::WVHActionParam param = wvh::MakeActionParam(label, type, optional);
    param.defaultText = defaultText;
    return param;
}

// Whole seconds; anything below 1 (or missing) means waiting for the player (-1).
int32_t TimeoutItem(const std::vector<std::string>& items, size_t index) {
    // atoi drops fractions and gives 0 for text that is no number: "2.9" becomes 2, while "0.5"
    // and "abc" become 0 and therefore -1.
    const int32_t seconds = index < items.size() ? std::atoi(items[index].c_str()) : -1;
    return seconds < 1 ? -1 : seconds;
}

}  // namespace

bool WV1Dialog::IsCatName(const std::string& name) {
    const names::HashedName actor(name);
    for (const char* cat : {"cat", "tuft", "tuftyowl", "tuftfullbody", "tuftpic"})
        if (actor == names::HashedName(cat)) return true;
    return false;
}

void WV1Dialog::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(wvh::MakeActionParam("Dialog text", "loc_string", false));
    m_Params.push_back(TextParam("Dialog style", "string", true, kDefaultStyle));
    wvh::WVHActionParam timeout = wvh::MakeActionParam("Timeout (-1 to wait for click)", "time", true);
    timeout.defaultSeconds = -1.0f;
    m_Params.push_back(timeout);
    m_Params.push_back(TextParam("Position (R,L,TL,TR,T)", "string", true, "T"));
}

bool WV1Dialog::OnStart() {
    // Nothing to say: the action stays current until something ends it.
    if (GetParamText().empty()) return true;
    std::vector<std::string> items;
    names::ParseStringList(GetParamText(), items);
    const std::string key = items.empty() ? std::string() : items[0];
    const std::string style = items.size() > 1 ? items[1] : std::string(kDefaultStyle);
    const int32_t timeout = TimeoutItem(items, 2);
    std::string position = items.size() > 3 ? items[3] : m_Position;

    wvh::WVHActor* owner = GetOwner();
    // The cat's bubble opens towards the middle of the screen.
    if (IsCatName(owner->GetDataName())) position = owner->GetPosition().x >= 0.5f ? "L" : "R";

    m_Timed = false;
    owner->ShowDialog(wvh::DialogText(key), style, static_cast<float>(timeout), false, std::string(), position);
    // Only a positive timeout arms the countdown; with -1, m_Timed stays false and Tick returns at
    // once.
    if (timeout > 0) {
        m_Countdown.Start(static_cast<float>(timeout));
        m_Timed = true;
    }
    return true;
}

void WV1Dialog::Tick(float dt) {
    if (!m_Timed || IsDone()) return;
    m_Countdown.Advance(dt);
    if (m_Countdown.IsDone()) {
        // Done is set first, so the action already counts as finished when the owner refreshes its
        // dialog.
        SetDone(true);
        GetOwner()->RefreshDialog();
    }
}

}  // namespace wv1
