#pragma once
// part2d::Part2D: a 2D particle system, the list of particle groups loaded from one particle
// file (Lua text, extension ".p2d", folder "effects"). The system owns its groups and spreads
// emission, simulation and drawing over them; it carries what every group shares: the
// origin forces act around, the tint, mirroring, the drawing scale and the screen size the
// file was authored for.
//
// A particle file defines two globals: "Part2D", an array of group tables (part2d_group.h),
// and "System" with "SrcWidth" and "SrcHeight". When that size's width-to-height ratio
// differs from the current screen's by more than 0.05, every group maps its horizontal
// widths and positions into the band of the screen that has the authored ratio
// (FitToAspect) while loading.
//
// Units: positions and sizes are screen units (0 to 1 across the logical screen), times are
// seconds. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"

struct lua_State;

namespace script {
class WriteLua;
}

namespace part2d {

class Part2DGroup;

class Part2D {
public:
    // More groups than this is allowed but logged as a likely authoring mistake.
    static constexpr int32_t kMaxSensibleGroups = 5;
    // Ratios of authored and current screen closer than this are drawn unadapted.
    static constexpr float kAspectThreshold = 0.05f;

    Part2D();
    ~Part2D();
    Part2D(const Part2D&) = delete;
    Part2D& operator=(const Part2D&) = delete;

    // --- Files ---

    // Runs the file in a new Lua state and appends its groups. True when the file ran, also
    // when it defines no group; false with an ERROR log line otherwise.
    bool Load(const std::string& path);
    // Reads "System" and "Part2D" from a state that has run; true when the system then has
    // at least one group.
    bool LoadState(lua_State* state);
    // Writes "Part2D" and "System"; the current screen size becomes the source size.
    bool Save(script::WriteLua& writer);
    // Stores the path as the name and writes the file; false when it cannot be opened.
    bool SaveToFile(const std::string& path);

    // --- Groups ---

    // A new empty group (capacity 100) at the end of the list.
    Part2DGroup* CreateGroup();
    void DeleteGroup(Part2DGroup* group);
    // Null when out of range.
    Part2DGroup* GetGroup(int32_t index) const;
    int32_t GetGroupCount() const { return static_cast<int32_t>(m_groups.size()); }
    int32_t IndexOfGroup(const Part2DGroup* group) const;

    // Makes target (a new system when null) a copy of the prototype: its groups are
    // replaced by copies of the prototype's and it takes the prototype's name. Origin,
    // tint, mirroring, scale and source size are not copied. Returns the target (owned by
    // the caller when it was made here).
    static Part2D* CopyFrom(const Part2D& prototype, Part2D* target);

    // --- Running ---

    // Every primary group emits for dt inside the box from start to start + extent; with
    // all false a group spawns at most one particle per call. True when any group spawned.
    bool Emit(float dt, const math::Vec2& start, const math::Vec2& extent, bool all);
    // Every primary group spawns one particle at the point.
    void SpawnAt(const math::Vec2& point);
    // Forces and motion of every group; false without groups.
    bool Update(float dt);
    // Draws every group in list order at (position x scale - offset) x zoom.
    void Render(const math::Vec2& offset, float zoom);
    // Moves every live particle by the delta (screen units), as when its emitter moves.
    void Translate(const math::Vec2& delta);
    // Kills every particle.
    void Reset();
    bool HasLiveParticles() const;
    int32_t GetLiveCount() const;

    // --- Shared settings ---

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    const math::Vec2& GetOrigin() const { return m_origin; }
    void SetOrigin(const math::Vec2& origin) { m_origin = origin; }
    const math::Vec4& GetTint() const { return m_tint; }
    // Stores the tint and rebuilds every group's colour table.
    void SetTint(const math::Vec4& tint);
    // A mirrored system launches its particles with x negated and draws them with u swapped.
    bool IsMirrored() const { return m_mirrored; }
    void SetMirrored(bool mirrored) { m_mirrored = mirrored; }
    float GetScale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }
    // The screen size in pixels the file was authored for.
    int32_t GetSourceWidth() const { return m_sourceWidth; }
    int32_t GetSourceHeight() const { return m_sourceHeight; }

private:
    void ReadSourceSize(lua_State* state);
    // True when groups must fit their values into the band of the authored aspect.
    bool NeedsAspectFit() const;

    std::string m_name;
    std::vector<std::unique_ptr<Part2DGroup>> m_groups;
    math::Vec2 m_origin{0.0f, 0.0f};
    math::Vec4 m_tint{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_mirrored = false;
    float m_scale = 1.0f;
    int32_t m_sourceWidth;
    int32_t m_sourceHeight;
};

}  // namespace part2d
