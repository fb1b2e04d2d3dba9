/*
 * Shows a set of characters of which one is featured, and swaps places when another is clicked.
 * Init collects the widgets, numbers them and shows the first biography. A click goes through
 * OnCharacterClicked to StartSwap, which records both places; Tick then moves the pair and changes
 * the text at the end. The two moving pointers double as the sign that a swap is running, so they
 * must be set and cleared together.
 */
#include "wvh/ui/subpanels/wvh_subpanel_whoswho.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_member_handler.h"
#include "engine/ui/widget/widget_names.h"
#include "wvh/data/presentation_tables.h"

namespace wvh {

namespace {

constexpr const char* kCharacterFormat = "ww_char%i";
constexpr const char* kBioTextName = "ww_desc_text";

// Characters carry their number as user data.
void* WhoAsUserData(int32_t value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }
int32_t WhoFromUserData(const ui::UIWidget& widget) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(widget.GetUserData()));
}

// The table is searched by the widget's name, not its number, so renaming a widget in the layout
// breaks the link to its biography. Null means no entry.
const WVHWhoswhoInfo* EntryOf(const ui::UIWidget& character) {
    return WVHWhoswhoData::Instance().FindByName(character.GetName());
}

// Every child's text scaled down, on one line, until it fits, from the layout's scale.
void FitChildTexts(ui::UIWidget& character) {
    std::vector<ui::UIWidget*> children;
    character.GetChildren(children, false);
    for (ui::UIWidget* child : children)
        if (child) child->FitText(true, WVHSubpanelWhoswho::kMinTextScale, -1.0f);
}

}  // namespace

WVHSubpanelWhoswho::WVHSubpanelWhoswho(ui::UIWidget* holder) : WVHSubpanel(holder) {}

void WVHSubpanelWhoswho::Init() {
    if (!m_Root) return;
    for (int32_t a = 0; a < kCharacterCount; ++a) {
        ui::UIWidget* character = m_Root->FindChildF(kCharacterFormat, a + 1);
        // A missing widget is stored as null, so the index stays equal to the character's number:
        // index 0 is "ww_char1".
        m_Characters[a] = character;
        if (!character) continue;
        character->SetUserData(WhoAsUserData(a), nullptr, false);
        character->SetEventHandler(ui::kEventLmbRelease,
                                   {&ui::CallMember<&WVHSubpanelWhoswho::OnCharacterClicked>, this});
        // Comes before the fitting, since an earlier opening may have moved the character and
        // shrunk its texts; fitting must start from the layout's sizes.
        character->RestoreLayout();
        FitChildTexts(*character);
    }

    m_Featured = 0;
    m_BioText = m_Root->FindChild(kBioTextName);
    if (!m_Characters[0] || !m_BioText) {
        LOG_WARNING << "The who's-who page has no \"" << (m_Characters[0] ? kBioTextName : "ww_char1")
                    << "\": no biography shown";
        return;
    }
    if (const WVHWhoswhoInfo* entry = EntryOf(*m_Characters[0])) m_BioText->SetText(entry->bioText);
}

void WVHSubpanelWhoswho::OnCharacterClicked(int32_t /*eventId*/, ui::UIWidget* widget) {
    if (!widget) return;
    const ui::UIWidget* featured = m_Featured >= 0 && m_Featured < kCharacterCount ? m_Characters[m_Featured] : nullptr;
    if (widget != featured) StartSwap(widget);
}

void WVHSubpanelWhoswho::StartSwap(ui::UIWidget* clicked) {
    if (IsSwapping() || !clicked) return;
    // With no widget in the featured place there is nothing to exchange, so the click has no
    // effect.
    ui::UIWidget* featured = m_Featured >= 0 && m_Featured < kCharacterCount ? m_Characters[m_Featured] : nullptr;
    if (!featured) return;
    m_SwapTimer.Start(kSwapTime);
    m_FromPos = featured->GetOffsetFromParent();
    m_ToPos = clicked->GetOffsetFromParent();
    m_MovingOut = featured;
    m_MovingIn = clicked;
    // Changes at the start of the swap, not its end; until Tick finishes, the text still belongs
    // to the former character.
    m_Featured = WhoFromUserData(*clicked);
}

void WVHSubpanelWhoswho::Tick(float dt) {
    if (!m_MovingOut || !m_MovingIn) return;
    m_SwapTimer.Tick(dt);
    const float p = m_SwapTimer.GetProgress();
    // Both move along the same line in opposite directions. From x 100 to x 300 at progress 0.25,
    // the leaving one stands at 150 and the coming one at 250.
    m_MovingOut->SetPos(m_FromPos + (m_ToPos - m_FromPos) * p);
    m_MovingIn->SetPos(m_ToPos + (m_FromPos - m_ToPos) * p);
    if (!m_SwapTimer.IsDone()) return;

    if (m_BioText) {
        const WVHWhoswhoInfo* entry = EntryOf(*m_MovingIn);
        m_BioText->SetText(entry ? entry->bioText : std::string(kMissingBio));
    }
    // Clearing both ends the swap, which stops the movement and lets StartSwap accept clicks
    // again.
    m_MovingOut = nullptr;
    m_MovingIn = nullptr;
}

}  // namespace wvh
