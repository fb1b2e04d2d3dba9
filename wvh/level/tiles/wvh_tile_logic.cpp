/*
 * Makes tile logics by name: the factory builds the object, which is then named and initialised
 * before the caller receives it.
 */
#include "wvh/level/tiles/wvh_tile_logic.h"

#include "engine/core/log/logger.h"
#include "wvh/data/one_shot_hook.h"

namespace wvh {

WVHTileLogicFactory& WVHTileLogicFactory::Instance() {
    // Allocated once and never deleted, so static destruction at exit does not touch the registry.
    static WVHTileLogicFactory& factory = *new WVHTileLogicFactory();
    static OneShotHook hook(&WVHConfig::RegisterTileLogics);
    hook.RunOnce();
    return factory;
}

std::unique_ptr<WVHTileLogic> WVHTileLogic::CreateFromName(const std::string& name, WVHTile* tile,
                                                           const std::string& parameter) {
    if (!tile) return nullptr;
    std::unique_ptr<WVHTileLogic> logic = WVHTileLogicFactory::Instance().Create(name, tile);
    if (!logic) {
        LOG_ERROR << "unable to create object " << name;
        return nullptr;
    }
    // Named before Init, so an Init override can already read GetName.
    logic->m_Name = name;
    if (!logic->Init(parameter)) {
        LOG_ERROR << "unable to initialize object " << name;
        return nullptr;
    }
    return logic;
}

}  // namespace wvh
