#pragma once
// vfx::VFXSystem: the one effect system. Gameplay code plays named effects of the table
// "infos/specialfx.lua" (vfx_system_data.h) at a position, at once or after a delay; the
// system owns every effect, advances it each frame, draws it in the pass of its row's layer
// and deletes it once it is done (at most one per frame). It also owns the floating-number
// set, a particle set, three floating-text sets ("gamefont", "mediumfont", "smallfont") and
// the pool of sprites SPRITE effects leave behind.
//
// A returned effect pointer stays valid until IsDone answers true for it. Effects of the
// "CUSTOM" layers are drawn by whoever keeps them.
//
// Frame: the level calls Update once, RenderLayer(offset, zoom, 2) before its objects and
// RenderDefault after them; the HUD calls RenderUI. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/sets/sfx_set.h"
#include "engine/anim/vfx/system/sprite_pool.h"
#include "engine/core/names/hashed_lists.h"

namespace bones {
class VAnimInstance;
}

namespace vfx {

class NumberFXSet;
class Part2DSFXSet;
class SFXType;
class SimpleTextSFX;

class VFXSystem : public EffectMan {
public:
    using SpritePool = vfx::SpritePool;

    // The layer passes of RenderLayer.
    static constexpr int kLayerBG = 0;
    static constexpr int kLayerBack = 1;
    static constexpr int kLayerBGAndBack = 2;

    // The system of the process, made (and Init run) on the first call.
    static VFXSystem& Instance();

    // A system with its sets made. The process uses Instance(); tests may build their own.
    VFXSystem();
    ~VFXSystem() override;

    // The frame step: the sets, the pooled sprites, the text sets, then the effects (one
    // finished effect leaves per frame and those behind it wait a frame), then the delays.
    void Update(float dt) override;
    // RenderLayer(offset, scale, 2), then RenderDefault; the sets are not drawn here.
    void Render(const math::Vec2& offset, float scale) override;
    // Makes the number set (from "effects/score_number.lua", 50 entries), the three text sets
    // and the particle set.
    void Init() override;
    // Deletes the sets, the active effects (each released first) and the text sets, and puts
    // every pooled sprite back. Effects still waiting for their delay are kept.
    void Clear();
    void Reset();

    // which 0: the "BG" effects; 1: the "BACK" effects; 2: both, "BG" first; else nothing.
    void RenderLayer(const math::Vec2& offset, float scale, int which);
    // The effects of no named layer, then the text sets at offset (0, 0) and scale 1.
    void RenderDefault(const math::Vec2& offset, float scale);
    void RenderUI(const math::Vec2& offset, float scale);

    // Play operations answer the effect, or null when the name (or the row's kind) is unknown.
    // A delay of 0 or less starts the effect inside the call. The forms without a scale play
    // at scale 1.
    SFXType* Play(const std::string& name, float scale, const math::Vec2& position, float delay, bool flipped);
    SFXType* Play(const std::string& name, const math::Vec2& position, float delay, bool flipped);
    // One name picked by its weight ("name[weight]").
    SFXType* PlayOneOf(const names::IndexedNameList& names, float scale, const math::Vec2& position, bool flipped);
    SFXType* PlayOneOf(const names::IndexedNameList& names, const math::Vec2& position, bool flipped);
    // Every name in order; answers the last.
    SFXType* PlayAll(const names::HashedNameList& names, float scale, const math::Vec2& position, bool flipped);
    SFXType* PlayAll(const names::HashedNameList& names, const math::Vec2& position, bool flipped);
    // At an animated actor: at its position, or with a "BONE[a,b]" target once at each named
    // object of its figure that was drawn in the latest render (else at its position).
    SFXType* PlayOnActor(const std::string& name, float scale, bones::VAnimInstance* actor, float delay, bool flipped);
    SFXType* PlayOnActor(const std::string& name, bones::VAnimInstance* actor, float delay, bool flipped);
    SFXType* PlayOnActorAll(const names::HashedNameList& names, float scale, bones::VAnimInstance* actor, float delay,
                            bool flipped);
    SFXType* PlayOnActorAll(const names::HashedNameList& names, bones::VAnimInstance* actor, float delay, bool flipped);

    // True for null and for effects no longer held (deleted); false while waiting for a delay.
    bool IsDone(const SFXType* effect) const;
    // An active effect finishes (the next Update removes it); a waiting one is deleted now.
    void Stop(SFXType* effect);
    // Effects still waiting for their delay do not count as playing.
    bool IsAnyPlaying(const names::HashedNameList& names) const;
    bool IsPlaying(const names::HashedName& name) const;

    // Each text set looks its font up again.
    void RefreshFonts();
    // Each text set drops its entries and looks its font up again: they hold font pointers,
    // so the language switch calls this after the fonts were rebuilt.
    void ClearTexts();
    // Asks the video source to load every VIDEO row's clip.
    void PreloadVideos();

    SpritePool& GetSpritePool() { return m_spritePool; }
    NumberFXSet* GetNumberSet() const { return m_numbers; }
    Part2DSFXSet* GetParticleSet() const { return m_particles; }
    // 0 "gamefont", 1 "mediumfont", 2 "smallfont"; null between Clear and Init.
    SimpleTextSFX* GetTextSet(int i) const { return m_texts[static_cast<size_t>(i)].get(); }
    size_t GetActiveCount() const { return m_active.size(); }
    size_t GetDelayedCount() const { return m_delayed.size(); }
    // Counts the calls of Clear (and so of Reset). A holder of an effect pointer keeps the
    // count it was played under: once the count moved on, the effect is gone even when a
    // newer effect happens to sit at the same address.
    uint32_t GetClearCount() const { return m_clearCount; }

private:
    // Starts or delays a new effect of the row.
    SFXType* Launch(std::unique_ptr<SFXType> effect, const math::Vec2& position, float delay, bool flipped);
    void RenderEffects(const math::Vec2& offset, float scale, bool (*inPass)(const SFXType&));

    std::array<std::unique_ptr<SimpleTextSFX>, 3> m_texts;
    NumberFXSet* m_numbers = nullptr;     // owned by the set list
    Part2DSFXSet* m_particles = nullptr;  // owned by the set list
    std::vector<std::unique_ptr<SFXType>> m_active;
    std::vector<std::unique_ptr<SFXType>> m_delayed;
    SpritePool m_spritePool{0, -1};
    uint32_t m_clearCount = 0;
};

}  // namespace vfx
