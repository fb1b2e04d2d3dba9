#pragma once
// part2d::PartEditor: the editor of one 2D particle system (part2d::Part2D, an "effects/*.p2d"
// file). Eight brushes each set one property of the current group:
//
//   1 groups   2 sprite   3 initial force   4 sizes   5 gravity   6 lifespan   7 stretch
//   0 colour ramp
//
// and the keys Tab (the emitter's next type), A (additive), R (rectangular), S (constant
// size), F (groups kept at the system centre), Shift+F (the system mirrored). F9 and F10 save
// and load through PartScene, which also carries the autosave snapshots ("p2d").
//
// The editor owns the system and its emitter while it is open: the particle-file entry hands
// both over when the editor opens and takes them back (ReleaseSystem, ReleaseEmitter) when it
// closes, so a load here, which replaces both, never leaves the entry with a deleted system.
// Whatever the editor still holds when it is destroyed it deletes.
//
// One editor is live at a time; its brushes and PartScene find it through Active().
// Positions are screen units; the system centre is the system's origin. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_emitter.h"
#include "engine/editor/editor_main.h"

namespace part2d {

class Part2DGroup;
class PartScene;

class PartEditor : public editor::EditorMain {
public:
    static constexpr const char* kHelp =
        "Editor Help [H]:\t\t\t\t\t\t\n(1) : Create/delete groups\t\t\t\t\n(2) : Set Texture\t\t\t\t\t\t\n(3) : Set "
        "Initial force\t\t\t\t\n(4) : Set intial and final size\t\t\n(5) : Gravity\t\t\t\t\t\t\t\n(6) : Min/Max "
        "lifespan\t\t\t\t\t\n(7) : Stretch particle speed\t\t\t\n(0) : Color ramp\t\t\t\t\t\t\n\t\t\t\t\t\t\t\t\t\t\nTAB "
        ": Toggle continuous/burst generation \n(A) : Toggle additive blending on/off\t\n(R) : Toggle force rectangular "
        "on/off\t\n(S) : Toggle force constant size on/off\t\n(F) : Force single offset on/off\t\t\nSHIFT+F : Flip "
        "system\t\t\t\t\t\n\t\t\t\t\t\t\t\t\t\t\n(U) : Toggle UI off\t\t\t\t\t\n(H) : Toggle Help text off\t\t\t\t\n(D) : "
        "Toggle Debug Draw on/off\t\t\t\n(F9)\t: Save\t\t\t\t\t\t\t\n(F10)  : Load\t\t\t\t\t\t\t\n";
    static constexpr const char* kFileExtension = "p2d";
    static constexpr int32_t kKeyTab = 9;
    static constexpr int32_t kKeyA = 65;
    static constexpr int32_t kKeyF = 70;
    static constexpr int32_t kKeyR = 82;
    static constexpr int32_t kKeyS = 83;
    // The brush keys: "1" to "7" and "0".
    static constexpr int32_t kKeyGroups = 49;
    static constexpr int32_t kKeySetTexture = 50;
    static constexpr int32_t kKeyInitialForce = 51;
    static constexpr int32_t kKeyParticleSize = 52;
    static constexpr int32_t kKeyGravity = 53;
    static constexpr int32_t kKeyLifespan = 54;
    static constexpr int32_t kKeyStretchPart = 55;
    static constexpr int32_t kKeyColorRamp = 48;
    // A group's handle box reaches this far beyond its birth box on each side.
    static constexpr float kHandlePixels = 20.0f;
    static constexpr float kCurrentGroupRadiusPixels = 30.0f;
    static constexpr uint32_t kRed = 0xFFFF0000u;

    // The live editor, or null.
    static PartEditor* Active();

    // Edits the system (a new empty one when null) with a new continuous emitter; the system
    // centre becomes (0.5, 0.5). Snapshots go under "p2d" from now on.
    explicit PartEditor(std::unique_ptr<Part2D> system);
    ~PartEditor() override;

    // Moves the system and the emitter; with the groups-centred flag every group's offset
    // goes back to (0, 0); prints the current group's settings while the help shows.
    void Tick(float dt) override;
    // The particles, every group's birth box and forces, a circle round the current group and
    // the system centre's cross.
    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    void OnKeyDown(int32_t key) override;

    // A group's handle box: its birth box grown by kHandlePixels around the group centre
    // (system centre + offset). False without a system or for a bad index.
    bool GetGroupHandles(int32_t index, math::Vec2& min, math::Vec2& max) const;
    // The system in the file replaces the edited one when it has at least one group (a new
    // continuous emitter, the centre (0.5, 0.5), no current group); otherwise nothing changes.
    bool LoadSystem(const std::string& path);
    // Writes the system to the file when it has a group. False only when a write failed.
    bool SaveSystem(const std::string& path);

    // The group centre: system centre + the group's offset ((0, 0) without a system).
    math::Vec2 GetGroupCentre(const Part2DGroup& group) const;
    // The first group whose handle box holds the point, or null.
    Part2DGroup* FindGroupAt(const math::Vec2& point) const;

    Part2D* GetSystem() const { return m_System.get(); }
    Part2DEmitter* GetEmitter() const { return m_Emitter.get(); }
    Part2DGroup* GetCurrentGroup() const { return m_CurrentGroup; }
    void SetCurrentGroup(Part2DGroup* group) { m_CurrentGroup = group; }
    bool IsForcingGroupsCentred() const { return m_ForceGroupsCentred; }
    // The status text printed for the current group.
    std::string GetStatusText() const;

    // The entry takes the system and the emitter back as the editor closes.
    std::unique_ptr<Part2D> ReleaseSystem();
    std::unique_ptr<Part2DEmitter> ReleaseEmitter();

private:
    PartEditor(std::unique_ptr<PartScene> scene, std::unique_ptr<Part2D> system);
    // A new continuous emitter on the system, whose centre becomes (0.5, 0.5).
    void StartSystem();
    void RegisterBrushes();
    void RenderGroups(const math::Vec2& viewOrigin, float viewScale) const;
    math::Vec2 ToScreen(const math::Vec2& point) const;

    std::unique_ptr<PartScene> m_Scene;
    std::unique_ptr<Part2D> m_System;
    std::unique_ptr<Part2DEmitter> m_Emitter;
    Part2DGroup* m_CurrentGroup = nullptr;
    bool m_ForceGroupsCentred = false;
};

}  // namespace part2d
