/*
 * Maps tag names to callbacks that write the shown text of a credit line. Since the credits reader
 * calls ExpandLine while it loads, a tag must be registered before that load to have an effect.
 */
#include "engine/gameflow/credits/credit_tag_manager.h"

#include <memory>

namespace gameflow {

CreditTagManager& CreditTagManager::Instance() {
    // The manager is allocated and never deleted, so it outlives the destruction of other statics.
    static CreditTagManager& manager = *new CreditTagManager();
    return manager;
}

bool CreditTagManager::Register(const std::string& name, ExpandCallback callback, uintptr_t user) {
    if (!callback) return false;
    auto info = std::make_unique<CreditTagInfo>();
    info->callback = callback;
    info->user = user;
    // When the set refuses the name, the unique_ptr still owns the entry and frees it on return.
    if (!m_tags.Add(name, info.get())) return false;
    info.release();  // held by the set now
    return true;
}

std::u16string CreditTagManager::ExpandLine(const std::string& text) const {
    if (text.empty()) return std::u16string();
    const size_t colon = text.find(':');
    const std::string name = colon == std::string::npos ? text : text.substr(0, colon);
    // Later colons stay in the argument: "stat:a:b" gives the name "stat" and the argument "a:b".
    const std::string argument = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    const CreditTagInfo* info = m_tags.Find(name);
    if (!info || !info->callback) return std::u16string();
    return info->callback(argument, info->user);
}

}  // namespace gameflow
