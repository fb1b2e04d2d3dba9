/*
 * Works from three flags that Show sets. DecideCasualChoice reads the slot's pair into
 * m_HasCasualChoice and m_CasualFirst, then IsCasualStanding takes m_CasualChosen from the prop in
 * the level. The choice handlers update m_CasualChosen after the framework's handling, Tick blinks
 * the casual option, and OnClose reads the flags to hide or prompt. The entry must be set before
 * Show, because nothing later decides the casual choice again.
 */
#include "demos/wv1/ui/wv1_tutorial_prop_ui.h"

#include <vector>

#include "demos/wv1/ui/wv1_prop_menu_ui.h"
#include "engine/core/strings/unicode.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/widget/widget.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/interfaces/wvh_popup_callback.h"
#include "wvh/objects/interfaces/wvh_tip_popup.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wv1 {

namespace {

constexpr const char* kFirstOption = "menu1";
constexpr const char* kSecondOption = "menu2";
constexpr const char* kCloseButton = "btn_close";
constexpr float kWhite = 1.0f;

// A localised text, or its key where the string table has none.
std::u16string TextOrKey(const std::u16string& text, const char* key) {
    return text.empty() ? util::Utf8ToWide(key) : text;
}

}  // namespace

WV1TutorialPropUI::WV1TutorialPropUI(wvh::WVHLevel* level) : WVHMenuSelectUI(level) {}

WV1TutorialPropUI::~WV1TutorialPropUI() = default;

void WV1TutorialPropUI::Show() {
    WVHMenuSelectUI::Show();
    SetOptionColour(kFirstOption, kWhite);
    SetOptionColour(kSecondOption, kWhite);
    DecideCasualChoice();
    if (!m_HasCasualChoice) {
        m_CasualChosen = true;
        // Drops a tip left from an earlier slot, so RenderTip has nothing to draw.
        m_Tip.reset();
        return;
    }
    // Needs m_CasualFirst from DecideCasualChoice. A popup reopened with the casual prop already
    // in place may close at once.
    m_CasualChosen = IsCasualStanding();
    OpenTip();
    m_BlinkTimer.Start(kBlinkSeconds);
}

void WV1TutorialPropUI::Hide() {
    // The blinking can stop on a grey step, so both options go back to white here.
    SetOptionColour(kFirstOption, kWhite);
    SetOptionColour(kSecondOption, kWhite);
    WVHMenuSelectUI::Hide();
    if (m_Tip) m_Tip->Close();
}

void WV1TutorialPropUI::Tick(float dt) {
    m_BlinkTimer.Tick(dt);
    if (!m_BlinkTimer.IsDone()) return;
    if (m_HasCasualChoice) {
        // With m_BlinkState false this step paints white and the next, 0.5 s later, grey, so a
        // full cycle takes about one second.
        SetOptionColour(m_CasualFirst ? kFirstOption : kSecondOption, m_BlinkState ? kBlinkGrey : kWhite);
        m_BlinkState = !m_BlinkState;
    }
    m_BlinkTimer.Start(kBlinkSeconds);
}

void WV1TutorialPropUI::RenderTip(const math::Vec2& offset, float scale) {
    if (m_Tip) m_Tip->Render(offset, scale);
}

void WV1TutorialPropUI::OnChooseFirst(int32_t eventId, ui::UIWidget* widget) {
    WVHMenuSelectUI::OnChooseFirst(eventId, widget);
    // Without a casual choice either option counts as chosen; with one, the first counts only if
    // it is the casual prop.
    m_CasualChosen = !m_HasCasualChoice || m_CasualFirst;
    ShowCloseAllowed();
}

void WV1TutorialPropUI::OnChooseSecond(int32_t eventId, ui::UIWidget* widget) {
    WVHMenuSelectUI::OnChooseSecond(eventId, widget);
    // False only when the casual prop is the first, since this click then picked the other one.
    m_CasualChosen = !(m_HasCasualChoice && m_CasualFirst);
    ShowCloseAllowed();
}

void WV1TutorialPropUI::OnClose(int32_t, ui::UIWidget*) {
    if (!m_HasCasualChoice || m_CasualChosen) {
        Hide();
        return;
    }
    PromptChooseCasual();
}

// The first prop decides when it is casual. Otherwise the second is the casual choice when
// it is casual or when nobody likes its item; a slot of two props for other customers has
// none. A slot without its pair has none either.
void WV1TutorialPropUI::DecideCasualChoice() {
    m_HasCasualChoice = false;
    m_CasualFirst = false;
    if (!m_Entry) return;
    const wvh::WVHPropData::SlotPair pair = wvh::WVHPropData::Instance().GetSlot(m_Entry->slot);
    if (!pair.first || !pair.second) return;
    if (IsCasualProp(*pair.first)) {
        m_HasCasualChoice = true;
        m_CasualFirst = true;
        return;
    }
    m_HasCasualChoice = IsCasualProp(*pair.second) || !wvh::FindCustomerGroupLikingItem(pair.second->grantItem);
}

bool WV1TutorialPropUI::IsCasualStanding() const {
    if (!m_Entry || !m_Level) return false;
    const wvh::WVHPropData::SlotPair pair = wvh::WVHPropData::Instance().GetSlot(m_Entry->slot);
    // A false m_CasualFirst is read as "the second prop", which holds because Show calls this only
    // when the slot has a casual choice.
    const wvh::WVHPropInfo* casual = m_CasualFirst ? pair.first : pair.second;
    if (!casual) return false;
    std::vector<wvh::WVHProp*> inSlot;
    m_Level->GetPropsInSlot(m_Entry->slot, inSlot);
    if (inSlot.empty()) return false;
    const wvh::WVHController* controller = wvh::WVHController::Of(m_Level);
    // The level's prop is compared under its renamed kind, so the table's name goes through the
    // controller first; without a controller the plain name is used.
    const std::string resolved = controller ? controller->ResolvePropName(casual->name.name) : casual->name.name;
    return inSlot.front()->GetDataName() == resolved;
}

void WV1TutorialPropUI::OpenTip() {
    m_Tip.reset();
    m_Tip = wvh::WVHConfig::Instance().CreateTipPopup(m_Level);
    const lang::StrMan& strings = lang::StrMan::Instance();
    m_TipText = strings.Get(kTipTextKey, u"");
    m_TipTitle = strings.Get(kTipTitleKey, u"");
    if (!m_Tip || !m_Popup || !m_Popup->GetPanel() || m_Tip->IsOpen()) return;
    // A panel without the anchor opens the tip as it was made: nothing laid out in it.
    if (const ui::UIWidget* anchor = m_Popup->GetWidget(kTipAnchor)) {
        math::Vec2 target{anchor->GetPos().x + anchor->GetSize().x * 0.5f, anchor->GetPos().y};
        float textWidth = kTipTextWidth;
        if (!IsInventoryHorizontal()) {
            // Beside the box, right of it, where it covers none of the products' cards.
            const float right = anchor->GetPos().x + anchor->GetSize().x;
            // The middle of the gap: with the box's right edge at 0.6, x is (0.6 + 1) / 2 = 0.8
            // and the text width is 0.4 * 0.75 = 0.3.
            target = {(right + 1.0f) * 0.5f, anchor->GetPos().y + anchor->GetSize().y};
            textWidth = (1.0f - right) * kTipTextShareBesideBox;
        }
        m_Tip->Show(kTipStyle, TextOrKey(m_TipText, kTipTextKey), TextOrKey(m_TipTitle, kTipTitleKey), nullptr,
                    wvh::WVHPopupCallback{}, target, textWidth, true);
        // Show serves here to fill and place the tip; closing it leaves the opening to the Open
        // call below, which both paths share.
        m_Tip->Close();
    }
    m_Tip->Open();
}

void WV1TutorialPropUI::SetOptionColour(const char* name, float grey) const {
    if (!m_Popup) return;
    if (ui::UIWidget* option = m_Popup->GetWidget(name)) option->SetColor(grey, grey, grey, 1.0f);
}

void WV1TutorialPropUI::ShowCloseAllowed() const {
    if (!m_Popup) return;
    // The button mirrors m_CasualChosen, so a handler must update the flag before calling this.
    if (ui::UIWidget* close = m_Popup->GetWidget(kCloseButton)) close->SetActive(m_CasualChosen);
}

}  // namespace wv1
