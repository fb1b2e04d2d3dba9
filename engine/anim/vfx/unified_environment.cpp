/*
 * Keeps named wind and gravity settings in a set and points at one of them as the active one.
 * Forces read through GetWind and GetForces, which copy from that instance and answer false
 * without touching the outputs when there is none.
 */
#include "engine/anim/vfx/unified_environment.h"

namespace vfx {

void VFXUnifiedEnvironment::EnvironmentInst::Reset() {
    m_wind = {0.0f, 0.0f};
    m_gravity = {0.0f, 1.0f};
    m_timer.m_remaining = -1.0f;
}

VFXUnifiedEnvironment& VFXUnifiedEnvironment::Instance() {
    static VFXUnifiedEnvironment& registry = *new VFXUnifiedEnvironment();
    return registry;
}

VFXUnifiedEnvironment::VFXUnifiedEnvironment() : m_instances(true, true, false) {}

VFXUnifiedEnvironment::EnvironmentInst* VFXUnifiedEnvironment::AddInstance(const std::string& name) {
    // A known name returns its instance as it stands, without a reset, so values set earlier
    // survive.
    if (EnvironmentInst* existing = m_instances.Find(name)) return existing;
    auto* instance = new EnvironmentInst(name);
    m_instances.Add(name, instance);
    return instance;
}

VFXUnifiedEnvironment::EnvironmentInst* VFXUnifiedEnvironment::FindInstance(
    const std::string& name) const {
    return m_instances.Find(name);
}

bool VFXUnifiedEnvironment::SetActive(const std::string& name) {
    // A failed lookup also drops the instance that was active before.
    m_active = name.empty() ? nullptr : m_instances.Find(name);
    return m_active != nullptr;
}

void VFXUnifiedEnvironment::Clear() {
    // The active pointer refers into the set, so it must not outlive the instances.
    m_active = nullptr;
    m_instances.Clear();
}

bool VFXUnifiedEnvironment::GetWind(math::Vec2& wind) const {
    if (!m_active) return false;
    wind = m_active->m_wind;
    return true;
}

bool VFXUnifiedEnvironment::GetForces(math::Vec2* wind, math::Vec2* gravity) const {
    if (!m_active) return false;
    if (wind) *wind = m_active->m_wind;
    if (gravity) *gravity = m_active->m_gravity;
    return true;
}

}  // namespace vfx
