/*
 * Turns a voice's loudness into a mouth frame index. Init builds the threshold table; Update then
 * smooths the level, looks up its frame and decides whether the mouth may move there.
 * UpdateForVoice feeds Update from the audio manager while the names match. Smoothing and timing
 * state carries over from one Update to the next.
 */
#include "engine/audio/voice/voice_lip_sync.h"

#include "engine/audio/manager/audio_manager.h"
#include "engine/core/strings/string_util.h"

namespace audio {

void VoiceLipSync::Reset() { *this = VoiceLipSync(); }

bool VoiceLipSync::Init(int32_t frames, const float* thresholds) {
    Reset();
    // Reset has already run, so a refused count also drops any earlier table.
    if (frames <= 1) return false;
    m_thresholds.resize(static_cast<size_t>(frames));
    if (thresholds) {
        m_thresholds.assign(thresholds, thresholds + frames);
        return true;
    }
    m_thresholds.front() = 0.025f;
    m_thresholds.back() = 1.0f;
    // Runs downward because each threshold derives from the one above it. Four frames give 0.025,
    // 0.2875, 0.525 and 1.0, so a level of 0.3 picks frame 2.
    for (int32_t i = frames - 2; i >= 1; --i) {
        m_thresholds[static_cast<size_t>(i)] = m_thresholds[static_cast<size_t>(i) + 1] * 0.5f + 0.025f;
    }
    return true;
}

int32_t VoiceLipSync::FrameFor(float level) const {
    if (level < 0.0f) return m_currentFrame == -1 ? 0 : m_currentFrame;
    for (size_t i = 0; i < m_thresholds.size(); ++i) {
        if (level < m_thresholds[i]) return static_cast<int32_t>(i);
    }
    return level == 0.0f ? 0 : GetFrameCount() - 1;
}

int32_t VoiceLipSync::Update(float dt, float level) {
    if (m_thresholds.empty()) return 0;
    const float weight = level > m_smoothed ? 0.75f : 0.5f;
    m_accumulator += dt;
    float smoothed = m_smoothed;
    // The -1 of a fresh object forces one step even when dt is shorter than kStep, which can leave
    // the accumulator negative.
    if (m_currentFrame == -1 || m_accumulator > kStep) {
        // Whole steps of 1/60 s, each against the level smoothed up to the last update.
        float change = level - m_smoothed;
        do {
            smoothed = weight * m_smoothed + (1.0f - weight) * change;
            change = level - smoothed;
            m_accumulator -= kStep;
        } while (m_accumulator > kStep);
    }
    const int32_t frame = FrameFor(smoothed);
    m_totalTime += dt;
    m_smoothed = smoothed;

    if (frame == m_currentFrame) {
        if (frame == 0) m_lastChangeTime = m_totalTime;
        return m_currentFrame;
    }
    if (m_currentFrame == -1) {
        m_currentFrame = frame;
        m_lastStep = frame;
        m_lastChangeTime = m_totalTime;
        return frame;
    }
    const bool turnsBack = (frame < m_currentFrame && m_lastStep > 0) || (frame > m_currentFrame && m_lastStep < 0);
    // Closing to frame 0 is exempt from the hold. After a move from 1 to 3, a drop to 2 within 0.5
    // s still returns 3.
    if (frame > 0 && m_totalTime - m_lastChangeTime < kMinimumHold && turnsBack) return m_currentFrame;
    m_lastStep = frame - m_currentFrame;
    m_lastChangeTime = m_totalTime;
    m_currentFrame = frame;
    return frame;
}

int32_t VoiceLipSync::UpdateForVoice(float dt, const std::string& voiceName) {
    return UpdateForVoice(dt, voiceName, AudioManager::Instance());
}

int32_t VoiceLipSync::UpdateForVoice(float dt, const std::string& voiceName, const AudioManager& manager) {
    const VoiceRecord* voice = manager.GetCurrentVoice();
    if (voiceName.empty() || !voice || voice->name.empty()) return 0;
    // A mismatch returns before Update, so smoothing and timers stand still.
    if (util::ToLower(voiceName) != util::ToLower(voice->name)) return 0;
    return Update(dt, manager.GetVoiceLevel());
}

}  // namespace audio
