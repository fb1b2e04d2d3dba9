#pragma once
// The nodes of the world map. WVHMapWaypoint is the abstract node: a position in map units,
// a sprite, an id and a type name. WVHMapWaypointLevel is the level node the map makes: bound
// to the stage whose Index is its id, it shows the stage's state (locked, unlocked, the
// newest), its number, the stars and trophy of a passed stage, the found-mouse mark and the
// level-event badge, and plays the completion and unlock animations the map starts.
//
// Units: map units (the logical screen's width is 1 at zoom 1); a node's screen position is
// (position - view offset) x zoom. Owned by the map's node list. Main thread only.

#include <cstdint>
#include <string>

#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace wvh {

class WVHMap;
struct WVHStagesInfo;

class WVHMapWaypoint {
public:
    // The id no node has yet.
    static constexpr int32_t kNoID = -2147483647;

    explicit WVHMapWaypoint(WVHMap* map);
    virtual ~WVHMapWaypoint();

    // The smallest non-negative id no node of the owning map uses (kNoID without a map).
    virtual void AssignNewID() = 0;
    virtual void SetID(int32_t id);
    virtual void Tick(float dt);
    // The sprite's rectangle on the screen reaches into [0, limit] on both axes.
    virtual bool IsVisible(const math::Vec2& offset, float zoom, float limit) const;
    virtual void Render(const math::Vec2& offset, float zoom);
    // An opaque red box 30 x 30 pixels around the node.
    virtual void DrawDebug(const math::Vec2& offset, float zoom);
    virtual std::string GetName() const;
    virtual void DrawLabel(const math::Vec2& offset, float zoom);

    // The map point lies in the node's box, edges included.
    bool HitTest(const math::Vec2& point) const;

    int32_t GetID() const { return m_ID; }
    const math::Vec2& GetPos() const { return m_Pos; }
    void SetPos(const math::Vec2& position) { m_Pos = position; }
    bool IsUnlocked() const { return m_Unlocked; }
    bool IsRemoveFlagged() const { return m_Remove; }
    void FlagRemove() { m_Remove = true; }
    // For num::SafeObjectList::RemoveFinished: a flagged node may go at once.
    bool IsRemoveRequested() const { return m_Remove; }
    bool CanRemove() const { return true; }
    float GetRadius() const { return m_Radius; }
    const std::string& GetType() const { return m_Type; }
    int32_t GetTypeHash() const { return m_TypeHash; }
    ui::UISprite& GetSprite() { return m_Sprite; }
    WVHMap* GetMap() const { return m_Map; }

    // The sprite shows a picture (an image of its own or a sprite-set entry).
    bool HasImage() const;

protected:
    // The node's position on the screen.
    math::Vec2 ScreenPos(const math::Vec2& offset, float zoom) const;

    int32_t m_ID = kNoID;
    bool m_Remove = false;
    math::Vec2 m_Pos;
    ui::UISprite m_Sprite;
    // 30 pixels in screen-width units.
    float m_Radius = 0.0f;
    WVHMap* m_Map = nullptr;
    bool m_Unlocked = false;
    int32_t m_TypeHash = -1;
    std::string m_Type;
};

class WVHMapWaypointLevel : public WVHMapWaypoint {
public:
    explicit WVHMapWaypointLevel(WVHMap* map);
    ~WVHMapWaypointLevel() override;

    void AssignNewID() override;
    // Binds the stage of that Index and reads its state from the profile.
    void SetID(int32_t id) override;
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float zoom) override;
    std::string GetName() const override;
    // The stage's number within its group of ten, in "bigfont".
    void DrawLabel(const math::Vec2& offset, float zoom) override;
    // The text DrawLabel shows: "1" to "10"; empty without a stage.
    std::string GetLabelText() const;

    // 1.5 s of blinking, then "trophy_unlocked".
    void StartUnlockAnimation();
    // The stars one by one at 0.3, 0.6 and 0.9 s; ends at 1.2 s.
    void StartCompleteAnimation();
    bool IsAnimating() const { return m_Animating; }
    bool IsUnlockAnimation() const { return m_IsUnlockAnim; }
    int32_t GetAnimStep() const { return m_AnimStep; }
    int32_t GetStars() const { return m_Stars; }
    const WVHStagesInfo* GetStage() const { return m_Stage; }
    ui::UISprite& GetTrophy() { return m_Trophy; }
    ui::UISprite& GetEventBadge() { return m_EventBadge; }

    // The star's image ("star_bronze", "star_silver", "star_gold" or "star_empty"; empty
    // outside 0..2); sets the trophy's image and the star count from the stage's results.
    std::string StarImage(int32_t index);
    // Where star i sits from the node's screen position, in screen units.
    static math::Vec2 StarOffset(int32_t index);

protected:
    void RefreshEventBadge();
    // The node image the stage's state asks for; empty without a stage.
    std::string WantedImage() const;
    // The unlock animation's blink: the node drawn once more, fading every tenth of its time.
    void RenderUnlockBlink();
    // The stars, their bursts, the event badge, the trophy and the found-mouse mark of a
    // passed stage.
    void RenderOverlay(const math::Vec2& offset, float zoom);

    ui::UISprite m_Trophy;
    int32_t m_Stars = 0;
    bool m_IsUnlockAnim = false;
    int32_t m_StarStep = 0;
    math::Counter m_AnimTimer;
    int32_t m_AnimStep = -1;
    const WVHStagesInfo* m_Stage = nullptr;
    bool m_Animating = false;
    ui::UISprite m_EventBadge;
};

}  // namespace wvh
