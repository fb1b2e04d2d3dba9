#pragma once
// The game's prop logics: its refill shelves. They take the framework's keywords
// "refillable_pickup" and "refiller" over (RegisterRefillLogics, called by the game's framework
// factory once the framework's own keywords are in).
//
// WV1PropLogicRefillable ("refillable_pickup"): a shelf from which the player takes ready items.
// It holds a small stock, the controller's refill capacity at the moment it is made (6 on easy,
// 5 on normal, 4 on hard), shows the stock as one of ten pictures "ui_refill_0".."ui_refill_9"
// beside the prop, and installs the pickup's use set itself (kPickupActions): with no stock left
// the player shrugs and sees the tip "tip_refill", with a full inventory "tip_inventory_full".
// Each activation takes one item; the activation that empties the shelf, and every one tried on
// an empty shelf, starts the sequence hint over the shelf's refill prop.
//
// WV1PropLogicRefiller ("refiller[<prop kinds>]"): the refill prop. Its parameters name the
// shelves it fills (through the controller's prop-name map); when its activation completes
// every listed shelf is back at its capacity, the shelf's granted item flies there from the
// refill prop, and the shelf bounces once.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/sprite/ui_sprite.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"

namespace wv1 {

// Registers both logics under their keywords, replacing the creators registered there.
void RegisterRefillLogics();

class WV1PropLogicRefillable : public wvh::WVHPropLogic {
public:
    static constexpr const char* kKeyword = "refillable_pickup";
    // The state whose use set the logic replaces, and the set (kind 0, the OnUse set).
    static constexpr const char* kPickupState = "prop_pickup";
    static constexpr const char* kPickupActions =
        "go_here, if_then_else[refill_hasitems, if_then_else[!inventory_full, activate_obj,"
        "[dequeue_item_pickup, play_anim[frontface_shrug], trigger_tip[tip_inventory_full]]],"
        "[dequeue_item_pickup, play_anim[frontface_shrug], trigger_tip[tip_refill]]]";
    // The stock pictures: the format of their names and how many there are (picture n shows a
    // stock of n).
    static constexpr const char* kPictureFormat = "ui_refill_%i";
    static constexpr int32_t kPictureCount = 10;

    using WVHPropLogic::WVHPropLogic;

    // The parameters, the stock pictures, capacity and stock from the controller's refill
    // capacity (0 without a controller), and the pickup's use set; true.
    bool Init(const std::string& params) override;
    // Draws the stock picture beside the bottom-right corner of what the prop drew.
    void RenderAfter(const math::Vec2& offset, float scale) override;
    // True (the activation is skipped) on an empty shelf; otherwise one item less. Either way
    // an empty shelf points the player to its refill prop.
    bool OnActivationStart(wvh::WVHActor* actor) override;
    // The shelf answers the player's clicks also when empty: the shrug and the tip then.
    bool IsUsable() override { return true; }
    wvh::WVHProp* GetRefiller() override { return m_Refiller; }
    void SetRefiller(wvh::WVHProp* prop) override { m_Refiller = prop; }
    // The stock: what the conditions refill_hasitems and !refill_hasitems read.
    int32_t GetProgress() override { return m_Stock; }

    int32_t GetStock() const { return m_Stock; }
    int32_t GetCapacity() const { return m_Capacity; }
    // Back to full capacity.
    void Refill() { m_Stock = m_Capacity; }
    // The number of the picture the stock shows, and that picture. A stock outside the
    // pictures (a capacity from a difficulty outside 0..2, read from an old or foreign save)
    // shows the nearest one.
    int32_t GetStockPictureIndex() const;
    const ui::UISprite& GetStockPicture() const;

private:
    // The sequence hint over the refill prop (nothing without one).
    void HintAtRefiller();

    int32_t m_Stock = 0;
    int32_t m_Capacity = 0;
    wvh::WVHProp* m_Refiller = nullptr;  // the level's
    std::array<ui::UISprite, kPictureCount> m_pictures;
};

class WV1PropLogicRefiller : public wvh::WVHPropLogic {
public:
    static constexpr const char* kKeyword = "refiller";

    using WVHPropLogic::WVHPropLogic;

    // Lists every prop of the named kinds (or first made as one) that has a refillable logic
    // and tells each its refiller. With none listed it logs an error and answers false.
    bool Init(const std::string& params) override;
    // Every listed shelf refilled, its item flown in and the shelf bounced; false, so the
    // state's own OnActivateComplete set runs too.
    bool OnActivationDone() override;
    // The refill prop can be sent for at any time.
    bool IsUsable() override { return true; }

    const std::vector<wvh::WVHProp*>& GetRefillables() const { return m_refillables; }

private:
    std::vector<wvh::WVHProp*> m_refillables;  // the level's
};

}  // namespace wv1
