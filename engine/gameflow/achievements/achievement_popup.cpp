// Achievements: the award pop-up, one shown at a time for the queued awards.

#include <string>
#include <vector>

#include "engine/core/strings/string_util.h"
#include "engine/gameflow/achievements/achievements.h"
#include "engine/gameflow/popup/ui_popup_manager.h"

namespace gameflow {

namespace {

constexpr const char* kHeaderWidget = "achievement_header";
constexpr const char* kBodyWidget = "Achievement_body";
constexpr const char* kIconWidget = "Achievement_icon";

}  // namespace

// Creates the one pop-up that FillAwardPopup later rewrites for each award.
void Achievements::CreateAwardPopup() {
    UIPopup* popup = Popups().CreatePopup(kAwardPopupFile, kCloseWidget);
    if (!popup || !popup->GetPanel()) {
        // Nothing could show the awards; they are still stored.
        SetPopupsOn(false);
        return;
    }
    MakeDialog(*popup);
    m_awardPopupName = popup->GetName();
}

// The suffix comes from the level stored at the moment of filling, so the award has to be stored
// before this runs.
void Achievements::FillAwardPopup(const AchievementInfo* record) {
    UIPopup* popup = GetAwardPopup();
    if (!record || !popup) return;
    std::string suffix;
    GetAwardLevel(record, &suffix);
    ui::UIWidget::SetTextF(popup->GetWidget(kHeaderWidget), "%s%s", record->header.c_str(), suffix.c_str());
    ui::UIWidget::SetTextF(popup->GetWidget(kBodyWidget), "%s%s", record->body.c_str(), suffix.c_str());
    ui::UIWidget* icon = popup->GetWidget(kIconWidget);
    if (!icon) return;
    std::string image;
    // The awarded flag is passed as true because this pop-up shows only awards; the "locked"
    // alternative is never picked here.
    if (!AlternativeIcon(*record, suffix, true, image)) image = record->icon + suffix;
    icon->SetStateImage(0, image);
}

void Achievements::ShowAwardPopup() {
    if (UIPopup* popup = GetAwardPopup()) Popups().StartPopup(popup->GetName());
}

// Resolves "base[alt1|alt2]": alt1 is for unawarded, alt2 for awarded, both after the level
// suffix. "cup[_off|_on]" with suffix "_2" gives "cup_2_on" when awarded and "cup_2_off"
// otherwise. With a single alternative, the awarded icon is plain "cup_2".
bool Achievements::AlternativeIcon(const AchievementInfo& record, const std::string& suffix, bool awarded,
                                   std::string& image) {
    std::string base;
    std::string inner;
    util::SplitEnclosed(record.icon, base, inner, '[', ']');
    // No brackets: image stays untouched and the caller builds the name itself.
    if (base == record.icon) return false;
    const std::vector<std::string> alternatives = util::Tokenize(inner, "|");
    image = base + suffix;
    if (awarded && alternatives.size() >= 2) image += alternatives[1];
    if (!awarded && !alternatives.empty()) image += alternatives[0];
    return true;
}

}  // namespace gameflow
