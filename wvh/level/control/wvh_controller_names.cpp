#include "wvh/level/control/wvh_controller.h"

namespace wvh {

std::string WVHController::ResolvePropAlias(const std::string& name) const { return name; }
std::string WVHController::ResolvePropName(const std::string& name) const { return name; }
HashedName WVHController::MapObjectName(const std::string& name) const { return HashedName(name); }
void WVHController::RecordPropRename(const std::string&, const std::string&) {}
void WVHController::RecordGrantedItemSwap(const HashedName&, const HashedName&) {}
void WVHController::RecordPropAlias(const std::string&, const std::string&) {}
void WVHController::RecordProvidedItem(const std::string&, const std::string&) {}

}  // namespace wvh
