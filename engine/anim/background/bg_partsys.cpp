/*
 * Ties a particle system borrowed from the shared cache to a scene element. SetResource swaps the
 * borrowed system and the destructor returns it; without one, Render draws nothing. Load and
 * OnReset arm a pre-warm flag, and the first tick with positive time uses it up by running extra
 * fixed-length ticks before its own.
 */
#include "engine/anim/background/bg_partsys.h"

#include "engine/anim/background/bg_scene.h"
#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_cache.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"

namespace background {

BGPartSys::BGPartSys(BGScene* scene) : BGElement(scene) {
    SetKind(kKindPartSys);
    SetSize(math::Vec2(0.1f, 0.1f));
}

BGPartSys::~BGPartSys() {
    ReturnSystem();
}

void BGPartSys::ReturnSystem() {
    if (m_system) part2d::Part2DCache::Instance().Release(m_system);
    m_system = nullptr;
}

void BGPartSys::SetResource(const std::string& name) {
    // The name is kept even when no system comes back, so Save still writes it.
    m_fileName = name;
    ReturnSystem();
    m_system = part2d::Part2DCache::Instance().Acquire(name);
}

int32_t BGPartSys::CountPreWarmSteps(float startTime) {
    int32_t steps = 0;
    // A start time of 0.025 passes at 0, 0.01 and 0.02, so three steps; zero or a negative time
    // gives none.
    for (float t = 0.0f; t < startTime; t += kPreWarmStep) ++steps;
    return steps;
}

void BGPartSys::Tick(float dt) {
    if (m_preWarmPending && dt > 0.0f) {
        // Cleared before the loop, because each step calls Tick again and a flag still set would
        // start the pre-warm over without end.
        m_preWarmPending = false;
        m_lastPreWarmSteps = CountPreWarmSteps(m_startTime);
        for (int32_t i = 0; i < m_lastPreWarmSteps; ++i) Tick(kPreWarmStep);
    }
    if (!m_system) return;
    m_system->Update(dt);
    const math::Vec2 camera = GetScene() ? GetScene()->GetCamera() : math::Vec2(0.0f, 0.0f);
    const float zoom = GetScene() ? GetScene()->GetZoom() : 1.0f;
    m_system->SetOrigin(GetScreenPos(camera, zoom));
    m_system->Emit(dt, GetPosition(), GetSize(), true);
    SetRadius(GetSize());
}

void BGPartSys::Render(const math::Vec2& camera, float zoom) {
    if (!m_system) return;
    // The camera passed in may differ from the scene's own, which Tick used, so the origin is set
    // again.
    m_system->SetOrigin(GetScreenPos(camera, zoom));
    m_system->Render(camera, zoom);
}

void BGPartSys::Load(const script::LuaRef& table) {
    using namespace script::ScriptHelper;
    BGElement::Load(table);
    const std::string file = GetTableString(table, "PartSys", "");
    m_startTime = GetTableFloat(table, "StartTime", -1.0f);
    m_preWarmPending = m_startTime > 0.0f;
    SetResource(file);
}

void BGPartSys::Save(script::WriteLua& writer) const {
    BGElement::Save(writer);
    writer.WriteString("PartSys", m_fileName);
    writer.WriteFloat("StartTime", m_startTime);
}

void BGPartSys::OnReset() {
    if (m_system) m_system->Reset();
    m_preWarmPending = m_startTime > 0.0f;
}

void BGPartSys::CopyFrom(const BGElement& other) {
    BGElement::CopyFrom(other);
    // A copy names the same file with the same pre-warm; its system is taken when the file
    // is set.
    if (const auto* partsys = dynamic_cast<const BGPartSys*>(&other)) {
        // m_system is not copied: two elements holding the same pointer would both release it.
        m_fileName = partsys->m_fileName;
        m_startTime = partsys->m_startTime;
        m_preWarmPending = partsys->m_startTime > 0.0f;
    }
}

}  // namespace background
