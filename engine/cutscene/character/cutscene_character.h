#pragma once
// cutscene::CutsceneCharacter (keyword "character"): a character of the library
// (char_data.h) playing one animation at a time. A layered animation stacks sprite layers,
// each stepping through its frames (wrapping or stopping at the last one); a lip-synced
// layer instead shows the mouth frame the current voice-over's loudness picks while the
// element talks. A biped character plays one of the animation's biped names.
//
// Talking: with a set "Talk" the element switches between "Talk" and "Idle" members; without
// one, lip-synced layers follow the voice; without either, talking means looping. When an
// animation ends, "NextAnim" follows, else (talking) another "Talk" member or the same one,
// else (looping) the same one, else a random "Idle" member in the same tick.
//
// The base's frame integer is the playing flag (1 while the animation runs, 0 once ended).
// For "DelayAnimation" the element reports the animation's length in frames (its longest
// layer's) and, on the tick the animation ends, its last frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/character/cutscene_element.h"

namespace bones { class BipedInstance; }

namespace cutscene {

struct CharAnim;
struct CharData;
struct CharLayer;

class CutsceneCharacter : public CutsceneElement {
public:
    using AnimListener = std::function<void(const CharAnim&)>;

    explicit CutsceneCharacter(Cutscene* owner);
    ~CutsceneCharacter() override;

    void Tick(float dt) override;
    void Render(const math::Vec2& origin, float zoom) override;
    void SetCharacter(const std::string& name) override;
    bool DebugHit(const math::Vec2& point) override;
    void SetAnimation(const std::string& name) override;
    void OnAnimationFinished() override;
    void SetTalking(bool talking) override;
    bool HasTalk() const override;
    void SetLayerValue(const std::string& layerId, int32_t value) override;
    int32_t GetLayerValue(const std::string& layerId) const override;
    bool HitTest(const math::Vec2& point, const std::string* layerId, std::string* layerOut) override;
    void UnloadImages() override;
    int32_t GetAnimFrame() const override;
    int32_t GetAnimFrameCount() const override;
    virtual void OnClick();

    void AddFinishedListener(AnimListener listener) { m_finishedListeners.push_back(std::move(listener)); }
    void AddClickedListener(AnimListener listener) { m_clickedListeners.push_back(std::move(listener)); }

    const CharData* GetCharacter() const { return m_character; }
    const CharAnim* GetCurrentAnim() const { return m_currentAnim; }
    bool IsTalking() const { return m_talking; }
    bool HasLipSync() const { return m_lipSync; }
    bool IsPlaying() const { return m_currentFrame != 0; }
    bones::BipedInstance* GetBipedInstance() const { return m_biped.get(); }

private:
    void TickBiped(float dt);
    void TickLayers(float dt);
    // Mouth frame from the voice level; true when the layer is lip-synced.
    bool TickLipSync(CharLayer& layer, float dt);
    void StepLayer(CharLayer& layer, float dt);
    CharLayer* FindLayer(const std::string& layerId) const;

    CharData* m_character = nullptr;
    CharAnim* m_currentAnim = nullptr;
    std::unique_ptr<bones::BipedInstance> m_biped;
    bool m_talking = false;
    bool m_lipSync = false;
    bool m_endedThisTick = false;
    std::vector<AnimListener> m_finishedListeners;
    std::vector<AnimListener> m_clickedListeners;
};

}  // namespace cutscene
