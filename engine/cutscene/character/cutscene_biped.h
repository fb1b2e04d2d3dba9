#pragma once
// cutscene::CutsceneBiped (keyword "biped"): one biped animation of the process-wide set,
// with variants chosen by suffix. SetCharacter(name) starts the plain animation; later
// SetAnimation(name) plays name + "_talk" while talking (when it exists), else
// name + "_idle" (when it exists), else the name itself.
//
// Lip sync: a bone named after the played animation (or the asked-for name) + "_lipsync"
// is the mouth. Its picture's name ends in the number of mouth pictures N ("mouth4": four);
// while talking, the voice-over's loudness picks one of "mouth1" .. "mouthN" (the picture's
// extension kept) for that bone.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/bones/biped_instance.h"
#include "engine/audio/voice/voice_lip_sync.h"
#include "engine/cutscene/character/cutscene_element.h"

namespace cutscene {

class CutsceneBiped : public CutsceneElement {
public:
    explicit CutsceneBiped(Cutscene* owner);
    ~CutsceneBiped() override;

    void Tick(float dt) override;
    void Render(const math::Vec2& origin, float zoom) override;
    void SetCharacter(const std::string& name) override;
    bool DebugHit(const math::Vec2& point) override;
    void SetAnimation(const std::string& name) override;
    void SetTalking(bool talking) override;
    bool HasTalk() const override;
    void SetLayerValue(const std::string& layerId, int32_t value) override;
    int32_t GetLayerValue(const std::string& layerId) const override;
    bool HitTest(const math::Vec2& point, const std::string* layerId, std::string* layerOut) override;
    void UnloadImages() override;

    bones::BipedInstance& GetInstance() { return m_instance; }
    bool IsTalking() const { return m_talking; }
    int32_t GetLipFrameCount() const { return m_lipFrames; }
    int32_t GetLipFrame() const { return m_lipFrame; }
    const std::string& GetLipBase() const { return m_lipBase; }
    bool HasLipNode() const { return m_lipNode != nullptr; }

private:
    void Play(const std::string& played);
    void FindLipNode(const std::string& played);

    bones::BipedInstance m_instance;
    bones::BipedInstance::BoneData* m_lipNode = nullptr;  // a slot of m_instance
    std::unique_ptr<audio::VoiceLipSync> m_lipChooser;
    std::string m_remembered;
    std::string m_lipBase;
    std::string m_lipExtension;  // of the mouth's picture, with its dot
    int32_t m_lipFrames = 0;
    int32_t m_lipFrame = -1;
    bool m_talking = false;
    bool m_hasPlain = false;
    bool m_hasIdle = false;
    bool m_hasTalk = false;
    bool m_forcedStart = false;
    bool m_inSetAnimation = false;
};

}  // namespace cutscene
