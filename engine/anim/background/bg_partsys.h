#pragma once
// background::BGPartSys: a particle system placed on the scene ("partsys"), emitting over the
// element's rectangle. Systems come from the particle cache and go back to it. A positive
// start time pre-warms the system: before its first real tick it runs 0.01 s ticks until
// they cover the start time, so that the scene opens with particles already in flight.
//
// Keys after the base keys: "PartSys" (particle file), "StartTime" (seconds, -1 for none).

#include <cstdint>
#include <string>

#include "engine/anim/background/bg_element.h"

namespace part2d {
class Part2D;
}

namespace background {

class BGPartSys : public BGElement {
public:
    // The tick length of the pre-warm, seconds.
    static constexpr float kPreWarmStep = 0.01f;

    explicit BGPartSys(BGScene* scene);
    ~BGPartSys() override;

    void Render(const math::Vec2& camera, float zoom) override;
    void Tick(float dt) override;
    void Load(const script::LuaRef& table) override;
    void Save(script::WriteLua& writer) const override;
    void OnReset() override;
    void CopyFrom(const BGElement& other) override;
    // Gives the held system back to the cache and takes one of the named file (none when
    // the file does not load).
    void SetResource(const std::string& name) override;
    void SetStartTime(float seconds) override { m_startTime = seconds; }
    float GetStartTime() const override { return m_startTime; }

    // How many pre-warm ticks a start time takes: 0.01 s steps summed in single precision
    // while the sum is below the start time (0.035 s takes four).
    static int32_t CountPreWarmSteps(float startTime);

    const std::string& GetFileName() const { return m_fileName; }
    part2d::Part2D* GetSystem() const { return m_system; }
    bool IsPreWarmPending() const { return m_preWarmPending; }
    // Pre-warm ticks run by the last pre-warm.
    int32_t GetLastPreWarmSteps() const { return m_lastPreWarmSteps; }

private:
    void ReturnSystem();

    part2d::Part2D* m_system = nullptr;  // the cache's, held until given back
    std::string m_fileName;
    float m_startTime = -1.0f;
    bool m_preWarmPending = false;
    int32_t m_lastPreWarmSteps = 0;
};

}  // namespace background
