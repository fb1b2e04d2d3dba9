#pragma once
// vfx::VFXUnifiedEnvironment: the registry of named environment instances (wind and gravity)
// that particle forces of kind "unienv" consult. One instance at most is active; without one
// the forces do nothing. Names are compared case-insensitively. Main thread only.

#include <string>

#include "engine/core/containers/named_set.h"
#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"

namespace vfx {

class VFXUnifiedEnvironment {
public:
    class EnvironmentInst {
    public:
        explicit EnvironmentInst(const std::string& name) : m_name(name) { Reset(); }
        // No wind, gravity (0, 1) straight down, the timer stopped.
        void Reset();

        const std::string& GetName() const { return m_name; }

        math::Vec2 m_wind{0.0f, 0.0f};     // screen units per second squared
        math::Vec2 m_gravity{0.0f, 1.0f};  // screen units per second squared
        math::Counter m_timer;

    private:
        std::string m_name;
    };

    static VFXUnifiedEnvironment& Instance();

    VFXUnifiedEnvironment();
    VFXUnifiedEnvironment(const VFXUnifiedEnvironment&) = delete;
    VFXUnifiedEnvironment& operator=(const VFXUnifiedEnvironment&) = delete;

    // The instance of that name, made (reset) when new.
    EnvironmentInst* AddInstance(const std::string& name);
    EnvironmentInst* FindInstance(const std::string& name) const;
    // Makes the named instance active; an unknown name (or an empty one) leaves none active.
    bool SetActive(const std::string& name);
    EnvironmentInst* GetActive() const { return m_active; }
    // Deletes every instance; none is active afterwards.
    void Clear();

    // False without an active instance; else copies its wind.
    bool GetWind(math::Vec2& wind) const;
    // False without an active instance; else copies wind and gravity into the given outputs.
    bool GetForces(math::Vec2* wind, math::Vec2* gravity) const;

private:
    num::NamedSet<EnvironmentInst> m_instances;
    EnvironmentInst* m_active = nullptr;
};

}  // namespace vfx
