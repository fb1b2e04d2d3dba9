/*
 * Runs the shop page in two variants, chosen by m_UpgradeVariant, which has to be set before Show.
 * Show resets the tag flag and the shown customers, fills the texts and, in the menu variant, the
 * forecast. RenderBackground builds the tags on its first call, when camera and zoom are at hand,
 * and draws them on every call. m_ShownCustomers ties the forecast to the counters by slot order,
 * while the tags' name hashes let RemoveUpgradeTags find what BuildUpgradeTags put up.
 */
#include "wvh/ui/shop/wvh_upgrade_ui.h"

#include <cmath>
#include <map>

#include "engine/core/strings/format.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/text/localization/localized_numbers.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/upgrades/wvh_upgrade_system.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/deco/wvh_deco.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/ui/hud/wvh_game_ui.h"

namespace wvh {

namespace {

// A prop-menu slot whose choice is still open shows this prop.
constexpr const char* kGiftBox = "wvh_gift_box";
// Marks the pairs whose key matters: new[stool] tags "stool", while a pair named "table" tags
// "table" whatever its key.
const int32_t kNewHash = names::HashedNameKey("new");

int32_t UpgradeMoney() {
    const WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile();
    return profile ? profile->m_Money : 0;
}

// The kind a ReplaceProp or ReplaceDeco pair tags: the replaced kind, or for new[kind] the
// kind that comes in.
names::HashedName TaggedKind(const names::KeyedName& pair) { return pair.name.hash == kNewHash ? names::HashedName(pair.key) : pair.name; }

}  // namespace

// No dimming, no pause, centred in the play area.
WVHUpgradeUI::WVHUpgradeUI(WVHLevel* level) : WVHPopup(level, false, false, true) { Preload(); }

// Defined here because the header only declares graphics::Shader, and destroying m_Desaturate
// needs the complete type.
WVHUpgradeUI::~WVHUpgradeUI() = default;

// Gives null for an absent panel, so callers test the result instead of the panel.
ui::UIWidget* WVHUpgradeUI::Find(const std::string& name) const { return m_Popup ? m_Popup->GetWidget(name) : nullptr; }

void WVHUpgradeUI::SetText(const std::string& name, const std::string& text) const {
    if (ui::UIWidget* widget = Find(name)) widget->SetText(text);
}

// ---- Showing and hiding ---------------------------------------------------------------------

void WVHUpgradeUI::Show() {
    // Reset ahead of the base call and the panel check, so the next RenderBackground rebuilds the
    // tags for the present stage and variant.
    m_TagsBuilt = false;
    WVHPopup::Show();
    if (!m_Popup) return;
    // The page lets clicks beside its widgets through to the level (the glowing objects of
    // the upgrade mode, the gift boxes of the prop menu) and darkens nothing.
    m_Popup->SetModal(false);
    m_Popup->SetNoDim(true);
    // The old clone goes first: without a graphics instance the pointer stays null, and
    // RenderBackground then draws unaffordable tags in colour.
    m_Desaturate.reset();
    if (graphics::Graphics* graphics = graphics::Graphics::Instance()) m_Desaturate = graphics->CloneShaderPackage(kDesaturatePackage);
    // ShowForecast only appends. Kinds left from an earlier opening would push the new ones off
    // their slot numbers.
    m_ShownCustomers.clear();
    if (m_Level && m_Level->GetHUD()) m_Level->GetHUD()->SetVisible(false);
    if (ui::UIWidget* play = Find("btn_play"))
        play->SetEventHandler(ui::kEventLmbRelease, {&WVHUpgradeUI::OnPlayReleased, this});
    const WVHStagesInfo* stage = m_Level ? m_Level->GetStage() : nullptr;
    if (stage) SetText("level_name_txt", stage->name.name);
    SetText("shopping_money_txt", "$" + util::FormatNumberLocalized(UpgradeMoney()));
    if (!m_UpgradeVariant) ShowForecast();
}

// m_TagsBuilt is left alone: once the tags have been built, a draw after hiding does not build
// them again until Show resets the flag.
void WVHUpgradeUI::Hide() {
    if (m_Level && m_Level->GetHUD()) m_Level->GetHUD()->SetVisible(true);
    ClearTags();
    WVHPopup::Hide();
}

int32_t WVHUpgradeUI::ForecastShare(int32_t weight, int32_t sum) {
    // Guards the division. Because of the rounding down, shares need not add up to 100: three
    // kinds of weight 1 get 33 each, 99 in all.
    if (sum <= 0) return 0;
    const float share = static_cast<float>(weight) / static_cast<float>(sum) * 100.0f;
    return static_cast<int32_t>(std::floor(share));
}

// Slots are handed out in list order to the kinds with an icon; a kind without one still
// weighs in the shares. The counters follow the slots.
void WVHUpgradeUI::ShowForecast() {
    const WVHStagesInfo* stage = m_Level ? m_Level->GetStage() : nullptr;
    if (!stage) return;
    const names::IndexedNameList customers = stage->customers;
    // Hides what an earlier forecast showed. The search ends at the first missing number, so the
    // layout has to number its slots without gaps.
    for (int32_t i = 1; i <= kMaxCustomerSlots; ++i) {
        ui::UIWidget* slot = Find("customer" + std::to_string(i));
        if (!slot) break;
        slot->SetVisible(false);
    }

    const WVHCustomerGroupData& table = WVHCustomerGroupData::Instance();
    int32_t n = 0;
    int32_t sum = 0;
    for (const names::IndexedName& entry : customers) {
        const WVHCustomerGroupInfo* kind = table.FindByHash(entry.name.hash);
        if (!kind) continue;
        // Added before the icon check, so a kind without a picture still takes its share; names
        // the table does not know add nothing. With weights 2, 1 and 1 and no icon for the second
        // kind, the sum is 4, slot 1 shows 50% and slot 2, the third kind, shows 25%.
        sum += entry.index;
        if (kind->icon.empty()) continue;
        // Position i in this list belongs to widget "customer" plus i + 1, which
        // RefreshMenuCounters relies on.
        m_ShownCustomers.push_back(kind);
        const std::string slot = "customer" + std::to_string(++n);
        if (ui::UIWidget* icon = Find(slot + "_icon")) icon->SetSpriteImage(0, kind->icon);
        if (ui::UIWidget* button = Find(slot)) {
            button->SetVisible(true);
            button->SetEventHandler(ui::kEventLmbRelease, {&WVHUpgradeUI::OnCustomerReleased, this});
        }
        if (ui::UIWidget* background = Find("customer_bg"))
            background->SetEventHandler(ui::kEventLmbRelease, {&WVHUpgradeUI::OnCustomerReleased, this});
    }

    // A second pass is needed because a share can only be worked out from the complete sum. It has
    // to skip the same kinds as the first pass, so that k follows the slot numbers given out
    // there.
    int32_t k = 1;
    for (const names::IndexedName& entry : customers) {
        const WVHCustomerGroupInfo* kind = table.FindByHash(entry.name.hash);
        if (!kind || kind->icon.empty()) continue;
        ui::UIWidget* percent = Find("customer" + std::to_string(k) + "_percent_forecast");
        if (!percent) continue;
        percent->SetText(std::to_string(ForecastShare(entry.index, sum)) + "%");
        ++k;
    }
    RefreshMenuCounters();
}

void WVHUpgradeUI::ShowCustomerPanel(bool show) {
    if (!m_Popup) return;
    if (ui::UIWidget* customers = Find("customer_bg")) customers->SetVisible(show);
    ui::UIWidget* chapters = Find("chapters");
    // Forecast and chapter picture exclude each other: showing one hides the other.
    if (chapters) chapters->SetVisible(!show);
    if (show || !chapters) return;
    const WVHStagesInfo* stage = m_Level ? m_Level->GetStage() : nullptr;
    const WVHMapRegionInfo* region = stage ? FindMapRegion(stage->index) : nullptr;
    if (!region) return;
    // Only the child named like the region stays visible. Without a stage or region the function
    // has returned already and the children keep their state.
    for (const auto& child : chapters->GetChildList())
        if (child.value) child.value->SetVisible(child.value->GetName() == region->name.name);
}

void WVHUpgradeUI::ShowUpgradeBackground(bool show) {
    if (!m_Popup) return;
    if (ui::UIWidget* background = Find("upgrade_screen_bg")) background->SetVisible(show);
}

// Also called by the prop menu after each choice, so it recounts from the profile instead of
// adjusting the old numbers.
void WVHUpgradeUI::RefreshMenuCounters() {
    if (m_UpgradeVariant) return;
    const WVHStagesInfo* stage = m_Level ? m_Level->GetStage() : nullptr;
    const WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile();
    std::map<int32_t, std::string> choices;
    // Without a stage or profile the map stays empty and the counters show 0.
    if (stage && profile) profile->CopyMenuChoices(stage->index, choices);
    for (size_t i = 0; i < m_ShownCustomers.size(); ++i) {
        ui::UIWidget* counter = Find("customer" + std::to_string(i + 1) + "_menu_item_counter");
        if (!counter) continue;
        int32_t liked = 0;
        for (const auto& [slot, propName] : choices) {
            const WVHPropInfo* prop = WVHPropData::Instance().FindByName(propName);
            // A choice counts when the item its prop grants is among the kind's likes; if two of
            // three chosen props grant liked items, the counter shows 2. Names the prop table does
            // not know are passed over.
            if (prop && m_ShownCustomers[i]->likes.Contains(prop->grantItem)) ++liked;
        }
        counter->SetText(util::IntToString(liked, false));
    }
}

// ---- Clicks ---------------------------------------------------------------------------------

void WVHUpgradeUI::OnPlayClicked(int32_t eventId, ui::UIWidget* widget) { m_Callback.Call(eventId, widget); }

void WVHUpgradeUI::OnCustomerClicked(int32_t, ui::UIWidget*) {
    // Does nothing when the level's HUD is not a WVHGameUI.
    if (auto* hud = m_Level ? dynamic_cast<WVHGameUI*>(m_Level->GetHUD()) : nullptr) hud->ShowPropMenu();
}

bool WVHUpgradeUI::OnPlayReleased(void* popup, int32_t eventId, ui::UIWidget* widget) {
    // The pointer is the one registered in Show. The call goes through the virtual method, so an
    // override in a derived page takes effect.
    static_cast<WVHUpgradeUI*>(popup)->OnPlayClicked(eventId, widget);
    return true;
}

bool WVHUpgradeUI::OnCustomerReleased(void* popup, int32_t eventId, ui::UIWidget* widget) {
    static_cast<WVHUpgradeUI*>(popup)->OnCustomerClicked(eventId, widget);
    return true;
}

// ---- Drawing and tags -----------------------------------------------------------------------

void WVHUpgradeUI::RenderBackground(const math::Vec2& camera, float zoom) {
    // Read anew on each draw, so a purchase changes the amount and the greying of the remaining
    // tags at the next draw.
    const int32_t money = UpgradeMoney();
    SetText("shopping_money_txt", util::FormatNumberLocalized(money));
    // Positions are worked out once, from this call's camera and zoom, and kept until the next
    // Show; the tags do not follow a camera that moves later.
    if (!m_TagsBuilt) {
        ClearTags();
        if (m_UpgradeVariant)
            BuildUpgradeTags(camera, zoom);
        else
            BuildMenuTags();
        m_TagsBuilt = true;
    }
    for (Tag& tag : m_Tags) {
        // A cost equal to the money stays in colour. Menu markers are excluded by the variant
        // test.
        const bool grey = m_UpgradeVariant && tag.cost > money && m_Desaturate;
        if (grey) m_Desaturate->Begin();
        tag.sprite->Draw();
        // Closed after each single tag, so the effect does not reach the next one.
        if (grey) m_Desaturate->End();
    }
}

void WVHUpgradeUI::ClearTags() { m_Tags.clear(); }

std::unique_ptr<ui::UISprite> WVHUpgradeUI::MakeTagSprite(const std::string& image, float levelZoom, math::Vec2& size) {
    auto sprite = std::make_unique<ui::UISprite>();
    // The corners (0, 0) and (1, 1) take in the whole image.
    sprite->SetImageUV(image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    size = math::Vec2(0.0f, 0.0f);
    sprite->GetSize(size, levelZoom);
    return sprite;
}

void WVHUpgradeUI::AddTag(const std::string& image, const std::string& name, int32_t cost, WVHObj* object,
                          const math::Vec2& camera, float zoom) {
    if (!object || !m_Level) return;
    Tag tag;
    math::Vec2 size;
    tag.sprite = MakeTagSprite(image, m_Level->GetZoom(), size);
    math::Vec2 position;
    // A prop supplies its own attach point, so camera and zoom matter for other objects only.
    // There, position (300, 200), size (40, 20), camera (100, 50) and zoom 2 give (360, 280).
    if (auto* prop = dynamic_cast<WVHProp*>(object))
        prop->GetWidgetAttachPosition(position, size);
    else
        position = (object->GetPosition() - size * 0.5f - camera) * zoom;
    tag.sprite->SetRect(position, size, 0.0f, 0xFFFFFFFF);
    tag.name = name;
    // The same hash that RemoveTagsNamed compares, so name has to be the one RemoveUpgradeTags
    // derives from the upgrade.
    tag.nameId = names::HashedNameKey(name);
    tag.cost = cost;
    m_Tags.push_back(std::move(tag));
}

// Objects listed in showTagObjects take precedence; only without them are tags put on the props
// and decos of the replacement pairs. Nothing filters duplicates, so an object reached through two
// pairs gets two tags.
void WVHUpgradeUI::BuildUpgradeTags(const math::Vec2& camera, float zoom) {
    const WVHStagesInfo* stage = m_Level ? m_Level->GetStage() : nullptr;
    if (!stage) return;
    std::vector<const WVHUpgradeInfo*> upgrades;
    WVHUpgradeSystem::Instance().GetAvailableUpgrades(stage->index, upgrades, true);
    for (const WVHUpgradeInfo* upgrade : upgrades) {
        if (!upgrade->showTagObjects.empty()) {
            for (const names::HashedName& name : upgrade->showTagObjects) {
                std::vector<WVHObj*> objects;
                m_Level->FindObjectsByName(name.name, objects);
                for (WVHObj* object : objects) AddTag(kTagImage, name.name, upgrade->cost, object, camera, zoom);
            }
            // Skips the replacement pairs, as RemoveUpgradeTags does; the two methods have to
            // choose names in the same way.
            continue;
        }
        for (const names::KeyedName& pair : upgrade->replaceProp) {
            const names::HashedName kind = TaggedKind(pair);
            if (kind.IsEmpty()) continue;
            std::vector<WVHProp*> props;
            m_Level->FindPropsByName(kind, props, true);
            for (WVHProp* prop : props) AddTag(kTagImage, kind.name, upgrade->cost, prop, camera, zoom);
        }
        for (const names::KeyedName& pair : upgrade->replaceDeco) {
            const names::HashedName kind = TaggedKind(pair);
            if (kind.IsEmpty()) continue;
            std::vector<WVHDeco*> decos;
            m_Level->FindDecosByName(kind, decos);
            for (WVHDeco* deco : decos) AddTag(kTagImage, kind.name, upgrade->cost, deco, camera, zoom);
        }
    }
}

void WVHUpgradeUI::BuildMenuTags() {
    const WVHStagesInfo* stage = m_Level ? m_Level->GetStage() : nullptr;
    if (!stage) return;
    std::vector<const WVHPropMenuInfo*> entries;
    WVHPropMenuData::Instance().CollectForLevel(stage->index, entries);
    for (const WVHPropMenuInfo* entry : entries) {
        std::vector<WVHProp*> props;
        m_Level->GetPropsInSlot(entry->slot, props);
        if (props.empty()) continue;
        // A slot gets one marker, on its first prop, however many props share it.
        WVHProp* first = props.front();
        // Every object here is a prop, for which AddTag ignores camera and zoom, so neutral values
        // are enough.
        AddTag(kMenuMarkerImage, first->GetDataName(), 0, first, math::Vec2(0.0f, 0.0f), 1.0f);
        // The open slot's gift box sparkles when the day starts.
        if (first->GetDataName() == kGiftBox)
            if (WVHController* controller = WVHController::Of(m_Level)) controller->QueueUnlockEffect(first);
    }
}

void WVHUpgradeUI::RemoveTagsNamed(int32_t nameId) {
    // -1 is the id of an empty name; without this check the call would remove the unnamed tags.
    if (nameId == -1) return;
    std::erase_if(m_Tags, [nameId](const Tag& tag) { return tag.nameId == nameId; });
}

// Follows the order of precedence in BuildUpgradeTags, so it asks for the names under which the
// tags were added.
void WVHUpgradeUI::RemoveUpgradeTags(const WVHUpgradeInfo& upgrade) {
    if (!upgrade.showTagObjects.empty()) {
        for (const names::HashedName& name : upgrade.showTagObjects) RemoveTagsNamed(name.hash);
        return;
    }
    for (const names::KeyedName& pair : upgrade.replaceProp) RemoveTagsNamed(TaggedKind(pair).hash);
    for (const names::KeyedName& pair : upgrade.replaceDeco) RemoveTagsNamed(TaggedKind(pair).hash);
}

}  // namespace wvh
