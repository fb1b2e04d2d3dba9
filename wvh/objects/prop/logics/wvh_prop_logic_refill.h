#pragma once
// Refills: a refillable pickup ("refillable_pickup") hands out a limited stock, shown as a
// number over the prop, and a refiller ("refiller") tops the named pickups up to their
// capacity when its own activation completes.

#include <cstdint>
#include <string>
#include <vector>

#include "wvh/objects/prop/logics/wvh_prop_logic.h"

namespace fonts { class Font; }

namespace wvh {

class WVHPropLogicRefillable : public WVHPropLogic {
public:
    using WVHPropLogic::WVHPropLogic;

    // Stock and capacity from the controller's refill stock (0 without a controller); false
    // without the "BigFont" font.
    bool Init(const std::string& params) override;
    // The stock number just inside the bottom-right corner of what the animation drew,
    // unsnapped; nothing when it drew nothing.
    void RenderAfter(const math::Vec2& offset, float scale) override;
    bool IsUsable() override { return m_Stock > 0; }
    // Empty: taken (the actor does not activate); otherwise one item less.
    bool OnActivationStart(WVHActor* actor) override;
    WVHProp* GetRefiller() override { return m_Refiller; }
    void SetRefiller(WVHProp* prop) override { m_Refiller = prop; }

    virtual int32_t GetStock() { return m_Stock; }
    int32_t GetCapacity() const { return m_Capacity; }
    const std::string& GetStockText() const { return m_StockText; }
    // Back to full capacity.
    void Refill();

    static constexpr const char* kFontName = "BigFont";

private:
    void RefreshText();

    int32_t m_Stock = 0;
    int32_t m_Capacity = 0;
    fonts::Font* m_Font = nullptr;  // the font manager's
    std::string m_StockText;
    WVHProp* m_Refiller = nullptr;  // not owned
};

class WVHPropLogicRefiller : public WVHPropLogic {
public:
    using WVHPropLogic::WVHPropLogic;

    // The parameters name prop kinds (through the controller's prop-name map); every prop of
    // those kinds with a refillable logic becomes a target and learns its refiller. False,
    // logged, when no target is found.
    bool Init(const std::string& params) override;
    // Every target refilled; the refiller's own completion set still runs.
    bool OnActivationDone() override;

    const std::vector<WVHProp*>& GetTargets() const { return m_Targets; }

private:
    std::vector<WVHProp*> m_Targets;  // the level's
};

}  // namespace wvh
