/*
 * Plays one biped animation as a cutscene element and moves its mouth with the voice-over.
 * SetCharacter looks up which variants exist, SetAnimation picks the name to play from those
 * flags, and Play hands it to the instance and then looks for the mouth bone again. Tick advances
 * the animation and, while talking, swaps the mouth's picture; Render only passes on the
 * placement. m_remembered keeps the name asked for, without a suffix, so that a variant can be
 * chosen again later.
 */
#include "engine/cutscene/character/cutscene_biped.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/bones/biped_animation_set.h"

namespace cutscene {

namespace {

bool BipedHasAnimation(const std::string& name) {
    return bones::BipedAnimationSet::Instance().FindAnimation(name) != nullptr;
}

}  // namespace

CutsceneBiped::CutsceneBiped(Cutscene* owner) : CutsceneElement(owner, kBiped) {}

CutsceneBiped::~CutsceneBiped() = default;

void CutsceneBiped::SetCharacter(const std::string& name) {
    // The flags belong to this name and are not looked up again by SetAnimation, so they must be
    // set before the call below.
    m_hasPlain = BipedHasAnimation(name);
    m_hasIdle = BipedHasAnimation(name + "_idle");
    m_hasTalk = BipedHasAnimation(name + "_talk");
    const bool wasForced = m_forcedStart;
    m_forcedStart = true;
    SetAnimation(name);
    m_forcedStart = wasForced;
}

void CutsceneBiped::SetAnimation(const std::string& name) {
    // A nested call is dropped before it can overwrite m_remembered.
    if (m_inSetAnimation) return;
    m_inSetAnimation = true;
    m_remembered = name;
    // For "guard", a forced start plays "guard", talking plays "guard_talk" and otherwise
    // "guard_idle" is played, each only if its flag is set.
    if (m_forcedStart && m_hasPlain) {
        Play(name);
    } else if (m_talking && m_hasTalk) {
        Play(name + "_talk");
    } else if (m_hasIdle) {
        Play(name + "_idle");
    } else {
        Play(name);
    }
    m_inSetAnimation = false;
}

void CutsceneBiped::Play(const std::string& played) {
    // Unless forced, an animation already current goes on (loading sprites rewinds).
    if (m_instance.SetAnimation(played, m_forcedStart)) m_instance.LoadSprites();
    m_frameCount = m_instance.GetFrameCount();
    // -1 matches no picture, so the first one chosen is always put on the bone.
    m_lipFrame = -1;
    m_lipFrames = 0;
    FindLipNode(played);
}

void CutsceneBiped::FindLipNode(const std::string& played) {
    m_lipNode = m_instance.FindBone(played + "_lipsync");
    // For "guard_talk" asked for as "guard", this tries "guard_lipsync" after
    // "guard_talk_lipsync".
    if (!m_lipNode && played != m_remembered) m_lipNode = m_instance.FindBone(m_remembered + "_lipsync");
    if (!m_lipNode) return;
    if (!m_lipChooser) m_lipChooser = std::make_unique<audio::VoiceLipSync>();
    std::string picture = m_lipNode->bone && !m_lipNode->bone->defaultImage.empty()
                              ? m_lipNode->bone->defaultImage
                              : m_lipNode->name;
    // "mouth4.png" splits into the base "mouth", 4 pictures and the extension ".png". Only the
    // last character is read as the count, so it is at most 9; with no digit, or with 0 or 1,
    // m_lipFrames stays 0 and Tick leaves the mouth alone.
    m_lipExtension.clear();
    const size_t dot = picture.find_last_of('.');
    if (dot != std::string::npos && dot > 0) {
        m_lipExtension = picture.substr(dot);
        picture.erase(dot);
    }
    if (picture.empty() || !std::isdigit(static_cast<unsigned char>(picture.back()))) return;
    const int32_t frames = picture.back() - '0';
    if (frames <= 1) return;
    m_lipBase = picture.substr(0, picture.size() - 1);
    m_lipFrames = frames;
    m_lipChooser->Init(frames);
}

void CutsceneBiped::Tick(float dt) {
    const int32_t before = m_instance.GetFrame();
    m_instance.Update(dt * m_speed);
    // A frame number lower than before the update means that the animation has wrapped round to
    // its start.
    if (m_instance.GetFrame() < before) OnAnimationFinished();
    m_currentFrame = m_instance.GetFrame();
    if (!m_lipNode || !m_lipChooser || !m_talking || m_lipFrames <= 0) return;
    // The chooser gets the plain dt, not scaled by m_speed, because it follows the voice and not
    // the animation. Its choice counts from 0 and the pictures from 1, so 0 shows "mouth1".
    const int32_t frame = std::clamp(m_lipChooser->Update(dt, VoiceLevelForLipSync()), 0, m_lipFrames - 1);
    if (frame == m_lipFrame) return;
    m_lipFrame = frame;
    m_lipNode->sprite.SetImageUV(m_lipBase + std::to_string(frame + 1) + m_lipExtension, math::Vec2(0.0f, 0.0f),
                                 math::Vec2(1.0f, 1.0f), false);
}

void CutsceneBiped::Render(const math::Vec2& origin, float zoom) {
    m_instance.SetPosition((m_position - origin) * zoom);
    m_instance.SetFlipped(m_flip);
    m_instance.SetScale(zoom * m_scale);
    m_instance.Render(math::Vec2(0.0f, 0.0f));
}

void CutsceneBiped::SetTalking(bool talking) {
    // With neither a talk variant nor a mouth, talking is shown by looping the animation, and
    // m_talking stays as it was.
    if (!m_hasTalk && !m_lipChooser) {
        SetLooping(talking);
        return;
    }
    if (talking == m_talking) return;
    m_talking = talking;
    // The end of talking only clears the flag; the idle variant is considered at the next
    // SetAnimation.
    if (talking && m_hasTalk) SetAnimation(m_remembered);
}

bool CutsceneBiped::HasTalk() const { return m_hasTalk || m_lipChooser != nullptr; }

bool CutsceneBiped::DebugHit(const math::Vec2& point) { return m_instance.PickBone(point, 0.0f) != nullptr; }

void CutsceneBiped::SetLayerValue(const std::string& layerId, int32_t value) {
    if (bones::BipedInstance::BoneData* node = m_instance.FindBone(layerId)) node->visible = value != 0;
}

int32_t CutsceneBiped::GetLayerValue(const std::string& layerId) const {
    const bones::BipedInstance::BoneData* node = const_cast<bones::BipedInstance&>(m_instance).FindBone(layerId);
    // A bone that is not found reads as 0, the same as a hidden one.
    return node && node->visible ? 1 : 0;
}

bool CutsceneBiped::HitTest(const math::Vec2& point, const std::string* layerId, std::string* layerOut) {
    (void)layerOut;
    const bones::BipedInstance::BoneData* node = m_instance.PickBone(point, 0.0f);
    if (!node) return false;
    if (!layerId || layerId->empty()) return true;
    // Only the one bone picked at the point is compared with the asked-for layer.
    return SameLayerId(node->name, *layerId);
}

void CutsceneBiped::UnloadImages() { m_instance.UnloadSprites(); }

}  // namespace cutscene
