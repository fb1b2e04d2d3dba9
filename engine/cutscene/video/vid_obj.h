#pragma once
// cutscene::VidObjBase: one actor of a video scene. It follows its keyframe sequence (the
// pose: position, scale, rotation, colour; and the keys' image, flags, sounds and events),
// maps its scene position to the screen, forwards drawing and animation to its visual, tests
// clicks, and reads and writes its table of the scene file.
//
// Units: positions are scene units (0 to 1, mapped to the screen through the scene's offset
// and scale), sizes screen units at scale 1, rotations degrees, colours ARGB, times seconds.
//
// Kinds are made by keyword through VidObjFactory (case ignored): every kind is a plain
// VidObjBase made with its own visual kind ("biped", "sprite", "partsys" with "p2d",
// "alpha_biped", "softbody", "vanim", "ogv").
//
// Scene file: one element of "VideoObjects":
//   { Type = "sprite", Name = "", ID = -1, Pos = { x, y }, Size = { w, h }, CanClick = 0,
//     CanMask = 1, Vis = "sprite", VisImage = "logo.png", Mask = 0, Timeline = { ... },
//     UseSpline = 0 }
// "Pos" and "Size" are converted to the scene's screen (Video::ConvertPos/ConvertSize); a
// negative "ID" takes the lowest draw-order number no other object of the scene uses.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/meta_factory.h"
#include "engine/core/math/vector.h"
#include "engine/core/script/lua_ref.h"
#include "engine/cutscene/video/vid_keyframe_sequence.h"

namespace script {
class WriteLua;
}

namespace cutscene {

class Video;
class VideoVisBase;

class VidObjBase {
public:
    // An object of the kind for the scene, its type name set to the name given; null, with
    // the error "unable to create physics object <name>", for an unknown kind.
    static std::unique_ptr<VidObjBase> CreateFromName(const std::string& typeName, Video* video);
    // Appends the keyword of every registered kind.
    static void GetTypeNames(std::vector<std::string>& names);

    // The scene is borrowed (it owns the object) and may be null in tests. The visual of
    // the kind is made at once; an empty kind makes none.
    VidObjBase(Video* video, const std::string& visualKind);

    // --- Virtual operations, in slot order. ---

    virtual ~VidObjBase();
    // The visual's Render while there is a visual and the object is visible.
    virtual void Render(const math::Vec2& origin, float scale);
    // Drawn box, the visual's debug drawing and the motion path through the debug drawer.
    virtual void RenderDebug(const math::Vec2& origin, float scale);
    // The visual's Update; true when the visual reports it has finished.
    virtual bool Update(float dt);
    // Evaluates the keyframes from the last applied time to the time: the pose always, and
    // for a key that became current its image and flags, and (only when the clock is past
    // the key's own frame) its trigger sound (with sounds) and event (with events). True
    // when a key became current.
    virtual bool ApplyFrame(float time, bool events, bool sounds);
    virtual void Save(script::WriteLua& writer) const;
    virtual bool Load(const script::LuaRef& table);
    // The visual's SetSource when its source differs from the name (case ignored).
    virtual void SetImage(const std::string& name);
    virtual void ResetVisual();
    // The visual's Renew; the next evaluation reports the current key again.
    virtual void Renew();
    virtual bool CanDelete() const { return true; }
    virtual bool IsMarkedForDeletion() const { return m_markedForDeletion; }
    virtual void UpdateLayout(const math::Vec2& origin, float scale);
    // Extra keys of a derived kind, at the end of the object's table.
    virtual void SaveExtra(script::WriteLua& writer) const;
    virtual bool LoadExtra(const script::LuaRef& table);

    // --- Screen mapping and hit test ---

    // (position - (0.5, 0.5)) x scene scale + (0.5, 0.5) + scene offset.
    math::Vec2 GetScreenPos() const;
    // Scale x scene scale.
    math::Vec2 GetScreenScale() const;
    // The visual decides when it can; otherwise the box of the object's own scale x size
    // about the screen position, edges included.
    bool HitTest(const math::Vec2& point) const;

    // --- Visual ---

    // Replaces the visual by a new one of the kind (null for an empty or unknown kind).
    void SetVisual(const std::string& kindName);
    VideoVisBase* GetVisual() const { return m_visual.get(); }

    // --- Keyframes and editing ---

    VidKeyframeSequence& GetKeyframes() { return *m_keyframes; }
    const VidKeyframeSequence& GetKeyframes() const { return *m_keyframes; }
    // The key on the scene's current frame, or null.
    VidKeyframe* FindCurrentKeyframe() const;
    // Writes the object's current state into the key.
    void StoreToKeyframe(VidKeyframe& key) const;
    // Stores the current state into the key of that frame, making the key when missing.
    void SetKeyframe(int32_t frame);
    // Copies of the other object's keys and spline mode; without keepPositions every copy
    // takes this object's current position. Nothing for null.
    void CopyKeyframes(const VidObjBase* other, bool keepPositions);
    // Draw order := the lowest non-negative number no object of the scene uses.
    void AssignDrawOrder();
    // A copy for the scene given: the same fields, a new visual of the same kind, source
    // and mask flag, and copies of the keys.
    std::unique_ptr<VidObjBase> Clone(Video* video) const;

    // --- Fields ---

    Video* GetVideo() const { return m_video; }
    int32_t GetOrderIndex() const { return m_orderIndex; }
    void SetOrderIndex(int32_t index) { m_orderIndex = index; }
    const std::string& GetTypeName() const { return m_typeName; }
    void SetTypeName(const std::string& name) { m_typeName = name; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    const math::Vec2& GetSize() const { return m_size; }
    void SetSize(const math::Vec2& size) { m_size = size; }
    const math::Vec2& GetSizeAsLoaded() const { return m_sizeAsLoaded; }
    const math::Vec2& GetPosition() const { return m_position; }
    void SetPosition(const math::Vec2& position) { m_position = position; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool on) { m_visible = on; }
    bool IsFlipped() const { return m_flipped; }
    void SetFlipped(bool on) { m_flipped = on; }
    bool IsAdditive() const { return m_additive; }
    void SetAdditive(bool on) { m_additive = on; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    bool CanClick() const { return m_canClick; }
    void SetCanClick(bool on) { m_canClick = on; }
    bool CanMask() const { return m_canMask; }
    void SetCanMask(bool on) { m_canMask = on; }
    void MarkForDeletion() { m_markedForDeletion = true; }
    uint32_t GetColor() const { return m_color; }
    void SetColor(uint32_t colour) { m_color = colour; }
    int32_t GetDrawOrder() const { return m_drawOrder; }
    void SetDrawOrder(int32_t order) { m_drawOrder = order; }
    float GetRotation() const { return m_rotation; }
    void SetRotation(float degrees) { m_rotation = degrees; }
    const math::Vec2& GetScale() const { return m_scale; }
    void SetScale(const math::Vec2& scale) { m_scale = scale; }
    // The screen rectangle the visual covered when it was last drawn (set by the visual).
    const math::Vec2& GetDrawnMin() const { return m_drawnMin; }
    const math::Vec2& GetDrawnMax() const { return m_drawnMax; }
    void SetDrawnBox(const math::Vec2& min, const math::Vec2& max) {
        m_drawnMin = min;
        m_drawnMax = max;
    }
    float GetLastAppliedTime() const { return m_lastAppliedTime; }

protected:
    // Draws the keyframes' motion path, each step in the colour of its time.
    void RenderMotionPath(const math::Vec2& origin, float scale) const;

    int32_t m_orderIndex = -1;
    Video* m_video;
    std::string m_typeName;
    std::string m_name;
    math::Vec2 m_size{0.1f, 0.1f};
    math::Vec2 m_position{0.0f, 0.0f};
    math::Vec2 m_sizeAsLoaded{0.1f, 0.1f};
    bool m_visible = false;
    bool m_flipped = false;
    bool m_additive = false;
    bool m_enabled = true;
    bool m_canClick = false;
    bool m_canMask = true;
    bool m_markedForDeletion = false;
    uint32_t m_color = 0xFFFFFFFFu;
    int32_t m_drawOrder = -1;
    std::unique_ptr<VideoVisBase> m_visual;
    std::unique_ptr<VidKeyframeSequence> m_keyframes;
    float m_rotation = 0.0f;
    math::Vec2 m_scale{1.0f, 1.0f};
    math::Vec2 m_drawnMin{0.0f, 0.0f};
    math::Vec2 m_drawnMax{0.0f, 0.0f};
    float m_lastAppliedTime = 0.0f;
};

// The object kinds by keyword (case ignored), the scene as the constructor's argument.
class VidObjFactory : public num::MetaFactory1<VidObjBase, Video*> {
public:
    static VidObjFactory& Instance();
    // The keywords in registration order.
    const std::vector<std::string>& GetKeywords() const { return m_keywords; }

private:
    VidObjFactory();
    std::vector<std::string> m_keywords;
};

}  // namespace cutscene
