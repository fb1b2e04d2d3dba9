#pragma once
// vfx::SFXSoftbody: an image drawn over a grid of point masses joined by springs, for flags,
// banners, cloths and signs that sway and wobble. A definition file ("effects/*.sbd", a Lua
// table "Softbody") gives the image, the grid, the spring pattern, the pinned nodes, the
// physical constants and the forces; the simulation runs in fixed 4 ms steps.
//
//   vfx::SFXSoftbody body(true);          // fixed mode: nodes relative to the position
//   if (body.Load("effects/banner.sbd", true)) {
//       body.SetPosition({0.1f, 0.2f});
//       body.Update(dt);                  // each frame
//       body.Render(camera, zoom);
//   }
//
// Units: positions, sizes and bounds are screen units (fractions of the logical width W and
// height H); time in seconds; tilt in degrees. Main thread only.
//
// Fixed mode (background elements): node positions are relative to the body's position and
// the grid spans the image. Unfixed mode: node positions include the position, and the rest
// layout hangs from a pivot at the image's horizontal centre, 70 % of its height down.
//
// A body with one column or one row draws as a strip. Drawing goes through the renderer's
// shared scratch arrays, so Load refuses a grid too large for them (see FitsDrawArrays).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/softbody/sfx_softbody_force.h"
#include "engine/anim/vfx/softbody/sfx_softbody_parts.h"
#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "engine/ui/sprite/ui_sprite.h"

struct lua_State;

namespace vfx {

class SFXSoftbody {
public:
    // Spring pattern bits ("Type").
    enum SpringPattern : int32_t {
        kStructuralSprings = 1,  // to the left and upper neighbours
        kShearSprings = 2,       // to the two upper diagonal neighbours
        kBendingSprings = 4,     // two nodes away: left, up and up-left, twice as stiff
        kCornerBraces = 8,       // between the four corner nodes
        kRigidPattern = 15,
    };
    // Pinned-set bits ("Clamping").
    enum PinnedSet : int32_t {
        kPinTopLeft = 1,
        kPinTopRight = 2,
        kPinBottomLeft = 4,
        kPinBottomRight = 8,
        kPinLeftInner = 16,     // the left column without its end nodes
        kPinRightInner = 32,    // the right column likewise
        kPinTopInner = 64,      // the top row without its end nodes
        kPinBottomInner = 128,  // the bottom row likewise
    };

    static constexpr float kStepLength = 0.004f;  // seconds per simulation step
    static constexpr float kRampGrowth = 1.001f;  // per step, back towards 1 after Relax
    static constexpr float kRelaxRamp = 0.01f;

    explicit SFXSoftbody(bool fixedMode);
    virtual ~SFXSoftbody();
    SFXSoftbody(const SFXSoftbody&) = delete;
    SFXSoftbody& operator=(const SFXSoftbody&) = delete;

    // Reads the definition and builds the body. False (nothing built) when the file cannot
    // be run, lacks "Softbody", has an empty "Image" or "Type", a "Width", "Height", "Mass",
    // "SpringStrength" or "Friction" not above 0, or a grid too large to draw. With useCache
    // the settled state comes from the soft-body cache, or is stored there after the
    // pre-simulation of "StartTime".
    bool Load(const std::string& file, bool useCache);

    // Deletes what was built (nodes, springs, forces), loads the image and makes the grid and
    // its springs. Without an image, or with a grid too large to draw, the body stays unloaded.
    virtual void Build(const std::string& image, int32_t columns, int32_t rows, int32_t springPattern, float mass,
                       float springStrength);
    // Runs as many 4 ms steps as dt and the remainder from the last call hold.
    virtual void Update(float dt);
    // Lays the free nodes at their springs' rest lengths, stops them and fades the forces
    // back in from 1 % (the ramp).
    virtual void Relax();
    // Draws the image over the grid; camera in screen units, zoom a factor.
    virtual void Render(const math::Vec2& camera, float zoom);
    // Node crosses, springs and bounds through the debug-draw manager.
    virtual void RenderDebug(const math::Vec2& camera, float zoom);
    // Starts the click forces for one second (when there are any).
    virtual void Poke();

    // Pins the nodes the set's bits name and frees the others. Nothing when not loaded, or
    // when the set is unchanged and force is false.
    void SetClamping(int32_t pinnedSet, bool force);
    // Stores the tilt; a loaded body in fixed mode lays out its rest positions again (the
    // nodes stay where they are).
    void SetTilt(float degrees);

    // Fixed mode: the position; else position + (-size.x / 2, -size.y x 0.7).
    math::Vec2 GetPivot() const;
    // The node bounds scaled by size factor and scale, plus the node origin (NodeOrigin).
    void GetScreenBounds(math::Vec2& minimum, math::Vec2& maximum) const;
    // Inside the quadrilateral of the four corner nodes (never for a strip).
    bool HitTest(const math::Vec2& point) const;
    // Null outside the grid or without a grid.
    SFXSoftbodyNode* GetNode(int32_t column, int32_t row) const;
    // The rest position of the node's grid point; (0, 0) without a grid.
    math::Vec2 GetRestPosition(const SFXSoftbodyNode& node) const;

    // "cloth", "paper" or anything else (rigid), as pattern bits.
    static int32_t SpringPatternFromName(const std::string& type);
    // The named pinned sets ("left", "banner", ...); 0 for any other name.
    static int32_t PinnedSetFromName(const std::string& name);
    // Whether a grid of that many columns and rows fits the renderer's scratch vertex and
    // index arrays (and the 16-bit index range) when drawn as a grid or strip.
    static bool FitsDrawArrays(int64_t columns, int64_t rows);

    // --- state ---
    bool IsLoaded() const { return m_loaded; }
    bool IsFixedMode() const { return m_fixedMode; }
    const SFXSoftbodyNodeList& GetNodes() const { return m_nodes; }
    const SFXSoftbodySpringList& GetSprings() const { return m_springs; }
    const std::vector<std::unique_ptr<SFXSoftbodyForce>>& GetForces() const { return m_forces; }
    const std::vector<std::unique_ptr<SFXSoftbodyForce>>& GetClickForces() const { return m_clickForces; }
    const math::Counter& GetClickTimer() const { return m_clickTimer; }
    int32_t GetColumns() const { return m_columns; }
    int32_t GetRows() const { return m_rows; }
    int32_t GetSpringPattern() const { return m_springPattern; }
    int32_t GetPinnedSet() const { return m_pinnedSet; }
    float GetTilt() const { return m_tilt; }
    float GetRamp() const { return m_ramp; }
    float GetStepRemainder() const { return m_stepRemainder; }
    const math::Vec2& GetSize() const { return m_size; }
    const math::Vec2& GetBoundsMin() const { return m_boundsMin; }
    const math::Vec2& GetBoundsMax() const { return m_boundsMax; }
    const math::Vec2& GetStartTimeRange() const { return m_startTimeRange; }
    const std::string& GetImageName() const { return m_imageName; }
    ui::UISprite& GetSprite() { return m_sprite; }

    // --- settings ---
    const math::Vec2& GetPosition() const { return m_position; }
    void SetPosition(const math::Vec2& position) { m_position = position; }
    void SetScale(const math::Vec2& scale) { m_scale = scale; }
    void SetSizeFactor(float factor) { m_sizeFactor = factor; }
    void SetColour(uint32_t argb) { m_colour = argb; }
    void SetAdditive(bool on) { m_additive = on; }
    void SetFlipped(bool on) { m_flipped = on; }
    void SetGravity(float gravity) { m_gravity = gravity; }
    void SetFriction(float seconds) { m_friction = seconds; }
    void SetSpringTension(const math::Vec2& tension) { m_springTension = tension; }
    void SetHasFloor(bool on) { m_hasFloor = on; }
    void SetNoOverlap(bool on) { m_noOverlap = on; }
    void SetRamp(float ramp) { m_ramp = ramp; }

private:
    struct Definition;

    bool ReadDefinition(lua_State* state, const std::string& file, Definition& out) const;
    void ApplyDefinition(const Definition& definition);
    void PreSimulate(const std::string& file, bool useCache);

    void DeleteBuilt();
    void MakeNodes();
    void MakeSprings();
    void MakeBraces();
    void AddSpring(SFXSoftbodyNode* a, SFXSoftbodyNode* b, float stiffness);
    void LayoutRestPositions();
    math::Vec2 RestPositionOf(int32_t column, int32_t row) const;
    void WidenBounds(const math::Vec2& point);
    // Where node coordinates are measured from when drawing and hit-testing: the position in
    // fixed mode; the screen origin in unfixed mode, whose nodes already carry the position
    // they were built at (adding it again would draw the body twice as far out).
    math::Vec2 NodeOrigin() const;

    void Step(float h);
    void StepForces(float h);
    void StepSprings();
    void StepForcesApply(float h);
    void StepNodes(float h);
    void HoldBetweenNeighbours(SFXSoftbodyNode& node) const;
    void LayOutAtRest();

    // Drawing (sfx_softbody_render.cpp).
    math::Vec2 PixelOrigin(const math::Vec2& camera, float zoom) const;
    math::Vec2 PixelScale(float zoom) const;
    float TextureU(float fraction) const;
    float TextureV(float fraction) const;
    uint32_t BuildGrid(const math::Vec2& origin, const math::Vec2& scale, uint32_t& indexCount) const;
    uint32_t BuildStrip(const math::Vec2& origin, const math::Vec2& scale, uint32_t& indexCount) const;

    SFXSoftbodyNodeList m_nodes;  // row by row
    SFXSoftbodySpringList m_springs;
    float m_springStrength = 3.0f;
    float m_mass = 1.0f;
    float m_gravity = 1.0f;   // screen units per second squared, downwards
    float m_friction = 0.2f;  // velocity decay time constant, seconds
    int32_t m_columns = 1;
    int32_t m_rows = 1;
    float m_tilt = 0.0f;
    int32_t m_springPattern = kRigidPattern;
    int32_t m_pinnedSet = 0;
    std::vector<SFXSoftbodyNode*> m_grid;  // node (c, r) at c + r x columns
    ui::UISprite m_sprite;
    std::string m_imageName;
    float m_sizeFactor = 1.0f;
    math::Vec2 m_size{0.0f, 0.0f};
    math::Vec2 m_position{0.0f, 0.0f};
    math::Vec2 m_scale{1.0f, 1.0f};
    math::Vec2 m_boundsMin{0.0f, 0.0f};
    math::Vec2 m_boundsMax{0.0f, 0.0f};
    math::Vec2 m_springTension{0.0f, 0.0f};  // compression and stretch thresholds
    math::Vec2 m_startTimeRange{0.0f, 0.0f};
    uint32_t m_colour = 0xFFFFFFFFu;
    bool m_additive = false;
    bool m_flipped = false;
    bool m_hasFloor = false;
    bool m_noOverlap = false;
    bool m_inStep = false;
    std::vector<std::unique_ptr<SFXSoftbodyForce>> m_forces;
    std::vector<std::unique_ptr<SFXSoftbodyForce>> m_clickForces;
    math::Counter m_clickTimer;
    float m_ramp = 1.0f;
    std::vector<math::Vec2> m_restPositions;  // per grid point
    float m_tiltSine = 0.0f;
    float m_tiltCosine = 0.0f;
    float m_stepRemainder = 0.0f;
    bool m_loaded = false;
    bool m_fixedMode;
};

}  // namespace vfx
