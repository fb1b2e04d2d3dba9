#pragma once
// cutscene::Video: a short keyframed scene (entry keyword "video"), built from objects
// (vid_obj.h) whose pose, image and flags follow keyframes on a 30 frames-per-second clock.
// The scene keeps its objects in draw order, advances them in throttled steps, plays the
// keys' trigger sounds and raises their trigger events, loops or holds at its end (firing
// the finished event each time playback passes it), and can mask some objects by others
// through an off-screen render target.
//
// Owners get a scene from VideoCache (video_cache.h), call Tick (dt, false) each frame while
// playing and Render (origin, scale) each frame, and give it back with ReleaseVideo. A point
// p of the scene is drawn on the screen at (p - origin) x scale.
//
// Scene file (Lua text):
//   VideoSettings = { Looping = 0, CanSkip = 0, DisableMask = 0, ContainAudio = 0,
//                     NativeWidth = 1366, NativeHeight = 768, TotalMin = { 0, 0 },
//                     TotalMax = { 1, 1 }, MaskMin = { 0, 0 }, MaskMax = { 1, 1 },
//                     AbsoluteRes = 0, ConvertTopLeft = 0 }
//   VideoObjects = { { Type = "sprite", ... }, ... }
// Positions and sizes authored for another screen size are converted to the current logical
// screen (ConvertPos, ConvertSize) unless "AbsoluteRes" is set.
//
// Main thread only. Times are seconds; frames are 1/30 s.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/notify_event.h"
#include "engine/core/containers/safe_object_list.h"
#include "engine/core/math/vector.h"
#include "engine/cutscene/entries/vfx_entry.h"
#include "engine/cutscene/video/vid_keyframe_sequence.h"

namespace graphics {
class ImageCache;
}

namespace cutscene {

class EntryFactory;
class VidObjBase;
class VideoEntryEditor;
class VideoTimeline;
class VideoEffect;
struct VidKeyframe;

class Video : public VFXEntry, public KeyframeScene {
public:
    // The entry factory's keyword.
    static constexpr const char* kEntryType = "video";
    // The longest scene: SetTime clamps to it.
    static constexpr float kMaxTime = 30.0f;
    // The clock advances only once this much time has gathered.
    static constexpr float kMinStep = 1.0f / 120.0f;
    // Trigger sounds longer than this are stopped with the scene (when it contains audio).
    static constexpr float kTrackedSoundLength = 3.0f;

    // Receives the scene's trigger events.
    using TriggerCallback = void (*)(VidObjBase* object, VidKeyframe* key, uintptr_t userData);
    // Makes the editor of a scene; the editor layer registers one (none: no editor).
    using EditorCreator = void (*)(Video& video);

    // Registers "video" with the entry factory.
    static void Register(EntryFactory& factory);
    // The editor layer's creator (null removes it).
    static void SetEditorCreator(EditorCreator creator);

    Video();
    ~Video() override;

    // --- Entry operations (vfx_entry.h) ---

    bool Clear() override;
    void Tick(float dt, bool force) override;
    void Render(const math::Vec2& origin, float scale) override;
    void RenderOverlay(const math::Vec2& origin, float scale) override;
    bool SaveState(script::WriteLua& writer) override;
    bool LoadState(lua_State* state) override;
    void OnMouseHeld(int32_t button, const math::Vec2& point) override;
    void OnMousePress(int32_t button, const math::Vec2& point) override;
    void OnMouseClick(int32_t button, const math::Vec2& point) override;
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) override;
    void OnMouseWheel(int32_t sign, const math::Vec2& position) override;
    // Without an editor: P toggles pause, R plays from time 0, Z toggles the debug view.
    void OnKeyDown(uint32_t key) override;
    void OnKeyHeld(uint32_t key) override;
    // Clamped to [0, kMaxTime]; places every object, firing the events and sounds of keys
    // that become current.
    void SetTime(float seconds) override;
    bool HasEditor() const override;
    void CreateEditor() override;
    void Restart() override;
    void OnRelease() override;
    void ResetState() override;
    void ReleaseResources() override;
    void Rewind() override;
    bool HitTest(const math::Vec2& point, bool all) override;
    std::string GetEntryType() const override { return kEntryType; }
    void GetBounds(math::Vec2& min, math::Vec2& max, math::Vec2& maskMin, math::Vec2& maskMax) override;
    void SetColor(const math::Vec4& colour) override;
    void UpdateLayout(const math::Vec2& origin, float scale) override;
    std::unique_ptr<VFXEntry> Clone() const override;
    // Calls the trigger callback with the object and key.
    virtual void OnTriggerEvent(VidObjBase* object, VidKeyframe* key);

    // --- Keyframe scene (vid_keyframe_sequence.h) ---

    bool IsSceneMirrored() const override { return m_mirrored; }
    math::Vec4 GetSceneColor() const override { return m_color; }
    math::Vec2 ConvertPos(const math::Vec2& filePosition) const override;
    math::Vec2 ConvertSize(const math::Vec2& fileSize) const;

    // --- Playback ---

    void GotoFrame(int32_t frame);
    // Re-sorts the objects into draw order, recomputes the frame count and places every
    // object at the current time; with setAnimationTime the visuals take the scene time.
    void ApplyObjects(bool events, bool sounds, bool setAnimationTime);
    void PlayTriggerSound(VidObjBase* object, VidKeyframe* key);
    void StopSounds();
    void SetTriggerCallback(TriggerCallback callback, uintptr_t userData) {
        m_triggerCallback = callback;
        m_triggerUserData = userData;
    }
    // Fired with the scene each time playback passes its end.
    num::NotifyEvent<Video> finishedEvent;

    // --- Objects ---

    num::SafeObjectList<VidObjBase>& GetObjects() { return m_objects; }
    const num::SafeObjectList<VidObjBase>& GetObjects() const { return m_objects; }
    // Appends the object (owned from here) with the next order index.
    void AddObject(std::unique_ptr<VidObjBase> object);
    // Every object hit at the point, topmost first.
    void GetObjectsAt(const math::Vec2& point, std::vector<VidObjBase*>& out) const;
    // Exchange the object's draw-order number with its neighbour's, then re-apply.
    void SwapWithPrevious(VidObjBase* object);
    void SwapWithNext(VidObjBase* object);
    VidObjBase* GetSelectedObject() const { return m_selectedObject; }
    void SetSelectedObject(VidObjBase* object) { m_selectedObject = object; }

    // --- Screen, mask and settings ---

    // The logical screen size in pixels.
    static math::Vec2 GetScreenSize();
    bool IsAbsoluteResolution() const { return m_absoluteResolution; }
    bool IsConvertTopLeft() const { return m_convertTopLeft; }
    bool IsMaskDisabled() const { return m_disableMask; }
    void SetMaskDisabled(bool on) { m_disableMask = on; }
    bool NeedsMask() const { return m_needsMask; }
    graphics::ImageCache* GetMaskTarget() const { return m_maskTarget; }
    const math::Vec2& GetMaskTextureExtent() const { return m_maskTextureExtent; }
    bool ContainsAudio() const { return m_containsAudio; }
    void SetContainsAudio(bool on) { m_containsAudio = on; }
    const std::vector<uint32_t>& GetTrackedSounds() const { return m_trackedSounds; }
    const math::Vec2& GetTotalMin() const { return m_totalMin; }
    const math::Vec2& GetTotalMax() const { return m_totalMax; }
    const math::Vec2& GetMaskMin() const { return m_maskMin; }
    const math::Vec2& GetMaskMax() const { return m_maskMax; }
    const math::Vec2& GetFrameBoundsMin() const { return m_frameBoundsMin; }
    const math::Vec2& GetFrameBoundsMax() const { return m_frameBoundsMax; }
    bool IsPositioned() const { return m_positioned; }
    bool IsDebugView() const { return m_debugView; }
    bool SupportsRenderTargets() const { return m_renderTargetsSupported; }

    // --- Editor attachment (set by the editor creator) ---

    void AttachEditor(std::unique_ptr<VideoEntryEditor> editor, std::unique_ptr<VideoTimeline> timeline);
    VideoEntryEditor* GetEditor() const { return m_editor.get(); }
    VideoTimeline* GetTimeline() const { return m_timeline.get(); }

    // The scene as the effect layer's clip (vfx::EffectVideo), its fields kept in step.
    VideoEffect& GetEffect() { return *m_effect; }

private:
    // min and max clamped into [0, 1] with max at least min on each axis.
    static void ClampToScreen(math::Vec2& min, math::Vec2& max);
    // Frame bounds, total and mask rectangles back to (0, 0)-(1, 1).
    void ResetRectangles();
    // File size over screen size per axis (1 without a native size).
    math::Vec2 NativeRatio() const;
    // Stable sort into draw order, then the order indices renumbered.
    void SortObjects();
    void SwapWithNeighbour(VidObjBase* object, int32_t step);
    // Every object's keys report their current key again and its visual restarts.
    void RestartObjects();
    void ReleaseMaskTarget();
    // The 1/120 s gathering of small steps: dt becomes the step to take; false when the
    // clock should not advance in this tick.
    bool Throttle(float& dt, bool force);
    // The clock forward by speed x dt, with the end of playback, and the objects placed.
    void Advance(float dt, bool fire);
    // Forgets tracked channels that have stopped playing.
    void DropEndedSounds();
    // Takes the mask target when a mask is needed; gives it back when masking is off.
    void ManageMaskTarget();
    // Redraws the mask and the masked objects into the mask target.
    void DrawMask();
    void DrawMaskTarget(const math::Vec2& origin, float scale) const;
    void DrawCentreCross(const math::Vec2& origin, float scale) const;
    // The frame bounds of the objects as last drawn; mask objects widen the measured mask.
    void MeasureFrame();

    VidObjBase* m_selectedObject = nullptr;
    num::SafeObjectList<VidObjBase> m_objects;
    TriggerCallback m_triggerCallback = nullptr;
    uintptr_t m_triggerUserData = 0;
    std::unique_ptr<VideoEntryEditor> m_editor;
    std::unique_ptr<VideoTimeline> m_timeline;
    bool m_absoluteResolution = false;
    bool m_convertTopLeft = false;
    graphics::ImageCache* m_maskTarget = nullptr;  // from the render-target pool, given back
    math::Vec2 m_maskTextureExtent{1.0f, 1.0f};
    bool m_needsMask = false;
    bool m_disableMask = false;
    bool m_loadedDisableMask = false;
    math::Vec2 m_frameBoundsMin{0.0f, 0.0f};
    math::Vec2 m_frameBoundsMax{0.0f, 0.0f};
    math::Vec2 m_totalMin{0.0f, 0.0f};
    math::Vec2 m_totalMax{1.0f, 1.0f};
    math::Vec2 m_maskMin{0.0f, 0.0f};
    math::Vec2 m_maskMax{1.0f, 1.0f};
    std::vector<uint32_t> m_trackedSounds;
    bool m_containsAudio = false;
    bool m_loadedContainsAudio = false;
    float m_stepAccumulator = 0.0f;
    bool m_renderTargetsSupported = false;
    bool m_restarting = false;
    bool m_debugView = false;
    // The mask objects' bounds gathered by GetBounds.
    math::Vec2 m_measuredMaskMin{1.0f, 1.0f};
    math::Vec2 m_measuredMaskMax{-1.0f, -1.0f};
    std::unique_ptr<VideoEffect> m_effect;
};

}  // namespace cutscene
