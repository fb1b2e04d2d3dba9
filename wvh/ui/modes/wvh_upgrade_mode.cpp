/*
 * Runs the buying phase before a day. OnEnter lights the objects of the offered upgrades, and
 * FilterClickable lets only lit objects take a click. OnClickObject remembers the upgrade in
 * m_Selected and opens its buy popup, whose button leads to OnAction, which pays and applies it.
 * OnDone merely marks the mode finished; OnExit then undoes the changes to the scene and switches
 * on what was bought. m_Waiting makes Tick ask again for a shop page that is not open.
 */
#include "wvh/ui/modes/wvh_upgrade_mode.h"

#include "engine/audio/audio.h"
#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/save/save_point.h"
#include "engine/ui/widget/widget_member_handler.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/upgrades/wvh_upgrade_system.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/deco/wvh_deco.h"
#include "wvh/objects/interfaces/wvh_popup_callback.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/modes/wvh_mode_support.h"

namespace wvh {

namespace {

// An entry old[new] whose old is "new" brings in the held-back objects named new.
bool IsNewEntry(const names::KeyedName& entry) {
    // Hashed once, on the first call; entries are then told apart by hash, without comparing
    // strings.
    static const int32_t kNewHash = names::HashedNameKey("new");
    return entry.name.hash == kNewHash;
}

// The kind an entry's objects have: its key for a "new" entry, else its old name.
names::HashedName TargetKind(const names::KeyedName& entry) { return IsNewEntry(entry) ? names::HashedName(entry.key) : entry.name; }

// Callers handle a null result: without a profile nothing counts as bought.
WVHProfile* UpgradeModeProfile() { return WVHSaveData::Instance().GetCurrentProfile(); }

bool IsBought(const WVHProfile* profile, const WVHUpgradeInfo& upgrade) {
    return profile && profile->HasUpgrade(upgrade.name.name);
}

// A bought upgrade of the list names the upgrade among those it replaces.
bool IsReplacedByBought(const WVHProfile* profile, const WVHUpgradeInfo& upgrade,
                        const std::vector<const WVHUpgradeInfo*>& upgrades) {
    // With A and B in the list, B bought and B replacing A, the answer for A is true and for B
    // false. The self test keeps an upgrade that names itself from cancelling its own effects.
    // Replacements outside the given list are not seen.
    for (const WVHUpgradeInfo* other : upgrades)
        if (other != &upgrade && IsBought(profile, *other) && other->replaceUpgrade.Contains(upgrade.name)) return true;
    return false;
}

}  // namespace

WVHUpgradeMode::WVHUpgradeMode(WVHLevel* level) : WVHLevelMode(level, kName) {}

WVHUpgradeMode::~WVHUpgradeMode() = default;

int32_t WVHUpgradeMode::GetStageIndex() const {
    const WVHStagesInfo* stage = m_Level ? m_Level->GetStage() : nullptr;
    return stage ? stage->index : 0;
}

// ---- Entering and leaving ---------------------------------------------------------------------

void WVHUpgradeMode::OnEnter() {
    // Reset before the level is tested, so an early return leaves neither an old selection nor a
    // pending wait.
    m_Selected = nullptr;
    m_Waiting = false;
    if (!m_Level) {
        SetFinished(true);
        return;
    }
    m_Level->SetPickupPropsVisible(false);
    ShowShop();
    WVHUpgradeSystem& system = WVHUpgradeSystem::Instance();
    // The buying phase starts with no effects active; OnExit switches the groups on again from
    // what the profile holds by then.
    system.ClearActiveEffects();
    std::vector<const WVHUpgradeInfo*> upgrades;
    system.GetAvailableUpgrades(GetStageIndex(), upgrades, true);
    // The shop page stays: the prop menu that follows shows it in its other variant.
    if (upgrades.empty()) SetFinished(true);
    for (const WVHUpgradeInfo* upgrade : upgrades) {
        std::vector<WVHProp*> props;
        std::vector<WVHDeco*> decos;
        // bringIn is true so that held-back objects are in the scene before they are searched for
        // and lit.
        CollectTargets(*upgrade, true, props, decos);
        // The glow is more than a hint: FilterClickable reads it to decide what can be clicked.
        for (WVHProp* prop : props) prop->SetGlow(true, 0.0f);
        for (WVHDeco* deco : decos) deco->SetGlow(true, 0.0f);
    }
}

void WVHUpgradeMode::OnExit() {
    m_Waiting = false;
    m_Selected = nullptr;
    if (!m_Level) return;
    m_Level->SetPickupPropsVisible(true);
    WVHUpgradeSystem& system = WVHUpgradeSystem::Instance();
    const WVHProfile* profile = UpgradeModeProfile();
    std::vector<const WVHUpgradeInfo*> upgrades;
    // The flag is false here, unlike in OnEnter: this list has to include bought upgrades, or the
    // loop would have no effects to switch on.
    system.GetAvailableUpgrades(GetStageIndex(), upgrades, false);
    for (const WVHUpgradeInfo* upgrade : upgrades) {
        const bool bought = IsBought(profile, *upgrade);
        std::vector<WVHProp*> props;
        std::vector<WVHDeco*> decos;
        // No bringing in here: objects lent by OnEnter are still in the scene and are found there.
        CollectTargets(*upgrade, false, props, decos);
        for (WVHProp* prop : props) {
            // An upgrade without a local effect leaves the one another upgrade gave the prop.
            if (bought && !upgrade->localEffect.IsEmpty()) prop->SetLocalEffect(upgrade->localEffect.name);
            prop->SetGlow(false, 0.0f);
        }
        for (WVHDeco* deco : decos) deco->SetGlow(false, 0.0f);
        // The skip comes after the object loops, so the glow goes off for bought and unbought
        // upgrades alike. If B replaces A and both are bought, only B's global effects are
        // switched on.
        if (!bought || IsReplacedByBought(profile, *upgrade, upgrades)) continue;
        for (const names::HashedName& effect : upgrade->globalEffect) system.SetEffectGroup(effect.name, true);
    }
    // Last, because the loop above reaches the lent objects through the scene to turn off their
    // glow.
    TakeOutHeldBack();
}

void WVHUpgradeMode::CollectTargets(const WVHUpgradeInfo& upgrade, bool bringIn, std::vector<WVHProp*>& props,
                                    std::vector<WVHDeco*>& decos) {
    props.clear();
    decos.clear();
    std::vector<WVHProp*> found;
    // An entry chair[sofa] collects the chairs, while new[lamp] brings in the held-back lamps
    // first and then collects them. Duplicates are not removed, so an object named by two entries
    // appears twice; the callers only set states on it, where a repeat changes nothing.
    for (const names::KeyedName& entry : upgrade.replaceProp) {
        if (entry.name.IsEmpty()) continue;
        if (bringIn && IsNewEntry(entry)) BringInHeldBack(entry.key);
        m_Level->FindPropsByName(TargetKind(entry), found, true);
        props.insert(props.end(), found.begin(), found.end());
        found.clear();
    }
    std::vector<WVHDeco*> foundDecos;
    for (const names::KeyedName& entry : upgrade.replaceDeco) {
        if (entry.name.IsEmpty()) continue;
        if (bringIn && IsNewEntry(entry)) BringInHeldBack(entry.key);
        m_Level->FindDecosByName(TargetKind(entry), foundDecos);
        decos.insert(decos.end(), foundDecos.begin(), foundDecos.end());
        foundDecos.clear();
    }
}

void WVHUpgradeMode::BringInHeldBack(const std::string& name) {
    WVHLevel::ObjectList& scene = m_Level->GetObjects();
    for (WVHObj* held : m_Level->GetHiddenObjects()) {
        if (held->GetDataName() != name) continue;
        bool inScene = false;
        // Several upgrades can name the same held-back object; this scan keeps it from being lent
        // to the scene twice.
        for (WVHObj* object : scene) inScene = inScene || object == held;
        if (!inScene) scene.Lend(held);  // the held-back list keeps it
    }
}

// A purchase moved the objects it revealed out of the held-back list: they stay. The scene only
// borrowed the others, so taking them out deletes nothing.
void WVHUpgradeMode::TakeOutHeldBack() {
    WVHLevel::ObjectList& scene = m_Level->GetObjects();
    // Walks the whole held-back list, so Remove is also called for objects that were never lent.
    for (WVHObj* held : m_Level->GetHiddenObjects()) scene.Remove(held);
}

// ---- Frame and popups -------------------------------------------------------------------------

void WVHUpgradeMode::Tick(float& step) {
    AdvanceModeEffects(m_Level, step);
    // Tested after the effects have advanced, so they keep running while the page is open or the
    // mode is ending.
    if (!m_Waiting || IsFinished()) return;
    const WVHGameUI* hud = GetModeHud(m_Level);
    if (hud && !hud->IsPopupShown(WVHGameUI::kPopupUpgradeShop)) ShowShop();
}

void WVHUpgradeMode::ShowShop() {
    WVHGameUI* hud = GetModeHud(m_Level);
    if (!hud) return;
    // Set before the request, because the request may be refused: Tick then sees a wait without an
    // open page and repeats it.
    m_Waiting = true;
    hud->ShowUpgradeShop(WVHPopupCallback{this, &ui::CallMember<&WVHUpgradeMode::OnDone>});
}

void WVHUpgradeMode::OnDone() {
    // Ends the wait, so the page that was just played away is not asked for again.
    m_Waiting = false;
    SetFinished(true);
}

// ---- Clicks and purchases ---------------------------------------------------------------------

bool WVHUpgradeMode::OnClickObject(WVHObj* object, const math::Vec2&) {
    // The click counts as taken whether or not an upgrade is found.
    const WVHUpgradeInfo* upgrade = WVHUpgradeSystem::Instance().FindUpgradeFor(object, GetStageIndex());
    if (!upgrade) return true;
    // Held until the popup's buy button calls OnAction; a click on another upgrade's object
    // overwrites it.
    m_Selected = upgrade;
    if (WVHGameUI* hud = GetModeHud(m_Level))
        hud->ShowBuyItem(upgrade, WVHPopupCallback{this, &ui::CallMember<&WVHUpgradeMode::OnAction>});
    return true;
}

void WVHUpgradeMode::OnAction() {
    // Copied first, since the member is cleared before the purchase goes on.
    const WVHUpgradeInfo* upgrade = m_Selected;
    if (!upgrade) return;
    // One purchase per selection: a second press of the buy button pays nothing more.
    m_Selected = nullptr;
    WVHProfile* profile = UpgradeModeProfile();
    if (profile && profile->HasUpgrade(upgrade->name.name)) {
        LOG_WARNING << "Upgrade " << upgrade->name.name << " is already bought";
        return;
    }
    // Whether the player can afford it is the buy-item popup's decision.
    if (profile) {
        // The cost is added as a negative amount: a cost of 300 changes the money by -300. Money
        // and upgrade change together, and only with a profile.
        profile->AddMoney(-upgrade->cost);
        profile->AddUpgrade(upgrade->name.name);
    }
    audio::Audio::Instance().PlaySound(kBuySound, 1.0f, 0.0f);
    // The level changes even without a profile; only payment and saving need one.
    if (m_Level) m_Level->ApplyUpgrade(*upgrade);
    // Saved after both the payment and the upgrade are in the profile, so the store does not get
    // one without the other.
    if (profile) save::SaveProgress(save::GameRMS::Instance(), save::SavePoint::kPurchase);
}

void WVHUpgradeMode::FilterClickable(std::vector<WVHObj*>& objects) {
    // Rebuilds the list in its original order. Objects that are neither prop nor decoration are
    // dropped, as they have no glow to test.
    std::vector<WVHObj*> kept;
    for (WVHObj* object : objects) {
        if (const auto* prop = dynamic_cast<const WVHProp*>(object)) {
            if (prop->IsGlowing()) kept.push_back(object);
        } else if (const auto* deco = dynamic_cast<const WVHDeco*>(object)) {
            if (deco->IsGlowing()) kept.push_back(object);
        }
    }
    objects.swap(kept);
}

}  // namespace wvh
