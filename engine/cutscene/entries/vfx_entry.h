#pragma once
// cutscene::VFXEntry: one playable, keyframed effect read from a Lua file (a video scene, a
// snow layer, a particle cutscene, a particle emitter, an animated UI panel). The base holds
// what every kind shares: the file name, the playback clock, the flags, the colour and the
// placement on the screen, and the file frame (Save and Load run the kind's SaveState and
// LoadState). Users never create entries themselves: VFXEntryCache hands them out and takes
// them back (entry_cache.h).
//
// Units: positions and offsets are screen units (0 to 1 on each axis of the logical
// screen); time is seconds; frames are 1/30 s. The current frame is ceil(time / frame time)
// and the length in seconds is frame count x frame time.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/editor/game_base.h"

struct lua_State;

namespace script {
class WriteLua;
}

namespace cutscene {

class VFXEntry : public editor::GameBase {
public:
    // Seconds per frame of every cutscene kind.
    static constexpr float kFrameTime = 0.033333335f;

    // Keyword of the entry factory (entry_factory.h): a new entry of the kind registered
    // under the name, or null when the name is unknown.
    static std::unique_ptr<VFXEntry> CreateFromType(const std::string& typeName);

    VFXEntry() = default;
    ~VFXEntry() override = default;

    // --- Virtual operations, in slot order. ---

    // Writes the kind's tables to the file through a Lua text writer; false when the file
    // cannot be opened or SaveState fails.
    bool Save(const std::string& path) override;
    // Clears the entry, runs the file in a fresh Lua state (a compiled twin is preferred)
    // and hands the state to LoadState. False, with an error line, when the file does not
    // run; the file name is only kept on success.
    bool Load(const std::string& path) override;
    bool Clear() override = 0;
    std::string GetTypeName() const override;  // "gamebase"
    // Advances by dt seconds; force re-applies the current state.
    virtual void Tick(float dt, bool force) = 0;
    virtual void Render(const math::Vec2& origin, float scale) = 0;
    // Editor and debug drawing.
    virtual void RenderOverlay(const math::Vec2& origin, float scale) = 0;
    virtual bool SaveState(script::WriteLua& writer) = 0;
    // Reads the kind's globals from the state; missing keys take the kind's defaults.
    virtual bool LoadState(lua_State* state) = 0;
    // Input is forwarded to an attached editor; positions are screen units.
    virtual void OnMouseHeld(int32_t button, const math::Vec2& point) = 0;
    virtual void OnMousePress(int32_t button, const math::Vec2& point) = 0;
    virtual void OnMouseClick(int32_t button, const math::Vec2& point) = 0;
    virtual void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) = 0;
    virtual void OnMouseWheel(int32_t sign, const math::Vec2& position) = 0;
    // Keys are Windows virtual-key codes.
    virtual void OnKeyDown(uint32_t key) = 0;
    virtual void OnKeyHeld(uint32_t key) = 0;
    // Seeks to the time in seconds.
    virtual void SetTime(float seconds) = 0;
    virtual bool HasEditor() const = 0;
    // Attaches the kind's editor, or detaches the one attached.
    virtual void CreateEditor() = 0;
    virtual void Refresh() {}
    // Back to time 0 with sounds stopped and animations restarted.
    virtual void Restart() = 0;
    // Called when the entry is given back to its cache.
    virtual void OnRelease() = 0;
    // Called when a given-back entry is handed out again.
    virtual void ResetState() = 0;
    // Frees render targets and visual resources.
    virtual void ReleaseResources() = 0;
    // Time 0 without re-applying anything.
    virtual void Rewind() = 0;
    virtual bool HitTest(const math::Vec2& point, bool all) = 0;
    // The factory keyword of the kind, such as "video".
    virtual std::string GetEntryType() const = 0;
    virtual void GetBounds(math::Vec2& min, math::Vec2& max, math::Vec2& maskMin, math::Vec2& maskMax) {
        (void)min, (void)max, (void)maskMin, (void)maskMax;
    }
    virtual void SetColor(const math::Vec4& colour) { m_color = colour; }
    virtual void UpdateLayout(const math::Vec2& origin, float scale) { (void)origin, (void)scale; }
    // A new entry of the same kind with the same file name, settings and copied content.
    virtual std::unique_ptr<VFXEntry> Clone() const = 0;

    // --- Fields that owners read and set. ---

    const std::string& GetFileName() const { return m_fileName; }
    int32_t GetCurrentFrame() const;
    float GetLength() const { return static_cast<float>(m_frameCount) * m_frameTime; }

    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    bool IsMirrored() const { return m_mirrored; }
    void SetMirrored(bool on) { m_mirrored = on; }
    bool IsLooping() const { return m_looping; }
    void SetLooping(bool on) { m_looping = on; }
    bool IsPaused() const { return m_paused; }
    void SetPaused(bool on) { m_paused = on; }
    // A flag of the file for owners: the player may skip the entry. The entry ignores it.
    bool CanSkip() const { return m_canSkip; }
    void SetCanSkip(bool on) { m_canSkip = on; }
    const math::Vec4& GetColor() const { return m_color; }
    float GetTime() const { return m_time; }
    float GetFrameTime() const { return m_frameTime; }
    int32_t GetFrameCount() const { return m_frameCount; }
    int32_t GetNativeWidth() const { return m_nativeWidth; }
    int32_t GetNativeHeight() const { return m_nativeHeight; }
    const math::Vec2& GetOffset() const { return m_offset; }
    void SetOffset(const math::Vec2& offset) { m_offset = offset; }
    // Placement scale about the screen centre.
    float GetScale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }
    float GetRenderScale() const { return m_renderScale; }
    const math::Vec2& GetRenderPosition() const { return m_renderPosition; }

protected:
    std::string m_fileName;
    float m_speed = 1.0f;
    bool m_mirrored = false;
    bool m_looping = false;
    bool m_paused = false;
    bool m_canSkip = true;
    // The objects were placed at the current time at least once since the last reset.
    bool m_positioned = false;
    // Looping and can-skip as the file gave them; ResetState puts them back.
    bool m_loadedLooping = false;
    bool m_loadedCanSkip = false;
    math::Vec4 m_color{1.0f, 1.0f, 1.0f, 1.0f};
    // The scale and view origin of the last Render call.
    float m_renderScale = 1.0f;
    math::Vec2 m_renderPosition{0.0f, 0.0f};
    int32_t m_frameCount = 100;
    float m_time = 0.0f;
    float m_frameTime = kFrameTime;
    // The logical screen size the entry was authored for.
    int32_t m_nativeWidth = 0;
    int32_t m_nativeHeight = 0;
    math::Vec2 m_offset{0.0f, 0.0f};
    float m_scale = 1.0f;
};

}  // namespace cutscene
