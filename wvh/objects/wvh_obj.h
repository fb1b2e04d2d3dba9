#pragma once
// wvh::WVHObj: everything that stands on the tile grid of a running level (a walking actor,
// an interactive prop, a decoration). The level owns its objects in one list, ticks them,
// draws them in depth order, picks them under the pointer, saves them into the level file
// and deletes them once they ask to be removed and answer CanRemove.
//
// Level space: positions are screen units (0 to 1 of the logical screen) at zoom 1. A draw
// call gets a view offset and a scale; the drawn point is (position - offset) x scale. The
// position of an object is its tile's grid point minus its x and y offsets.
//
// Level files keep the offsets in design units, those of the 1366 x 768 screen: Read
// scales them to the logical size in use and Write scales them back, so a file saved at any
// logical size reads the same everywhere.
//
// The virtual operations below are listed in their slot order; the comments give the base
// behaviour. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/core/names/name_hash.h"

namespace graphics { class Shader; }
namespace script {
class ReadLua;
class WriteLua;
}  // namespace script

namespace wvh {

class WVHLevelBase;

class WVHObj {
public:
    // The design size the saved offsets are measured in.
    static constexpr float kDesignWidth = 1366.0f;
    static constexpr float kDesignHeight = 768.0f;

    explicit WVHObj(WVHLevelBase* level);
    // Deletes an owned shader; every WVHObjRef to the object reads as none afterwards.
    virtual ~WVHObj();
    WVHObj(const WVHObj&) = delete;
    WVHObj& operator=(const WVHObj&) = delete;

    // ---- Virtual operations, in slot order ---------------------------------------------
    // Init with the object's own data name.
    virtual bool Reinit();
    // Recomputes the sort depth: (tile y + depth bias) x tile height.
    virtual void Tick(float dt);
    virtual void Render(const math::Vec2& offset, float scale) {}
    virtual void RenderShadow(const math::Vec2& offset, float scale) {}
    virtual void RenderOverlay(const math::Vec2& offset, float scale) {}
    // The tile cell (filled 0x800000FF), the hit rectangle (outline 0xC0FFFFFF) and a line
    // (0xFF0000FF) from the cell up to the top of the hit rectangle, through dd::Manager.
    virtual void DrawDebug(const math::Vec2& offset, float scale);
    // Makes the object visible, stores the data name and clears the hidden flag; true.
    virtual bool Init(const std::string& dataName);
    // Whether the level file writer keeps the object.
    virtual bool CanSave() { return true; }
    // "Type", "Data", "x", "y", "YOffset", "XOffset" into the table the writer stands in;
    // the offsets in design units. True.
    virtual bool Write(script::WriteLua& writer);
    // "x", "y", "YOffset", "XOffset" (0 when missing) from the table the reader stands on,
    // the offsets scaled from design units to the logical size, then SetTilePosition. True.
    virtual bool Read(script::ReadLua& reader);
    // Tile and offsets into the other object, which then SetTilePosition's that tile.
    virtual void CopyPlacementTo(WVHObj& other) const;
    // position + hit min <= point <= position + hit max on both axes (edges included).
    virtual bool HitTest(const math::Vec2& point);
    // The level deletes an object that asked to be removed only when this answers true.
    virtual bool CanRemove() { return true; }
    virtual void OnClick(const math::Vec2& point) {}
    virtual uint32_t GetColor() const { return m_Colour; }
    virtual void SetColor(uint32_t colour) { m_Colour = colour; }
    virtual bool QueryFlag() { return false; }
    virtual float GetScale() const { return 1.0f; }
    virtual float QueryValue() { return 0.0f; }
    virtual void SetHighlighted(bool on) { m_Highlighted = on; }
    virtual bool IsHighlighted() const { return m_Highlighted; }
    // Called on every object when the level pauses for a popup and when it resumes.
    virtual void Pause() {}
    virtual void Resume() {}
    // Called on actors and props when a cutscene (or the prop menu) begins and ends.
    virtual void OnStartCutscene() {}
    virtual void OnEndCutscene() {}
    virtual bool IsHidden() const { return m_Hidden; }
    virtual void SetHidden(bool on) { m_Hidden = on; }

    // ---- Placement ---------------------------------------------------------------------
    // False, changing nothing, when the level has no tile at (x, y); otherwise stores the
    // tile and places the object at the tile's grid point minus the offsets.
    bool SetTilePosition(int32_t x, int32_t y);
    // Stores tile (x, y) and places the object the fraction t of the way from the grid point
    // of (x, y) to that of (x2, y2), minus the offsets. Nothing without a tile at (x, y).
    void SetTilePositionBetween(int32_t x, int32_t y, int32_t x2, int32_t y2, float t);
    // Store the offset, then SetTilePosition with the current tile.
    void SetYOffset(float value);
    void SetXOffset(float value);
    // The grid point of a tile: the level's grid origin + (x x tile width, y x tile height).
    math::Vec2 GetGridPoint(int32_t x, int32_t y) const;

    // ---- Kind ----------------------------------------------------------------------------
    // The type name against "ACTOR", "PROP" and "DECO", case ignored.
    bool IsActor() const;
    bool IsProp() const;
    bool IsDeco() const;
    // An actor whose record names it a customer (the actor sets it when it reads its record).
    bool IsCustomer() const { return m_Customer; }

    // ---- Picking ---------------------------------------------------------------------------
    // True when a comes before b among the objects under the pointer. Unless one of the two
    // has the click priority kPickOverride, a customer comes before any object that is not an
    // actor (in either argument order); otherwise the higher click priority comes first.
    // This is not a strict weak ordering (the customer rule and the priorities can form a
    // cycle): order lists with SortByPickOrder (pick_order.h), never std::sort.
    static constexpr float kPickOverride = 2798.0f;
    static bool ComparePickOrder(const WVHObj* a, const WVHObj* b);

    // The object factory (wvh_obj_factory.h): made by kind keyword and initialised, or null.
    static std::unique_ptr<WVHObj> CreateFromName(const std::string& kind, WVHLevelBase* level,
                                                  const std::string& dataName);

    // The object's own shader for its drawing (none: the plain one); the previous one goes.
    void SetShader(std::unique_ptr<graphics::Shader> shader);
    graphics::Shader* GetShader() const { return m_Shader.get(); }

    // ---- Fields ----------------------------------------------------------------------------
    WVHLevelBase* GetLevel() const { return m_Level; }
    const names::HashedName& GetTypeName() const { return m_TypeName; }
    void SetTypeName(const std::string& name) { m_TypeName = name; }
    const std::string& GetDataName() const { return m_DataName; }
    int32_t GetTileX() const { return m_TileX; }
    int32_t GetTileY() const { return m_TileY; }
    float GetYOffset() const { return m_YOffset; }
    float GetXOffset() const { return m_XOffset; }
    const math::Vec2& GetPosition() const { return m_Position; }
    bool IsRemoveRequested() const { return m_RemoveRequest; }
    void RequestRemove() { m_RemoveRequest = true; }
    bool IsMirrored() const { return m_Mirrored; }
    const math::Vec2& GetHitMin() const { return m_HitMin; }
    const math::Vec2& GetHitMax() const { return m_HitMax; }
    void SetHitBox(const math::Vec2& min, const math::Vec2& max) {
        m_HitMin = min;
        m_HitMax = max;
    }
    float GetSortDepth() const { return m_SortDepth; }
    float GetDepthBias() const { return m_DepthBias; }
    void SetDepthBias(float bias) { m_DepthBias = bias; }
    float GetClickPriority() const { return m_ClickPriority; }
    void SetClickPriority(float priority) { m_ClickPriority = priority; }
    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool on) { m_Visible = on; }

    // The anchor every WVHObjRef to this object shares (wvh_obj_ref.h).
    const std::shared_ptr<WVHObj*>& GetLifeAnchor() const { return m_Anchor; }

protected:
    float TileWidth() const;
    float TileHeight() const;

    std::unique_ptr<graphics::Shader> m_Shader;
    WVHLevelBase* m_Level;
    names::HashedName m_TypeName;
    std::string m_DataName;
    int32_t m_TileX = 0;
    int32_t m_TileY = 0;
    float m_YOffset = 0.0f;  // subtracted from the grid point; screen units
    float m_XOffset = 0.0f;
    math::Vec2 m_Position{0.0f, 0.0f};
    bool m_RemoveRequest = false;
    bool m_Mirrored = false;  // passed as the flipped argument of the object's effects
    math::Vec2 m_HitMin;      // relative to the position
    math::Vec2 m_HitMax;
    float m_SortDepth = 0.0f;
    float m_DepthBias = 0.0f;  // rows added before scaling by the tile height
    float m_ClickPriority = 1.0f;
    uint32_t m_Colour = 0xFFFFFFFFu;
    bool m_Visible = true;
    bool m_Highlighted = false;
    bool m_Hidden = false;  // skipped by the main render pass, not by the shadow pass
    bool m_Customer = false;

private:
    std::shared_ptr<WVHObj*> m_Anchor;
};

// "leftface" when dx < 0, else "rightface" when dx > 0, else "backface" when dy < 0, else
// "frontface".
const char* GetFacingName(float dx, float dy);

}  // namespace wvh
