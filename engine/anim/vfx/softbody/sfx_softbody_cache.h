#pragma once
// vfx::SFXSoftbodyCache: settled soft-body states by definition name, so a body need not be
// pre-simulated each time it loads. The first load of a definition while the program runs
// stores its state; later loads take it. A cache file ("precache/sbd_cache.lua", a table
// "SoftbodyCache" with "Width", "Height" and "Entries") fills it ahead, but only when it
// was made for the current logical screen size: node positions are in screen units.
//
// Names ignore case. The loading screen may read the cache file on its worker while nothing
// else uses the cache; everything else is main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/named_set.h"
#include "engine/core/math/vector.h"
#include "engine/core/params/param_set.h"

namespace vfx {

class SFXSoftbody;

class SFXSoftbodyCache {
public:
    // One free node as stored: its grid place, where it was built ("LastPos"), where it
    // was ("Pos") and its velocity ("Speed").
    struct NodeState {
        int32_t column = -1;
        int32_t row = -1;
        math::Vec2 lastPosition;
        math::Vec2 position;
        math::Vec2 speed;
    };
    using ForceStates = std::vector<std::unique_ptr<num::ParamSet>>;

    struct SbdCacheInfo {
        std::string name;
        std::vector<NodeState> fixedNodes;
        std::vector<NodeState> unfixedNodes;
        ForceStates fixedForces;
        ForceStates unfixedForces;
    };

    static SFXSoftbodyCache& Instance();

    SFXSoftbodyCache() = default;
    SFXSoftbodyCache(const SFXSoftbodyCache&) = delete;
    SFXSoftbodyCache& operator=(const SFXSoftbodyCache&) = delete;

    // Empties the cache, then reads the file's entries. A file made for another screen
    // size is ignored with a FATAL entry; one that cannot be run with an ERROR entry.
    // True when entries were read.
    bool Load(const std::string& file);
    // Puts the stored state of the name on the body (for the body's mode). False without
    // an entry or without node states for that mode.
    bool Apply(const std::string& name, SFXSoftbody& body) const;
    // Records the body's free nodes and force states under the name, unless the entry
    // already holds node states for the body's mode.
    void Store(const std::string& name, const SFXSoftbody& body);

    void Clear() { m_entries.Clear(); }
    size_t Count() const { return m_entries.Count(); }
    const SbdCacheInfo* Find(const std::string& name) const { return m_entries.Find(name); }

private:
    num::NamedSet<SbdCacheInfo> m_entries{true, true, false};
};

}  // namespace vfx
