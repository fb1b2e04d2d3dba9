// Scoring: what a paying group earns and how its coins move it to PAID, the bonuses for whole
// orders, liked items, deliveries in a row, quick deliveries and several groups paying at one
// cashier, the cash reward for a level's stars, and the short description of a customer type.
// Tuning values come from the constants table, each read the first time its award runs;
// award texts come from the string tables with %score% and %count% filled in.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/script/script_constants.h"
#include "engine/text/localization/strman.h"
#include "engine/text/localization/token_list.h"
#include "engine/gameflow/achievements/achievement_store.h"
#include "wvh/data/profile/wvh_achievements.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace wvh {

namespace {

constexpr const char* kGoldCoin = "fx_coinspin";
constexpr const char* kSilverCoin = "fx_silvercoinspin";
constexpr int32_t kHardDifficulty = 2;
// Each delivery in a row adds one bonus step, up to this many.
constexpr int32_t kMaxInARowSteps = 3;

// Counts and amounts of the constants table are whole numbers: the value truncated.
int32_t ConstantInt(const char* name, float defaultValue) {
    return static_cast<int32_t>(script::ScriptConstants::Get(name, defaultValue));
}

// A colour of the constants table: the value truncated to a 64-bit integer whose low 32 bits
// are the ARGB colour (a plain float cannot hold every 32-bit colour exactly).
uint32_t ConstantColour(const char* name) {
    return static_cast<uint32_t>(static_cast<int64_t>(script::ScriptConstants::Get(name, 0.0f)));
}

std::u16string Localized(const char* key) { return lang::StrMan::Instance().Get(key, std::u16string()); }

std::u16string Digits(int32_t value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// The group's hearts as a part of the full five.
float HeartShare(const WVHCustomerGroup* group) { return static_cast<float>(group->GetHearts()) / 5.0f; }

}  // namespace

// ---- Helpers -------------------------------------------------------------------------------

WVHActor* WVHController::GetLeader(const WVHCustomerGroup* group) {
    if (!group || group->GetMembers().empty()) return nullptr;
    return group->GetMembers().front().actor;
}

void WVHController::AddAwardText(WVHActor* actor, const char* key, int32_t score, std::optional<int32_t> count,
                                 uint32_t argb, int32_t amount, bool deferred) {
    if (!actor) return;
    util::TokenList tokens(u"%", u"%");
    tokens.SetToken(u"score", Digits(score));
    if (count) tokens.SetToken(u"count", Digits(*count));
    std::u16string text;
    tokens.Apply(Localized(key), text);
    actor->AddFloatingText(text, argb, amount, deferred);
}

// ---- Payment -------------------------------------------------------------------------------

void WVHController::OnGroupPays(WVHCustomerGroup* group) {
    if (!group || std::find(m_PayingGroups.begin(), m_PayingGroups.end(), group) != m_PayingGroups.end()) return;
    m_PayingGroups.push_back(group);
    ++m_GroupsServed;
    const auto collected = static_cast<int32_t>(HeartShare(group) * static_cast<float>(group->GetOrderValue()));
    AwardOrderScore(static_cast<int32_t>(GetOrderScoreFactor() * static_cast<float>(collected)), group);
    if (!group->IsAnnoyed() && group->GetPreferredCount() > 0) AwardPreferredItemBonus(group->GetPreferredCount(), group);
}

// The first silver coin of a paying group pays its order; when a liked-item bonus follows,
// the second coin pays that and only then is the group PAID.
void WVHController::OnSilverCoinReward() {
    if (m_PayingGroups.empty()) return;
    WVHCustomerGroup* group = m_PayingGroups.front();
    WVHActor* leader = GetLeader(group);
    if (group->GetOrderValue() > 0) {
        group->SetOrderValue(0);
        if (!group->IsAnnoyed() && group->GetPreferredCount() > 0) {
            if (leader) leader->NextFloatingText();
            return;
        }
    }
    if (leader) leader->NextFloatingText();
    group->SetPreferredCount(0);
    m_PayingGroups.erase(m_PayingGroups.begin());
    group->SetAllMembersState(customer_state::PAID());
}

// ---- Awards --------------------------------------------------------------------------------

void WVHController::AwardOrderScore(int32_t amount, WVHCustomerGroup* group) {
    static const uint32_t colour = ConstantColour("TEXT_COLOR_ORDER_SCORE");
    WVHActor* leader = GetLeader(group);
    AwardPoints(amount, GetActorScreenPoint(leader), leader, kGoldCoin);
    AddAwardText(leader, "order_score_txt", amount, std::nullopt, colour, amount, true);
}

void WVHController::AwardFullOrderBonus(WVHCustomerGroup* group) {
    static const int32_t bonus = ConstantInt("FULL_ORDER_BONUS", 5.0f);
    static const uint32_t colour = ConstantColour("COMBO_TEXT_COLOR_FULL_ORDER");
    WVHActor* self = m_Level ? m_Level->FindActorInGroup(names::HashedName("self")) : nullptr;
    if (!self) return;
    AwardPoints(bonus, GetActorScreenPoint(self), self, kGoldCoin);
    AddAwardText(GetLeader(group), "full_order_bonus_txt", bonus, std::nullopt, colour, bonus, true);
}

void WVHController::AwardPreferredItemBonus(int32_t count, WVHCustomerGroup* group) {
    static const float perItem = script::ScriptConstants::Get("PREFERRED_ITEM_BONUS", 12.0f);
    static const uint32_t colour = ConstantColour("COMBO_TEXT_COLOR_PREFERRED_ITEM");
    if (!group) return;
    const float tip = static_cast<float>(count) * perItem * group->GetInfo().tipScale;
    const auto amount = static_cast<int32_t>(GetPreferredItemFactor() * (tip * HeartShare(group)));
    WVHActor* leader = GetLeader(group);
    AwardPoints(amount, GetActorScreenPoint(leader), leader, kSilverCoin);
    AddAwardText(leader, "preferred_item_score_txt", amount, std::nullopt, colour, amount, true);
}

void WVHController::AwardDeliveryCombo(WVHCustomerGroup* group, float deliveryTime) {
    static const int32_t step = ConstantInt("ORDER_IN_A_ROW_BONUS", 10.0f);
    static const uint32_t inARowColour = ConstantColour("COMBO_TEXT_COLOR_IN_A_ROW");
    static const float quickBonus = script::ScriptConstants::Get("QUICK_DELIVERY_BONUS", 15.0f);
    static const float quickTime = script::ScriptConstants::Get("QUICK_DELIVERY_TIME", 8.0f);
    static const uint32_t quickColour = ConstantColour("TEXT_COLOR_QUICK");
    WVHActor* leader = GetLeader(group);
    ++m_OrdersInARow;
    if (m_OrdersInARow > 1) {
        const int32_t bonus = std::min(m_OrdersInARow - 1, kMaxInARowSteps) * step;
        AddAwardText(leader, "in_a_row_bonus_txt", bonus, m_OrdersInARow, inARowColour, bonus, false);
        AwardPoints(bonus, GetActorScreenPoint(leader), leader, kGoldCoin);
    }
    if (deliveryTime <= quickTime) {
        // Hard levels pay more for speed; the text still names the plain bonus.
        const float factor = GetDifficulty() == kHardDifficulty ? 1.5f : 1.0f;
        const auto quick = static_cast<int32_t>(factor * quickBonus);
        AddAwardText(leader, "quick_txt", static_cast<int32_t>(quickBonus), std::nullopt, quickColour, quick, false);
        AwardPoints(quick, GetActorScreenPoint(leader), leader, kGoldCoin);
    }
}

void WVHController::ResetDeliveryCombo() { m_OrdersInARow = 0; }

void WVHController::AwardCashierCombo(int32_t n, WVHObj* object) {
    static const int32_t step = ConstantInt("CASHIER_COMBO_BONUS", 10.0f);
    static const uint32_t colour = ConstantColour("COMBO_TEXT_COLOR_MULTIPLE_PAY");
    if (n <= 1) return;
    const int32_t bonus = (n - 1) * step;
    WVHActor* self = m_Level ? m_Level->FindActorInGroup(names::HashedName("self")) : nullptr;
    AddAwardText(self, "cashier_combo_txt", bonus, n, colour, bonus, false);
    AwardPoints(bonus, GetObjectScreenPoint(object), object, kGoldCoin);
}

float WVHController::GetOrderScoreFactor() {
    switch (GetDifficulty()) {
        case 0:
            return 1.5f;
        case kHardDifficulty:
            return 0.9f;
        default:
            return 1.05f;
    }
}

float WVHController::GetPreferredItemFactor() { return GetDifficulty() == kHardDifficulty ? 1.25f : 1.1f; }

// ---- Level reward --------------------------------------------------------------------------

// Each star's money is paid once per level and profile: the first play that reaches it pays.
void WVHController::AwardLevelReward(bool goalReached) {
    static const int32_t cash[3] = {
        ConstantInt("CASH_REWARD_1STAR", 100.0f),
        ConstantInt("CASH_REWARD_2STAR", 200.0f),
        ConstantInt("CASH_REWARD_3STAR", 300.0f),
    };
    WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile();
    if (!profile || !m_Level) return;
    const std::string& level = m_Level->GetStageName();
    profile->RecordLevelResult(level, m_Score, m_GroupsServed, GetLostGroupCount(), m_Level->GetDifficulty(),
                               goalReached);
    if (!goalReached) return;
    for (uint32_t star = 1; star <= 3; ++star) {
        const std::string key = "cash" + std::to_string(star);
        if (m_Score < m_Level->GetStarThreshold(star) || GetProfileValue(level, key) >= 1) continue;
        profile->AddMoney(cash[star - 1]);
        SetProfileValue(level, key, 1);
        if (gameflow::AchievementStore* achievements = GetFrameworkAchievements())
            achievements->IncCounter("stars_earned");
    }
}

// ---- Customer description ------------------------------------------------------------------

std::u16string WVHController::GetCustomerDescription(const WVHCustomerGroupInfo* customer) {
    if (!customer) return {};
    const float wait = customer->waitCycle;
    const char* patience = wait < 100.0f   ? "txt_verylow_patience"
                           : wait < 125.0f ? "txt_low_patience"
                           : wait < 150.0f ? "txt_average_patience"
                           : wait < 200.0f ? "txt_high_patience"
                                           : "txt_veryhigh_patience";
    const float tip = customer->tipScale;
    const char* tips = tip < 0.8f   ? "txt_verylow_tip"
                       : tip < 1.0f ? "txt_low_tip"
                       : tip < 1.2f ? "txt_average_tip"
                       : tip < 1.5f ? "txt_high_tip"
                                    : "txt_veryhigh_tip";
    std::u16string text = Localized(patience) + u"\n" + Localized(tips) + u"\n";
    static const names::HashedName cat("cat");
    if (customer->likes.Contains(cat))
        text += Localized("txt_like_cat");
    else if (customer->dislikes.Contains(cat))
        text += Localized("txt_dislike_cat");
    return text;
}

}  // namespace wvh
