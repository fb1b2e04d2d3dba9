/*
 * Turns the parameter text of dialog actions into speech bubbles on the owner. OnStart splits the
 * text into items, fills in defaults for the missing ones, calls ShowDialog and starts a countdown
 * when the time-out is positive. Tick runs that countdown and marks the action done when it ends,
 * while a dialog without a time-out stays current until something else ends it. OnEnd has the
 * owner refresh its dialog. The registration at the end also covers the bubble, tip and HUD
 * keywords.
 */
#include "wvh/objects/actions/wvh_dialog_actions.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/names/hashed_lists.h"
#include "engine/core/strings/unicode.h"
#include "engine/text/localization/strman.h"
#include "wvh/objects/actions/wvh_bubble_actions.h"
#include "wvh/objects/interfaces/wvh_bubble_base.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace wvh {
namespace {

constexpr const char* kDefaultStyle = "dialog";
constexpr const char* kTopPlacement = "T";

WVHActionParam DialogParam(const char* label, const char* type, bool optional) {
    WVHActionParam param;
    param.label = label;
    param.type = type;
    param.optional = optional ? 1 : 0;
    return param;
}

WVHActionParam TextParam(const char* label, const char* type, bool optional, const char* defaultText) {
    WVHActionParam param = DialogParam(label, type, optional);
    param.defaultText = defaultText;
    return param;
}

// "Timeout (-1 to wait for click)": seconds, -1 by default.
WVHActionParam TimeoutParam() {
    WVHActionParam param = DialogParam("Timeout (-1 to wait for click)", "time", true);
    param.defaultSeconds = -1.0f;
    return param;
}

// The parameter text's items (split at ',' or '|', blanks trimmed, empty items dropped).
std::vector<std::string> DialogItems(const std::string& text) {
    // Because empty items are dropped, a position cannot be skipped: "hello,,5" gives two items,
    // so 5 is read as the style and the dialog has no time-out.
    std::vector<std::string> items;
    names::ParseStringList(text, items);
    return items;
}

// Answers a reference to one of its arguments. A literal fallback becomes a temporary string that
// dies with the full expression, so such a result must be copied or used within the same
// statement; a member or local variable as fallback may be held by reference.
const std::string& ItemOr(const std::vector<std::string>& items, size_t index, const std::string& fallback) {
    return index < items.size() ? items[index] : fallback;
}

// Whole seconds; anything below 1 (or missing) means no time-out (-1).
int32_t TimeoutItem(const std::vector<std::string>& items, size_t index) {
    // atoi stops at the first character that is no digit, so "2.9" counts as 2 seconds, while
    // "0.5" and plain words give 0 and therefore -1.
    const int32_t seconds = index < items.size() ? std::atoi(items[index].c_str()) : -1;
    return seconds < 1 ? -1 : seconds;
}

// Starts the countdown for a positive time-out; answers whether the dialog is timed.
bool StartCountdown(math::Counter& countdown, int32_t timeout) {
    if (timeout <= 0) return false;
    countdown.Start(static_cast<float>(timeout));
    return true;
}

// True in the one frame in which the countdown runs out: the bubble is told to close once,
// not again every frame while an interrupted dialog waits for it to go.
bool CountDown(math::Counter& countdown, float dt) {
    // A countdown that was done before this frame has already been reported; the call whose
    // Advance reaches the end is the one that answers true.
    if (countdown.IsDone()) return false;
    countdown.Advance(dt);
    return countdown.IsDone();
}

}  // namespace

std::u16string DialogText(const std::string& key) {
    std::u16string text = lang::StrMan::Instance().GetWithFallback(key, std::string());
    // GetWithFallback already answers the key for an unknown one; an entry whose text is
    // empty shows the key as well.
    if (text.empty()) text = util::Utf8ToWide(key);
    return text;
}

// ---- WVHDialog ---------------------------------------------------------------------------

void WVHDialog::DescribeParams() {
    // The list is rebuilt from scratch, so describing the parameters again does not double them.
    m_Params.clear();
    m_Params.push_back(DialogParam("Dialog text", "loc_string", false));
    m_Params.push_back(TextParam("Dialog style", "string", true, kDefaultStyle));
    m_Params.push_back(TimeoutParam());
    m_Params.push_back(TextParam("Position (R,L,TL,TR,T)", "string", true, kTopPlacement));
}

bool WVHDialog::OnStart() {
    // Nothing to say: the action stays current until something ends it.
    if (GetParamText().empty()) return true;
    const std::vector<std::string> items = DialogItems(GetParamText());
    // Stands for the image, which a plain dialog lacks, and for the text key when the parameter
    // text holds nothing but separators.
    const std::string none;
    const std::string style = ItemOr(items, 1, kDefaultStyle);
    const int32_t timeout = TimeoutItem(items, 2);
    // The keyword's placement applies when there are fewer than four items: dialogl[hi] uses L,
    // dialogl[hi, dialog, -1, R] uses R.
    const std::string& placement = ItemOr(items, 3, m_Placement);
    GetOwner()->ShowDialog(DialogText(ItemOr(items, 0, none)), style, static_cast<float>(timeout), false, none,
                           placement);
    m_Timed = StartCountdown(m_Countdown, timeout);
    return true;
}

void WVHDialog::Tick(float dt) {
    if (!m_Timed) return;
    if (CountDown(m_Countdown, dt)) {
        // Done is set before the refresh, so whatever the owner reads from this action during it
        // already shows the dialog as finished.
        SetDone(true);
        GetOwner()->RefreshDialog();
    }
    // An interrupted timed dialog stays current until its bubble has gone.
    if (IsInterrupted()) {
        const WVHDialogBubble* bubble = GetOwner()->GetDialogBubble();
        // This replaces a done set just above: if the time runs out on an interrupted dialog, it
        // still stays undone while its bubble exists and is unfinished. A missing bubble counts as
        // gone.
        SetDone(!bubble || bubble->IsFinished());
    }
}

void WVHDialog::OnEnd() {
    // An interrupted dialog did not complete, whatever the owner's listeners infer from done.
    if (IsInterrupted()) SetDone(false);
    GetOwner()->RefreshDialog();
}

// ---- WVHDialogImg ------------------------------------------------------------------------

void WVHDialogImg::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(DialogParam("Image to show", "sprite", false));
    m_Params.push_back(DialogParam("Dialog text", "loc_string", false));
    m_Params.push_back(TextParam("Dialog style", "string", true, kDefaultStyle));
    m_Params.push_back(TimeoutParam());
}

bool WVHDialogImg::OnStart() {
    if (GetParamText().empty()) return true;
    const std::vector<std::string> items = DialogItems(GetParamText());
    const std::string none;
    // The leading image shifts the other items by one: text 1, style 2, time-out 3, placement 4.
    // So dialog_img[pic, hi, dialog, 5] shows "hi" for 5 seconds at the default placement T.
    const int32_t timeout = TimeoutItem(items, 3);
    GetOwner()->ShowDialog(DialogText(ItemOr(items, 1, none)), ItemOr(items, 2, kDefaultStyle),
                           static_cast<float>(timeout), false, ItemOr(items, 0, none), ItemOr(items, 4, kTopPlacement));
    m_Timed = StartCountdown(m_Countdown, timeout);
    return true;
}

// Unlike WVHDialog, an interrupted image dialog does not wait here for its bubble; the countdown
// alone decides.
void WVHDialogImg::Tick(float dt) {
    if (!m_Timed) return;
    if (CountDown(m_Countdown, dt)) {
        SetDone(true);
        GetOwner()->RefreshDialog();
    }
}

void WVHDialogImg::OnEnd() { GetOwner()->RefreshDialog(); }

// ---- WVHDialogBranch ---------------------------------------------------------------------

void WVHDialogBranch::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(DialogParam("Dialog text", "loc_string", false));
    m_Params.push_back(TextParam("Dialog style", "string", true, kDefaultStyle));
}

bool WVHDialogBranch::OnStart() {
    if (GetParamText().empty()) return true;
    const std::vector<std::string> items = DialogItems(GetParamText());
    // Reached when the text is not empty but holds only separators or blanks. The action ends at
    // once, which also keeps items[0] below from reading an empty list.
    if (items.empty()) {
        LOG_BADDATA << "branch_dialog requires at least 1 parameter";
        SetDone(true);
        return true;
    }
    // The -1 means no time-out, and the class has no Tick of its own, so a branch dialog must be
    // ended from outside. The flag true sets it apart from the plain dialogs, which pass false.
    GetOwner()->ShowDialog(DialogText(items[0]), ItemOr(items, 1, kDefaultStyle), -1.0f, true, std::string(),
                           kTopPlacement);
    return true;
}

void WVHDialogBranch::OnEnd() { GetOwner()->RefreshDialog(); }

// ---- WVHStopDialog -----------------------------------------------------------------------

bool WVHStopDialog::OnStart() {
    GetOwner()->RefreshDialog();
    SetDone(true);
    return true;
}

// ---- Registration ------------------------------------------------------------------------

namespace {

// The placement texts are the ones the speech bubble recognises.
template <const char* Placement>
std::unique_ptr<WVHAction> MakeDialog(WVHActor* owner) {
    return std::make_unique<WVHDialog>(owner, Placement);
}

// A string literal cannot be a template argument, so each placement needs a named array for
// MakeDialog.
constexpr char kTop[] = "T";
constexpr char kLeft[] = "L";
constexpr char kTopLeft[] = "TL";
constexpr char kTopRight[] = "TR";
constexpr char kRight[] = "R";

template <bool HideHearts>
std::unique_ptr<WVHAction> MakeEmote(WVHActor* owner) {
    return std::make_unique<WVHEmote>(owner, HideHearts);
}

template <bool Start>
std::unique_ptr<WVHAction> MakeAlert(WVHActor* owner) {
    return std::make_unique<WVHAlert>(owner, Start);
}

}  // namespace

void RegisterDialogActions(num::MetaFactory1<WVHAction, WVHActor*>& factory) {
    factory.Register("force_show_gamescreen_ui", &MakeAction<WVHShowGamescreenUI>);
    factory.Register("set_attention", &MakeAction<WVHSetAttention>);
    factory.Register("emote", &MakeEmote<false>);
    factory.Register("emote_noheart", &MakeEmote<true>);
    factory.Register("emote_end", &MakeAction<WVHEmoteStop>);
    factory.Register("dialog", &MakeDialog<kTop>);
    factory.Register("dialog_img", &MakeAction<WVHDialogImg>);
    factory.Register("dialogl", &MakeDialog<kLeft>);
    // The keyword names the side first and the placement text the top first: dialoglt is TL and
    // dialogrt is TR.
    factory.Register("dialoglt", &MakeDialog<kTopLeft>);
    factory.Register("dialogrt", &MakeDialog<kTopRight>);
    factory.Register("dialogr", &MakeDialog<kRight>);
    factory.Register("branch_dialog", &MakeAction<WVHDialogBranch>);
    factory.Register("trigger_tip", &MakeAction<WVHTriggerTip>);
    factory.Register("end_tip", &MakeAction<WVHEndTip>);
    factory.Register("end_dialog", &MakeAction<WVHStopDialog>);
    // The prop_ keywords build the same actions as alert and stop_alert below.
    factory.Register("prop_alert", &MakeAlert<true>);
    factory.Register("prop_stop_alert", &MakeAlert<false>);
    factory.Register("alert", &MakeAlert<true>);
    factory.Register("stop_alert", &MakeAlert<false>);
    factory.Register("floater", &MakeAction<WVHDoFloater>);
}

}  // namespace wvh
