#pragma once
// background::BGElement: one thing placed on a background scene (a decal, an animation, a
// particle system, a soft body, a drop effect, ...). Every element has a rectangle in scene
// units (position = top-left corner, size), a movement vector whose meaning each kind
// chooses, a Sort value that picks the layer (below 0: under the board, else over it) and
// the order within it, a rotation in degrees, an optional ID, and the start state it was
// loaded with, to which the scene's Restart rewinds it.
//
// Elements are made by their type keyword (BGElementFactory) from an entry of a scene
// file's "Background" table or by an editor brush. The scene owns them once added.
//
// Units: screen units (fractions of the logical width W and height H) plus the camera;
// rotations in degrees. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/vector.h"

namespace script {
class LuaRef;
class WriteLua;
}  // namespace script

namespace background {

class BGScene;

// The kind numbers: the ten built-in keywords in this order, then the factory-made kinds.
enum BGElementKind : int32_t {
    kKindPartSys = 0,
    kKindDecal = 1,
    kKindUVDecal = 2,
    kKindBobDecal = 3,
    kKindRotDecal = 4,
    kKindGlowDecal = 5,
    kKindPanDecal = 6,
    kKindBiped = 7,
    kKindVAnim = 8,
    kKindSoftbody = 9,
    kKindBuiltInCount = 10,
    kKindFactoryMade = 11,
    kKindNone = 12,
};

class BGElement {
public:
    explicit BGElement(BGScene* scene);
    virtual ~BGElement() = default;
    BGElement(const BGElement&) = delete;
    BGElement& operator=(const BGElement&) = delete;

    // --- What each kind defines ---

    virtual void Render(const math::Vec2& camera, float zoom) = 0;
    // A red box around the element and its ID (when it has one and is in view).
    virtual void RenderDebug(const math::Vec2& camera, float zoom);
    virtual void Tick(float dt) {}
    // Reads the base keys ("Pos", "Size", "Dir", "Sort", "Rotation", "ID"), converting the
    // stored values to the current screen, and captures the start state. Kinds read their
    // own keys around this.
    virtual void Load(const script::LuaRef& table);
    // Writes "Type" and the base keys with their current values; kinds append theirs.
    virtual void Save(script::WriteLua& writer) const;
    // Radius = half the larger side on both axes.
    virtual void UpdateRadius();
    // Frees what the element rebuilds on demand (textures reload by name).
    virtual void ReleaseResources() {}
    // Called by ResetMotion once the start state is back.
    virtual void OnReset() {}
    // A click on the element (soft bodies start their click forces).
    virtual void Poke(int32_t unused) {}
    virtual bool UsesResource(const std::string& text) const { return false; }
    virtual std::string GetResourceName() const { return std::string(); }
    // Copies position, direction, sort, rotation and the start state; not the size, pan
    // origin, radius, ID, selectable or visible. Kinds copy their own settings too.
    virtual void CopyFrom(const BGElement& other);
    virtual void SetResource(const std::string& name) {}
    // Only the particle-system kind keeps a start time (pre-warm, seconds).
    virtual void SetStartTime(float seconds) {}
    virtual float GetStartTime() const { return -1.0f; }

    // --- Common operations ---

    // The element's centre on the screen: ((position - camera) + size / 2) x zoom.
    math::Vec2 GetScreenPos(const math::Vec2& camera, float zoom) const;
    // False when the centre, grown by the radius x zoom, lies wholly beyond a margin of
    // 0.05 around the screen.
    bool IsInView(const math::Vec2& camera, float zoom) const;
    // The point lies in the rectangle, edges included; a negative size spans backwards.
    bool HitTest(const math::Vec2& point) const;
    // position <= b and position + size >= a on both axes.
    bool Overlaps(const math::Vec2& a, const math::Vec2& b) const;
    // Back to the loaded start state (nothing without one), then OnReset.
    void ResetMotion();
    // The kind's keyword for the built-in kinds, else the factory keyword.
    std::string GetTypeKeyword() const;
    // A new element of the same keyword with this one's settings; null when the keyword
    // makes none.
    std::unique_ptr<BGElement> Clone() const;

    // --- State ---

    BGScene* GetScene() const { return m_scene; }
    int32_t GetKind() const { return m_kind; }
    void SetKind(int32_t kind) { m_kind = kind; }
    void SetTypeKeyword(const std::string& keyword) { m_typeKeyword = keyword; }
    const std::string& GetID() const { return m_id; }
    void SetID(const std::string& id) { m_id = id; }
    const math::Vec2& GetPosition() const { return m_position; }
    void SetPosition(const math::Vec2& position) { m_position = position; }
    const math::Vec2& GetSize() const { return m_size; }
    void SetSize(const math::Vec2& size) { m_size = size; }
    const math::Vec2& GetDirection() const { return m_direction; }
    void SetDirection(const math::Vec2& direction) { m_direction = direction; }
    const math::Vec2& GetPanOrigin() const { return m_panOrigin; }
    void SetPanOrigin(const math::Vec2& origin) { m_panOrigin = origin; }
    const math::Vec2& GetRadius() const { return m_radius; }
    void SetRadius(const math::Vec2& radius) { m_radius = radius; }
    float GetSort() const { return m_sort; }
    void SetSort(float sort) { m_sort = sort; }
    float GetRotation() const { return m_rotation; }
    void SetRotation(float degrees) { m_rotation = degrees; }
    bool IsSelectable() const { return m_selectable; }
    void SetSelectable(bool on) { m_selectable = on; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool on) { m_visible = on; }
    bool HasStartState() const { return m_hasStartState; }

private:
    std::string m_id;
    std::string m_typeKeyword;
    int32_t m_kind = kKindNone;
    BGScene* m_scene;
    math::Vec2 m_position{0.0f, 0.0f};
    math::Vec2 m_size{0.0f, 0.0f};
    math::Vec2 m_direction{0.0f, 0.0f};
    math::Vec2 m_panOrigin{0.0f, 0.0f};
    math::Vec2 m_radius;
    float m_sort = 0.0f;
    float m_rotation = 0.0f;
    bool m_selectable = true;
    math::Vec2 m_startPosition{0.0f, 0.0f};
    math::Vec2 m_startSize{0.0f, 0.0f};
    math::Vec2 m_startDirection{0.0f, 0.0f};
    math::Vec2 m_startPanOrigin{0.0f, 0.0f};
    float m_startSort = 0.0f;
    float m_startRotation = 0.0f;
    bool m_hasStartState = false;
    bool m_visible = true;
};

}  // namespace background
