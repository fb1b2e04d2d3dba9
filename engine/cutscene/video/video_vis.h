#pragma once
// cutscene::VideoVisBase: what a video object looks like. A visual wraps one engine object
// (a sprite, a biped, a vertex animation, a soft body, a particle system, a clip) and adapts
// it to its owner's current state: it places the engine object at the owner's screen
// position and scale, applies the owner's colour, rotation, flip and additive flags,
// advances it, draws it, records the screen box it covered as the owner's drawn box, tests
// clicks against it, and reloads or releases it when the scene asks.
//
// Terms the kinds share, for a Render (origin O, scale k) call: the owner's screen position
// P (VidObjBase::GetScreenPos) is drawn at (P - O) x k, the owner's screen scale S is
// VidObjBase::GetScreenScale; the visual is drawn flipped when the scene's mirrored flag
// differs from the owner's flipped flag (IsDrawnFlipped). Animations advance only while the
// owner is enabled and visible (IsOwnerAnimating), except particles, which always advance.
//
// Kinds are made by keyword through VideoVisFactory (case ignored). Each kind keeps its
// keyword in its own file and registers itself with a static Register (factory) function;
// video_vis_kinds.cpp lists those calls, one line per kind.
//
// Main thread only. Positions are screen units (0 to 1), rotations degrees, colours ARGB.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/containers/meta_factory.h"
#include "engine/core/math/vector.h"

namespace audio {
class VoiceLipSync;
}

namespace cutscene {

class VidObjBase;
class Video;

class VideoVisBase {
public:
    // The visual of the kind for the owner, with its kind name and hash set; null, with the
    // error "unable to create visual object <name>", for an empty or unknown kind.
    static std::unique_ptr<VideoVisBase> CreateFromName(const std::string& kindName, VidObjBase* owner);

    explicit VideoVisBase(VidObjBase* owner);

    // --- Virtual operations, in slot order. ---

    virtual ~VideoVisBase();
    // Draws at the owner's state; the object calls it only while the owner is visible.
    virtual void Render(const math::Vec2& origin, float scale) = 0;
    // Editor drawing of the visual over the scene.
    virtual void RenderDebug(const math::Vec2& origin, float scale) = 0;
    // Advances the engine object by dt seconds; true when the visual has finished (a
    // particle system whose groups are empty), false otherwise.
    virtual bool Update(float dt) = 0;
    // Once per scene tick, before the scene draws (a visual with its own render target
    // draws into it here). True by default.
    virtual bool PreRender(float dt);
    // Stores the source name (image, animation, soft body, particle file or clip); kinds
    // load it.
    virtual void SetSource(const std::string& name);
    // The engine object's animation back to its start (the scene's Restart and Rewind).
    virtual void RestartAnimation();
    // Frees textures and engine objects (the scene's ReleaseResources).
    virtual void ReleaseResources();
    // The scene time in seconds, for kinds whose animation follows the scene clock.
    virtual void SetAnimTime(float seconds);
    // The scene was given back to its cache: SetLipSync (null, "", "") by default.
    virtual void Reset();
    // The scene is handed out again: reload what Reset or ReleaseResources let go.
    virtual void Renew();
    // The owner's visible flag changed at a keyframe.
    virtual void OnVisibilityChanged(bool visible);
    virtual bool HitTest(const math::Vec2& point) = 0;
    // Whether HitTest can decide; otherwise the owner tests its own box.
    virtual bool CanHitTest() const = 0;
    // Places the engine object as Render would, without drawing.
    virtual void UpdateLayout(const math::Vec2& origin, float scale);
    virtual bool SupportsLipSync() const;
    // Stores the voice source and its two names when the source is given and the kind
    // supports lip sync; otherwise stores null and two empty names.
    virtual void SetLipSync(const audio::VoiceLipSync* source, const std::string& name,
                            const std::string& secondName);

    // --- Fields ---

    VidObjBase* GetOwner() const { return m_owner; }
    // Name hash of the kind name (case ignored); -1 for an empty name.
    int32_t GetKindHash() const { return m_kindHash; }
    // The factory keyword, saved under "Vis".
    const std::string& GetKindName() const { return m_kindName; }
    // Drawn into the scene's mask target instead of the screen.
    bool IsMask() const { return m_isMask; }
    void SetMask(bool on) { m_isMask = on; }
    // Saved under "VisImage".
    const std::string& GetSourceName() const { return m_sourceName; }
    const audio::VoiceLipSync* GetVoiceSource() const { return m_voiceSource; }
    const std::string& GetVoiceName() const { return m_voiceName; }
    const std::string& GetSecondVoiceName() const { return m_secondVoiceName; }

protected:
    // --- The owner's state as the kinds draw it. ---

    // The owner's scene; null when the owner has none.
    Video* GetScene() const;
    // (P - O) x k.
    math::Vec2 GetDrawPosition(const math::Vec2& origin, float scale) const;
    // The scene's mirrored flag differs from the owner's flipped flag.
    bool IsDrawnFlipped() const;
    // The owner is enabled and visible.
    bool IsOwnerAnimating() const;
    // Records the screen rectangle drawn as the owner's drawn box.
    void SetDrawnBox(const math::Vec2& min, const math::Vec2& max);

    VidObjBase* m_owner;
    int32_t m_kindHash = -1;
    std::string m_kindName;
    bool m_isMask = false;
    std::string m_sourceName;
    const audio::VoiceLipSync* m_voiceSource = nullptr;
    std::string m_voiceName;
    std::string m_secondVoiceName;

private:
    void SetKind(const std::string& kindName);
};

// The visual kinds by keyword (case ignored), the owner as the constructor's argument.
class VideoVisFactory : public num::MetaFactory1<VideoVisBase, VidObjBase*> {
public:
    static VideoVisFactory& Instance();

private:
    VideoVisFactory();
};

// Runs every kind's Register on the factory (video_vis_kinds.cpp), in the order "sprite",
// "biped", "p2d", "alpha_biped", "softbody", "vanim", "ogv".
void RegisterVideoVisKinds(VideoVisFactory& factory);

}  // namespace cutscene
