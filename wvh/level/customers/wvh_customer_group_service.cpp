// Order display, service, work and payment. Service, work and payment come with the serving
// and scoring work; until then a group takes no service.
#include <cstdio>
#include <string>
#include <vector>

#include "wvh/data/service_tables.h"
#include "wvh/level/customers/wvh_bubble.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/wvh_prop.h"

namespace wvh {

// The bubble gets the sprites of the items still ordered (names the Items table lacks are
// left out), a coin beside each liked one, and the level a chance to hint at how each
// auto-formed or helped item is made.
void WVHCustomerGroup::ShowOrder() {
    if (m_Order.empty()) return;
    const WVHItemData& items = WVHItemData::Instance();
    std::vector<std::string> sprites;
    for (const std::string& entry : m_Order)
        if (const WVHItemInfo* item = items.FindByName(entry)) sprites.push_back(item->sprite);
    CreateOrderBubble(sprites);

    // Coins are numbered by order entry, also past entries that showed no sprite.
    if (auto* bubble = dynamic_cast<WVHBubble*>(m_Bubble.get())) {
        for (size_t i = 0; i < m_Order.size(); ++i) {
            char coin[24];
            std::snprintf(coin, sizeof(coin), "coin%u", static_cast<unsigned>(i + 1));
            bubble->SetNodeVisible(coin, m_Info.likes.Contains(HashedName(m_Order[i])));
        }
    }

    if (!m_Level) return;
    WVHProp* table = m_table ? m_table->m_Table : nullptr;
    for (const std::string& entry : m_Order) {
        const WVHItemInfo* item = items.FindByName(entry);
        if (!item) continue;
        if (!item->autoForm.empty()) m_Level->StartSequenceHint(item, table);
        if (!item->sequenceHelper.empty()) m_Level->StartSequenceHint(item, table);
    }
}

bool WVHCustomerGroup::HasOrderItem(const HashedName& item) const {
    for (const std::string& entry : m_Order)
        if (entry == item.name) return true;  // byte for byte: letter case counts here
    return false;
}

bool WVHCustomerGroup::OnService(WVHActor*) { return false; }
bool WVHCustomerGroup::TakePlacedObject(WVHActor*) { return false; }
bool WVHCustomerGroup::OnClick(WVHProp*) { return false; }
bool WVHCustomerGroup::OnTableUsed(WVHActor*) { return false; }
void WVHCustomerGroup::OnPaidCompleted(WVHActor*) {}
void WVHCustomerGroup::OnWorkComplete(WVHActor*) {}
void WVHCustomerGroup::OnWorkCompleteNonTakeout(WVHActor*) {}

}  // namespace wvh
