/*
 * Maps keywords to creator functions and builds ready-to-use prop logics from them. The registry
 * starts with the framework's kinds; Instance then runs the game's hook, whose registrations may
 * replace them. CreateFromName looks up the keyword, builds the object, stores the keyword and
 * runs Init, giving null when one of these steps fails. Registry returns the map without the hook,
 * which lets Reset rebuild it before the game's kinds come back.
 */
#include "wvh/objects/prop/logics/wvh_prop_logic_factory.h"

#include "engine/core/log/logger.h"
#include "wvh/data/one_shot_hook.h"
#include "wvh/objects/prop/logics/wvh_progressive_state_changer.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_defer.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_items.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_refill.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_tables.h"

namespace wvh {

namespace {

template <typename T>
std::unique_ptr<WVHPropLogic> Make(WVHProp* owner) {
    return std::make_unique<T>(owner);
}

// Seats and tables are one class told apart by a constructor flag, so each needs its own creator;
// Make can pass only the owner.
std::unique_ptr<WVHPropLogic> MakeSeat(WVHProp* owner) {
    return std::make_unique<WVHPropLogicTableGroup>(owner, false);
}

std::unique_ptr<WVHPropLogic> MakeTable(WVHProp* owner) {
    return std::make_unique<WVHPropLogicTableGroup>(owner, true);
}

}  // namespace

// The framework's kinds, in catalogue order (Register without replace: the first creator
// stays, so the game's hook, which runs after, is the only way to change one).
WVHPropLogicFactory::WVHPropLogicFactory() { RegisterFrameworkKinds(); }

void WVHPropLogicFactory::RegisterFrameworkKinds() {
    Register("seat", &MakeSeat, false);
    Register("table", &MakeTable, false);
    Register("cashier", &Make<WVHPropLogicCashier>, false);
    Register("table_takeout", &Make<WVHPropLogicTableTakeout>, false);
    Register("refillable_pickup", &Make<WVHPropLogicRefillable>, false);
    Register("refiller", &Make<WVHPropLogicRefiller>, false);
    Register("autoform_combo_completor", &Make<WVHPropLogicAutoformCompletor>, false);
    Register("prop_item_provider", &Make<WVHPropLogicPropItemProvider>, false);
    Register("progressive_state_changer", &Make<WVHProgressiveStateChanger>, false);
    Register("defer", &Make<WVHPropLogicDefer>, false);
}

namespace {
// Constant-initialised, so it exists before any static constructor can ask for the factory.
constinit OneShotHook g_gameKinds(&WVHConfig::RegisterPropLogics);
}  // namespace

WVHPropLogicFactory& WVHPropLogicFactory::Registry() {
    // Allocated once and not deleted, so the registry remains valid for code that runs during
    // static destruction at exit.
    static WVHPropLogicFactory& factory = *new WVHPropLogicFactory();
    return factory;
}

WVHPropLogicFactory& WVHPropLogicFactory::Instance() {
    WVHPropLogicFactory& factory = Registry();
    // Runs after the registry is complete, not in its constructor: the hook's registrations
    // re-enter Instance, and re-entering a local static during its own initialisation is undefined
    // behaviour.
    g_gameKinds.RunOnce();
    return factory;
}

void WVHPropLogicFactory::Reset() {
    WVHPropLogicFactory& factory = Registry();
    // The entries must go first. The framework's kinds are registered without replacing, so a game
    // creator left under the same keyword would otherwise stay.
    factory.ClearEntries();
    factory.RegisterFrameworkKinds();
    g_gameKinds.Rearm();
}

void WVHPropLogic::Register(const std::string& keyword, Creator creator) {
    WVHPropLogicFactory::Instance().Register(keyword, creator, true);
}

std::unique_ptr<WVHPropLogic> WVHPropLogic::CreateFromName(const std::string& keyword, WVHProp* prop,
                                                           const std::string& params) {
    if (!prop) return nullptr;
    std::unique_ptr<WVHPropLogic> logic = WVHPropLogicFactory::Instance().Create(keyword, prop);
    if (!logic) {
        LOG_ERROR << "unable to create object " << keyword;
        return nullptr;
    }
    // Set before Init so that the logic already knows its keyword there; refillers and item
    // providers later compare keywords to recognise other logics.
    logic->SetKeyword(keyword);
    if (!logic->Init(params)) {
        LOG_ERROR << "unable to initialize object " << keyword;
        // The unique_ptr destroys the rejected logic on return, so callers get either an
        // initialised logic or null.
        return nullptr;
    }
    return logic;
}

}  // namespace wvh
